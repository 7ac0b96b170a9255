// The host stages of the disk equation terms.
#include "DiskEquationTerms.h"

#include "KernelParallel.h"
#include "SolverTolerances.h"
#include "VelocityHistories.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace DiskDDASolver
{
namespace
{

// Runs fn(k) for k in [0, n) on the pool, in even shares and with no team for a few records; each
// call writes only the disk of its own record.
template <class Fn> void ParallelRecords(std::size_t n, Fn&& fn)
{
    ParallelForItems(static_cast<std::int64_t>(n), 0, [&](std::int64_t k) { fn(static_cast<std::size_t>(k)); });
}

} // namespace

// Must run before ComputeConstantDiskTerms, which divides both results by dt again, and be
// repeated when the time step changes. For m = 2, R = 0.5 and dt = 0.01 the mass term is 400 and
// the inertia term 400 · 0.5 · 0.25 = 50.
void SetDiskInertiaTerms(CSolverArrays& a)
{
    const double dt = a.TimeStepCopy;
    ParallelRecords(static_cast<std::size_t>(a.DiskCount), [&](std::size_t i) {
        a.DiskMassTerm[i] = (a.DiskMass[i] + a.DiskMass[i]) / dt;
        a.DiskInertiaTerm[i] = a.DiskMassTerm[i] * 0.5 * a.DiskRadius[i] * a.DiskRadius[i];
    });
}

// The first pass assigns and the later ones add, so it has to stay first. Each constraint set has
// a pass of its own because one disk may appear in several sets, and threads adding to the same
// disk at once could lose contributions.
void ComputeConstantDiskTerms(const CTaskModel& task, CSolverArrays& a)
{
    const double dt = a.TimeStepCopy;
    ParallelRecords(static_cast<std::size_t>(a.DiskCount), [&](std::size_t i) {
        const CTaskDisk& d = task.TaskDisks[i];
        const double m = a.DiskMass[i];
        a.DiskTermLoadU[i] = m * d.GravityX + d.ConstantPointLoadX;
        a.DiskTermLoadV[i] = m * d.GravityY + d.ConstantPointLoadY;
        a.DiskTermLoadR[i] = 0;
        a.DiskTermUU[i] = a.DiskTermVV[i] = a.DiskMassTerm[i] / dt;
        a.DiskTermUV[i] = a.DiskTermUR[i] = a.DiskTermVR[i] = 0;
        a.DiskTermRR[i] = a.DiskInertiaTerm[i] / dt;
    });
    ParallelRecords(a.DirectionalConstraints.size(), [&](std::size_t k) {
        const CDirectionalConstraint& c = a.DirectionalConstraints[k];
        const std::size_t i = static_cast<std::size_t>(c.Disk);
        // The outer product stiffens motion along the direction only: stiffness 100 along (0.6,
        // 0.8) adds 36, 48 and 64, and a move along (-0.8, 0.6) meets no resistance. It takes the
        // direction as a unit vector.
        a.DiskTermUU[i] += c.Stiffness * c.DirectionX * c.DirectionX;
        a.DiskTermUV[i] += c.Stiffness * c.DirectionX * c.DirectionY;
        a.DiskTermVV[i] += c.Stiffness * c.DirectionY * c.DirectionY;
    });
    ParallelRecords(a.PointConstraints.size(), [&](std::size_t k) {
        const CPointConstraint& c = a.PointConstraints[k];
        const std::size_t i = static_cast<std::size_t>(c.Disk);
        a.DiskTermUU[i] += c.Stiffness;
        a.DiskTermVV[i] += c.Stiffness;
    });
    ParallelRecords(a.NonReflectingDisks.size(), [&](std::size_t k) {
        const CNonReflectingDisk& c = a.NonReflectingDisks[k];
        const std::size_t i = static_cast<std::size_t>(c.Disk);
        a.DiskTermUU[i] += c.DampingX / dt;
        a.DiskTermVV[i] += c.DampingY / dt;
        a.DiskTermRR[i] += c.DampingRotation / dt;
    });
}

// Disks per block of the clearing: nine arrays of 2048 disks, 144 KiB. A team is formed only from
// kParallelMinimumBlocks blocks (about 1.2 MB); below that one thread clears the arrays, one after
// the other, faster than a team wakes and meets (10^4 disks: 720 KiB in some tens of microseconds).
constexpr std::int64_t kClearBlockDisks = 2048;

void ClearDiskEquationTerms(CSolverArrays& a)
{
    const std::int64_t n = a.DiskCount;
    // Rounds up so that a short last block counts: 5000 disks make 3 blocks, the last cut off at
    // 5000 by the min.
    ParallelForOverBlocks((n + kClearBlockDisks - 1) / kClearBlockDisks, 0, [&](std::int64_t b) {
        const std::size_t begin = static_cast<std::size_t>(b * kClearBlockDisks);
        const std::size_t end = static_cast<std::size_t>(std::min(n, (b + 1) * kClearBlockDisks));
        for (std::vector<double>* terms : {&a.DiskTermUU, &a.DiskTermUV, &a.DiskTermUR, &a.DiskTermVV, &a.DiskTermVR,
                                           &a.DiskTermRR, &a.DiskTermLoadU, &a.DiskTermLoadV, &a.DiskTermLoadR})
            std::fill(terms->begin() + static_cast<std::ptrdiff_t>(begin),
                      terms->begin() + static_cast<std::ptrdiff_t>(end), 0.0);
    });
}

// Assigns instead of adding, so loads put in before it are lost, and it belongs ahead of the
// adding stages. It also changes the task: a second call would find zeros and write them over Fu
// and Fv.
void LoadInitialPointLoads(CTaskModel& task, CSolverArrays& a)
{
    ParallelRecords(static_cast<std::size_t>(a.DiskCount), [&](std::size_t i) {
        CTaskDisk& d = task.TaskDisks[i];
        a.DiskTermLoadU[i] = d.InitPointLoadX;
        a.DiskTermLoadV[i] = d.InitPointLoadY;
        d.InitPointLoadX = 0;
        d.InitPointLoadY = 0;
    });
}

void AddDirectionalSpringTerms(CSolverArrays& a)
{
    ParallelRecords(a.DirectionalConstraints.size(), [&](std::size_t k) {
        const CDirectionalConstraint& c = a.DirectionalConstraints[k];
        const std::size_t i = static_cast<std::size_t>(c.Disk);
        const double nx = c.DirectionX, ny = c.DirectionY;
        // The speed factor is 0 at rest, 0.5 at a speed of 1/256 and 1 at speed 1, so a disk at
        // rest gets no stiffness here. The restoring load below uses the plain stiffness instead.
        const double s = c.Stiffness * std::pow(std::abs(a.DiskVelocityX[i] * nx + a.DiskVelocityY[i] * ny), 0.125);
        a.DiskTermUU[i] += s * nx * nx;
        a.DiskTermUV[i] += s * nx * ny;
        a.DiskTermVV[i] += s * ny * ny;
        a.DiskTermLoadU[i] += -c.Stiffness * c.Displacement * nx;
        a.DiskTermLoadV[i] += -c.Stiffness * c.Displacement * ny;
    });
}

void AddPointSpringTerms(CSolverArrays& a)
{
    ParallelRecords(a.PointConstraints.size(), [&](std::size_t k) {
        const CPointConstraint& c = a.PointConstraints[k];
        const std::size_t i = static_cast<std::size_t>(c.Disk);
        a.DiskTermLoadU[i] -= c.Stiffness * c.DisplacementX;
        a.DiskTermLoadV[i] -= c.Stiffness * c.DisplacementY;
        const double vx = a.DiskVelocityX[i], vy = a.DiskVelocityY[i];
        // The exponent is halved because the base is the squared speed: (v²)^0.0625 = |v|^0.125,
        // without a square root.
        const double s = c.Stiffness * std::pow(vx * vx + vy * vy, 0.0625);
        a.DiskTermUU[i] += s;
        a.DiskTermVV[i] += s;
    });
}

void AddLoadRampCorrection(CSolverArrays& a, double t)
{
    const double ramp = a.CPLITCopy;
    if (!(ramp >= kNoLoadRamp) || !(t < ramp))
        return;
    // Rises from -1 at t = 0 towards 0. With a ramp of 2 and t = 0.5 it is -0.75, so a force of
    // 100 already in the terms drops to 25.
    const double f = (t - ramp) / ramp;
    ParallelRecords(a.ConstantLoads.size(), [&](std::size_t k) {
        const CConstantLoad& c = a.ConstantLoads[k];
        const std::size_t i = static_cast<std::size_t>(c.Disk);
        a.DiskTermLoadU[i] += c.ForceX * f;
        a.DiskTermLoadV[i] += c.ForceY * f;
    });
}

void AddTimeHistoryLoads(CSolverArrays& a, double t)
{
    // Histories go one after another because two may load the same disk; only the disks within one
    // are shared among threads, so its ids must not repeat.
    for (CTimeHistory& h : a.TimeLoadHistories)
    {
        double value = 0;
        if (h.DiskIds.empty() || !EvaluateTimeHistory(h, t, value))
            continue;
        // The load is shared equally by the disks of the condition.
        value /= static_cast<double>(h.DiskIds.size());
        // A value of 12 over 4 disks with direction (0, -1) gives each an fy of -3. The direction
        // is not normalised here, so its length scales the load.
        const double fx = value * h.DirectionX, fy = value * h.DirectionY;
        ParallelRecords(h.DiskIds.size(), [&](std::size_t k) {
            const std::size_t i = static_cast<std::size_t>(h.DiskIds[k]);
            a.DiskTermLoadU[i] += fx;
            a.DiskTermLoadV[i] += fy;
        });
    }
}

// Call once per step, after the increments are solved; the spring stages of the next step read the
// sums. A directional spring keeps only the part along its direction: an increment of (0.01, 0) on
// (0.6, 0.8) adds 0.006.
void AdvanceConstraintDisplacements(CSolverArrays& a)
{
    ParallelRecords(a.DirectionalConstraints.size(), [&](std::size_t k) {
        CDirectionalConstraint& c = a.DirectionalConstraints[k];
        const std::size_t i = static_cast<std::size_t>(c.Disk);
        c.Displacement +=
            a.DiskDisplacementIncrementX[i] * c.DirectionX + a.DiskDisplacementIncrementY[i] * c.DirectionY;
    });
    ParallelRecords(a.PointConstraints.size(), [&](std::size_t k) {
        CPointConstraint& c = a.PointConstraints[k];
        const std::size_t i = static_cast<std::size_t>(c.Disk);
        c.DisplacementX += a.DiskDisplacementIncrementX[i];
        c.DisplacementY += a.DiskDisplacementIncrementY[i];
    });
}

} // namespace DiskDDASolver
