// CPreFixedLine: one fixed line, a rigid boundary segment that disks cannot pass.
#pragma once

#include "CPreLineSegment.h"

#include <array>
#include <vector>

struct CPreFixedLine : CPreLineSegment
{
    // Slots 0 and 1 are two further values; slots 2 to 5 the line's YoungModulus,
    // FrictionalCoefficient, VelocityReductionIndex and AntiRollingCoefficient. The task export
    // overwrites slots 2 to 5 from the line material.
    std::array<double, 6> LineParameters{0.0, 0.0, 1e9, 0.2, 0.0, 0.2};
    // Filled by the task export from the line material's custom variables.
    std::vector<double> CustomValues;
    int Id = 0;
    // Line material id, -1 for none.
    int MaterialId = -1;
};
