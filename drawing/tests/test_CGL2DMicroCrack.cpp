// Micro-crack drawing: the kind table and planar layout on the CPU, and colours, show
// flags, length scale and band width read back from an offscreen frame.
#include "CGL2DMicroCrack.h"
#include "CGL2DMicroCrackLayout.h"

#include "test_LineDrawingHelpers.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <vector>

using namespace VOREX2DView;
using namespace VOREXTest;

namespace
{

const glm::vec3 kWhite{1, 1, 1};
const glm::vec3 kRed{1, 0, 0};
const glm::vec3 kGreen{0, 1, 0};
const glm::vec3 kBlue{0, 0, 1};

TEST(MicroCrackLayout, KindTable)
{
    using Kind = CGL2DMicroCrackKind;
    struct Case
    {
        float value;
        Kind kind;
    };
    // Values within about 0.001 of 1 or 2 count as that kind, so 1.0009 is shear and 1.0011 is
    // not. Everything else falls back to the original kind, including NaN, which fails every
    // ordered comparison.
    const Case cases[] = {{0, Kind::Original},       {1, Kind::Shear},         {2, Kind::Tensile},
                          {0.9995f, Kind::Shear},    {1.0009f, Kind::Shear},   {1.0011f, Kind::Original},
                          {1.5f, Kind::Original},    {2.0005f, Kind::Tensile}, {1.998f, Kind::Original},
                          {-1, Kind::Original},      {3, Kind::Original},      {std::nanf(""), Kind::Original},
                          {INFINITY, Kind::Original}};
    for (const Case& c : cases)
        EXPECT_EQ(MicroCrackKindOf(c.value), c.kind) << "kind float " << c.value;
}

TEST(MicroCrackLayout, PlanarCoordinatesAndKindsPerVertex)
{
    // A record is the kind followed by x1, y1, x2, y2. The two floats at the end do not fill a
    // third record and are dropped.
    const std::vector<float> layer = {1, 1, 2, 3, 4, 2, -1, -2, -3, -4, 8, 9}; // 2 cracks + 2 floats
    const CGL2DMicroCrackLayout layout = BuildMicroCrackLayout(int(layer.size()), layer.data());
    ASSERT_EQ(layout.vertexCount, 4u);
    // All x values come first, then all y values, in the same vertex order. The first crack from
    // (1, 2) to (3, 4) is found as x = 1, 3 at the front and y = 2, 4 in the second half.
    EXPECT_EQ(layout.coordinates, (std::vector<float>{1, 3, -1, -3, 2, 4, -2, -4}));
    // The kind is repeated for both ends of a crack, so the kinds array has one entry per vertex,
    // like each half of the coordinates.
    EXPECT_EQ(layout.kinds, (std::vector<int32_t>{1, 1, 2, 2}));
}

TEST(MicroCrackLayout, CountsOfNoWholeRecordAreEmpty)
{
    const std::vector<float> layer(7, 0.0f);
    // -5 is a whole record in size and the smallest int is the extreme case. Both must give zero
    // cracks and not wrap to a huge unsigned count.
    for (int count : {0, 4, -1, -4, -5, -2147483647 - 1})
    {
        const CGL2DMicroCrackLayout layout = BuildMicroCrackLayout(count, layer.data());
        EXPECT_EQ(layout.vertexCount, 0u) << "count " << count;
        EXPECT_TRUE(layout.coordinates.empty());
    }
    // Seven floats hold one record of five, which makes two vertices. A null pointer gives an
    // empty layout even with a count of two records.
    EXPECT_EQ(BuildMicroCrackLayout(7, layer.data()).vertexCount, 2u);
    EXPECT_EQ(BuildMicroCrackLayout(10, nullptr).vertexCount, 0u);
}

// The test cracks scaled by 10 about the centre of the frame: red from (64, 64) to
// (114, 114), green to (14, 114), blue to (114, 14).
class MicroCrackDrawing : public GLDrawingTest
{
protected:
    void SetUp() override
    {
        GLDrawingTest::SetUp();
        if (HasFatalFailure())
            return;
        m_cracks = std::make_unique<CGL2DMicroCrack>();
        m_cracks->SetViewPortSize({kWidth, kHeight});
        m_cracks->SetLineWidth(4);
        m_projection = PixelProjection(kWidth, kHeight);
        // The scale applies first and the shift second, so a crack point p lands at 10 * p + 64
        // and (5, 5) becomes (114, 114). No cracks are loaded here; each test loads its own.
        m_model = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(64, 64, 0)), glm::vec3(10, 10, 1));
    }
    void TearDown() override
    {
        m_cracks.reset();
        GLDrawingTest::TearDown();
    }
    std::vector<Rgba8> Draw()
    {
        ClearTo(kWhite);
        m_cracks->RenderMicroCrack(m_projection, m_model);
        return Context().ReadPixels();
    }
    bool Is(const std::vector<Rgba8>& frame, int x, int y, const glm::vec3& color)
    {
        return SameColor(PixelAt(frame, kWidth, x, y), color);
    }

    std::unique_ptr<CGL2DMicroCrack> m_cracks;
    glm::mat4 m_projection{1.0f};
    glm::mat4 m_model{1.0f};
};

