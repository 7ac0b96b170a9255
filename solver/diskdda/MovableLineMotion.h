// Motion of the movable lines: each step every line active at the current time moves by the rule
// of its move mode, gets its line equation and end velocities updated, and gets the rectangle of
// grid cells it can touch.
//
// Move modes and their ModeParameter p:
//   1 straight: p0 speed, (p1, p2) unit direction.
//   2 reciprocation: p0 interval T, (p1, p2) displacement, p3 time spent in the current phase.
//   3 rotation about a moving point: p0 centre speed, (p1, p2) centre direction, p3 angular
//     velocity (counter-clockwise), (p4, p5) centre (moves with the line).
//   4 start to end: end 1 moves at (p4, p5) and end 2 at (p1, p2) while p0 < t <= p3.
//   5 adaptive: moves forwards at p0 along (p1, p2) while the disks press on it with less than the
//     target normal force p3, backwards at p0·F/p3 while they press harder, and stands while the
//     force is within 0.01 % of the target.
#pragma once

#include "CSolverArrays.h"
#include "LineContactRecords.h"

#include <cstdint>

namespace DiskDDASolver
{

// End velocities from the move mode, its parameters, the phase flag and the end points.
void UpdateMovableLineVelocities(CSolverMovableLine& line);

// Normal force (N) the disks exert on movable line lineIndex with its current geometry: over the
// disks with line contacts and their records of this line, the sum of kn·(Rc − d) for records with
// positive penetration whose perpendicular foot lies on the segment. The sum is formed over fixed
// blocks of disks, so it does not depend on the thread count.
double MovableLineNormalForce(const CSolverArrays& a, CLineContactState& state, std::int32_t lineIndex);

// Moves every movable line for the step that starts at currentTime, keeps how far its end points
// moved (StepMotion*) and sets its cell rectangle (empty for an inactive line).
void MoveMovableLines(CSolverArrays& a, CLineContactState& state, double currentTime);

} // namespace DiskDDASolver
