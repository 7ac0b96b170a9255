// The final-file name rule shared by the solvers, built on path parts rather than cut characters.
#include "AutosaveFilePath.h"

#include <string>

namespace VOREXInterface
{
namespace
{

constexpr std::size_t kTimeMarkLength = 16; // "(" + fourteen digits + ")"

bool EndsWithTimeMark(std::string_view text)
{
    // The length is tested first: it keeps back() off an empty text and keeps the subtraction
    // below from wrapping around.
    if (text.size() < kTimeMarkLength || text.back() != ')')
        return false;
    const std::string_view mark = text.substr(text.size() - kTimeMarkLength);
    if (mark.front() != '(')
        return false;
    // Runs over positions 1 to 14, the digits between the two parentheses.
    for (std::size_t i = 1; i + 1 < kTimeMarkLength; ++i)
        if (mark[i] < '0' || mark[i] > '9')
            return false;
    return true;
}

} // namespace

std::filesystem::path AutosaveFilePath(const std::filesystem::path& processFile, std::string_view timestamp14,
                                       std::string_view extension)
{
    if (!processFile.has_filename())
        return {};
    std::string stem = processFile.stem().string();
    // Tested on the stem, because with the extension still attached the name would not end in ")".
    // Only one mark is removed, even if two follow each other.
    if (EndsWithTimeMark(stem))
        stem.resize(stem.size() - kTimeMarkLength);
    stem += " (Autosave_";
    stem += timestamp14;
    stem += ")";
    stem += extension;
    return processFile.parent_path() / stem;
}

} // namespace VOREXInterface
