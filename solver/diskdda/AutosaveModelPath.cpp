// The autosave model-file name: the solvers' shared final-file rule with the model extension.
#include "AutosaveModelPath.h"

#include "AutosaveFilePath.h"

#include <ctime>

namespace DiskDDASolver
{

std::string LocalTimestamp14()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32] = {};
    if (std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local) == 0)
        return "00000000000000";
    return text;
}

std::filesystem::path AutosaveModelPath(const std::filesystem::path& processFile, std::string_view timestamp14)
{
    return VOREXInterface::AutosaveFilePath(processFile, timestamp14, ".VXF2");
}

} // namespace DiskDDASolver
