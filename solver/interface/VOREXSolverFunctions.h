// The functions the solver program exports to its window: solver creation by task file and
// the list of supported task formats.
#pragma once

#include "CVOREXSolverBase.h"
#include "VOREXExport.h"

#include <filesystem>
#include <string>
#include <vector>

namespace VOREXInterface
{

// Creates the solver registered for the task's extension and loads the task into it. On
// success message is "Success" and the caller owns the solver; otherwise null and the error.
VOREX_EXPORT CVOREXSolverBase* CreatVOREXSolver(const std::filesystem::path& taskFile, std::string& message);
// Registered extensions in ascending byte order (".RUD2" before ".Sol2").
VOREX_EXPORT std::vector<std::string> GetSupportedFileFormatForVOREXSolver();
// How far the task load under way has come, in thousandths (0 .. kTaskLoadProgressEnd), for a
// window that waits for CreatVOREXSolver on another thread. The loaders move it as they read and
// check a task; a load sets 0 as it begins. One value for the process: with two loads at once
// it shows whichever moved last.
inline constexpr int kTaskLoadProgressEnd = 1000;
VOREX_EXPORT int TaskLoadProgress();
VOREX_EXPORT void SetTaskLoadProgress(int thousandths);
// Version text of the first registered solver; the window's title uses the text after its last "V".
VOREX_EXPORT std::string GetSingleVOREXSolverVersion();

} // namespace VOREXInterface
