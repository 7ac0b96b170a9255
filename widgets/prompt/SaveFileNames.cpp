// The save dialogs' file names with the chosen type's extension.
#include "SaveFileNames.h"

#include <algorithm>
#include <vector>

namespace
{
// The patterns between the entry's last parentheses, for example {"*.Disk2", "*.DiskC2"}.
std::vector<std::string> Patterns(const std::string& entry)
{
    std::vector<std::string> patterns;
    const std::size_t open = entry.rfind('(');
    const std::size_t close = entry.rfind(')');
    // Past this check close lies after open, so the length below cannot wrap around.
    if (open == std::string::npos || close == std::string::npos || close < open)
        return patterns;
    const std::string inside = entry.substr(open + 1, close - open - 1);
    std::size_t at = 0;
    while (at < inside.size())
    {
        // The min turns npos into the end of the text, so the last pattern needs no space after
        // it.
        const std::size_t end = std::min(inside.find(' ', at), inside.size());
        // Two spaces in a row make an empty piece, which is skipped.
        if (end > at)
            patterns.push_back(inside.substr(at, end - at));
        at = end + 1;
    }
    return patterns;
}
} // namespace

std::string WithChosenExtension(const std::string& name, const std::string& chosenEntry)
{
    if (name.empty())
        return name;
    // Only the part after the last separator counts: the dot in "/d.x/s" belongs to a directory.
    const std::size_t slash = name.find_last_of("/\\");
    const std::string fileName = slash == std::string::npos ? name : name.substr(slash + 1);
    if (fileName.find('.') != std::string::npos)
        return name;
    for (const std::string& pattern : Patterns(chosenEntry.substr(0, chosenEntry.find(";;"))))
    {
        // Patterns are tried in order, so a catch-all listed before a real extension leaves the
        // name alone.
        if (pattern == "*" || pattern == "*.*")
            return name;
        // Dropping only the star keeps the dot: "*.VX2D" adds ".VX2D".
        if (pattern.size() > 2 && pattern.compare(0, 2, "*.") == 0)
            return name + pattern.substr(1);
    }
    return name;
}

std::string AskSaveFileName(IPrompt& prompt, const std::string& caption, const std::string& directory,
                            const std::string& filter)
{
    return WithChosenExtension(prompt.GetSaveFileName(caption, directory, filter), filter);
}

std::string AskSaveFileName(IPrompt& prompt, const std::string& caption, const std::string& directory,
                            const std::string& filter, std::string& selectedFilter)
{
    const std::string name = prompt.GetSaveFileName(caption, directory, filter, selectedFilter);
    // With no filter reported, the whole filter is passed and its first entry decides.
    return WithChosenExtension(name, selectedFilter.empty() ? filter : selectedFilter);
}
