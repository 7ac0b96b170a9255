// GL2DSimpleBond read back: filled and outlined contact quads, centre lines, hiding and
// showing by mode, colours by value type, and loads.
#include "ColorMapReference.h"
#include "GL2DSimpleBond.h"
#include "SimpleDrawingTestData.h"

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

} // namespace
