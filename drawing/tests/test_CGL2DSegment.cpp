// Segment and movable-line drawing: the planar layout and bounds on the CPU, and bands,
// end squares, selection and random colours read back from an offscreen frame.
#include "CGL2DMovableLine.h"
#include "CGL2DSegment.h"
#include "CGL2DSegmentLayout.h"

#include "test_LineDrawingHelpers.h"

#include <glm/gtc/matrix_transform.hpp>

#include <vector>

using namespace VOREX2DView;
using namespace VOREXTest;

namespace
{

const glm::vec3 kWhite{1, 1, 1};
const glm::vec3 kBlack{0, 0, 0};
const glm::vec3 kRed{1, 0, 0};
const glm::vec3 kBlue{0, 0, 1};

TEST(SegmentLayout, PlanarPositionsValuesAndSelectFlags)
{
    // A record is x1, y1, x2, y2, a value and the select flag, 6 floats.
    const std::vector<float> layer = {1, 2, 3, 4, 7, 1, -5, 6, 8, -9, 2, 0};
    const CGL2DSegmentLayout layout = BuildSegmentLayout(int(layer.size()), layer.data());
    ASSERT_EQ(layout.segmentCount, 2u);
    // The layout keeps three blocks one after another, 8 floats per segment: 4 for positions, 2
    // for values and 2 for flags. Where a block starts depends on the segment count: with two
    // segments, values start at float 8 and flags at float 12.
    const std::vector<float> expected = {1, 2, 3, 4, -5, 6, 8, -9, // positions
                                         7, 7, 2, 2,               // values, per vertex
                                         1, 1, 0, 0};              // select flags
    EXPECT_EQ(layout.planar, expected);
    EXPECT_EQ(layout.boundsMin, glm::vec2(-5, -9));
    EXPECT_EQ(layout.boundsMax, glm::vec2(8, 6));
}

TEST(SegmentLayout, CountsOfNoWholeRecordAreEmpty)
{
    const std::vector<float> layer(13, 1.0f);
    struct Case
    {
        int count;
        const float* data;
        size_t segments;
    };
    // Only whole records count, so 13 floats give 13 / 6 = 2 segments and 5 give none. Negative
    // counts and a null pointer give an empty layout.
    const Case cases[] = {{13, layer.data(), 2},
                          {5, layer.data(), 0},
                          {0, layer.data(), 0},
                          {-6, layer.data(), 0},
                          {-2147483647 - 1, layer.data(), 0},
                          {12, nullptr, 0}};
    for (const Case& c : cases)
    {
        const CGL2DSegmentLayout layout = BuildSegmentLayout(c.count, c.data);
        EXPECT_EQ(layout.segmentCount, c.segments) << "count " << c.count;
        EXPECT_EQ(layout.planar.size(), 8 * c.segments);
    }
}

TEST(SegmentLayout, NonFiniteCoordinatesStayOutOfTheBounds)
{
    const float nan = std::nanf("");
    const std::vector<float> layer = {nan, 1, 2, INFINITY, 0, 0};
    const CGL2DSegmentLayout layout = BuildSegmentLayout(int(layer.size()), layer.data());
    // Each coordinate is judged by itself. The NaN x of the first point and the infinite y of the
    // second are skipped, but their partners y = 1 and x = 2 still count, so the box shrinks to
    // the point (2, 1).
    EXPECT_EQ(layout.boundsMin, glm::vec2(2, 1));
    EXPECT_EQ(layout.boundsMax, glm::vec2(2, 1));
}

class SegmentDrawing : public GLDrawingTest
{
protected:
    void SetUp() override
    {
        GLDrawingTest::SetUp();
        if (HasFatalFailure())
            return;
        m_segment = std::make_unique<CGL2DSegment>();
        m_segment->SetViewPortSize({kWidth, kHeight});
        m_projection = PixelProjection(kWidth, kHeight);
    }
    void TearDown() override
    {
        m_segment.reset();
        GLDrawingTest::TearDown();
    }
    std::vector<Rgba8> Draw(const glm::mat4& modelMatrix = glm::mat4(1.0f))
    {
        ClearTo(kWhite);
        glm::mat4 model = modelMatrix;
        m_segment->RenderSegment(m_projection, model);
        return Context().ReadPixels();
    }

