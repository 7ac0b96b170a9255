// The solver's names for the task and model-file records and their field tables.
#pragma once

#include "TaskFileRecords.h"

namespace DiskDDASolver
{
using namespace TaskFile;
} // namespace DiskDDASolver
