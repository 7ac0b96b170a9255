// Runs a disk export and tells the user the outcome: success only when the path carries a
// registered extension, the store reported no error during the call and the file is there.
#pragma once

#include <QString>

#include <filesystem>
#include <functional>

class CPreModel;
class IPrompt;
class MGDiskGroupTopTreeItem;

bool RunDiskExport(CPreModel& model, IPrompt& prompt, MGDiskGroupTopTreeItem* errorNode,
                   const std::filesystem::path& path, const std::function<void()>& exportCall);
