// The post-processor program's start-up.
#include "PostProgram.h"

#include "CMainWindow.h"
#include "COpenGLView2DSetColorBarDlg.h"
#include "QtChineseTranslation.h"
#include "QtWheelEventEater.h"
#include "ViewDisplayDialogTypes.h"

#include <QApplication>

int RunPostProgram(IPrompt* prompt, const std::function<void(CMainWindow&)>& beforeLoop)
{
    // Combo boxes, spin boxes and sliders ignore the mouse wheel everywhere, while the program runs.
    QtWheelEventEater wheelEventEater;
    qApp->installEventFilter(&wheelEventEater);
    // Qt's own dialogs and buttons in Chinese, like the program's texts (English without it).
    const CQtChineseTranslation qtTexts;
    COpenGLView2DSetColorBarDlg::UseForm(COpenGLView2DSetColorBarDlg::Form::PreOrPostProcessor);
    RegisterViewDisplayDialogTypes(ViewDisplayDialogSet::WithBolt);
    int exitCode = 0;
    {
        CMainWindow window;
        if (prompt != nullptr)
            window.SetPrompt(prompt);
        window.show();
        if (beforeLoop)
            beforeLoop(window);
        exitCode = QApplication::exec();
    }
    qApp->removeEventFilter(&wheelEventEater);
    return exitCode;
}
