// Rock masses cut by joints that cross or end on each other, as tasks: a bonded packing of disks of
// radii 5 to 10 mm on a jittered lattice, cut by joint segments and marked as the pre-processor's
// export marks a free group's disks (a disk beside two joints carries the undecided code −1 and
// the values of the last joint that marked it). The blocks the joints cut out are bonded bodies;
// the rock is heavy and without gravity, the free blocks under gravity. Used by the sliding tests
// and by the sweep beside the benchmarks.
#pragma once

#include "BlockOnJointTask.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace DiskDDASolver
{

// A joint segment from (X1, Y1) to (X2, Y2) with its width (m), friction and Young's modulus (Pa).
struct CJointSegment
{
    double X1, Y1, X2, Y2, Width, Friction, Modulus;
};

// A joint segment from the point (x, y) `length` m along the angle `degrees`.
inline CJointSegment JointFrom(double x, double y, double degrees, double length, double friction,
                               double modulus = 1e9)
{
    const double a = degrees * std::acos(-1.0) / 180;
    return {x, y, x + length * std::cos(a), y + length * std::sin(a), 0.0, friction, modulus};
}

// Marks the disks beside the joints in list order as the export does: a joint wider than twice the
// smallest radius marks none; a disk whose foot lies on the segment and whose centre lies within
// its radius, the largest radius and the joint's width of the line takes the joint's friction,
// modulus, face normal towards the joint and distance to its face (centre distance less half the
// width), and the side code ±(k + 11) (+ on the side the line's normal (dy, −dx) points away from),
// or −1 where a joint had marked it already.
inline void MarkJointSegments(const std::vector<CJointSegment>& joints, std::vector<CTaskDisk>& disks)
{
    double rmin = 1e300, rmax = 0;
    for (const CTaskDisk& d : disks)
        rmin = std::min(rmin, d.Radius), rmax = std::max(rmax, d.Radius);
    for (CTaskDisk& d : disks)
        for (size_t k = 0; k < joints.size(); ++k)
        {
            const CJointSegment& j = joints[k];
            const double length = std::hypot(j.X2 - j.X1, j.Y2 - j.Y1);
            const double nx = (j.Y2 - j.Y1) / length, ny = -(j.X2 - j.X1) / length;
            const double t = ((d.Y - j.Y1) * nx - (d.X - j.X1) * ny) / length;
            if (j.Width > 2 * rmin || !(t >= 0 && t <= 1))
                continue;
            const double s = nx * (d.X - j.X1) + ny * (d.Y - j.Y1);
            if (!(std::abs(s) <= d.Radius + rmax + j.Width))
                continue;
            d.JointFrictionFactor = j.Friction;
            d.JointYoungModulus = j.Modulus;
            d.JointWidth = std::abs(s) - 0.5 * j.Width;
            const int code = static_cast<int>(k) + 11;
            d.JointNormalX = s > 0 ? -nx : nx;
            d.JointNormalY = s > 0 ? -ny : ny;
            d.JointSide = (d.JointSide < -10 || d.JointSide > 10) ? -1 : (s > 0 ? code : -code);
        }
}

// The block a point belongs to (0 and above), or −1 for a point of the rock: the rock mass is cut
// into bodies by the joints, and `block` names them.
using BlockOfPoint = std::function<int(double x, double y)>;

// A bonded packing of the rectangle (0, 0)–(width, height) on a jittered lattice of step 21 mm
// (radii 5 to 10 mm, from `seed`), or for `seed` 0 a square packing of touching 1 cm disks, cut by `joints` (marked in list order) into the rock (block
// −1: density 1e7, no gravity) and blocks (density 2600, gravity 9.8 downwards). Lattice neighbours
// of the same body are bonded (side, up and diagonal, unbreakable); bodies meet across the joints
// alone. `blockOf` tells each disk's body from its centre.
inline CTaskModel CutRockMass(double width, double height, const std::vector<CJointSegment>& joints,
                              const BlockOfPoint& blockOf, double timeStep, unsigned seed)
{
    // Disks that touch across a joint press on each other's arcs where their contact does not act
    // as the joint.
    const bool touching = seed == 0;
    const double h = touching ? 0.02 : 0.021, rmin = touching ? 0.01 : 0.005, rmax = 0.01;
    const int columns = static_cast<int>(width / h), rows = static_cast<int>(height / h);
    CTaskModel task = LineContactTest::FreeRunningTask(timeStep, 1e-10, -0.5, -0.5, width + 0.5, height + 0.5);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<int> body(columns * rows);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < columns; ++col)
        {
            const double r = rmin + (rmax - rmin) * unit(random);
            const double room = 0.5 * h - r;
            const double x = (col + 0.5) * h + room * (2 * unit(random) - 1);
            const double y = (row + 0.5) * h + room * (2 * unit(random) - 1);
            body[row * columns + col] = blockOf(x, y);
            const bool rock = body[row * columns + col] < 0;
            CTaskDisk d = LineContactTest::FreeDisk(x, y, r, rock ? 1e7 : 2600, 1e9);
            d.Selected = 1;
            d.FrictionalCoefficient = 0.5;
            if (!rock)
                d.GravityY = -kGravity;
            task.TaskDisks.push_back(d);
        }
    MarkJointSegments(joints, task.TaskDisks);
    BondLatticeNeighbours(task, rows, columns, [&](int row, int col) { return row * columns + col; },
                          [&](int a, int b) { return body[a] == body[b]; });
    return task;
}

