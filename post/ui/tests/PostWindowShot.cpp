// postapp_window_shot OUT.png [PROCESS.VXFP2]: the post-processor window replaying a bonded run the
// disk DDA solver writes first (mid-run, bonds shown, colour bar by speed, some disks selected), or
// the given calculation-process file (its last frame, coloured by speed), saved as a picture for
// the docs. Needs a display.
#include "CMainWindow.h"
#include "CModelData.h"
#include "COpenGLView2D.h"
#include "CReshowController.h"
#include "CScriptedPrompt.h"
#include "ModalDialogDriver.h"
#include "SolvedRunFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QSlider>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 9));
    const bool given = argc > 2;
    CSolvedRunShape shape;
    shape.columns = 24, shape.rows = 8, shape.steps = 600, shape.bondEveryNeighbour = true;
    std::unique_ptr<CSolvedRun> run;
    if (!given)
    {
        run = std::make_unique<CSolvedRun>(shape);
        if (!run->Error().empty())
        {
            std::fprintf(stderr, "%s\n", run->Error().c_str());
            return 1;
        }
    }
    CScriptedPrompt prompt;
    CMainWindow window;
    window.SetPrompt(&prompt);
    window.resize(1280, 900);
    window.show();
    prompt.QueueFileName(given ? std::string(argv[2]) : run->ProcessFile().string());
    window.Action(QStringLiteral("打开文件"))->trigger();
    if (!window.Model()->IsFileOpen())
        return 1;
    QSlider* slider = window.ReplayBar()->Slider();
    slider->setValue(given ? slider->maximum() : slider->maximum() / 2);
    // Colour the disks by their speed.
    AnswerNextModalDialog([](QDialog* d) {
        d->findChild<QComboBox*>(QStringLiteral("comboBoxShowedPhysicalQuantity"))->setCurrentIndex(2);
        d->findChild<QCheckBox*>(QStringLiteral("checkBoxShowDisk"))->setChecked(true);
        d->accept();
    });
    window.Action(QStringLiteral("颜色条"))->trigger();
    // A box over the left third of the pile.
    if (!given)
    {
        const double third = 0.102 * shape.columns / 3.0;
        std::vector<double> xs{-0.1, third}, ys{-0.1, 0.102 * shape.rows + 0.1};
        emit window.View()->SelectFrameChanged(xs, ys);
    }
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 800)
        QApplication::processEvents();
    const QImage image = window.grab().toImage();
    return image.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
