// End of a step: the fixed-line contacts follow the step's displacement increments. Stuck
// contacts accumulate their shear displacement and start to slip when the shear force passes the
// friction limit, sliding contacts stick again when their point stops or moves along the friction
// direction, contacts closed in this step decide between stuck and slip, and the rolling spring
// turns into rolling friction when its moment passes the rolling limit (and back when the
// rotation reverses). In the static grade the contact radius follows the normal motion and no
// contact starts to slip.
//
// The constraint springs are advanced by AdvanceConstraintDisplacements. A movable-line contact
// closed from its gap in this step touches its line now: it turns into a normal-spring contact
// (state 1, no longer a gap record); the next detection refreshes it. Other movable-line contacts
// are left as they are.
#pragma once

#include "CSolverArrays.h"
#include "LineContactRecords.h"

#include <cstdint>
#include <span>

namespace DiskDDASolver
{

// The step's increments of one disk: displacement (dx, dy), rotation dθ, and its centre (x, y)
// before the step's motion is applied.
struct CDiskStepIncrement
{
    double X = 0, Y = 0;
    double DX = 0, DY = 0, DTheta = 0;
};

// One record; grade is the run's dynamic grade (0 static).
void UpdateFixedLineContactAfterStep(CDiskFixedLineContact& c, const CDiskStepIncrement& step, int grade);

// Every disk of lineContactDisk (the line-contact entries), in parallel.
void UpdateLineContactsAfterStep(const CSolverArrays& a, CLineContactState& state,
                                 std::span<const std::int32_t> lineContactDisk);

} // namespace DiskDDASolver
