// Forces of the loaded frame on cutting lines, fixed lines and movable lines, from the
// frame's positions, contact and bond records and the header's material values.
//
// Functions over the header, frame and selection values. Each selected disk's share is computed in a
// parallel loop into its own slot and the shares are added in list order afterwards, so the
// sums are the same at any thread count. They need the per-disk tables of the loaded frame
// (bonds, particle contacts, and the line-contact table of the kind). A frame bond without a
// header bond of the same pair adds nothing.
#pragma once

#include "PostModelValues.h"


struct CuttingLineForce
{
    double Fx = 0, Fy = 0;
};

struct LineForce
{
    double Nx = 0, Ny = 0; // normal force of the disks on the lines
    double Tx = 0, Ty = 0; // friction force
};

CuttingLineForce ComputeCuttingLineForce(const CPostValues& values);
LineForce ComputeFixedLineForce(const CPostValues& values);
LineForce ComputeMovableLineForce(const CPostValues& values);

// The written value by the dialogs' data-type index: cutting lines 0 to 4 (normal and
// tangential parts against the last cutting line's normal), lines 0 to 7. NaN for an index
// outside the range.
double CuttingLineForceValue(const CPostValues& values, const CuttingLineForce& force, int dataType);
double LineForceValue(const LineForce& force, int dataType);

// Length of the normal force that every fixed (movable) line in contact with the disk exerts on
// it, whether the line is selected or not; needs the line-contact table of the kind.
double DiskFixedLineNormalForce(const CPostValues& values, int disk);
double DiskMovableLineNormalForce(const CPostValues& values, int disk);
