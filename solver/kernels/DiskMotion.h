// Disk motion after a solved step: largest increment, velocities and positions, grid cells.
#pragma once

#include "KernelArrays.h"

namespace DiskDDASolver
{

// Applies the step's solution (d_DiskDisplacementX/Y, d_DiskRotation) to the disks:
//  1. for stop modes above 1, d_MaxDisplacementIncrementSquared = max over disks of dx² + dy²;
//  2. at dynamic level 0 nothing else changes;
//  3. otherwise d_RedetectFlag is cleared and MoveDisksKernel runs; when a disk's displacement
//     since the last neighbour rebuild passed the re-detection distance, the flag is set again
//     and ComputeDiskCellsKernel refreshes every disk's cell.
void UpdateDiskPositions(CKernelArrays& state);

// Largest dx² + dy² over the disks (0 with no disks); order-independent, hence deterministic.
double ComputeMaxDisplacementIncrementSquared(CKernelArrays& state);
// Largest vx² + vy² over the disks (0 with no disks); order-independent, hence deterministic.
double MaxDiskSpeedSquared(const CKernelArrays& state);

// Per disk: at levels above 1 the velocity becomes 2·d/dt - v (the end-of-step velocity of the
// step's constant acceleration) and d_MaxSpeedSquared the largest vx² + vy² of them, levels 0 and
// 1 keep it; centre += (dx, dy); a joint normal of a
// disk whose side code is beyond ±10 turns by dθ; the disk's micro-crack copies turn by dθ about
// the old centre and follow it; the accumulated displacement grows by (dx, dy), and when its
// length passes the re-detection distance (strictly) d_RedetectFlag becomes 1.
void MoveDisksKernel(CKernelArrays& state);

// The joint-face normal (x, y) of disk i as MoveDisksKernel leaves it: turned by the disk's
// rotation increment dθ (c = cos dθ, sn = sin dθ) when its side code lies beyond ±10.
inline void JointNormalAfterStep(const CKernelArrays& s, int32_t i, double c, double sn, double& x, double& y)
{
    const double nx = s.d_DiskJointNormalX[i], ny = s.d_DiskJointNormalY[i];
    const int32_t side = s.d_DiskJointSide[i];
    if (side < -10 || side > 10)
    {
        x = nx * c - ny * sn;
        y = nx * sn + ny * c;
    }
    else
    {
        x = nx;
        y = ny;
    }
}

// Cell of every disk centre (KernelCellOfPoint; centres outside the grid interior are clamped
// and counted in d_EscapedDiskCount).
void ComputeDiskCellsKernel(CKernelArrays& state);

} // namespace DiskDDASolver
