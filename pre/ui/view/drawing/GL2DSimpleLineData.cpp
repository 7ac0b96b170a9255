// Fixed-line vertices and segment bounds of the pre-processor's line drawing.
#include "GL2DSimpleLineData.h"

namespace VOREX2DView
{

// Prepares line segments for drawing on the CPU, either as flagged vertices with their box or as a
// box alone. Both functions grow a box from the end points, and the first extends the caller's box
// without resetting it.
std::vector<float> BuildFixedLineVertices(const float* segments, size_t segmentCount, GL2DSimpleBox& box)
{
    std::vector<float> vertices(2 * kSimpleFixedLineVertexFloats * segmentCount);
    for (size_t i = 0; i < segmentCount; ++i)
    {
        const float* s = segments + kSimpleFixedLineFloats * i;
        // Each segment fills six floats, so segment 2 starts at float 12.
        float* out = vertices.data() + 2 * kSimpleFixedLineVertexFloats * i;
        out[0] = s[0];
        out[1] = s[1];
        // The flag is repeated in both vertices because the segment's own record is gone after
        // this.
        out[2] = s[4];
        out[3] = s[2];
        out[4] = s[3];
        out[5] = s[4];
        box.Add(s[0], s[1]);
        box.Add(s[2], s[3]);
    }
    return vertices;
}

GL2DSimpleBox SegmentEndPointBox(const float* segments, size_t segmentCount, int floatsPerSegment)
{
    // No segments leave the box as constructed, and segments is not read.
    GL2DSimpleBox box;
    for (size_t i = 0; i < segmentCount; ++i)
    {
        const float* s = segments + static_cast<size_t>(floatsPerSegment) * i;
        box.Add(s[0], s[1]);
        box.Add(s[2], s[3]);
    }
    return box;
}

} // namespace VOREX2DView
