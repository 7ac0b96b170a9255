// The pre-processor's view at 10^3 disks with every kind of drawable, in each bond display mode,
// by selection colours and by a colour bar: pixel for pixel as its goldens (ViewPictures.h).
#include "COpenGLView2D.h"
#include "CScriptedPrompt.h"
#include "GuiTestApp.h"
#include "MGGraphicsWidget.h"
#include "ViewPictures.h"

#include <QList>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Floats = QList<float>;
using namespace ViewPictures;

// Wraps one drawable as the map the widget takes. The kind must fit the float layout of the data:
// 4 numbers per segment, 5 per line with its selection, 8 per disk and 11 per bond.
QVariantMap Item(int kind, const Floats& data)
{
    QVariantMap item;
    item.insert("GeoShowType", kind);
    item.insert("VertData", QVariant::fromValue(data));
    item.insert("GeoShow", true);
    item.insert("UseCustomShow", 0);
    return item;
}

// The pile's disks of rows [firstRow, endRow): Cx, Cy, R, Vx, Vy, Dx, Dy, Select.
Floats DiskRows(int firstRow, int endRow)
{
    // Rows are half-open, so DiskRows(0, 15) and DiskRows(15, kRows) share no disk and together
    // cover the pile.
    Floats floats;
    for (int row = firstRow; row < endRow; ++row)
        for (int column = 0; column < kColumns; ++column)
            floats << float(column) << float(row) << kRadius << VelocityX(column, row) << VelocityY(column, row)
                   << DisplacementX(column, row) << DisplacementY(column, row) << (Selected(column, row) ? 1.0f : 0.0f);
    return floats;
}

// x1, y1, R1, x2, y2, R2, Vx, Vy, Dx, Dy, Select.
Floats BondFloats()
{
    Floats floats;
    // A bond takes its velocity and displacement from its first disk but its selection from the
    // second, so the two sources can be told apart in a picture.
    ForEachBond([&](int c1, int r1, int c2, int r2) {
        floats << float(c1) << float(r1) << kRadius << float(c2) << float(r2) << kRadius << VelocityX(c1, r1)
               << VelocityY(c1, r1) << DisplacementX(c1, r1) << DisplacementY(c1, r1)
               << (Selected(c2, r2) ? 1.0f : 0.0f);
    });
    return floats;
}

// x1, y1, x2, y2, select.
Floats LineFloats(const std::vector<std::vector<float>>& rows)
{
    // Each row needs at least five entries; they are indexed without a check.
    Floats floats;
    for (const std::vector<float>& r : rows)
        floats << r[0] << r[1] << r[2] << r[3] << r[4];
    return floats;
}

// x1, y1, x2, y2.
Floats SegmentFloats(const std::vector<std::vector<float>>& rows)
{
    Floats floats;
    for (const std::vector<float>& r : rows)
        floats << r[0] << r[1] << r[2] << r[3];
    return floats;
}

class PreViewPictures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GuiTestApp();
        widget = std::make_unique<MGGraphicsWidget>();
        widget->SetPrompt(&prompt);
        widget->resize(900, 700);
    }

    // Tells whether pictures can be taken at all. It returns false without a display, when the
    // window is not exposed, or when the view still has no drawing objects after a forced frame.
    bool ShowWithGL()
    {
        if (!HasDisplay())
            return false;
        widget->show();
        if (!QTest::qWaitForWindowExposed(widget.get()))
            return false;
        // Grabbing a frame makes Qt initialise the GL view and paint it, so the drawing objects
        // can be asked for on the next line.
        View().grabFramebuffer();
        return View().HasDrawingObjects();
    }

    COpenGLView2D& View() { return *widget->View(); }

    // Stores the map first and hands the widget the stored one. The returned reference stays valid
    // only while the vector does not reallocate.
    QVariantMap& Add(QVariantMap item)
    {
        items.push_back(std::move(item));
        widget->AddRenderObject(items.back());
        return items.back();
    }

    void LoadScene()
    {
        // Ten items are added, so 16 places rule out a reallocation, which would leave the bonds
        // pointer dangling. Raise this number before adding more than 16.
        items.reserve(16);
        Add(Item(0, SegmentFloats({{-3, -3, 42, -3}, {42, -3, 42, 28}, {42, 28, -3, 28}, {-3, 28, -3, -3}})));
        Add(Item(11, SegmentFloats(AreaRows())));
        Add(Item(1, SegmentFloats({{2, 12, 18, 22}, {18, 22, 30, 2}})));
        Add(Item(3, LineFloats(FixedRows())));
        Add(Item(4, LineFloats(MovableRows())));
        Add(Item(5, LineFloats(BoltRows())));
        Add(Item(6, DiskRows(0, 15)));
        Add(Item(7, DiskRows(15, kRows)));
        // Two disks of eight floats each, at (10, 26.5) and (30, 26.5), both at rest and
        // undisplaced; only the second is selected.
        Add(Item(10, Floats{10, 26.5f, 0.8f, 0, 0, 0, 0, 0, 30, 26.5f, 0.8f, 0, 0, 0, 0, 1}));
        bonds = &Add(Item(8, BondFloats()));
        // Fitted after the last item, so that the camera takes in the whole scene.
        widget->FitModelToView();
    }

    // Needs LoadScene first, since bonds is null until then. The settings are written before the
    // update, which passes only the bonds again.
    void ShowBonds(int mode)
    {
        widget->Settings().insert("BondShow", mode);
        widget->Settings().insert("BondLineWidth", 3.0f);
        widget->UpdateRenderObject(*bonds);
    }

    void ExpectGolden(const std::string& picture)
    {
        const std::string name = "pre_" + picture;
        EXPECT_TRUE(MatchesGolden(View().grabFramebuffer(), name.c_str()));
    }

    CScriptedPrompt prompt;
    std::unique_ptr<MGGraphicsWidget> widget;
    std::vector<QVariantMap> items;
    QVariantMap* bonds = nullptr;
};
} // namespace

TEST_F(PreViewPictures, PileWithEveryDrawableInEachBondModeMatchesItsGoldens)
{
    if (!ShowWithGL())
        GTEST_SKIP() << "no display with OpenGL 3.3";
    LoadScene();
    // Taken before ShowBonds has written any bond setting, so it shows the widget's initial bond
    // display.
    ExpectGolden("selection");
    const char* const modes[] = {"quads", "quad_outlines", "bars", "bar_outlines", "centre_lines"};
    for (int mode = 0; mode < 5; ++mode)
    {
        ShowBonds(mode);
        ExpectGolden(modes[mode]);
    }
    // Disks and bonds coloured by their displacement.
    QVariantMap& s = widget->Settings();
    s.insert("ShowedPhysicalQuantity", 3);
    s.insert("ColorBarValueMin", 0.0f);
    s.insert("ColorBarValueMax", 0.6f);
    // Applied once all three settings are in place. The bonds are still in mode 4 from the loop's
    // last pass, hence the centre lines in the next picture.
    widget->ApplyColorBarSettings();
    ExpectGolden("colour_bar_centre_lines");
    ShowBonds(1);
    ExpectGolden("colour_bar_quad_outlines");
    ShowBonds(0);
    ExpectGolden("colour_bar_quads");
}
