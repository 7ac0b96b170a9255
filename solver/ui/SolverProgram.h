// The solver program's start-up: hardware texts, Qt's own texts in Chinese, the operation window,
// the command line and the event loop. The program's main creates the application object,
// registers the solvers and calls RunSolverProgram.
//
// Command line: argument 1 is always the task path; from argument 2 on an argument containing
// "--FinishExit" (case-sensitive) quits after the calculation's finished label, one containing
// "--LoadDataOnly" loads the task without starting it.
#pragma once

#include "HardwareProbe.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class COperationWidget;
class IPrompt;

struct CSolverCommandLine
{
    bool hasTask = false;
    QString taskPath;
    bool start = true;
    bool finishExit = false;

    // A task started at once that quits when it has finished: a run that needs nobody at a screen.
    bool IsBatchRun() const { return hasTask && start && finishExit; }
};

CSolverCommandLine ParseSolverCommandLine(const QStringList& arguments);

// The command line's arguments as the system gave them to main: the bytes behind Qt's text of each
// argument, of which that text cannot hold every name (bytes that are not UTF-8). Empty on
// Windows, whose command line Qt reads as wide text, which holds every name.
QList<QByteArray> CommandLineBytes(int argc, char** argv);

// Decides, before the application object exists, where the program shows its windows. On Linux,
// with none of DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM set (a server reached over ssh) there
// is no screen to reach: a batch run (a task and "--FinishExit", without "--LoadDataOnly") then
// runs on Qt's offscreen platform, with the same files, rows and exit codes; any other start,
// "--LoadDataOnly" with "--FinishExit" too, could only wait on a window nobody sees, so the reason
// goes to standard error and this returns false (the program then ends with exit code 1 instead
// of aborting in the application object or waiting for ever). An explicit QT_QPA_PLATFORM is
// always respected. A batch run's standard error gets no notice of Qt's that XDG_RUNTIME_DIR is
// not set (no desktop session, as on such a server); Qt's other messages stay. Returns true when
// the program goes on.
bool PrepareSolverDisplay(int argc, char** argv);

// Runs the program on the existing application object; returns the process exit code. With
// "--FinishExit" a task that does not load, or a run that reported an error, gives exit code 1
// and the message on standard error. A batch run on the offscreen platform, where nothing is
// seen, shows no window and makes no OpenGL view. `argumentBytes` (CommandLineBytes; empty: the
// text alone) names the task by its bytes, so a name that the text cannot hold is refused as an
// illegal path instead of opening the file of the text it became. `prompt` (null: message boxes)
// and `beforeLoop` (called with the shown window just before the event loop) serve tests.
int RunSolverProgram(const QStringList& arguments, const QList<QByteArray>& argumentBytes, const HardwareProbe& probe,
                     IPrompt* prompt = nullptr, const std::function<void(COperationWidget&)>& beforeLoop = {});
