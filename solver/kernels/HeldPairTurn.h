// How finely a step must be cut for the held pairs (bonds, cohesive contacts) that turn about each
// other in it.
#pragma once

#include "KernelArrays.h"

namespace DiskDDASolver
{

// The step's terms take the distance of a held pair over the step once, from the start, as the
// secant towards the predicted end with its geometric spring (PairChord.h). The error of that one
// linearisation is left in the pair's normal spring, which the step's rule neither damps nor gives
// back: once the line of centres turns by φ = |(vk − vi) × D|·Δt / L² in a step past a bound, the
// spring's energy grows step by step. Measured on spinning pairs, the bound falls with the spring's
// stiffness k against the pair's reduced mass μ over the step, q = k·Δt²/μ, as φ·q^(1/4) ≈ 0.6-0.7
// for cohesive contacts (q from 2e2 to 2e4) and 1-2.8 for bonds (q from 2e2 to 2e7), the same for a
// short step of a stiff spring as for a long step of a soft one. A pair keeps within
// kHeldPairTurnShare, half the cohesive bound, and within kHeldPairTurnLimit, a turn no spring was
// seen to fail at below q = 2e3 (softer springs are not taken further than measured). Cutting the
// step into n equal parts turns the pair by φ/n in each and lowers q by n², so n parts keep a pair
// within both once n ≥ φ / kHeldPairTurnLimit and n^(3/2) ≥ φ·q^(1/4) / kHeldPairTurnShare.
inline constexpr double kHeldPairTurnLimit = 0.1; // rad per (sub-)step
inline constexpr double kHeldPairTurnShare = 0.3; // φ·q^(1/4) per (sub-)step

// The number of equal sub-steps (not rounded; 0 with no held pair) the step of length d_TimeStep
// needs so that no pair held by a bond or by a closed cohesive contact (not across a joint) turns
// past the bounds above, at the disks' velocities at the step's start. Reads only; allocation-free;
// the same at any thread count (a largest value over the disks).
double HeldPairTurnSubSteps(const CKernelArrays& state);

} // namespace DiskDDASolver
