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
// Version text of the first registered solver; the window's title uses the text after its last "V".
VOREX_EXPORT std::string GetSingleVOREXSolverVersion();

} // namespace VOREXInterface
