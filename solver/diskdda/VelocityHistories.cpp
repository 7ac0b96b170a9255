// Evaluation of time-dependent tables and the prescribed disk velocities.
#include "VelocityHistories.h"

#include <algorithm>

namespace DiskDDASolver
{

// Interpolates tabulated velocities at a given time and hands them to disks.
// ApplyBoundaryConditionHistories calls EvaluateTimeHistory once per history, skips those it
// refuses, and refreshes the boundary-disk copies last. CachedInterval carries the found segment
// from one call to the next, so times are expected not to decrease.
bool EvaluateTimeHistory(CTimeHistory& h, double t, double& value)
{
    const std::int32_t points = static_cast<std::int32_t>(std::min(h.Times.size(), h.Values.size()));
    if (points < 2 || t < h.Times[0] || t > h.Times[static_cast<std::size_t>(points - 1)])
        return false;
    // A negative CachedInterval means no segment has been found yet, so the search starts at 0.
    for (std::int32_t k = h.CachedInterval < 0 ? 0 : h.CachedInterval; k < points - 1; ++k)
        if (h.Times[k] <= t && t <= h.Times[k + 1])
        {
            h.CachedInterval = k;
            break;
        }
    // Capped at points - 2 so that c + 1 is still a valid point.
    const std::size_t c = static_cast<std::size_t>(std::min(h.CachedInterval, points - 2));
    const double span = h.Times[c + 1] - h.Times[c];
    // Times 0 and 2 with values 0 and 10 give 2.5 at t = 0.5.
    value = h.Values[c] + (h.Values[c + 1] - h.Values[c]) * (t - h.Times[c]) / span;
    return true;
}

void ApplyBoundaryConditionHistories(CSolverArrays& a, double t)
{
    for (CTimeHistory& h : a.TimeVelocityHistories)
    {
        double v = 0;
        if (!EvaluateTimeHistory(h, t, v))
            continue;
        const double vx = v * h.DirectionX, vy = v * h.DirectionY;
        const std::int64_t count = static_cast<std::int64_t>(h.DiskIds.size());
#pragma omp parallel for schedule(dynamic, 64) if (count > 1024)
        for (std::int64_t k = 0; k < count; ++k)
        {
            const std::int32_t i = h.DiskIds[static_cast<std::size_t>(k)];
            a.DiskVelocityX[static_cast<std::size_t>(i)] = vx;
            a.DiskVelocityY[static_cast<std::size_t>(i)] = vy;
        }
    }
    // Must follow the histories, or the copies would hold velocities from before this call.
    for (std::int32_t k = 0; k < a.BoundaryDiskCount; ++k)
    {
        const std::size_t i = static_cast<std::size_t>(a.BoundaryDiskIndex[static_cast<std::size_t>(k)]);
        a.BoundaryDiskVelocityX[static_cast<std::size_t>(k)] = a.DiskVelocityX[i];
        a.BoundaryDiskVelocityY[static_cast<std::size_t>(k)] = a.DiskVelocityY[i];
    }
}

} // namespace DiskDDASolver
