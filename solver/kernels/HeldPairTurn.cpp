// Sub-steps for held pairs that turn about each other.
#include "HeldPairTurn.h"

#include "ContactCodes.h"
#include "KernelParallel.h"
#include "KernelTolerances.h"

#include <algorithm>
#include <cmath>

namespace DiskDDASolver
{
namespace
{

// The turn of the pair of disks i and k (rad) at the motion (x, y) of the disks times `scale`.
double PairTurn(const CKernelArrays& s, const double* x, const double* y, double scale, int32_t i, int32_t k)
{
    const double dx = s.d_DiskX[k] - s.d_DiskX[i], dy = s.d_DiskY[k] - s.d_DiskY[i];
    const double L2 = dx * dx + dy * dy;
    if (!(L2 > kDirectionlessDistance * kDirectionlessDistance))
        return 0.0;
    const double ex = x[k] - x[i], ey = y[k] - y[i];
    return std::abs(dx * ey - dy * ex) / L2 * scale;
}

// Parts a step needs for the pair of disks i and k so that it turns at most kHeldPairTurnLimit in
// each: its turn φ at the disks' velocities at the step's start, but no more than the step before
// turned it (its solution, scaled to this step's length), where there was one. The velocity rule
// (v1 = 2d/Δt − v0) leaves a pair held by springs far stiffer than its inertia over the step
// vibrating, its velocities turning over at every step while its solved motion is next to nothing.
double PartsForPair(const CKernelArrays& s, int32_t i, int32_t k)
{
    double turn = PairTurn(s, s.d_DiskVelocityX.data(), s.d_DiskVelocityY.data(), s.d_TimeStep, i, k);
    if (s.m_SolveSolutionTimeStep > 0.0)
        turn = std::min(turn, PairTurn(s, s.d_DiskDisplacementX.data(), s.d_DiskDisplacementY.data(),
                                       s.d_TimeStep / s.m_SolveSolutionTimeStep, i, k));
    return turn / kHeldPairTurnLimit;
}

bool HoldsInCohesion(const CKernelArrays& s, int32_t c)
{
    return s.d_ContactCohesion[c] > 0.0 && s.d_ContactJointType[c] == 0 &&
           s.d_ContactState[c] % kContactFoundAgain >= Code(EContactState::NormalSpringOnly);
}

} // namespace

double HeldPairTurnSubSteps(const CKernelArrays& s)
{
    const int64_t n = s.d_DiskCount;
    double parts = 0.0;
#pragma omp parallel for schedule(static) reduction(max : parts) num_threads(TeamForItems(n)) if (TeamForItems(n) > 1)
    for (int64_t ii = 0; ii < n; ++ii)
    {
        const int32_t i = static_cast<int32_t>(ii);
        const int32_t bondEnd = s.d_DiskBondStart[i] + s.d_DiskBondCount[i];
        for (int32_t b = s.d_DiskBondStart[i]; b < bondEnd; ++b)
            parts = std::max(parts, PartsForPair(s, i, s.d_BondOtherDisk[b]));
        const int32_t contactEnd = s.d_DiskContactStart[i] + s.d_DiskContactCount[i];
        for (int32_t c = s.d_DiskContactStart[i]; c < contactEnd; ++c)
            if (HoldsInCohesion(s, c))
                parts = std::max(parts, PartsForPair(s, i, s.d_ContactOtherDisk[c]));
    }
    return parts;
}

} // namespace DiskDDASolver
