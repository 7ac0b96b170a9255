// preui_window_shot OUT.png: the pre-processor window as a user first meets it, with a rectangle
// drawn and the view's tool bars (mouse picking and its "拾取目标" menu button), saved as a
// picture for the docs. Needs a display.
#include "PreShellTestDriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    PreShellApp();
    QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 9));
    PreShellTestDriver driver;
    driver.Window().resize(1280, 900);
    driver.Window().show();
    if (!driver.Trigger(QStringLiteral("创建矩形")))
        return 1;
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1500)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    const QImage image = driver.Window().grab().toImage();
    return image.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
