// The solver program's start-up: hardware texts, Qt's own texts in Chinese, the operation window,
// the command line and the event loop. The program's main creates the application object,
// registers the solvers and calls RunSolverProgram.
//
// Command line: argument 1 is always the task path; from argument 2 on an argument containing
// "--FinishExit" (case-sensitive) quits after the calculation's finished label, one containing
// "--LoadDataOnly" loads the task without starting it.
#pragma once

#include "HardwareProbe.h"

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
};

CSolverCommandLine ParseSolverCommandLine(const QStringList& arguments);

// Decides, before the application object exists, where the program shows its windows. On Linux,
// with none of DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM set (a server reached over ssh) there
// is no screen to reach: a batch run (a task and "--FinishExit") then runs on Qt's offscreen
// platform, with the same files, rows and exit codes; any other start could only show a window
// nobody sees, so the reason goes to standard error and this returns false (the program then ends
// with exit code 1 instead of aborting in the application object). An explicit QT_QPA_PLATFORM is
// always respected. Returns true when the program goes on.
bool PrepareSolverDisplay(int argc, char** argv);

// Runs the program on the existing application object; returns the process exit code. With
// "--FinishExit" a task that does not load, or a run that reported an error, gives exit code 1
// and the message on standard error. `prompt` (null: message boxes) and `beforeLoop` (called
// with the shown window just before the event loop) serve tests.
int RunSolverProgram(const QStringList& arguments, const HardwareProbe& probe, IPrompt* prompt = nullptr,
                     const std::function<void(COperationWidget&)>& beforeLoop = {});
