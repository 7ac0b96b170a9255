// The threads of this process (Linux: /proc/self/task), to tell whether an operation started any.
// A parallel loop that forms a team of more than one thread starts the OpenMP runtime's threads
// the first time it runs on a thread; a loop left to the calling thread starts none.
#pragma once

#include <filesystem>
#include <set>
#include <string>

inline std::set<std::string> ProcessThreadIds()
{
    std::set<std::string> ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(entry.path().filename().string());
    return ids;
}

// The threads alive now that were not in `before`.
inline std::set<std::string> ThreadsStartedSince(const std::set<std::string>& before)
{
    std::set<std::string> started;
    for (const std::string& id : ProcessThreadIds())
        if (before.count(id) == 0)
            started.insert(id);
    return started;
}
