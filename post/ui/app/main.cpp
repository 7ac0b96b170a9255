// VOREXPost2D: the post-processor program. It reads no command line; a calculation-process file
// is opened from the File menu.
#include "PassiveOpenMPWait.h"
#include "PostProgram.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    RestartWithPassiveOpenMPWaitUnlessChosen(argv);
    QApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/VOREXPost.svg")));
    return RunPostProgram();
}
