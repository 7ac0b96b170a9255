// ViewLayerLayout: the float layouts of the view layers, shared by the solver and the
// post-processor (which pack them) and the drawing library (which draws them).
//
// A layer is a flat float array of elements of a fixed size; the fields of an element follow in
// the order given here. Selection flags are 0 or 1 (> 0.5 is selected).
#pragma once

namespace ViewLayerLayout
{

inline constexpr int kDiskFloats = 9;       // Cx, Cy, R, Vx, Vy, Dx, Dy, Group, Select
inline constexpr int kSegmentFloats = 6;    // X1, Y1, X2, Y2, Value, Select
inline constexpr int kBondFloats = 12;      // Cx1, Cy1, R1, Cx2, Cy2, R2, Vx, Vy, Dx, Dy, Group, Select
inline constexpr int kMicroCrackFloats = 5; // Type, X1, Y1, X2, Y2

// Writes one segment element at out.
inline void PutSegment(float* out, double x1, double y1, double x2, double y2, double value, double select)
{
    out[0] = static_cast<float>(x1);
    out[1] = static_cast<float>(y1);
    out[2] = static_cast<float>(x2);
    out[3] = static_cast<float>(y2);
    out[4] = static_cast<float>(value);
    out[5] = static_cast<float>(select);
}

} // namespace ViewLayerLayout
