// Small tasks for the solver program tests: disk DDA tasks of disks settling in a closed box, and
// enlargement tasks of disks growing in a box.
#pragma once

#include <filesystem>
#include <string>

struct CSettlingTaskOptions
{
    int viewInterval = 10; // the task's view-update interval in steps (0: no periodic view updates)
    bool endTime = false;  // stop at a simulated time (steps × 1e-5 s) instead of a step count
};

// `steps` steps of `disks` disks; a large step count gives a run that lasts until it is ended.
void WriteSettlingTask(const std::filesystem::path& path, int disks, int steps,
                       const CSettlingTaskOptions& options = {});
// `disks` disks grown in their box until the packing rests.
void WriteEnlargementTask(const std::filesystem::path& path, int disks);

// Two folders in `root` (the system's bytes of a folder name), each holding a small settling task
// "t.Sol2": one named by the bytes FF FE, which are not UTF-8, and one named by the two U+FFFD
// characters that Qt's text makes of them. Removed with everything in them at the end (a
// QTemporaryDir cannot remove the first: its listing reads the name as the second).
struct CLostNameFolders
{
    explicit CLostNameFolders(const std::string& root);
    ~CLostNameFolders();
    CLostNameFolders(const CLostNameFolders&) = delete;
    CLostNameFolders& operator=(const CLostNameFolders&) = delete;

    // Only the task is in the folder: nothing was written beside it.
    static bool HoldsTheTaskAlone(const std::string& folder);

    std::string lost;     // root + "/\xFF\xFE"
    std::string replaced; // root + "/" + two U+FFFD in UTF-8
};
