// The application object of the widget tests: xcb under a display, offscreen without.
#include "GuiTestApp.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFontDatabase>
#include <QTimer>

bool HasDisplay() { return !qEnvironmentVariableIsEmpty("DISPLAY"); }

QApplication& GuiTestApp()
{
    static int argc = 1;
    static char name[] = "vorex_gui_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (HasDisplay())
            qputenv("QT_QPA_PLATFORM", "xcb");
        auto* a = new QApplication(argc, argv);
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        QFont font(QStringLiteral("DejaVu Sans"), 9);
        font.setStyleStrategy(QFont::NoAntialias);
        QApplication::setFont(font);
        return a;
    }();
    return *app;
}

void WhenModalOpens(std::function<void(QWidget*)> action)
{
    auto* timer = new QTimer;
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, ticks, action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr && ++*ticks < 1000)
            return;
        timer->stop();
        timer->deleteLater();
        if (modal == nullptr)
            return;
        action(modal);
        // A dialog the action left open (say, after a refused input) is closed, so a failing
        // test cannot hang in its modal loop.
        QTimer::singleShot(0, modal, [modal] {
            if (auto* dialog = qobject_cast<QDialog*>(modal); dialog != nullptr && dialog->isVisible())
                dialog->reject();
        });
    });
    timer->start(5);
}

void SaveFailureImage(const QImage& image, const char* name)
{
    image.save(QDir::current().filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}
