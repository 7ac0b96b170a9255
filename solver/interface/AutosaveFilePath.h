// The name of a file that a run writes at its end, beside its calculation-process file. Every
// solver derives its final file name with this one rule.
#pragma once

#include <filesystem>
#include <string_view>

namespace VOREXInterface
{

// Same directory as the process file; its name without the extension and without a trailing
// "(" + fourteen digits + ")" time mark, then " (Autosave_" + timestamp + ")" + extension. So
// "d/m (20250101120000).VXFP2" with ".DiskC2" gives "d/m  (Autosave_<timestamp>).DiskC2" (the blank
// before the time mark stays), and "d/task.VXFP2" gives "d/task (Autosave_<timestamp>).DiskC2".
// Works on path parts, so non-ASCII names are kept byte for byte. An empty path, or one without a
// file name, gives an empty path.
std::filesystem::path AutosaveFilePath(const std::filesystem::path& processFile, std::string_view timestamp14,
                                       std::string_view extension);

} // namespace VOREXInterface
