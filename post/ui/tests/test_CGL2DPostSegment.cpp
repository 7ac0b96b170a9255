// Post-processor segment drawing: the loaded layer and its box, and bands and selection squares
// read back from an offscreen frame.
#include "CGL2DPostSegment.h"

#include "test_LineDrawingHelpers.h"

#include <glm/gtc/matrix_transform.hpp>

#include <epoxy/gl.h>

#include <memory>
#include <type_traits>
#include <vector>

using namespace VOREX2DView;
using namespace VOREXTest;

namespace
{

const glm::vec3 kWhite{1, 1, 1};
const glm::vec3 kGreen{0, 1, 0};
const glm::vec3 kRed{1, 0, 0};
const glm::vec3 kBlue{0, 0, 1};

class PostSegmentDrawing : public GLDrawingTest
{
protected:
    void SetUp() override
    {
        GLDrawingTest::SetUp();
        if (HasFatalFailure())
            return;
        m_segment = std::make_unique<CGL2DPostSegment>();
        m_segment->SetViewPortSize({kWidth, kHeight});
    }
    void TearDown() override
    {
        m_segment.reset();
        GLDrawingTest::TearDown();
    }
    void Load(const std::vector<float>& floats) { m_segment->LoadViewData(int(floats.size()), floats.data()); }
    std::vector<Rgba8> Draw(const glm::mat4& model = glm::mat4(1.0f))
    {
        ClearTo(kWhite);
        glm::mat4 projection = PixelProjection(kWidth, kHeight);
        glm::mat4 modelMatrix = model;
        m_segment->RenderSegment(projection, modelMatrix);
        return Context().ReadPixels();
    }
    std::unique_ptr<CGL2DPostSegment> m_segment;
};

TEST_F(PostSegmentDrawing, LoadsWholeSegmentsAndKeepsTheBoxOnlyWhileLoaded)
{
    glm::vec2 low, high;
    m_segment->GetAABB(low, high);
    EXPECT_EQ(low, glm::vec2(1e30f, 1e30f));
    EXPECT_EQ(high, glm::vec2(-1e30f, -1e30f));
    EXPECT_FALSE(m_segment->HasData());

    // 11 floats: one segment; the trailing five floats are no segment.
    Load({10, 90, 70, 20, 3, 0, 1, 2, 3, 4, 5});
    EXPECT_EQ(m_segment->SegmentCount(), 1);
    m_segment->GetAABB(low, high);
    EXPECT_EQ(low, glm::vec2(10, 20));
    EXPECT_EQ(high, glm::vec2(70, 90));
    EXPECT_GT(CountColor(Draw(), kGreen), 0);

    // Fewer than 6 floats empty the layer and its box, so a closed file is not fitted.
    Load({1, 2, 3, 4, 5});
    EXPECT_FALSE(m_segment->HasData());
    m_segment->GetAABB(low, high);
    EXPECT_EQ(low, glm::vec2(1e30f, 1e30f));
    EXPECT_EQ(high, glm::vec2(-1e30f, -1e30f));
    EXPECT_EQ(CountColor(Draw(), kGreen), 0);

    m_segment->LoadViewData(12, nullptr);
    EXPECT_FALSE(m_segment->HasData());
    m_segment->LoadTestData();
    EXPECT_EQ(m_segment->SegmentCount(), 1);
    m_segment->SetSegmentShow(false);
    EXPECT_EQ(CountColor(Draw(), kGreen), 0);
}

TEST_F(PostSegmentDrawing, LineKeepsItsWidthInPixelsUnderZoom)
{
    m_segment->SetLineWidth(6.0f);
    Load({10, 32, 54, 32, 0, 0});
    // Unzoomed: the band is centred on y = 32 and 6 pixels high.
    EXPECT_EQ(CountInColumn(Draw(), kWidth, 30, kGreen), 6);
    // Twice the scale: twice as long, still 6 pixels high.
    const std::vector<Rgba8> zoomed = Draw(glm::scale(glm::mat4(1.0f), glm::vec3(2, 2, 1)));
    EXPECT_EQ(CountInColumn(zoomed, kWidth, 60, kGreen), 6);
    EXPECT_GE(CountInRow(zoomed, kWidth, 64, kGreen), 86);
}

TEST_F(PostSegmentDrawing, SelectedSegmentsCarryThreeSquaresInTheSelectedColour)
{
    // Thickness 4, square side 4 × 4 in the stage's half-pixel units: 8 pixels.
    m_segment->SetLineWidth(4.0f);
    m_segment->SetSegmentColor(kRed, kGreen);
    Load({20, 40, 100, 40, 0, 1,   // selected, y = 40
          20, 90, 100, 90, 0, 0}); // unselected, y = 90
    const std::vector<Rgba8> frame = Draw();
    struct Column
    {
        int x;
        int selectedHeight;
    };
    // Both ends, the middle, and two places between them where only the band is.
    const Column columns[] = {{21, 8}, {60, 8}, {99, 8}, {40, 4}, {80, 4}};
    for (const Column& c : columns)
    {
        int red = 0;
        int green = 0;
        for (int y = 0; y < kHeight; ++y)
        {
            red += SameColor(PixelAt(frame, kWidth, c.x, y), kRed) ? 1 : 0;
            green += SameColor(PixelAt(frame, kWidth, c.x, y), kGreen) ? 1 : 0;
        }
        EXPECT_EQ(red, c.selectedHeight) << "column " << c.x;
        EXPECT_EQ(green, 4) << "unselected band, column " << c.x;
    }
    // The squares stick out to the left of the first end and to the right of the second.
    EXPECT_TRUE(SameColor(PixelAt(frame, kWidth, 17, 40), kRed));
    EXPECT_TRUE(SameColor(PixelAt(frame, kWidth, 102, 40), kRed));
    EXPECT_TRUE(SameColor(PixelAt(frame, kWidth, 17, 90), kWhite));
}

TEST_F(PostSegmentDrawing, OneColourDrawsBothStatesAlikeApartFromTheSquares)
{
    m_segment->SetLineWidth(4.0f);
    m_segment->SetSegmentColor(kBlue);
    Load({20, 40, 100, 40, 0, 1, 20, 90, 100, 90, 0, 0});
    const std::vector<Rgba8> frame = Draw();
    // The squares reach 4 pixels past each end of the selected segment only.
    EXPECT_EQ(CountInRow(frame, kWidth, 40, kBlue), CountInRow(frame, kWidth, 90, kBlue) + 8);
    for (int x : {40, 80})
    {
        EXPECT_EQ(CountInColumn(frame, kWidth, x, kBlue), 8) << x; // two bands of 4
    }
    EXPECT_EQ(CountColor(frame, kRed), 0);
    EXPECT_EQ(CountColor(frame, kGreen), 0);
}

TEST_F(PostSegmentDrawing, ReleasesItsVertexArrayBufferAndProgramAndCannotBeCopied)
{
    static_assert(!std::is_copy_constructible_v<CGL2DPostSegment>);
    static_assert(!std::is_copy_assignable_v<CGL2DPostSegment>);
    m_segment.reset();
    auto live = [] {
        int count = 0;
        for (GLuint name = 1; name < 512; ++name)
            count += (glIsBuffer(name) ? 1 : 0) + (glIsVertexArray(name) ? 1 : 0) + (glIsProgram(name) ? 1 : 0);
        return count;
    };
    const int before = live();
    for (int round = 0; round < 3; ++round)
    {
        CGL2DPostSegment segment;
        segment.LoadTestData();
        segment.SetViewPortSize({kWidth, kHeight});
        glm::mat4 projection = PixelProjection(kWidth, kHeight);
        glm::mat4 model(1.0f);
        segment.RenderSegment(projection, model);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_GT(live(), before);
    }
    EXPECT_EQ(live(), before);
}

} // namespace
