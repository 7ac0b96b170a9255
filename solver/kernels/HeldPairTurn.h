// How finely a step must be cut for the held pairs (bonds, cohesive contacts) that turn about each
// other in it.
#pragma once

#include "KernelArrays.h"

namespace DiskDDASolver
{

// A held pair's springs act on the secant of its centre distance between the step's start and the
// solved end (PairChord.h; the open-close passes take it again until it agrees with the solution),
// so a pair that turns keeps its distance and makes no energy at any turn a step (measured on
// spinning pairs of 1 cm disks in steps taken whole: up to 1.5 rad a step with bonds of 1e8 to
// 1e13 N/m and cohesive contacts of E 1e8 to 1e10, up to 7 rad a step at 1e10). What the step's
// rule (force at the step's end) does take from a pair that turns by φ = |(vk − vi) × D|·Δt / L²
// in a step is part of its turning energy, more the larger φ: a bonded pair of 1 cm disks turning
// 0.4 rad a step keeps 14 % of its energy over 50 steps taken whole, 26 % in sub-steps of at most
// 0.2 rad and 39 % in sub-steps of at most 0.1 rad. A step in which a pair would turn more than
// kHeldPairTurnLimit is therefore made of equal sub-steps that each turn it at most that far (with
// the travel rule's count, the larger, at most kMaxSubSteps; where the turn asks for more, the step
// is counted and said).
inline constexpr double kHeldPairTurnLimit = 0.1; // rad per (sub-)step

// The number of equal sub-steps (not rounded; 0 with no held pair) the step of length d_TimeStep
// needs so that no pair held by a bond or by a closed cohesive contact (not across a joint) turns
// past kHeldPairTurnLimit, at the disks' velocities at the step's start but no further than the
// step before turned it (its solution, scaled to this step's length). The velocities alone would not
// do: at rock stiffness and long steps they turn over at every step while the disks barely move,
// and cut 906 of 1000 steps of a settling cohesive pile into sub-steps that bought nothing. Reads
// only; allocation-free; the same at any thread count (a largest value over the disks).
double HeldPairTurnSubSteps(const CKernelArrays& state);

} // namespace DiskDDASolver
