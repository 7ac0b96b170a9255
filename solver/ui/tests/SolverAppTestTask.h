// Small tasks for the solver program tests: disk DDA tasks of disks settling in a closed box, and
// enlargement tasks of disks growing in a box.
#pragma once

#include <filesystem>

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