// The signed distance (m) of (x, y) from the line through (x0, y0) at `degrees`, positive to its
// left (as one looks along the angle).
inline double LeftOfLine(double x, double y, double x0, double y0, double degrees)
{
    const double a = degrees * std::acos(-1.0) / 180;
    return std::cos(a) * (y - y0) - std::sin(a) * (x - x0);
}

// A rock mass cut by crossing joints: its task, the body of each disk (−1 the rock) and the count of
// its blocks.
struct CCutMass
{
    CTaskModel Task;
    std::vector<int> Body;
    int Blocks = 0;
};

inline CCutMass CutMass(double width, double height, const std::vector<CJointSegment>& joints,
                        const BlockOfPoint& blockOf, int blocks, double timeStep, unsigned seed)
{
    CCutMass m{CutRockMass(width, height, joints, blockOf, timeStep, seed), {}, blocks};
    for (const CTaskDisk& d : m.Task.TaskDisks)
        m.Body.push_back(blockOf(d.X, d.Y));
    return m;
}

// A wedge cut out of a 0.32 × 0.26 m mass by a 30° joint across it through (0.2, 0.14) and a −60°
// joint that ends on it there, coming down from the top: the wedge lies above the first and left
// of the second, and slides down the first. Both joints of friction μ; the disks at the crossing
// carry the values of the joint marked last: the −60° one unless `steepFirst`.
inline CCutMass CrossingJointWedge(double friction, bool steepFirst, double timeStep, unsigned seed = 0)
{
    const double pi = std::acos(-1.0), x0 = 0.2, y0 = 0.14;
    std::vector<CJointSegment> joints = {
        JointFrom(x0 - 0.3 * std::cos(pi / 6), y0 - 0.3 * std::sin(pi / 6), 30, 0.6, friction),
        JointFrom(x0, y0, 120, 0.2, friction)};
    if (steepFirst)
        std::swap(joints[0], joints[1]);
    return CutMass(
        0.32, 0.26, joints,
        [=](double x, double y) { return LeftOfLine(x, y, x0, y0, 30) > 0 && LeftOfLine(x, y, x0, y0, 120) > 0 ? 0 : -1; },
        1, timeStep, seed);
}

// A 0.28 × 0.30 m mass cut by a −60° joint through it and three 30° joints 5 cm apart that end on
// it from the left, the lowest at (0.24, 0.04 + 0.24·tan 30°), so that the rock below it is 4 cm
// thick at the mass's left side: the three slabs above them, left of the −60° joint, slide down
// the 30° joints, each carrying those above it. All joints of friction μ.
inline CCutMass SlabsOnCrossingJoint(double friction, double timeStep, unsigned seed = 0)
{
    const double x0 = 0.24, y0 = 0.04 + 0.24 * std::tan(std::acos(-1.0) / 6), ex = -0.5, ey = std::sqrt(3.0) / 2;
    const std::array<double, 3> ups = {0.0, 0.05, 0.10};
    std::vector<CJointSegment> joints;
    for (const double up : ups)
        joints.push_back(JointFrom(x0 + up * ex, y0 + up * ey, 210, 0.4, friction));
    joints.push_back(JointFrom(x0 - 0.1 * ex, y0 - 0.1 * ey, 120, 0.26, friction));
    return CutMass(
        0.28, 0.30, joints,
        [=](double x, double y) {
            if (!(LeftOfLine(x, y, x0, y0, 120) > 0))
                return -1;
            int slab = -1;
            for (const double up : ups)
                slab += LeftOfLine(x, y, x0 + up * ex, y0 + up * ey, 30) > 0 ? 1 : 0;
            return slab;
        },
        3, timeStep, seed);
}

// A 0.6 × 0.3 m rectangle of touching 1 cm disks cut by a 30° joint and a −60° joint crossing it at
// its centre, both across the whole rectangle: the wedge between them (above the first, left of the
// second) slides down the 30° joint, the three other pieces are the rock. Joints of width 0,
// friction μ and E 1e9, marked in list order: the 30° one first unless `steepFirst`.
inline CCutMass CrossedRectangle(double friction, bool steepFirst, double timeStep)
{
    const double pi = std::acos(-1.0), x0 = 0.3, y0 = 0.15;
    std::vector<CJointSegment> joints = {
        JointFrom(x0 - 0.4 * std::cos(pi / 6), y0 - 0.4 * std::sin(pi / 6), 30, 0.8, friction),
        JointFrom(x0 + 0.4 * std::cos(pi / 3), y0 - 0.4 * std::sin(pi / 3), 120, 0.8, friction)};
    if (steepFirst)
        std::swap(joints[0], joints[1]);
    return CutMass(
        0.6, 0.3, joints,
        [=](double x, double y) { return LeftOfLine(x, y, x0, y0, 30) > 0 && LeftOfLine(x, y, x0, y0, 120) > 0 ? 0 : -1; },
        1, timeStep, 0);
}

// Each block's mean position (m) down the 30° joints, along (−cos 30°, −sin 30°).
inline std::vector<double> BlocksDownSlope(const CSolverArrays& a, const CCutMass& m)
{
    const double pi = std::acos(-1.0), ux = -std::cos(pi / 6), uy = -std::sin(pi / 6);
    std::vector<double> sum(m.Blocks, 0.0);
    std::vector<int> count(m.Blocks, 0);
    for (size_t i = 0; i < m.Body.size(); ++i)
        if (m.Body[i] >= 0)
            sum[m.Body[i]] += a.DiskX[i] * ux + a.DiskY[i] * uy, ++count[m.Body[i]];
    for (int b = 0; b < m.Blocks; ++b)
        sum[b] /= std::max(1, count[b]);
    return sum;
}

} // namespace DiskDDASolver
