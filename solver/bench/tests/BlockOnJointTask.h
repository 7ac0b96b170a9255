// Blocks on a joint, the classic check of a DDA code, as tasks: a block of bonded disks above a
// horizontal joint on the rock below it, under gravity tilted by α, which slides along the joint
// with a = g·(sin α − μ·cos α) where tan α > μ and holds where μ > tan α. Used by the sliding tests
// and by the sweep beside the benchmarks.
#pragma once

#include "CTaskModel.h"
#include "CSolverArrays.h"
#include "SettlingBoxTask.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace DiskDDASolver
{

inline constexpr double kGravity = 9.8;

// One block on a joint: the tilt of gravity (degrees), the joint's friction, the time step (s),
// the joint's Young's modulus (Pa) and width (m), and whether the row below the joint is one body
// (its disks bonded to their neighbours, as the rock below a joint is) or loose disks.
struct CSlideCase
{
    double Angle, Friction, TimeStep, JointModulus, Width;
    bool BondedRow = false;
};

// A disk of radius r marked on one side of a horizontal joint as the export marks it: below (side
// code 11, face normal (0, 1)) or above (−11, (0, −1)), its face `face` m from its centre.
inline CTaskDisk JointSideDisk(double x, double y, double r, double density, bool below, double face,
                               const CSlideCase& c)
{
    CTaskDisk d = LineContactTest::FreeDisk(x, y, r, density, 1e9);
    d.Selected = 1;
    d.FrictionalCoefficient = 0.3;
    d.JointSide = below ? 11 : -11;
    d.JointNormalX = 0, d.JointNormalY = below ? 1 : -1;
    d.JointWidth = face;
    d.JointFrictionFactor = c.Friction;
    d.JointYoungModulus = c.JointModulus;
    return d;
}

// `rowDisks` heavy disks of radius r (density 1e7, no gravity) touching in a row along y = 0 under
// a joint at y = r (its faces half its width from that line), bonded to their neighbours when the
// case asks, and on them a block of 2 × `columns` disks (density 2600) bonded to their neighbours, its
// lower row's faces on the row's, so that its disks' circles overlap the row's by the joint's
// width: the disks across the joint stand on each other as they are marked. The block's upper row
// stands on its lower one square (above each disk) or, `hexagonal`, in the hollows between them.
// Its lower disks stand above the row's disks, or `offset` (a share of r) along the joint from them.
inline CTaskModel BlockOnJoint(const CSlideCase& c, int rowDisks, int columns = 3, bool hexagonal = false,
                               double offset = 0.0)
{
    const double r = 0.01, w = c.Width, pi = std::acos(-1.0);
    CTaskModel task = LineContactTest::FreeRunningTask(c.TimeStep, 1e-10, -1, -1, 2 * r * rowDisks + 1, 1);
    for (int j = 0; j < rowDisks; ++j)
        task.TaskDisks.push_back(JointSideDisk(2 * r * j, 0, r, 1e7, true, r - 0.5 * w, c));
    const int first = rowDisks;
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < columns; ++k)
        {
            const double rise = hexagonal ? std::sqrt(3.0) * r : 2 * r;
            const double shift = hexagonal && row == 1 ? r : 0.0;
            CTaskDisk d = JointSideDisk(2 * r * (k + 2) + shift + offset * r, 2 * r + row * rise - w, r, 2600, false,
                                        r + row * rise - 0.5 * w, c);
            d.GravityX = kGravity * std::sin(c.Angle * pi / 180);
            d.GravityY = -kGravity * std::cos(c.Angle * pi / 180);
            task.TaskDisks.push_back(d);
        }
    // Bonds to the right and upper neighbours, listed under the lower-numbered disk.
    const auto bond = [&](int a, int b) {
        CTaskBond bd;
        bd.OtherDisk = b;
        bd.BondLength = 2 * r;
        bd.NormalStiffness = 1e10;
        bd.ShearStiffness = 4e9;
        bd.BondState = 0;
        task.TaskDisks[a].Bonds.push_back(bd);
    };
    for (int j = 0; c.BondedRow && j + 1 < rowDisks; ++j)
        bond(j, j + 1);
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < columns; ++k)
        {
            const int a = first + columns * row + k;
            if (k + 1 < columns)
                bond(a, a + 1);
            if (row == 0)
                bond(a, a + columns);
            if (row == 0 && hexagonal && k > 0)
                bond(a, a + columns - 1);
        }
    return task;
}

// Bonds the neighbours of a rows × columns lattice (right, up and both diagonals) at their distance
// apart, where both places hold a disk (`diskAt(row, col)`, the disk's index or −1) and
// `sameBody(a, b)` joins the two places (row · columns + col).
template <typename DiskAt, typename SameBody>
void BondLatticeNeighbours(CTaskModel& task, int rows, int columns, DiskAt diskAt, SameBody sameBody)
{
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < columns; ++col)
            for (const auto& [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}, std::pair{1, -1}})
            {
                const int r2 = row + dr, c2 = col + dc;
                if (r2 >= rows || c2 < 0 || c2 >= columns)
                    continue;
                const int a = diskAt(row, col), b = diskAt(r2, c2);
                if (a < 0 || b < 0 || !sameBody(row * columns + col, r2 * columns + c2))
                    continue;
                const CTaskDisk& da = task.TaskDisks[a];
                const CTaskDisk& db = task.TaskDisks[b];
                CTaskBond bd;
                bd.OtherDisk = std::max(a, b);
                bd.BondLength = std::hypot(da.X - db.X, da.Y - db.Y);
                bd.NormalStiffness = 1e10;
                bd.ShearStiffness = 4e9;
                bd.BondState = 0;
                task.TaskDisks[std::min(a, b)].Bonds.push_back(bd);
            }
}

