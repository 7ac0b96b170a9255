// The application object of the widget tests.
#include "WidgetTestApp.h"

#include <QFontDatabase>

// Builds the one QApplication on the first call and returns it afterwards, loading the font file
// before PinnedFont names its family; argc and argv are static because QApplication keeps
// references to them.
QApplication& TestApp()
{
    static int argc = 1;
    static char name[] = "test_widgets";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* a = new QApplication(argc, argv);
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        QApplication::setFont(PinnedFont());
        return a;
    }();
    return *app;
}

QFont PinnedFont(int pointSize)
{
    QFont font(QStringLiteral("DejaVu Sans"), pointSize);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}
