// CPU side of the pre-processor's line drawing: fixed-line vertices (5 floats per segment
// in: x1, y1, x2, y2, select) and segment-set bounds (4 floats per segment).
#pragma once

#include "GL2DSimpleBox.h"

#include <cstddef>
#include <vector>

namespace VOREX2DView
{

inline constexpr int kSimpleFixedLineFloats = 5;
inline constexpr int kSimpleSegmentFloats = 4;
// A fixed-line vertex: x, y, select.
inline constexpr int kSimpleFixedLineVertexFloats = 3;

// Two vertices per segment, (x1, y1, select) and (x2, y2, select), and the box of the end
// points. May throw std::bad_alloc.
std::vector<float> BuildFixedLineVertices(const float* segments, size_t segmentCount, GL2DSimpleBox& box);

// Box of the end points of segments of `floatsPerSegment` floats (x1, y1, x2, y2 first).
GL2DSimpleBox SegmentEndPointBox(const float* segments, size_t segmentCount, int floatsPerSegment);

} // namespace VOREX2DView
