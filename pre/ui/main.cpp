// VOREXPre2D: the pre-processor program: builds the main window and runs the event loop.
#include "CQtPrompt.h"
#include "MGMainWindow.h"
#include "PassiveOpenMPWait.h"
#include "PreProgram.h"
#include "QtChineseTranslation.h"
#include "QtWheelEventEater.h"

#include <QApplication>

int main(int argc, char** argv)
{
    RestartWithPassiveOpenMPWaitUnlessChosen(argv);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("VOREX"));
    QCoreApplication::setApplicationName(QStringLiteral("VOREXPre2D"));
    // Qt's own dialogs and buttons in Chinese, like the program's texts (English without it).
    const CQtChineseTranslation qtTexts;
    // The wheel changes no combo box, spin box or slider of a panel or dialog.
    QtWheelEventEater wheelEater;
    app.installEventFilter(&wheelEater);
    PreparePreProgram();
    CQtPrompt prompt;
    MGMainWindow window(&prompt);
    return app.exec();
}
