// The application object of the dialog tests.
#include "DialogTestApp.h"

#include "ModalDialogDriver.h"

// Provides the application object that widgets need and runs a dialog with its answer queued
// beforehand. It is created on first use and kept until the process ends, as are argc and argv,
// which QApplication refers to for its whole life.
QApplication& TestApp()
{
    static int argc = 1;
    static char name[] = "test_postdialogs";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

int ExecAnswered(QDialog& dialog, std::function<void(QDialog*)> action)
{
    // Queued before exec(), which blocks until the dialog closes.
    AnswerNextModalDialog(std::move(action));
    return dialog.exec();
}
