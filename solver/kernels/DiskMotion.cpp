// Disk update after the solve: velocity, position, joint normal and crack motion, grid cells.
#include "DiskMotion.h"

#include "KernelGrid.h"
#include "KernelParallel.h"
#include "KernelTiming.h"

#include <algorithm>
#include <cmath>

namespace DiskDDASolver
{

namespace
{

// Largest x² + y² over the n pairs (0 for none); order-independent, hence deterministic.
double LargestSquaredLength(int64_t n, const double* x, const double* y)
{
    // Squares are never below zero, so 0 is a neutral start for the maximum and also the answer
    // when n is 0.
    double best = 0.0;
#pragma omp parallel for schedule(static) reduction(max : best) num_threads(TeamForItems(n)) if (TeamForItems(n) > 1)
    for (int64_t i = 0; i < n; ++i)
        best = std::max(best, x[i] * x[i] + y[i] * y[i]);
    return best;
}

} // namespace

double ComputeMaxDisplacementIncrementSquared(CKernelArrays& s)
{
    return LargestSquaredLength(s.d_DiskCount, s.d_DiskDisplacementX.data(), s.d_DiskDisplacementY.data());
}

double MaxDiskSpeedSquared(const CKernelArrays& s)
{
    return LargestSquaredLength(s.d_DiskCount, s.d_DiskVelocityX.data(), s.d_DiskVelocityY.data());
}

void MoveDisksKernel(CKernelArrays& s)
{
    const int64_t n = s.d_DiskCount;
    const int32_t level = s.d_DynamicLevel;
    const double dt = s.d_TimeStep;
    const double limit = s.d_RedetectDistanceSquared;
    int32_t redetect = 0;
    double speed = 0.0, accumulated = 0.0;
#pragma omp parallel for schedule(static) reduction(max : redetect, speed, accumulated) num_threads(TeamForItems(n))   \
    if (TeamForItems(n) > 1)
    for (int64_t i = 0; i < n; ++i)
    {
        const double dx = s.d_DiskDisplacementX[i];
        const double dy = s.d_DiskDisplacementY[i];
        const double dr = s.d_DiskRotation[i];
        if (level > 1)
        {
            // The velocity over the step is taken as linear, so dx / dt is the mean of the old and
            // new values. With dt = 0.01, dx = 0.001 and an old velocity of 0.05 the new one is
            // 0.2 - 0.05 = 0.15, and the mean of 0.05 and 0.15 is 0.1 = dx / dt.
            const double vx = 2.0 * dx / dt - s.d_DiskVelocityX[i];
            const double vy = 2.0 * dy / dt - s.d_DiskVelocityY[i];
            s.d_DiskVelocityX[i] = vx;
            s.d_DiskVelocityY[i] = vy;
            s.d_DiskAngularVelocity[i] = 2.0 * dr / dt - s.d_DiskAngularVelocity[i];
            speed = std::max(speed, vx * vx + vy * vy);
        }
        // The old centre is kept in locals because the crack ends below are still given relative
        // to it after d_DiskX and d_DiskY have been overwritten.
        const double oldX = s.d_DiskX[i];
        const double oldY = s.d_DiskY[i];
        const double newX = oldX + dx;
        const double newY = oldY + dy;
        s.d_DiskX[i] = newX;
        s.d_DiskY[i] = newY;

        // Only a joint normal or a crack turns with the disk, so the rotation's cosine and sine
        // are taken for those disks alone (most disks of a pile have neither).
        const int32_t side = s.d_DiskJointSide[i];
        // Codes from -10 to 10 leave the normal alone, 11 and -11 turn it. The test must stay the
        // same as the one in JointNormalAfterStep.
        const bool turnsNormal = side < -10 || side > 10;
        const int32_t crackBegin = s.d_DiskCrackStart[i];
        const int32_t crackEnd = crackBegin + s.d_DiskCrackCount[i];
        if (turnsNormal || crackBegin < crackEnd)
        {
            const double c = std::cos(dr);
            const double sn = std::sin(dr);
            if (turnsNormal)
            {
                // The outputs are references to the very elements the function reads. This works
                // because it copies both components before it writes either.
                JointNormalAfterStep(s, i, c, sn, s.d_DiskJointNormalX[i], s.d_DiskJointNormalY[i]);
                // The summed turn is optional: where the array is shorter than the disk index,
                // only the normal is updated.
                if (static_cast<size_t>(i) < s.d_DiskJointTurn.size())
                    s.d_DiskJointTurn[i] += dr;
            }
            for (int32_t k = crackBegin; k < crackEnd; ++k)
            {
                // Each end is taken relative to the old centre, turned, then set down at the new
                // centre. With the centre going from (1, 0) to (1.5, 0) and a quarter turn, an end
                // at (2, 0) has the arm (1, 0), which becomes (0, 1), so the end lands at (1.5,
                // 1).
                const double x1 = s.d_CrackX1[k] - oldX, y1 = s.d_CrackY1[k] - oldY;
                const double x2 = s.d_CrackX2[k] - oldX, y2 = s.d_CrackY2[k] - oldY;
                s.d_CrackX1[k] = x1 * c - y1 * sn + newX;
                s.d_CrackY1[k] = x1 * sn + y1 * c + newY;
                s.d_CrackX2[k] = x2 * c - y2 * sn + newX;
                s.d_CrackY2[k] = x2 * sn + y2 * c + newY;
            }
        }

        // The sums are signed, so a move of +3 followed by one of -3 counts as no travel.
        const double ax = s.d_DiskAccumulatedX[i] += dx;
        const double ay = s.d_DiskAccumulatedY[i] += dy;
        const double length = ax * ax + ay * ay;
        accumulated = std::max(accumulated, length);
        // Both sides are squared lengths, which spares a root for each disk.
        if (length > limit)
            redetect = 1;
    }
    s.d_LongestAccumulatedSquared = accumulated;
    // The kernel only raises the flag, so the caller has to clear it first; a value already at 1
    // or above is kept.
    if (redetect > 0 && s.d_RedetectFlag < 1)
        s.d_RedetectFlag = 1;
    // At levels 0 and 1 no velocity was computed, so the earlier maximum stays instead of being
    // replaced by 0.
    if (level > 1)
        s.d_MaxSpeedSquared = speed;
}

void ComputeDiskCellsKernel(CKernelArrays& s)
{
    const int64_t n = s.d_DiskCount;
    int64_t escaped = 0;
#pragma omp parallel for schedule(static) reduction(+ : escaped) num_threads(TeamForItems(n)) if (TeamForItems(n) > 1)
    for (int64_t i = 0; i < n; ++i)
    {
        bool outside = false;
        s.d_DiskCellIndex[i] = KernelCellOfPoint(s, s.d_DiskX[i], s.d_DiskY[i], &outside);
        if (outside)
            ++escaped;
    }
    s.d_EscapedDiskCount = escaped;
}

void UpdateDiskPositions(CKernelArrays& s)
{
    // This stands before the test for level 0, so a run without disk motion still gets its largest
    // increment.
    if (s.d_StopMode > 1)
    {
        CScopedPhase phase(s, EKernelTimer::Other);
        s.d_MaxDisplacementIncrementSquared = ComputeMaxDisplacementIncrementSquared(s);
    }
    if (s.d_DynamicLevel == 0)
        return;
    {
        CScopedPhase phase(s, EKernelTimer::MoveDisks);
        s.d_RedetectFlag = 0;
        MoveDisksKernel(s);
    }
    if (s.d_RedetectFlag > 0)
    {
        // The cells are taken from the centres just moved, so this has to follow MoveDisksKernel.
        // Without the flag the disks keep their earlier cell indices.
        CScopedPhase phase(s, EKernelTimer::ComputeDiskCells);
        ComputeDiskCellsKernel(s);
    }
}

} // namespace DiskDDASolver
