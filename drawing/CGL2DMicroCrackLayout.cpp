// Crack kinds and the planar vertex layout of the micro-crack layer.
#include "CGL2DMicroCrackLayout.h"

#include "CGL2DSegmentLayout.h"

#include <cmath>

namespace VOREX2DView
{

// The result starts as Original and is replaced only when a test passes. A NaN kind makes both
// comparisons false, and the ranges around 1 and 2 do not overlap, so at most one test holds:
// 1.0005 gives Shear, 1.5 stays Original.
CGL2DMicroCrackKind MicroCrackKindOf(float kind)
{
    CGL2DMicroCrackKind result = CGL2DMicroCrackKind::Original;
    if (std::fabs(static_cast<double>(kind - 1.0f)) < 0.001)
        result = CGL2DMicroCrackKind::Shear;
    if (std::fabs(static_cast<double>(kind - 2.0f)) < 0.001)
        result = CGL2DMicroCrackKind::Tensile;
    return result;
}

CGL2DMicroCrackLayout BuildMicroCrackLayout(int floatCount, const float* data)
{
    CGL2DMicroCrackLayout layout;
    const size_t cracks = LayerRecordCount(floatCount, data, kMicroCrackFloats);
    const size_t vertices = 2 * cracks;
    layout.vertexCount = vertices;
    layout.coordinates.assign(2 * vertices, 0.0f);
    layout.kinds.assign(vertices, 0);
    float* xs = layout.coordinates.data();
    // The y half starts one float per vertex after the x half. With 3 cracks there are 6 vertices,
    // so x fills floats 0 to 5 and y floats 6 to 11; crack 1 has its ends at indices 2 and 3 of
    // each half.
    float* ys = xs + vertices;
    for (size_t i = 0; i < cracks; ++i)
    {
        const float* record = data + kMicroCrackFloats * i;
        const auto kind = static_cast<int32_t>(MicroCrackKindOf(record[0]));
        xs[2 * i] = record[1];
        ys[2 * i] = record[2];
        xs[2 * i + 1] = record[3];
        ys[2 * i + 1] = record[4];
        layout.kinds[2 * i] = layout.kinds[2 * i + 1] = kind;
    }
    return layout;
}

} // namespace VOREX2DView
