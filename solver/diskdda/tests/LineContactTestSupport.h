// Small host-array set-ups for the line-contact tests: disks, fixed lines and movable lines on a
// grid over a chosen area, without a task or kernels.
#pragma once

#include "CSolverArrays.h"
#include "LineContactRecords.h"

#include <cmath>
#include <vector>

namespace LineContactTest
{

// A disk of a line-contact test scene: position, size and the material values the arrays take.
struct CTestDisk
{
    double X = 0, Y = 0, Radius = 0.5;
    double Mass = 1.0;
    double YoungModulus = 1e9;
    double Friction = 0.5;
    double RollingCoefficient = 0;
};

// Arrays for the given disks over the area (x0, y0)-(x1, y1) with cells of the given size.
inline DiskDDASolver::CSolverArrays MakeArrays(const std::vector<CTestDisk>& disks, double x0, double y0, double x1,
                                               double y1, double cellSize, int grade = 2)
{
    DiskDDASolver::CSolverArrays a;
    const std::size_t n = disks.size();
    a.DiskCount = static_cast<std::int32_t>(n);
    for (auto* v : {&a.DiskX,
                    &a.DiskY,
                    &a.DiskRadius,
                    &a.DiskMass,
                    &a.DiskYoungModulus,
                    &a.DiskFrictionalCoefficient,
                    &a.DiskVelocityReductionIndex,
                    &a.DiskAntiRollingCoefficient,
                    &a.DiskVelocityX,
                    &a.DiskVelocityY,
                    &a.DiskAngularVelocity,
                    &a.DiskTermUU,
                    &a.DiskTermUV,
                    &a.DiskTermUR,
                    &a.DiskTermVV,
                    &a.DiskTermVR,
                    &a.DiskTermRR,
                    &a.DiskTermLoadU,
                    &a.DiskTermLoadV,
                    &a.DiskTermLoadR,
                    &a.DiskDisplacementIncrementX,
                    &a.DiskDisplacementIncrementY,
                    &a.DiskRotationIncrement})
        v->assign(n, 0.0);
    a.DiskCellIndex.assign(n, -1);
    a.DiskListedCellIndex.assign(n, -1);
    for (std::size_t i = 0; i < n; ++i)
    {
        a.DiskX[i] = disks[i].X, a.DiskY[i] = disks[i].Y, a.DiskRadius[i] = disks[i].Radius;
        a.DiskMass[i] = disks[i].Mass;
        a.DiskYoungModulus[i] = disks[i].YoungModulus;
        a.DiskFrictionalCoefficient[i] = disks[i].Friction;
        a.DiskAntiRollingCoefficient[i] = disks[i].RollingCoefficient;
    }
    a.GridOriginX = x0, a.GridOriginY = y0, a.GridCellSize = cellSize;
    a.GridRows = static_cast<std::int64_t>(std::ceil((y1 - y0) / cellSize) + 2.0);
    a.GridColumns = static_cast<std::int64_t>(std::ceil((x1 - x0) / cellSize) + 2.0);
    a.GridCellCount = a.GridRows * a.GridColumns;
    a.DynamicGradeCopy = grade;
    a.TimeStepCopy = 1e-3;
    a.LineContactDetectDistance = 0.5;
    return a;
}

// A line with its equation from the end points (normal (dy, -dx)/L, offset -n·end 1).
template <class Line> Line MakeLine(double x1, double y1, double x2, double y2)
{
    Line line;
    line.X1 = x1, line.Y1 = y1, line.X2 = x2, line.Y2 = y2;
    line.DX = x2 - x1, line.DY = y2 - y1;
    line.Length = std::hypot(line.DX, line.DY);
    line.NormalX = line.DY / line.Length;
    line.NormalY = -line.DX / line.Length;
    line.Offset = -line.NormalX * x1 - line.NormalY * y1;
    line.VelocityReductionIndex = 0;
    line.AntiRollingCoefficient = 0;
    return line;
}

inline DiskDDASolver::CSolverLine FixedLine(double x1, double y1, double x2, double y2)
{
    return MakeLine<DiskDDASolver::CSolverLine>(x1, y1, x2, y2);
}

inline DiskDDASolver::CSolverMovableLine MovableLine(double x1, double y1, double x2, double y2)
{
    auto line = MakeLine<DiskDDASolver::CSolverMovableLine>(x1, y1, x2, y2);
    line.StartTime = 0, line.EndTime = 1e30;
    return line;
}

} // namespace LineContactTest
