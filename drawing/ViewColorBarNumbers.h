// The colour-bar numbers the 2D views share: the scheme code handed to the colour-mapped drawing
// objects, the automatic-range pair of each shown quantity and the label alignment of each label
// layout. Plain functions, no OpenGL or Qt.
#pragma once

#include <algorithm>
#include <array>

namespace VOREX2DView
{

// Scheme code of the disks and bonds: 0 for the group number (quantity 1), otherwise the
// dialog's scheme index + 1, negated when the scheme is inverted.
inline int ColorBarScheme(int quantity, int schemeIndex, bool inverted)
{
    if (quantity == 1)
        return 0;
    const int scheme = schemeIndex + 1;
    return inverted ? -scheme : scheme;
}

// The (minimum, maximum) pair of the twelve automatic-range floats that belongs to a shown
// quantity (2 speed, 3 displacement, 4/5 velocity x/y, 6/7 displacement x/y); −1 for any other
// quantity, whose range is (0, 0).
inline int AutoRangePairIndex(int quantity)
{
    static constexpr std::array<int, 8> kPairs{-1, -1, 2, 5, 0, 1, 3, 4};
    if (quantity < 0 || quantity >= static_cast<int>(kPairs.size()))
        return -1;
    return kPairs[static_cast<size_t>(quantity)];
}

// Qt alignment flag of a label layout 0 left, 1 right, 2 top, 3 bottom. A layout outside 0–3
// (a hand-edited settings map) is clamped into the table.
inline int ColorBarLabelAlignment(int layout)
{
    static constexpr std::array<int, 4> kAlignments{0x1 /*left*/, 0x2 /*right*/, 0x20 /*top*/, 0x40 /*bottom*/};
    return kAlignments[static_cast<size_t>(std::clamp(layout, 0, 3))];
}

} // namespace VOREX2DView
