// GL2DSimpleBond read back: filled and outlined contact quads, centre lines, hiding and
// showing by mode, colours by value type, and loads.
#include "ColorMapReference.h"
#include "GL2DSimpleBond.h"
#include "SimpleDrawingTestData.h"

#include <algorithm>

using namespace VOREX2DView;
using namespace VOREXTest;

namespace
{

const glm::vec3 kGrey(0.5f, 0.5f, 0.5f);

class SimpleBondGL : public SimpleDrawingGL
{
protected:
    // Equal radii 10: the contact quad spans x 20..40 and y 54..74; the centre line runs
    // along y = 64 from x 20 to 100.
    void Load(GL2DSimpleBond& bond, float vx = 0.0f, float select = 0.0f)
    {
        SimpleBond b{20, 64, 10, 100, 64, 10};
        b.vx = vx;
        b.select = select;
        const std::vector<float> floats = SimpleBondFloats({b});
        bond.LoadViewData(int(floats.size()), floats.data());
        bond.SetViewPortSize(viewport);
        bond.SetLineWidth(4);
    }
    void Draw(GL2DSimpleBond& bond)
    {
        Frame([&] { bond.RenderBond(projection, model); });
    }
};

TEST_F(SimpleBondGL, ModesFillOutlineLinesHideAndShow)
{
    GL2DSimpleBond bond;
    Load(bond);
    struct Step
    {
        int mode;
        bool quadInside, quadEdge, lineMiddle;
    };
    const Step steps[] = {
        {0, true, true, false},                           // filled contact quad
        {1, false, true, false},                          // outline only
        {4, false, false, true},                          // centre line
        {5, false, false, false}, {0, true, true, false}, // shown again
    };
    for (const Step& s : steps)
    {
        bond.SetShowBond(s.mode, 1, 1);
        Draw(bond);
        EXPECT_EQ(bool(Shows(30, 59, kGrey)), s.quadInside) << "mode " << s.mode;
        EXPECT_EQ(bool(Shows(30, 54, kGrey)), s.quadEdge) << "mode " << s.mode;
        EXPECT_EQ(bool(Shows(70, 64, kGrey)), s.lineMiddle) << "mode " << s.mode;
        EXPECT_TRUE(ShowsClear(30, 48)) << "mode " << s.mode;
    }
    bond.SetGeoShow(false);
    Draw(bond);
    EXPECT_TRUE(ShowsClear(30, 64));
}

TEST_F(SimpleBondGL, ColoursByValueType)
{
    struct Case
    {
        const char* what;
        int mode, colorMap, valueType;
        float select;
        glm::vec3 expected;
    };
    const glm::vec3 jetHalf = ReferenceColor(2, 0.5f);
    const Case cases[] = {
        {"selection colour, fill", 0, 1, 0, 1, {1, 1, 0}},
        {"unselected colour, outline", 1, 1, 0, 0, {0, 1, 1}},
        // Program 1 keeps the shader's unselected colour, not the class's.
        {"value type 1, fill", 0, 3, 1, 0, {0, 0, 1}},
        {"value type 1, line", 4, 3, 1, 1, {0, 1, 0}},
        {"Jet at 0.5, fill", 0, 1, 4, 0, jetHalf},
        {"Jet at 0.5, line", 4, 1, 4, 0, jetHalf},
    };
    for (const Case& c : cases)
    {
        GL2DSimpleBond bond;
        Load(bond, 0.5f, c.select);
        bond.SetSelectedColor({1, 1, 0});
        bond.SetUnSelectedColor({0, 1, 1});
        bond.SetColorBarMode(c.colorMap, c.valueType, 10, 0);
        bond.SetColorBarValue(0.0f, 1.0f);
        bond.SetShowBond(c.mode, 1, 1);
        Draw(bond);
        const int x = c.mode == 4 ? 70 : 30, y = c.mode == 1 ? 54 : 64;
        EXPECT_TRUE(Shows(x, y, c.expected)) << c.what;
    }
}

TEST_F(SimpleBondGL, LoadsCountsAndBox)
{
    GL2DSimpleBond bond;
    EXPECT_FALSE(bond.HasData());
    std::vector<float> floats = SimpleBondFloats({{20, 64, 10, 100, 60, 10}});
    floats.resize(21, 3.0f); // one whole bond and ten floats more
    bond.LoadViewData(21, floats.data());
    EXPECT_TRUE(bond.HasData());
    glm::vec2 min, max;
    bond.GetAABB(min, max);
    EXPECT_EQ(min, glm::vec2(20, 60));
    EXPECT_EQ(max, glm::vec2(100, 64));

    bond.LoadViewData(10, floats.data());
    EXPECT_FALSE(bond.HasData());
    bond.GetAABB(min, max);
    EXPECT_EQ(max, glm::vec2(0));
    bond.SetShowBond(2, 2, 2); // a rebuild with no data draws nothing
    Draw(bond);
    EXPECT_TRUE(ShowsClear(30, 64));

    bond.LoadTestData();
    EXPECT_TRUE(bond.HasData());
    bond.GetAABB(min, max);
    EXPECT_EQ(min, glm::vec2(0, 0));
    EXPECT_EQ(max, glm::vec2(2, 0));
}

// A grid of bonds over the whole frame, a few thousand bytes of geometry in each buffer.
std::vector<float> BondGrid()
{
    std::vector<SimpleBond> bonds;
    for (int row = 0; row < 12; ++row)
        for (int col = 0; col < 6; ++col)
        {
            const float x = 6.0f + 20.0f * col, y = 6.0f + 10.0f * row;
            SimpleBond b{x, y, 3, x + 12, y + 2, 4};
            b.select = float((row + col) % 2);
            bonds.push_back(b);
        }
    return SimpleBondFloats(bonds);
}

bool SameFrame(const std::vector<Rgba8>& a, const std::vector<Rgba8>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const Rgba8& p, const Rgba8& q) {
               return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
           });
}

