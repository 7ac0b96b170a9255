// preui_window_shot OUT.png: the pre-processor window as a user first meets it, with a rectangle
// drawn and the view's tool bars (mouse picking and its "拾取目标" menu button), saved as a
// picture for the docs.
// preui_window_shot --tutorial DIR: builds the tutorial's jointed slope and then, each in a fresh
// window, its compression test and its wedge step by step through the window (TutorialModels),
// saves the picture each step names into DIR, the slope's project as DIR/slope.VX2D and the tasks
// as DIR/slope.Sol2, DIR/compression.Sol2 and DIR/wedge.Sol2. Needs a display.
#include "MGProjectWidget.h"
#include "PreShellTestDriver.h"
#include "TutorialModels.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>

#include <cstdio>

namespace
{
void Settle(int milliseconds)
{
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The window at three quarters of its size (the documents' script reduces its colours).
bool SaveSmall(QWidget& window, const QString& path)
{
    const QImage image = window.grab().toImage();
    return image.scaledToWidth(image.width() * 3 / 4, Qt::SmoothTransformation).save(path);
}

// Walks the steps in the window, a picture where a step names one.
bool Walk(PreShellTestDriver& driver, const std::vector<TutorialModels::CStep>& steps, const QDir& dir)
{
    for (const TutorialModels::CStep& step : steps)
    {
        if (const QString failure = step.run(driver); !failure.isEmpty())
        {
            std::fprintf(stderr, "%s: %s\n", step.name.toUtf8().constData(), failure.toUtf8().constData());
            return false;
        }
        if (step.picture.isEmpty())
            continue;
        driver.Window().GetProjectWidget()->GetGraphicsWidget()->FitView();
        Settle(800);
        if (!SaveSmall(driver.Window(), dir.filePath(step.picture)))
            return false;
    }
    return true;
}

int Tutorial(PreShellTestDriver& driver, const QString& folder)
{
    const QDir dir(folder);
    if (!Walk(driver, TutorialModels::SlopeSteps(dir.filePath(QStringLiteral("slope.Sol2"))), dir))
        return 1;
    driver.Prompt().QueueFileName(dir.filePath(QStringLiteral("slope.VX2D")).toStdString());
    if (!driver.Trigger(QStringLiteral("保存文件")))
        return 1;
    PreShellTestDriver compression;
    compression.Window().resize(1280, 900);
    compression.Window().show();
    if (!Walk(compression, TutorialModels::CompressionSteps(dir.filePath(QStringLiteral("compression.Sol2"))), dir))
        return 1;
    PreShellTestDriver wedge;
    wedge.Window().resize(1280, 900);
    wedge.Window().show();
    return Walk(wedge, TutorialModels::WedgeSteps(dir.filePath(QStringLiteral("wedge.Sol2"))), dir) ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    PreShellApp();
    QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 9));
    PreShellTestDriver driver;
    driver.Window().resize(1280, 900);
    driver.Window().show();
    if (QString::fromLocal8Bit(argv[1]) == QStringLiteral("--tutorial"))
        return argc < 3 ? 2 : Tutorial(driver, QString::fromLocal8Bit(argv[2]));
    if (!driver.Trigger(QStringLiteral("创建矩形")))
        return 1;
    Settle(1500);
    const QImage image = driver.Window().grab().toImage();
    return image.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
