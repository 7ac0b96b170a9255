// solverui_window_shot TASK OUT.png [--default-size]: runs TASK in the solver window with the live
// view open and saves a picture of both windows side by side after a few seconds of the run (for
// the docs; needs a display). With --default-size the solver window keeps the size it takes by
// itself and shows the task information unfolded.
#include "COperationWidget.h"
#include "CStatusPanels.h"
#include "GraphicsWidget.h"
#include "HardwareProbe.h"
#include "RegisterSolvers.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QTimer>

#include <thread>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 3)
        return 2;
    QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 9));
    RegisterSolvers();
    COperationWidget window;
    const CHardwareProbeOutput hardware = ProbeLinuxHardware();
    window.SetHardwareInformation(ParseProcessorText(hardware.processorOutput),
                                  ParseGraphicsText(hardware.graphicsOutput),
                                  static_cast<int>(std::thread::hardware_concurrency()));
    const bool defaultSize = argc > 3 && QString::fromLocal8Bit(argv[3]) == QStringLiteral("--default-size");
    if (!defaultSize)
        window.resize(520, 720);
    window.move(0, 0);
    window.show();
    if (!window.OpenTaskFile(QByteArray(argv[1]), false))
        return 1;
    if (defaultSize)
    {
        if (auto* taskInformation = window.findChild<CCalculationTaskInformationWidget*>())
            taskInformation->m_pFoldButton->click();
    }
    window.Graphics()->resize(760, 720);
    window.OpenViewButton()->click();
    window.Graphics()->showNormal();
    window.Graphics()->resize(760, 720);
    window.Graphics()->move(window.frameGeometry().width() + 10, 0);
    window.StartButton()->click();
    const QString out = QString::fromLocal8Bit(argv[2]);
    QTimer::singleShot(4000, &window, [&] {
        const QImage left = window.grab().toImage();
        const QImage right = window.Graphics()->grab().toImage();
        QImage both(left.width() + right.width() + 10, std::max(left.height(), right.height()), QImage::Format_RGB32);
        both.fill(Qt::white);
        QPainter painter(&both);
        painter.drawImage(0, 0, left);
        painter.drawImage(left.width() + 10, 0, right);
        painter.end();
        both.save(out);
        // Leave the loop without closing the window (which would ask about the running
        // calculation); the window's destructor ends the run and waits for it.
        QCoreApplication::exit(0);
    });
    return QApplication::exec();
}
