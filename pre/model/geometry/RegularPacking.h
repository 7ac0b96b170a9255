// Regular disk packing: equal disks on a lattice, kept where their centres lie inside an outline.
#pragma once

#include <vector>

namespace Geometry2D
{

// More lattice candidates than this are refused with an empty result.
inline constexpr double kMaxPackingCandidates = 4.0e6;

// Disks (x, y, r per disk) of the mode's lattice whose centres lie inside the outline (x1, y1, x2,
// y2 per segment) by the crossing rule, applied to each closed loop of the outline on its own.
// Modes: 1 square, 2 square turned 45 degrees, 3 triangular rows, 4 triangular rows of two
// sub-lattices, 5 its column-wise mirror. Empty for a radius that is not finite and positive,
// fewer than three segments, a length that is not a multiple of four, another mode, or a lattice
// beyond kMaxPackingCandidates.
// overCap, when given, is set to whether the lattice was refused for passing kMaxPackingCandidates.
std::vector<double> GenerateRegularPacking(const std::vector<double>& outline, double radius, int mode,
                                           bool* overCap = nullptr);

// The lattices of modes 2, 4 and 5 over a box: candidate triples in generation order (empty
// when the count would pass the cap or the radius is not finite and positive).
std::vector<double> GenerateRhombicLattice(double xmin, double ymin, double xmax, double ymax, double r);
std::vector<double> GenerateHexRowLattice(double xmin, double ymin, double xmax, double ymax, double r);
std::vector<double> GenerateHexColumnLattice(double xmin, double ymin, double xmax, double ymax, double r);

} // namespace Geometry2D
