// Solver OpenGL view: pixels read back from the real view under Mesa, the settings dialogs
// through their controls; the behaviour the solver's view shares with the post-processor's
// (ModelViewBehaviour) on the solver's view.
#include "COpenGLView2D.h"
#include "ColorBarWidget.h"
#include "MGGraphSettingDialog.h"
#include "ModelViewBehaviour.h"
#include "Ui_MGGraphSettingDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

// Checks the solver's view in two ways: the shared ModelViewBehaviour tests run with these traits,
// and the tests below cover what is particular to this view. A test loads float arrays through the
// fixture's Load, changes settings through the dialog's own controls, then compares the view's
// getters or the pixels of a grabbed frame. Pixel positions assume a frame of 800 × 600 with the
// model origin at (400, 300) and Zoom / 2 pixels to a model unit.
struct SolverViewTraits
{
    using View = COpenGLView2D;
    using GraphDialog = MGGraphSettingDialog;
    static constexpr QRgb kDiskColour = 0xffff0000; // red
};

namespace
{
using SolverView = ViewFixture<COpenGLView2D>;
} // namespace

// The first argument is just a prefix for the names of the generated tests; it does not refer to
// the fixture alias above.
INSTANTIATE_TYPED_TEST_SUITE_P(SolverView, ModelViewBehaviour, SolverViewTraits);

TEST_F(SolverView, DefaultsDrawARedDiskOnWhiteInsideABlackArea)
{
    REQUIRE_GL();
    Load(&COpenGLView2D::LoadCalculationAreaData, Square(-10, 10));
    Load(&COpenGLView2D::LoadDiskData, DiskAt(0, 0, 3));
    view->FitModelToView();
    // At 58.5 / 2 = 29.25 pixels a unit, the 20 units of the area take 585 of the 600 rows.
    EXPECT_NEAR(view->Zoom(), 58.5f, 1e-3f);
    const QImage image = Grab();
    ASSERT_EQ(image.size(), QSize(800, 600));
    EXPECT_TRUE(Near(image.pixel(400, 300), 255, 0, 0));
    // The area's left edge is at column 107.5, so this pixel lies outside it. The next one lies
    // inside the area but beyond the disk, whose edge is at 400 + 3 · 29.25 = 487.75.
    EXPECT_TRUE(Near(image.pixel(20, 20), 255, 255, 255));
    EXPECT_TRUE(Near(image.pixel(550, 300), 255, 255, 255));
    // The area's right edge at x = 10 lies at column 400 + 10·Zoom/2 = 692.5.
    bool outline = false;
    // Ten columns around 692.5 are searched, so the test does not depend on which column the thin
    // line is drawn in.
    for (int x = 688; x <= 697; ++x)
        outline = outline || IsDark(image.pixel(x, 300));
    EXPECT_TRUE(outline);
    EXPECT_FALSE(view->ColorBar()->isVisible());
}

TEST_F(SolverView, AcceptedColourBarColoursTheDiskByItsDisplacement)
{
    REQUIRE_GL();
    Load(&COpenGLView2D::LoadDiskData, DisplacedDiskAt(0, 0, 3, 3, 4)); // displacement length 5
    // Pairs: velocity x, velocity y, speed, displacement x, displacement y, displacement length.
    const std::vector<float> ranges{0, 1, 0, 1, 0, 1, 0, 3, 0, 4, 0, 10};
    Load(&COpenGLView2D::LoadColorBarAutoNumericalRange, ranges);
    RunColorBarDialog([](const Ui_MGColorBarSettingDialog& ui) {
        ui.comboBoxShowedPhysicalQuantity->setCurrentIndex(3); // 位移
        // A failed ASSERT inside the lambda leaves the lambda only; the test goes on after the
        // dialog.
        ASSERT_TRUE(ui.checkBoxAutoNumericalRange->isChecked());
    });
    EXPECT_TRUE(prompt.Messages().empty());
    ASSERT_TRUE(view->DiskColorBarMode().has_value());
    EXPECT_EQ(view->DiskColorBarMode()->scheme, 1);
    EXPECT_EQ(view->DiskColorBarMode()->quantity, 3);
    EXPECT_TRUE(view->ColorBar()->isVisible());
    // The ranges are sent again now that a quantity is chosen. An upper bound of 10 shows that the
    // sixth pair, displacement length, was taken, since the other pairs end at 1, 3 or 4.
    Load(&COpenGLView2D::LoadColorBarAutoNumericalRange, ranges);
    ASSERT_TRUE(view->DiskColorBarValue().has_value());
    EXPECT_FLOAT_EQ(view->DiskColorBarValue()->second, 10.0f);
    // Jet at 5 / 10: (0.5, 1, 0.5).
    EXPECT_TRUE(Near(Grab().pixel(400, 300), 128, 255, 128, 16));
}