// Prepared off the drawable and sent in small pieces, the bonds draw exactly as one load of the
// same floats, and not at all before their last piece; prepared for another geometry, they are
// built again for the drawable's own; a new load drops what an earlier one still had to send.
TEST_F(SimpleBondGL, PreparedLoadInPiecesDrawsAsOneLoad)
{
    const std::vector<float> floats = BondGrid();
    const int count = int(floats.size());
    struct Case
    {
        int mode;
        float lengthScale, widthScale;
        int preparedMode; // the mode the data was prepared for
        bool inPieces;    // false: built again and sent whole
    };
    const Case cases[] = {
        {0, 1, 1, 0, true}, {2, 0.5f, 2, 3, true}, {4, 1, 1, 4, true}, {0, 1, 1, 4, false}, {2, 0.5f, 1, 2, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", prepared for " << c.preparedMode);
        const auto setUp = [&](GL2DSimpleBond& bond) {
            bond.SetViewPortSize(viewport);
            bond.SetLineWidth(2);
            bond.SetSelectedColor({1, 1, 0});
            bond.SetShowBond(c.mode, c.lengthScale, c.widthScale);
        };
        GL2DSimpleBond whole;
        setUp(whole);
        whole.LoadViewData(count, floats.data());
        Draw(whole);
        const std::vector<Rgba8> expected = Context().ReadPixels();

        GL2DSimpleBond pieces;
        setUp(pieces);
        GL2DSimpleBondShow show;
        show.SetShowBond(c.preparedMode, c.lengthScale, c.inPieces ? c.widthScale : c.widthScale + 1);
        pieces.LoadPreparedData(GL2DSimpleBond::PrepareViewData(count, floats.data(), show));
        int calls = 1;
        while (!pieces.UploadPiece(500))
        {
            ++calls;
            Draw(pieces);
            ASSERT_TRUE(ShowsClear(int(floats[0]) + 6, int(floats[1]) + 1)) << "drawn after " << calls << " pieces";
        }
        EXPECT_EQ(calls > 3, c.inPieces) << calls << " calls";
        EXPECT_TRUE(pieces.HasData());
        glm::vec2 min, max, wholeMin, wholeMax;
        pieces.GetAABB(min, max);
        whole.GetAABB(wholeMin, wholeMax);
        EXPECT_EQ(min, wholeMin);
        EXPECT_EQ(max, wholeMax);
        Draw(pieces);
        EXPECT_TRUE(SameFrame(Context().ReadPixels(), expected));
        EXPECT_TRUE(pieces.UploadPiece(500)); // nothing left
    }

    GL2DSimpleBond bond;
    bond.SetViewPortSize(viewport);
    bond.LoadPreparedData(GL2DSimpleBond::PrepareViewData(count, floats.data(), GL2DSimpleBondShow{}));
    EXPECT_FALSE(bond.UploadPiece(500));
    Load(bond); // one bond, sent whole
    Draw(bond);
    EXPECT_TRUE(Shows(30, 64, kGrey));
    EXPECT_TRUE(ShowsClear(int(floats[0]) + 6, int(floats[1]) + 1));
    EXPECT_TRUE(bond.UploadPiece(500));
}

} // namespace
