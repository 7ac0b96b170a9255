// Small kernel states for the enlargement kernel tests.
#pragma once

#include "EnlargementSchedule.h"
#include "SmoothKernelArrays.h"

#include <random>

namespace SmoothTestSupport
{

// A kernel state for the given disks in the box [0, w]² (four walls), sized as a run sizes it.
inline SmoothDiskDDASolver::CSmoothKernelArrays MakeState(const SmoothDiskDDASolver::CSmoothTask& task)
{
    using namespace SmoothDiskDDASolver;
    const CEnlargementSchedule schedule = PrepareEnlargementSchedule(task);
    CSmoothGrid grid;
    BuildSmoothGrid(task, schedule, grid);
    CSmoothKernelArrays state;
    PrepareSmoothKernelArrays(state, task, schedule, grid);
    return state;
}

inline SmoothDiskDDASolver::CSmoothTask BoxOf(double width, double factor)
{
    using namespace SmoothDiskDDASolver;
    CSmoothTask t;
    t.XMax = t.YMax = width;
    t.Area = width * width;
    t.EnlargementFactor = factor;
    t.TimeStep = 1e-3;
    const double corners[5][2] = {{0, 0}, {width, 0}, {width, width}, {0, width}, {0, 0}};
    for (int k = 0; k < 4; ++k)
    {
        SmoothFixedLine l;
        l.x1 = corners[k][0], l.y1 = corners[k][1], l.x2 = corners[k + 1][0], l.y2 = corners[k + 1][1];
        l.length = std::hypot(l.x2 - l.x1, l.y2 - l.y1);
        l.a = (l.y2 - l.y1) / l.length;
        l.b = -(l.x2 - l.x1) / l.length;
        l.c = (l.x2 * l.y1 - l.y2 * l.x1) / l.length;
        t.Lines.push_back(l);
    }
    return t;
}

// count disks of radii in [rmin, rmax] placed at random (overlaps allowed) in a box of width w.
inline SmoothDiskDDASolver::CSmoothTask RandomPacking(int count, double width, double rmin, double rmax, unsigned seed)
{
    SmoothDiskDDASolver::CSmoothTask t = BoxOf(width, 1.0);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> where(0.0, width), size(rmin, rmax);
    for (int i = 0; i < count; ++i)
    {
        t.DiskX.push_back(where(random));
        t.DiskY.push_back(where(random));
        t.DiskR.push_back(size(random));
    }
    return t;
}

} // namespace SmoothTestSupport