TEST_F(SolverView, CleanThenFitGivesTheDefaultBox)
{
    REQUIRE_GL();
    Load(&COpenGLView2D::LoadCalculationAreaData, Square(0, 100));
    view->FitModelToView();
    // Proves that the camera has left its starting place, so the zeros expected after the second
    // fit come from that fit.
    ASSERT_FLOAT_EQ(view->MoveX(), -50.0f);
    view->CleanViewModelData();
    view->FitModelToView();
    // The same zoom as for an area from -10 to 10, so an empty view is fitted as if it held that
    // box.
    EXPECT_NEAR(view->Zoom(), 58.5f, 1e-4f);
    EXPECT_FLOAT_EQ(view->MoveX(), 0.0f);
    EXPECT_FLOAT_EQ(view->MoveY(), 0.0f);
    EXPECT_TRUE(Near(Grab().pixel(400, 300), 255, 255, 255));
}

// The solver's view starts in rectangle selection and moves its camera by the keys.
TEST_F(SolverView, StartsInRectangleSelectionWithTheCameraKeys)
{
    EXPECT_EQ(view->SelectMode(), 2);
    QTest::keyClick(view.get(), Qt::Key_Left);
    EXPECT_FLOAT_EQ(view->MoveX(), -20.0f);
}

TEST_F(SolverView, ColourBarSchemesAndLegend)
{
    struct Case
    {
        const char* name;
        int quantity;
        bool inverted;
        int scheme;
        int passedQuantity;
        bool legend;
    };
    // Inversion shows as a negative scheme for velocity (-1), while the group colouring keeps
    // scheme 0 although the box is ticked. With quantity 0 a mode is still set, but the legend is
    // hidden.
    const Case cases[] = {
        {"group never inverted", 1, true, 0, 1, true},
        {"no quantity", 0, false, 1, 0, false},
        {"inverted velocity", 2, true, -1, 2, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RunColorBarDialog([&c](const Ui_MGColorBarSettingDialog& ui) {
            ui.comboBoxShowedPhysicalQuantity->setCurrentIndex(c.quantity);
            // The cases share one view, so the box is clicked only if its state differs from the
            // wanted one; an unconditional click could undo it.
            if (ui.checkBoxColorInversion->isChecked() != c.inverted)
                ui.checkBoxColorInversion->click();
            // Turned off so that the range comes from the limits typed below, as this test loads
            // no automatic ranges.
            if (c.quantity >= 2 && ui.checkBoxAutoNumericalRange->isChecked())
                ui.checkBoxAutoNumericalRange->click();
            if (c.quantity >= 2)
            {
                ui.lineEditValueMin->setText("0");
                ui.lineEditValueMax->setText("1");
            }
        });
        EXPECT_TRUE(prompt.Messages().empty()) << (prompt.Messages().empty() ? "" : prompt.Messages()[0].text);
        // Cleared so that the next case judges its own messages only.
        prompt.ClearRecords();
        ASSERT_TRUE(view->DiskColorBarMode().has_value());
        EXPECT_EQ(view->DiskColorBarMode()->scheme, c.scheme);
        EXPECT_EQ(view->DiskColorBarMode()->quantity, c.passedQuantity);
        // isHidden reports the legend's own state, whereas isVisible would also be false while a
        // parent window is not shown.
        EXPECT_EQ(!view->ColorBar()->isHidden(), c.legend);
    }
}