// A rock mass of disks of radii 4 to 12 mm (1:3) cut by a horizontal joint at y = 0 of the case's
// width, as the pre-processor marks it: on a jittered 24 mm lattice (random radii and positions
// from `seed`), every disk within its radius, the largest radius and the joint's width of the
// joint line is marked, with its face half the width from the line (behind its centre for a disk
// whose centre lies inside the width). The disks below the joint (`columns` columns, 2 rows;
// density 1e7, no gravity) are bonded into one body, the rock below the joint; those above it
// (`blockColumns` columns from the fifth, 3 rows; density 2600, gravity tilted by α) into a block,
// which stands on the joint with its faces on theirs (it is placed the joint's width lower); a
// long packing leaves the block room to slide far over it. Lattice neighbours (side, up and
// diagonal) are bonded on each side; the joint cuts through the lattice rows so that disks of all
// sizes stand across it at all offsets, many of them with circles that do not reach the joint line. `cohesion` (Pa) is every
// disk's cohesion. The disks below come first.
inline CTaskModel MixedBlockOnJoint(const CSlideCase& c, unsigned seed, double cohesion = 0.0,
                                    int* belowCount = nullptr, int columns = 20, int blockColumns = 6)
{
    const double h = 0.024, rmin = 0.004, rmax = 0.012, w = c.Width, pi = std::acos(-1.0);
    CTaskModel task = LineContactTest::FreeRunningTask(c.TimeStep, 1e-10, -1, -1, 2, 1);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int rows = 5;
    // Two rows below the joint and three above it. The rows beside the joint have their centres
    // within 0.1 to 0.9 of their radius of its line, so that the joint cuts through their disks and
    // disks across it stand on each other's faces; the rows farther out lie a lattice step on.
    std::vector<int> index(columns * rows, -1);
    std::vector<std::array<double, 3>> lattice(columns * rows);
    for (int col = 0; col < columns; ++col)
    {
        std::array<double, 5> radius{}, y{};
        for (double& r : radius)
            r = rmin + (rmax - rmin) * unit(random);
        y[1] = -(0.1 + 0.8 * unit(random)) * radius[1];
        y[2] = (0.1 + 0.8 * unit(random)) * radius[2];
        y[0] = y[1] - h + 0.004 * (2 * unit(random) - 1);
        y[3] = y[2] + h + 0.004 * (2 * unit(random) - 1);
        y[4] = y[3] + h + 0.004 * (2 * unit(random) - 1);
        for (int row = 0; row < rows; ++row)
        {
            const double room = 0.5 * h - radius[row];
            lattice[row * columns + col] = {(col + 0.5) * h + room * (2 * unit(random) - 1), y[row], radius[row]};
        }
    }
    const auto keep = [&](int row, int col) {
        const bool below = lattice[row * columns + col][1] < 0;
        return below || (col >= 4 && col < 4 + blockColumns);
    };
    for (const bool below : {true, false})
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < columns; ++col)
            {
                const auto& [x, y, r] = lattice[row * columns + col];
                if ((y < 0) != below || !keep(row, col))
                    continue;
                CTaskDisk d = LineContactTest::FreeDisk(x, below ? y : y - w, r, below ? 1e7 : 2600, 1e9);
                d.Selected = 1;
                d.FrictionalCoefficient = 0.5;
                d.Cohesion = cohesion;
                if (std::abs(y) <= r + rmax + w)
                {
                    d.JointSide = below ? 11 : -11;
                    d.JointNormalX = 0, d.JointNormalY = below ? 1 : -1;
                    d.JointWidth = std::abs(y) - 0.5 * w;
                    d.JointFrictionFactor = c.Friction;
                    d.JointYoungModulus = c.JointModulus;
                }
                if (!below)
                {
                    d.GravityX = kGravity * std::sin(c.Angle * pi / 180);
                    d.GravityY = -kGravity * std::cos(c.Angle * pi / 180);
                }
                index[row * columns + col] = static_cast<int>(task.TaskDisks.size());
                task.TaskDisks.push_back(d);
            }
    if (belowCount != nullptr)
        *belowCount = static_cast<int>(std::count_if(task.TaskDisks.begin(), task.TaskDisks.end(),
                                                     [](const CTaskDisk& d) { return d.Density > 1e6; }));
    // Lattice neighbours on one side of the joint are bonded, at their distance apart.
    BondLatticeNeighbours(task, rows, columns, [&](int row, int col) { return index[row * columns + col]; },
                          [&](int a, int b) { return (lattice[a][1] < 0) == (lattice[b][1] < 0); });
    return task;
}

// The block's mean displacement along the joint (m) relative to the row's, from (x0 as it was).
inline double MeanX(const CSolverArrays& a, int begin, int end)
{
    double sum = 0;
    for (int i = begin; i < end; ++i)
        sum += a.DiskX[i];
    return sum / (end - begin);
}

} // namespace DiskDDASolver