TEST_F(MicroCrackDrawing, EachKindInItsColour)
{
    m_cracks->LoadTestData();
    const auto frame = Draw();
    EXPECT_TRUE(Is(frame, 89, 89, kRed));
    // The green crack falls as x grows, so at the pixel centre x = 39.5 it passes y = 88.5. That
    // is why row 88 is probed here, and row 38 for the blue crack.
    EXPECT_TRUE(Is(frame, 39, 88, kGreen));
    EXPECT_TRUE(Is(frame, 89, 38, kBlue));
    EXPECT_TRUE(Is(frame, 39, 39, kWhite));

    glm::vec3 original{1, 0, 1}, shear{0, 1, 1}, tensile{1, 1, 0};
    // The new colours apply to the cracks already loaded; there is no second load between the two
    // frames.
    m_cracks->SetMicroCrackColor(original, shear, tensile);
    const auto recoloured = Draw();
    EXPECT_TRUE(Is(recoloured, 89, 89, original));
    EXPECT_TRUE(Is(recoloured, 39, 88, shear));
    EXPECT_TRUE(Is(recoloured, 89, 38, tensile));
}

TEST_F(MicroCrackDrawing, ShowFlagsHideOneKindWithoutReload)
{
    m_cracks->LoadTestData();
    m_cracks->SetShearMicroCrackShow(kGreen, false);
    auto frame = Draw();
    EXPECT_EQ(CountColor(frame, kGreen), 0);
    EXPECT_GT(CountColor(frame, kRed), 0);
    EXPECT_GT(CountColor(frame, kBlue), 0);

    // This call sets all three flags at once, so it also brings back the shear cracks hidden
    // above.
    m_cracks->SetMicroCrackShow(false, true, false);
    frame = Draw();
    EXPECT_EQ(CountColor(frame, kRed), 0);
    EXPECT_GT(CountColor(frame, kGreen), 0);
    EXPECT_EQ(CountColor(frame, kBlue), 0);
    // The variables start opposite to the expected flags, so a getter that left one of them
    // untouched would fail the checks.
    bool original = true, shear = false, tensile = true;
    m_cracks->GetMicroCrackShow(original, shear, tensile);
    EXPECT_FALSE(original);
    EXPECT_TRUE(shear);
    EXPECT_FALSE(tensile);
}

TEST_F(MicroCrackDrawing, ScaleChangesLengthAboutTheMidpointNotWidth)
{
    // One original crack from (20, 64) to (108, 64) in pixel units.
    m_model = glm::mat4(1.0f);
    const std::vector<float> layer = {0, 20, 64, 108, 64};
    m_cracks->LoadViewData(int(layer.size()), layer.data());
    struct Case
    {
        float scale;
        int length;
    };
    // The crack is 108 - 20 = 88 pixels long and its midpoint is (64, 64). At scale 0.25 it still
    // runs from 53 to 75, so column 64 crosses it at every scale and measures its width there.
    for (const Case c : {Case{1, 88}, Case{0.5f, 44}, Case{-0.5f, 44}, Case{0.25f, 22}})
    {
        m_cracks->SetScale(c.scale);
        const auto frame = Draw();
        EXPECT_EQ(CountInRow(frame, kWidth, 64, kRed), c.length) << "scale " << c.scale;
        EXPECT_EQ(CountInColumn(frame, kWidth, 64, kRed), 4) << "scale " << c.scale;
    }
    // A scale of 0 brings both ends to the midpoint, and a band without length covers no pixel.
    m_cracks->SetScale(0);
    EXPECT_EQ(CountColor(Draw(), kRed), 0);
}

TEST_F(MicroCrackDrawing, NegativeScaleActsByItsSize)
{
    m_cracks->LoadTestData();
    m_cracks->SetScale(-2);
    // The red crack now runs from (39, 39) to (139, 139) through its midpoint (89, 89).
    const auto frame = Draw();
    // The unscaled crack starts at (64, 64), so this pixel is red only if the crack has grown past
    // its original end.
    EXPECT_TRUE(Is(frame, 50, 50, kRed));
}

TEST_F(MicroCrackDrawing, EmptyLayersDrawNothing)
{
    m_cracks->LoadTestData();
    // The test cracks are loaded first, so a frame that is entirely white shows that each of these
    // loads removed them.
    for (int count : {0, -3, -10})
    {
        m_cracks->LoadViewData(count, nullptr);
        EXPECT_EQ(CountColor(Draw(), kWhite), kWidth * kHeight) << "count " << count;
    }
    // A usable load after the empty ones must draw again. The crack runs from (0, 0) to (5, 0),
    // which is (64, 64) to (114, 64) on screen.
    const std::vector<float> layer = {2, 0, 0, 5, 0, 7, 7}; // one tensile crack, 2 extra floats
    m_cracks->LoadViewData(int(layer.size()), layer.data());
    EXPECT_GT(CountColor(Draw(), kBlue), 0);
}

} // namespace
