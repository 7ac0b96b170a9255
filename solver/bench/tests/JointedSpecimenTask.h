// The jointed specimen: a bonded hexagonal pack of 1 cm disks crossed through its centre by a joint
// at any angle, between two frictionless plates closing on it, and the force the plates carry.
#pragma once

#include "AuditedRun.h"
#include "LineContactRun.h"
#include "SettlingBoxTask.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace JointedSpecimenTask
{

using namespace DiskDDASolver;
using namespace LineContactTest;

inline constexpr double kRadius = 0.01, kPlateSpeed = 0.2;

// The extent of a pack of `columns` × `rows` disks (below), and the signed distance of (x, y) from
// the joint through its centre at `angle` degrees, positive on the side its normal (−sin, cos)
// points to.
inline double PackWidth(int columns) { return 2 * kRadius * columns; }
inline double PackHeight(int rows) { return 2 * kRadius + (rows - 1) * kRadius * std::sqrt(3.0); }
inline double FromJoint(double x, double y, double angle, int columns, int rows)
{
    const double a = angle * M_PI / 180;
    return -(x - 0.5 * PackWidth(columns)) * std::sin(a) + (y - 0.5 * PackHeight(rows)) * std::cos(a);
}

// `rows` rows of 1 cm disks in a hexagonal pack (density 2600, E 1e10, friction 0.5), `columns`
// disks in the even rows and one fewer in the odd ones, each two that touch on the same side of
// the joint bonded (5e9 N/m, 10 MPa). The joint crosses the pack through its centre at `angle`
// degrees from the plates (width 0, friction 0.3, E 1e10, no cohesion); the disks whose centres lie
// within three radii of it are marked on its sides as the export marks them: side code 11 or −11,
// the face normal towards the joint, the face on the joint's line. Two frictionless plates (E 1e10)
// on the pack's top and bottom close on it at 0.2 m/s each.
// Without `jointed`, the same pack intact: no disk marked, every two that touch bonded.
inline CTaskModel JointedSpecimen(double angle, int columns, int rows, double timeStep, bool jointed = true)
{
    const double r = kRadius, width = PackWidth(columns), height = PackHeight(rows);
    CTaskModel task = FreeRunningTask(timeStep, 1e-8, -width, -0.5 * height, 2 * width, 1.5 * height);
    const double a = angle * M_PI / 180, nx = -std::sin(a), ny = std::cos(a);
    std::vector<double> side;
    for (int row = 0; row < rows; ++row)
        for (int k = 0; k + row % 2 < columns; ++k)
        {
            CTaskDisk d = FreeDisk(r + 2 * r * k + (row % 2) * r, r + row * r * std::sqrt(3.0), r, 2600, 1e10);
            d.Selected = 1;
            d.FrictionalCoefficient = 0.5;
            const double s = FromJoint(d.X, d.Y, angle, columns, rows);
            if (jointed && std::abs(s) < 3 * r)
            {
                d.JointSide = s > 0 ? -11 : 11;
                d.JointNormalX = s > 0 ? -nx : nx, d.JointNormalY = s > 0 ? -ny : ny;
                d.JointWidth = std::abs(s);
                d.JointFrictionFactor = 0.3;
                d.JointYoungModulus = 1e10;
            }
            side.push_back(s);
            task.TaskDisks.push_back(d);
        }
    for (size_t i = 0; i < side.size(); ++i)
        for (size_t j = i + 1; j < side.size(); ++j)
        {
            const CTaskDisk &p = task.TaskDisks[i], &q = task.TaskDisks[j];
            if (std::hypot(q.X - p.X, q.Y - p.Y) < 2.01 * r && (!jointed || (side[i] > 0) == (side[j] > 0)))
                task.TaskDisks[i].Bonds.push_back(TouchingBond(static_cast<int>(j), 5e9, 1e7));
        }
    task.TaskMovableLines = {
        StraightMovingLine(FrictionlessLine(-width, height, 2 * width, height, 1e10), 0, -kPlateSpeed),
        StraightMovingLine(FrictionlessLine(2 * width, 0, -width, 0, 1e10), 0, kPlateSpeed)};
    return task;
}

// The force (N per metre of thickness) the disks press movable line `line` with: each touching
// record's stiffness times how far the disk stands into the line from the distance it touches at.
inline double PlateForce(CLineContactRun& run, int line)
{
    const CSolverArrays& a = run.Arrays();
    const CSolverMovableLine& l = a.SolverMovableLines[static_cast<size_t>(line)];
    const double length = std::hypot(l.X2 - l.X1, l.Y2 - l.Y1);
    double force = 0;
    for (size_t i = 0; i < a.DiskX.size(); ++i)
        for (const CDiskMovableLineContact& c : run.State().MovableContacts[i])
        {
            if (c.LineIndex != line || c.Gap)
                continue;
            const double distance =
                std::abs((a.DiskX[i] - l.X1) * (l.Y2 - l.Y1) - (a.DiskY[i] - l.Y1) * (l.X2 - l.X1)) / length;
            force += c.NormalStiffness * std::max(0.0, c.ReferenceRadius - distance);
        }
    return force;
}

} // namespace JointedSpecimenTask
