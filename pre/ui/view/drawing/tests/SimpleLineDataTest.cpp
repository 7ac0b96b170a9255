// Fixed-line vertices and segment bounds of the pre-processor's line drawing.
#include "CGL2DSegmentLayout.h"
#include "GL2DSimpleLineData.h"

#include <gtest/gtest.h>

using namespace VOREX2DView;

namespace
{

// Each five-float record (x1, y1, x2, y2, select) becomes two vertices of x, y and select, with
// the flag repeated at both ends. The trailing 99 belongs to no whole record and must reach
// neither the vertices nor the box.
TEST(SimpleLineData, FixedLineVerticesAndBox)
{
    const float segments[] = {0, 1, 5, -2, 1, -3, 4, 2, 7, 0, 99};
    ASSERT_EQ(LayerRecordCount(11, segments, kSimpleFixedLineFloats), 2u);
    GL2DSimpleBox box;
    const std::vector<float> v = BuildFixedLineVertices(segments, 2, box);
    EXPECT_EQ(v, (std::vector<float>{0, 1, 1, 5, -2, 1, -3, 4, 0, 2, 7, 0}));
    EXPECT_EQ(box.min, glm::vec2(-3, -2));
    EXPECT_EQ(box.max, glm::vec2(5, 7));
    EXPECT_EQ(LayerRecordCount(4, segments, kSimpleFixedLineFloats), 0u);
}

TEST(SimpleLineData, SegmentBoxOverEndPoints)
{
    const float segments[] = {0, 1, 5, -2, -3, 4, 2, 7};
    const GL2DSimpleBox box = SegmentEndPointBox(segments, 2, kSimpleSegmentFloats);
    EXPECT_EQ(box.min, glm::vec2(-3, -2));
    EXPECT_EQ(box.max, glm::vec2(5, 7));
    // A box that took in no point must come out as zeros, not as its starting extremes.
    GL2DSimpleBox empty;
    empty.ZeroIfEmpty();
    EXPECT_EQ(empty.min, glm::vec2(0));
    EXPECT_EQ(empty.max, glm::vec2(0));
}

} // namespace
