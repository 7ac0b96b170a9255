// Checks and tidies a freshly read task: references in range, pairs stored once under the
// lower-index disk, line directions filled in, derived radii and totals.
#pragma once

#include "CTaskModel.h"

#include <string>

namespace DiskDDASolver
{

// Refuses any reference outside its sequence and any pair of a disk with itself; moves every
// bond and disk-disk contact to the list of the pair's lower-index disk; then removes repeated
// entries (the first one stays) and contacts of bonded pairs. Returns "Success" or the error.
std::string CheckAndNormaliseTask(CTaskModel& model);

// Per disk: keeps the first contact of each other disk and of each line, the first bond of each
// other disk, and drops contacts between bonded disks. One parallel loop over the disks.
void RemoveDuplicateTaskContacts(CTaskModel& model);

// MaxRadius, MinRadius, TotalBondCount and TotalMicroCrackCount from the records.
void UpdateDerivedTaskValues(CTaskModel& model);

} // namespace DiskDDASolver
