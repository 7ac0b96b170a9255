// The autosave model-file name: the solvers' shared final-file rule with the model extension.
#include "AutosaveModelPath.h"

#include "AutosaveFilePath.h"

#include <cerrno>
#include <ctime>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace DiskDDASolver
{

// Names the model file that a run leaves at its end and reserves that name on disk. A
// second-resolution time stamp and the process-file path go through the shared naming rule, and
// claiming then creates the result as an empty file. Two runs started within one second can build
// the same name, so the exclusive creation decides which of them gets it.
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

std::filesystem::path ClaimAutosaveModelPath(const std::filesystem::path& processFile, std::string_view timestamp14)
{
    std::error_code status;
    // A process file that does not exist yet passes; an existing directory, pipe or device is
    // refused.
    if (std::filesystem::exists(processFile, status) && !std::filesystem::is_regular_file(processFile, status))
        return {};
    const std::filesystem::path first = AutosaveModelPath(processFile, timestamp14);
    if (first.empty())
        return {};
    const std::filesystem::path directory = first.parent_path();
    const std::string stem = first.stem().string();
    for (int counter = 1; counter <= 9999; ++counter)
    {
        const std::filesystem::path candidate =
            counter == 1 ? first : directory / (stem + " (" + std::to_string(counter) + ").VXF2");
        // O_EXCL makes the existence test and the creation one step, so two processes cannot both
        // claim a candidate.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0)
        {
            ::close(fd);
            return candidate;
        }
        // Another number helps only against a taken name; a missing directory or denied access
        // ends the search.
        if (errno != EEXIST)
            return {};
    }
    return {};
}

} // namespace DiskDDASolver
