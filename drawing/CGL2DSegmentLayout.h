// CPU side of segment loading: the planar vertex layout and the bounds of a segment layer
// (6 floats per segment: x1, y1, x2, y2, value, select flag).
#pragma once

#include "ViewLayerLayout.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

namespace VOREX2DView
{

using ViewLayerLayout::kSegmentFloats;

// Whole records in a layer of `floatCount` floats: 0 for a null array or a count <= 0.
size_t LayerRecordCount(int floatCount, const float* data, int floatsPerRecord);

struct CGL2DSegmentLayout
{
    size_t segmentCount = 0;
    // 8 floats per segment, planar: the 2n positions (x, y), then the 2n values, then the
    // 2n select flags; vertex 2i is the first end of segment i, 2i + 1 its second end.
    std::vector<float> planar;
    glm::vec2 boundsMin{1e30f, 1e30f};
    glm::vec2 boundsMax{-1e30f, -1e30f};

    size_t ValuesOffsetFloats() const { return 4 * segmentCount; }
    size_t SelectsOffsetFloats() const { return 6 * segmentCount; }
};

// Builds the layout of the whole records of the layer. Bounds are the smallest and largest
// end-point coordinates (compared in double; non-finite coordinates are left out).
// May throw std::bad_alloc.
CGL2DSegmentLayout BuildSegmentLayout(int floatCount, const float* data);

} // namespace VOREX2DView
