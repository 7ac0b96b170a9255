// A settling task for the line contacts at scale: rows of disks in a box of fixed lines (floor and
// two walls) under gravity, with an adaptive loading plate that comes down from above.
#pragma once

#include "CTaskModel.h"

#include <cmath>
#include <vector>

namespace LineContactTest
{

// A selected fixed line from (x1, y1) to (x2, y2) with the geometry a task carries (length, unit
// normal to the right of the direction, offset); direction and material are the caller's.
inline DiskDDASolver::CTaskFixedLine FixedLineBetween(double x1, double y1, double x2, double y2)
{
    DiskDDASolver::CTaskFixedLine line;
    line.Selected = 1;
    line.X1 = x1, line.Y1 = y1, line.X2 = x2, line.Y2 = y2;
    const double length = std::hypot(x2 - x1, y2 - y1);
    line.Length = length;
    line.NormalX = (y2 - y1) / length;
    line.NormalY = -(x2 - x1) / length;
    line.Offset = (y1 * x2 - x1 * y2) / length;
    return line;
}

// A disk at rest without friction, damping, rolling resistance or gravity.
inline DiskDDASolver::CTaskDisk FreeDisk(double x, double y, double radius, double density, double youngModulus)
{
    DiskDDASolver::CTaskDisk d;
    d.X = x, d.Y = y, d.Radius = radius, d.Density = density, d.YoungModulus = youngModulus;
    d.FrictionalCoefficient = 0, d.VelocityReductionIndex = 0, d.AntiRollingCoefficient = 0;
    d.GravityX = 0, d.GravityY = 0;
    return d;
}

// A line from (x1, y1) to (x2, y2) without friction, damping or rolling resistance.
inline DiskDDASolver::CTaskFixedLine FrictionlessLine(double x1, double y1, double x2, double y2, double youngModulus)
{
    DiskDDASolver::CTaskFixedLine line = FixedLineBetween(x1, y1, x2, y2);
    line.DX = x2 - x1, line.DY = y2 - y1;
    line.YoungModulus = youngModulus;
    line.FrictionalCoefficient = 0, line.VelocityReductionIndex = 0, line.AntiRollingCoefficient = 0;
    return line;
}

// The four walls of a closed box from (0, 0) to (width, height), each made by line(x1, y1, x2, y2),
// their normals pointing out of the box: floor, right wall, roof, left wall.
template <class MakeLine>
std::vector<DiskDDASolver::CTaskFixedLine> ClosedBox(double width, double height, const MakeLine& line)
{
    return {line(0, 0, width, 0), line(width, 0, width, height), line(width, height, 0, height), line(0, height, 0, 0)};
}

// A dynamic task (grade 2) that saves every step, never ends by convergence and has no velocity
// reduction, with the given solver error and calculation area (x1, y1)–(x2, y2); its elements are
// the caller's.
inline DiskDDASolver::CTaskModel FreeRunningTask(double timeStep, double solverError, double x1, double y1, double x2,
                                                 double y2)
{
    DiskDDASolver::CTaskModel task;
    DiskDDASolver::CTaskSettings& s = task.Settings;
    s.CalculationDynamicGrade = 2;
    s.TimeStep = timeStep;
    s.SaveIntervalTime = timeStep;
    s.CalSpanContMode = 1;
    s.ConvergenceValue = 1e9;
    s.UVI = 0;
    s.SolverError = solverError;
    s.CAX1 = x1, s.CAY1 = y1, s.CAX2 = x2, s.CAY2 = y2;
    return task;
}

// A movable line of the shape `shape` in straight motion (mode 1) at velocity (vx, vy); (0, 0)
// holds it still.
inline DiskDDASolver::CTaskMovableLine StraightMovingLine(const DiskDDASolver::CTaskFixedLine& shape, double vx,
                                                          double vy)
{
    DiskDDASolver::CTaskMovableLine line;
    static_cast<DiskDDASolver::CTaskFixedLine&>(line) = shape;
    line.MoveMode = 1;
    line.ModeParameter = {1.0, vx, vy, 0, 0, 0};
    line.End1VelocityX = line.End2VelocityX = vx;
    line.End1VelocityY = line.End2VelocityY = vy;
    return line;
}

// columns x rows disks of radius about 0.05 (varied by up to 10 %) on a 0.11 pitch, the bottom row
// resting on the floor; the plate spans the box above the top row and presses towards plateForce.
inline DiskDDASolver::CTaskModel SettlingBoxTask(int columns, int rows, double timeStep, double plateForce)
{
    using namespace DiskDDASolver;
    CTaskModel task;
    const double pitch = 0.11, width = columns * pitch + 0.2, height = rows * pitch + 1.0;
    const double floorY = 0.1, left = 0.1, right = left + width - 0.2;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            CTaskDisk d;
            d.Selected = 1;
            d.Radius = 0.05 * (1.0 - 0.1 * (((r * 7 + c * 13) % 11) / 10.0));
            d.X = left + pitch * (c + 0.5);
            d.Y = floorY + (r == 0 ? d.Radius : pitch * (r + 0.5));
            d.YoungModulus = 1e8;
            d.FrictionalCoefficient = 0.3;
            d.AntiRollingCoefficient = 0.05;
            d.VelocityReductionIndex = 0.1;
            task.TaskDisks.push_back(d);
        }
    const auto line = [](double x1, double y1, double x2, double y2) {
        CTaskFixedLine l = FixedLineBetween(x1, y1, x2, y2);
        l.YoungModulus = 1e8;
        l.FrictionalCoefficient = 0.3;
        l.VelocityReductionIndex = 0.1;
        return l;
    };
    task.TaskFixedLines = {line(left, floorY, right, floorY), line(right, floorY, right, height),
                           line(left, height, left, floorY)};
    CTaskMovableLine plate;
    static_cast<CTaskFixedLine&>(plate) =
        line(right - 0.01, floorY + rows * pitch + 0.05, left + 0.01, floorY + rows * pitch + 0.05);
    plate.MoveMode = 5;
    plate.ModeParameter = {0.5, 0, -1, plateForce, 0, 0};
    plate.MovePhase = true;
    task.TaskMovableLines = {plate};
    task.Settings.CalculationDynamicGrade = 2;
    task.Settings.TimeStep = timeStep;
    task.Settings.SaveIntervalTime = timeStep;
    task.Settings.CalSpanContMode = 1;
    task.Settings.ConvergenceValue = 1e9;
    task.Settings.UVI = 0;
    task.Settings.SolverError = 1e-12;
    task.Settings.CAX1 = 0, task.Settings.CAY1 = 0;
    task.Settings.CAX2 = width + 0.2, task.Settings.CAY2 = height + 0.2;
    return task;
}

} // namespace LineContactTest
