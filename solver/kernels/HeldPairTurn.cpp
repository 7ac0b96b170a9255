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

// Parts a step needs for the pair of disks i and k so that it turns at most kHeldPairTurnLimit in each.
double PartsForPair(const CKernelArrays& s, int32_t i, int32_t k)
{
    const double dx = s.d_DiskX[k] - s.d_DiskX[i], dy = s.d_DiskY[k] - s.d_DiskY[i];
    const double L2 = dx * dx + dy * dy;
    if (!(L2 > kDirectionlessDistance * kDirectionlessDistance))
        return 0.0;
    const double dvx = s.d_DiskVelocityX[k] - s.d_DiskVelocityX[i];
    const double dvy = s.d_DiskVelocityY[k] - s.d_DiskVelocityY[i];
    const double turn = std::abs(dx * dvy - dy * dvx) / L2 * s.d_TimeStep; // φ (rad)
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
