// Small disk DDA tasks for the solver program tests: disks settling in a closed box.
#pragma once

#include <filesystem>

// `steps` steps of `disks` disks; a large step count gives a run that lasts until it is ended.
void WriteSettlingTask(const std::filesystem::path& path, int disks, int steps);
