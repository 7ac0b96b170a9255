// The post-processor program's start-up: the wheel filter on the application, Qt's own texts in
// Chinese, the main window shown maximized and the event loop. The program reads no command line.
#pragma once

#include <functional>

class CMainWindow;
class IPrompt;

// Runs the program on the existing application object and returns the event loop's exit code.
// `prompt` (null: message boxes and file dialogs) and `beforeLoop` (called with the shown window
// just before the event loop) serve tests. The window is destroyed before this returns.
int RunPostProgram(IPrompt* prompt = nullptr, const std::function<void(CMainWindow&)>& beforeLoop = {});
