// The autosave model-file name, built on path parts rather than by cutting characters.
#include "AutosaveModelPath.h"

#include <ctime>

namespace DiskDDASolver
{
namespace
{

// "(" + fourteen digits + ")" at the end of the text.
bool EndsWithTimeMark(std::string_view text)
{
    constexpr std::size_t kMarkLength = 16;
    if (text.size() < kMarkLength || text.back() != ')')
        return false;
    const std::string_view mark = text.substr(text.size() - kMarkLength);
    if (mark.front() != '(')
        return false;
    for (std::size_t i = 1; i + 1 < kMarkLength; ++i)
        if (mark[i] < '0' || mark[i] > '9')
            return false;
    return true;
}

} // namespace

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
    if (!processFile.has_filename())
        return {};
    std::string stem = processFile.stem().string();
    if (EndsWithTimeMark(stem))
        stem.resize(stem.size() - 16);
    std::string name = stem;
    name += " (Autosave_";
    name += timestamp14;
    name += ").VXF2";
    return processFile.parent_path() / name;
}

} // namespace DiskDDASolver
