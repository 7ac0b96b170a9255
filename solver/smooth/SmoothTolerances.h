// The tolerances of the particle-enlargement solver, one name per meaning. The distance below which
// a disk-line contact has no normal is the disk-disk kernels' kDirectionlessDistance.
#pragma once

namespace SmoothDiskDDASolver
{

// A centre distance (m) at or below which two disks define no normal: (0, 1) from the lower to the
// higher index is taken.
inline constexpr double kCoincidentCentres = 1e-12;

// A gap (m) between two disks (centre distance minus both radii) at or below which they touch.
inline constexpr double kTouchingGap = 1e-12;

// A rise of the solid fraction (area of disks / area of the region) above which a growth pass of
// the floating disks counts as progress.
inline constexpr double kSolidFractionRise = 1e-12;

} // namespace SmoothDiskDDASolver
