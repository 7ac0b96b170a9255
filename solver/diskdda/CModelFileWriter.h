// Writing a CTaskModel in the model-file (or task) layout.
#pragma once

#include "CTaskModel.h"

#include <string>
#include <vector>

namespace DiskDDASolver
{

// Appends the model to the stream: the solver's version text, the pre-processor's version, the
// output names, the disks with their five lists, the lines, the bolts of the layout, CPLIT, the
// time histories, the settings and the custom block. A model file carries boltSegments as its
// only bolt section; a task carries the bolt definitions followed by boltSegments.
void WriteTaskModel(const CTaskModel& model, ETaskLayout layout, const std::string& solverVersion,
                    const std::vector<CTaskOldBolt>& boltSegments, CDataStream& stream);

} // namespace DiskDDASolver
