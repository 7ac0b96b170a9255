// The output-quantity names of a task that switch the calculation-process file and its blocks
// (declared with the file's layout).
#pragma once

#include "ProcessFileNames.h"

namespace DiskDDASolver
{
using namespace ProcessFile::Names;
} // namespace DiskDDASolver
