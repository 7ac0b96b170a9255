// The name of the model file that a run writes at its end, beside its calculation-process file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace DiskDDASolver
{

// The local time as fourteen digits, year to second ("%Y%m%d%H%M%S").
std::string LocalTimestamp14();

// The autosave model file for a process file: same directory, the process file's name without
// its extension and without a trailing "(" + fourteen digits + ")" time mark, followed by
// " (Autosave_" + timestamp + ").VXF2". So "d/m (20250101120000).VXFP2" gives
// "d/m  (Autosave_<timestamp>).VXF2" and "d/task.VXFP2" gives "d/task (Autosave_<timestamp>).VXF2".
// An empty path, or one without a file name, gives an empty path.
std::filesystem::path AutosaveModelPath(const std::filesystem::path& processFile, std::string_view timestamp14);

// The autosave model file a run writes, claimed by creating it empty so that no other run takes
// the same name: AutosaveModelPath, or, when a file of that name exists, the same name with
// " (2)", " (3)", ... before ".VXF2"; an existing file is never replaced. Empty when the process
// file's path names something that is not a regular file (a device, a pipe, a directory), or
// when no name can be claimed.
std::filesystem::path ClaimAutosaveModelPath(const std::filesystem::path& processFile, std::string_view timestamp14);

} // namespace DiskDDASolver