    std::unique_ptr<CGL2DSegment> m_segment;
    glm::mat4 m_projection{1.0f};
};

TEST_F(SegmentDrawing, BandWidthInPixelsIsTheSameAtEveryZoom)
{
    struct Case
    {
        float zoom;
        float width;
    };
    for (const Case c : {Case{1, 8}, Case{2, 8}, Case{0.25f, 8}, Case{4, 3}, Case{1, 2}})
    {
        // The same horizontal segment on screen, y = 64, x from 10 to 118, at every zoom.
        const float s = 1.0f / c.zoom;
        const std::vector<float> layer = {10 * s, 64 * s, 118 * s, 64 * s, 0, 0};
        m_segment->LoadViewData(int(layer.size()), layer.data());
        m_segment->SetLineWidth(c.width);
        const auto frame = Draw(glm::scale(glm::mat4(1.0f), glm::vec3(c.zoom, c.zoom, 1)));
        EXPECT_EQ(CountInColumn(frame, kWidth, 64, kBlue), int(c.width)) << "zoom " << c.zoom;
        // Square cut at the end points.
        EXPECT_EQ(CountInRow(frame, kWidth, 64, kBlue), 108) << "zoom " << c.zoom;
    }
}

TEST_F(SegmentDrawing, DiagonalBandKeepsItsWidthAcrossTheLine)
{
    const std::vector<float> layer = {14, 14, 114, 114, 0, 0};
    m_segment->LoadViewData(int(layer.size()), layer.data());
    m_segment->SetLineWidth(6);
    const auto frame = Draw();
    // A band w pixels wide across a 45-degree line spans w * sqrt(2) pixels of a column.
    const int span = CountInColumn(frame, kWidth, 64, kBlue);
    // 6 * sqrt(2) is about 8.49, so the tolerance of 1 accepts 8 or 9 pixels, depending on which
    // pixel centres the band covers.
    EXPECT_NEAR(span, 6 * std::sqrt(2.0), 1.0);
}

TEST_F(SegmentDrawing, EndSquaresAreBlackAndThreeLineWidthsASide)
{
    const std::vector<float> layer = {30, 64, 100, 64, 0, 1};
    m_segment->LoadViewData(int(layer.size()), layer.data());
    m_segment->SetLineWidth(2);
    m_segment->SetVertShow(true);
    const auto frame = Draw();
    // Column 30 also crosses the red band, so 6 black pixels in it show that the end squares are
    // drawn over the line.
    EXPECT_EQ(CountInColumn(frame, kWidth, 30, kBlack), 6);
    EXPECT_EQ(CountInColumn(frame, kWidth, 100, kBlack), 6);
    // Row 66 lies above the band, which covers y from 63 to 65, but inside the squares, which
    // reach from 61 to 67. Only the squares are counted here.
    EXPECT_EQ(CountInRow(frame, kWidth, 66, kBlack), 12);         // 6 at each end
    EXPECT_TRUE(SameColor(PixelAt(frame, kWidth, 64, 64), kRed)); // the band between
    // The left square starts at x = 30 - 3 = 27, so this pixel is just outside it.
    EXPECT_TRUE(SameColor(PixelAt(frame, kWidth, 25, 64), kWhite));

    m_segment->SetVertShow(false);
    EXPECT_EQ(CountColor(Draw(), kBlack), 0);
}

TEST_F(SegmentDrawing, SelectionColoursAndHiddenStates)
{
    const std::vector<float> layer = {10, 30, 118, 30, 0, 1,  // selected
                                      10, 90, 118, 90, 0, 0}; // unselected
    m_segment->LoadViewData(int(layer.size()), layer.data());
    m_segment->SetLineWidth(4);
    m_segment->SetVertShow(true);
    auto frame = Draw();
    EXPECT_TRUE(SameColor(PixelAt(frame, kWidth, 64, 30), kRed));
    EXPECT_TRUE(SameColor(PixelAt(frame, kWidth, 64, 90), kBlue));

    // A hidden selected segment takes its end squares along.
    m_segment->SetSelectedShow(kRed, false);
    frame = Draw();
    EXPECT_TRUE(SameColor(PixelAt(frame, kWidth, 64, 30), kWhite));
    EXPECT_TRUE(SameColor(PixelAt(frame, kWidth, 10, 30), kWhite));
    // The squares of the unselected segment stay, so hiding works per segment and not on all
    // squares together.
    EXPECT_TRUE(SameColor(PixelAt(frame, kWidth, 10, 90), kBlack));

    // Random colours replace the colour but not the hiding.
    m_segment->OpenRandomColor(true);
    frame = Draw();
    EXPECT_TRUE(SameColor(PixelAt(frame, kWidth, 64, 30), kWhite));
    // The random colour itself is not fixed by this test; it only has to differ from the
    // background.
    EXPECT_FALSE(SameColor(PixelAt(frame, kWidth, 64, 90), kWhite));
}

TEST_F(SegmentDrawing, RandomColourFollowsThePlaceInTheArray)
{
    // Both arrays hold the same two segments, the lines at y = 30 and y = 90, in opposite order.
    // Any change of colour between the frames therefore comes from the position in the array and
    // not from the coordinates.
    const std::vector<float> first = {10, 30, 118, 30, 0, 0, 10, 90, 118, 90, 0, 0};
    const std::vector<float> swapped = {10, 90, 118, 90, 0, 0, 10, 30, 118, 30, 0, 0};
    m_segment->SetLineWidth(4);
    m_segment->OpenRandomColor(true);
    m_segment->LoadViewData(int(first.size()), first.data());
    auto frame = Draw();
    const Rgba8 lowFirst = PixelAt(frame, kWidth, 64, 30);
    const Rgba8 highFirst = PixelAt(frame, kWidth, 64, 90);
    // Both ends of a segment share one colour along the whole band.
    const Rgba8 lowLeft = PixelAt(frame, kWidth, 12, 30);
    EXPECT_TRUE(lowLeft.r == lowFirst.r && lowLeft.g == lowFirst.g && lowLeft.b == lowFirst.b);

    m_segment->LoadViewData(int(swapped.size()), swapped.data());
    frame = Draw();
    const Rgba8 lowSwapped = PixelAt(frame, kWidth, 64, 30);
    // The line at y = 30 is now second in the array and takes the colour the second segment had
    // before.
    EXPECT_TRUE(lowSwapped.r == highFirst.r && lowSwapped.g == highFirst.g && lowSwapped.b == highFirst.b);
    // Without this check the one above would also pass if both places had the same colour.
    EXPECT_FALSE(lowSwapped.r == lowFirst.r && lowSwapped.g == lowFirst.g && lowSwapped.b == lowFirst.b);
}

TEST_F(SegmentDrawing, EmptyLoadDrawsNothingAndKeepsTheBounds)
{
    glm::vec2 low, high;
    m_segment->GetAABB(low, high);
    // Before the first load the box is inverted, with its low corner above its high one, so any
    // ordinary point taken in by minimum and maximum replaces both corners.
    EXPECT_EQ(low, glm::vec2(1e30f, 1e30f));
    EXPECT_EQ(high, glm::vec2(-1e30f, -1e30f));

    m_segment->LoadTestData();
    m_segment->SetLineWidth(4);
    EXPECT_GT(CountColor(Draw(), kBlue), 0);
    for (int count : {0, -6, -1})
    {
        m_segment->LoadViewData(count, nullptr);
        EXPECT_EQ(CountColor(Draw(), kBlue), 0) << "count " << count;
        m_segment->GetAABB(low, high);
        // The bounds still describe the test data from (0, 0) to (50, 50), although nothing is
        // drawn any more.
        EXPECT_EQ(low, glm::vec2(0, 0));
        EXPECT_EQ(high, glm::vec2(50, 50));
        // The test data is loaded again so that the next count also starts from a segment that is
        // visible.
        m_segment->LoadTestData();
    }
}

TEST_F(SegmentDrawing, SegmentsStayInsideANarrowDepthRange)
{
    // Segments lie at depth 0 like every other drawing, not on the clip boundary.
    m_projection = glm::ortho(0.0f, float(kWidth), 0.0f, float(kHeight), -0.5f, 0.5f);
    const std::vector<float> layer = {10, 64, 118, 64, 0, 0};
    m_segment->LoadViewData(int(layer.size()), layer.data());
    m_segment->SetLineWidth(4);
    EXPECT_EQ(CountInColumn(Draw(), kWidth, 64, kBlue), 4);
}

TEST_F(SegmentDrawing, MovableLineDrawsLikeASegmentAndIgnoresTheColourBar)
{
    // The line is local to the test body, so it is destroyed before the fixture's TearDown runs.
    CGL2DMovableLine line;
    const std::vector<float> layer = {10, 64, 118, 64, 5, 1};
    line.LoadViewData(int(layer.size()), layer.data());
    line.SetLineWidth(6);
    line.SetViewPortSize({kWidth, kHeight});
    // The value 5 lies in the middle of the range set here. The red band checked below is the
    // selected colour, so neither the mode nor the range has affected it.
    line.SetColorBarMode(1, 2, 10, 0);
    line.SetColorBarValue(0, 10);
    ClearTo(kWhite);
    glm::mat4 model(1.0f);
    line.RenderMovableLine(m_projection, model);
    const auto frame = Context().ReadPixels();
    EXPECT_EQ(CountInColumn(frame, kWidth, 64, kRed), 6);
    glm::vec2 low, high;
    line.GetAABB(low, high);
    EXPECT_EQ(low, glm::vec2(10, 64));
    EXPECT_EQ(high, glm::vec2(118, 64));
}

} // namespace
