// The save dialogs' file names with the chosen type's extension.
#include "SaveFileNames.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace
{
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The patterns between the entry's last parentheses, for example {"*.Disk2", "*.DiskC2"}.
std::vector<std::string> Patterns(const std::string& entry)
{
    std::vector<std::string> patterns;
    const std::size_t open = entry.rfind('(');
    const std::size_t close = entry.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return patterns;
    const std::string inside = entry.substr(open + 1, close - open - 1);
    std::size_t at = 0;
    while (at < inside.size())
    {
        const std::size_t end = std::min(inside.find(' ', at), inside.size());
        if (end > at)
            patterns.push_back(inside.substr(at, end - at));
        at = end + 1;
    }
    return patterns;
}
} // namespace

std::string WithChosenExtension(const std::string& name, const std::string& filter, const std::string& chosenEntry)
{
    if (name.empty())
        return name;
    const std::size_t slash = name.find_last_of("/\\");
    const std::string fileName = Lower(slash == std::string::npos ? name : name.substr(slash + 1));
    const auto extensionOf = [](const std::string& pattern) {
        return pattern.size() > 2 && pattern.compare(0, 2, "*.") == 0 && pattern != "*.*" ? pattern.substr(1)
                                                                                            : std::string();
    };
    // Already one of the dialog's types?
    for (std::size_t at = 0; at <= filter.size();)
    {
        const std::size_t end = std::min(filter.find(";;", at), filter.size());
        for (const std::string& pattern : Patterns(filter.substr(at, end - at)))
        {
            const std::string extension = Lower(extensionOf(pattern));
            if (!extension.empty() && fileName.size() > extension.size() &&
                fileName.compare(fileName.size() - extension.size(), extension.size(), extension) == 0)
                return name;
        }
        at = end + 2;
    }
    for (const std::string& pattern : Patterns(chosenEntry.substr(0, chosenEntry.find(";;"))))
    {
        if (pattern == "*" || pattern == "*.*")
            return name;
        const std::string extension = extensionOf(pattern);
        if (!extension.empty())
            return name + extension;
    }
    return name;
}

std::string AskSaveFileName(IPrompt& prompt, const std::string& caption, const std::string& directory,
                            const std::string& filter)
{
    return WithChosenExtension(prompt.GetSaveFileName(caption, directory, filter), filter, filter);
}

std::string AskSaveFileName(IPrompt& prompt, const std::string& caption, const std::string& directory,
                            const std::string& filter, std::string& selectedFilter)
{
    const std::string name = prompt.GetSaveFileName(caption, directory, filter, selectedFilter);
    return WithChosenExtension(name, filter, selectedFilter.empty() ? filter : selectedFilter);
}
