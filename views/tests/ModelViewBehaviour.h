// What the solver's and the post-processor's views do alike through the shared model view
// (CModelView2D), checked on each program's own view with its own settings and dialog: layers
// kept until the context exists, the fit to the calculation area and to the default box, the
// display dialog's preview and cancel, hidden disks and bonds, the automatic-range layer, and a
// frame loaded during a pan.
//
// A program's view test instantiates the suite once with a traits type:
//   struct Traits { using View = …; using GraphDialog = …; static constexpr QRgb kDiskColour = …; };
//   INSTANTIATE_TYPED_TEST_SUITE_P(Program, ModelViewBehaviour, Traits);
// View has the Load…Data slots of both programs and SetGraphicsShow; GraphDialog is the
// display-settings dialog SetGraphicsShow runs. Include it in one source file of a test binary.
#pragma once

#include "ColorComboBox.h"
#include "ViewDragDriver.h"
#include "ViewTestHarness.h"

#include <QComboBox>
#include <QDoubleSpinBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

template <class Traits> class ModelViewBehaviour : public ViewFixture<typename Traits::View>
{
protected:
    // The program's display-settings dialog, edited, then OK or Cancel.
    void RunDisplayDialog(const std::function<void(const Ui_GraphSettingCommon&)>& edit, bool ok = true)
    {
        this->template RunGraphDialog<typename Traits::GraphDialog>(edit, ok);
    }

    static ::testing::AssertionResult IsDiskColour(QRgb pixel) { return Near(pixel, Traits::kDiskColour); }
};

TYPED_TEST_SUITE_P(ModelViewBehaviour);

TYPED_TEST_P(ModelViewBehaviour, LayersBeforeTheContextAreKeptAndDrawn)
{
    using View = typename TypeParam::View;
    if (!HasDisplay())
        GTEST_SKIP() << "no display";
    this->Load(&View::LoadDiskData, DiskAt(0, 0, 4));
    REQUIRE_GL();
    EXPECT_TRUE(this->IsDiskColour(this->Grab().pixel(400, 300)));
}

TYPED_TEST_P(ModelViewBehaviour, FitShowsTheCalculationAreaAndEmptiedAreaFitsTheDefaultBox)
{
    using View = typename TypeParam::View;
    REQUIRE_GL();
    this->Load(&View::LoadCalculationAreaData, Square(0, 100));
    this->view->FitModelToView();
    const float ratio = static_cast<float>(this->view->devicePixelRatioF());
    EXPECT_NEAR(this->view->Zoom(), 1.95f * std::min(800.0f / 100, 600.0f / 100) * ratio, 1e-3f);
    EXPECT_FLOAT_EQ(this->view->MoveX(), -50.0f);
    EXPECT_FLOAT_EQ(this->view->MoveY(), -50.0f);
    // The whole area is on screen: its corners map inside the viewport.
    for (const glm::dvec2 corner : {glm::dvec2(0, 0), glm::dvec2(100, 100)})
    {
        const glm::dvec2 pixel = this->ModelToScreen(corner.x, corner.y);
        EXPECT_GT(pixel.x, 0);
        EXPECT_LT(pixel.x, 800);
        EXPECT_GT(pixel.y, 0);
        EXPECT_LT(pixel.y, 600);
    }
    // An emptied area keeps no old box: the fit shows −10..10, 1.95 · min(800 / 20, 600 / 20).
    this->Load(&View::LoadCalculationAreaData, {});
    this->view->FitModelToView();
    EXPECT_NEAR(this->view->Zoom(), 58.5f, 1e-3f);
    EXPECT_FLOAT_EQ(this->view->MoveX(), 0.0f);
    EXPECT_FLOAT_EQ(this->view->MoveY(), 0.0f);
    EXPECT_TRUE(IsWhite(this->Grab().pixel(400, 300)));
}

TYPED_TEST_P(ModelViewBehaviour, PreviewThenCancelRestoresMapAndPicturePixelForPixel)
{
    using View = typename TypeParam::View;
    REQUIRE_GL();
    this->Load(&View::LoadDiskData, DiskAt(0, 0, 3));
    this->Load(&View::LoadCalculationAreaData, Square(-5, 5, 1));
    this->view->SetViewAngle(0, 0, 58.5f);
    const QImage before = this->Grab();
    const QVariantMap settings = this->view->GraphicsSettings();
    QRgb previewed = 0;
    bool previewDiffered = false;
    this->RunDisplayDialog(
        [this, &before, &previewed, &previewDiffered](const Ui_GraphSettingCommon& ui) {
            ui.ComboBoxShowDisk->setCurrentIndex(2);
            ui.ComboBoxTopColor->setCurrentColor(QColor(0, 0, 255));
            ui.doubleCalculationAreaLineWidth->setValue(9.0);
            ui.pushButtonApply->click();
            EXPECT_EQ(this->view->GraphicsSettings().value("DiskShow").toInt(), 2);
            const QImage preview = this->view->grabFramebuffer();
            previewed = preview.pixel(400, 300);
            previewDiffered = preview != before;
        },
        false);
    // The preview drew the hidden disk's place in the new background colour.
    EXPECT_TRUE(Near(previewed, 0, 0, 255));
    EXPECT_TRUE(previewDiffered);
    EXPECT_EQ(this->view->GraphicsSettings(), settings);
    const QImage after = this->Grab();
    EXPECT_TRUE(after == before);
    EXPECT_TRUE(this->IsDiskColour(after.pixel(400, 300)));
    EXPECT_TRUE(IsWhite(after.pixel(20, 20)));
}

TYPED_TEST_P(ModelViewBehaviour, HiddenDisksLeaveTheBondAndHiddenBondsLeaveNothing)
{
    using View = typename TypeParam::View;
    REQUIRE_GL();
    this->Load(&View::LoadDiskData, DiskAt(0, 0, 3));
    // One bond between disks at (-5, 0) and (5, 0), drawn as a dark green centre line.
    this->Load(&View::LoadBondData, {-5, 0, 1, 5, 0, 1, 0, 0, 0, 0, 1, 0});
    this->view->SetViewAngle(0, 0, 58.5f);
    const glm::dvec2 inside = this->ModelToScreen(0.5, 1.5);
    // The bond's centre line crosses the disk's centre under the disk.
    QImage image = this->Grab();
    EXPECT_TRUE(this->IsDiskColour(this->PixelOf(image, inside)));
    EXPECT_TRUE(this->IsDiskColour(image.pixel(400, 280)));

    this->RunDisplayDialog([](const Ui_GraphSettingCommon& ui) { ui.ComboBoxShowDisk->setCurrentIndex(2); });
    EXPECT_EQ(this->view->GraphicsSettings().value("DiskShow").toInt(), 2);
    image = this->Grab();
    EXPECT_TRUE(IsWhite(this->PixelOf(image, inside)));
    // Columns beside the centre (world x = 3 and 3.5): the bond line, no disk.
    std::vector<QPoint> besides;
    for (const double x : {3.0, 3.5})
    {
        const glm::dvec2 beside = this->ModelToScreen(x, 0);
        besides.emplace_back(static_cast<int>(beside.x), static_cast<int>(beside.y));
    }
    for (const QPoint& beside : besides)
    {
        SCOPED_TRACE(beside.x());
        bool line = false;
        for (int y = beside.y() - 3; y <= beside.y() + 3; ++y)
            line = line || Near(image.pixel(beside.x(), y), 0, 128, 0, 40);
        EXPECT_TRUE(line);
        EXPECT_TRUE(IsWhite(image.pixel(beside.x(), beside.y() - 20)));
    }

    this->RunDisplayDialog([](const Ui_GraphSettingCommon& ui) { ui.ComboBoxShowBond->setCurrentIndex(5); });
    image = this->Grab();
    for (const QPoint& beside : besides)
        for (int y = beside.y() - 4; y <= beside.y() + 4; ++y)
            EXPECT_TRUE(IsWhite(image.pixel(beside.x(), y))) << beside.x() << ", " << y;
}

TYPED_TEST_P(ModelViewBehaviour, ShortRangeLayersAreIgnoredAndWithoutAQuantityTheRangesAreOnlyKept)
{
    using View = typename TypeParam::View;
    const QList<float> zeros(12, 0.0f);
    // A layer without all six pairs is ignored (nothing past its end is read).
    this->Load(&View::LoadColorBarAutoNumericalRange, {1, 2, 3, 4, 5});
    this->view->LoadColorBarAutoNumericalRange(12, nullptr);
    EXPECT_EQ(this->view->GraphicsSettings().value("ColorBarAutoNumerical").template value<QList<float>>(), zeros);

    // Quantity 0 (the default): the list is only stored.
    std::vector<float> ranges(14);
    for (int i = 0; i < 14; ++i)
        ranges[i] = static_cast<float>(i);
    this->Load(&View::LoadColorBarAutoNumericalRange, ranges);
    const QList<float> stored =
        this->view->GraphicsSettings().value("ColorBarAutoNumerical").template value<QList<float>>();
    ASSERT_EQ(stored.size(), 12);
    EXPECT_FLOAT_EQ(stored[11], 11.0f);
    EXPECT_FALSE(this->view->DiskColorBarValue().has_value());
}

// A frame that arrives while the middle button is held (the solver's live view, the post-
// processor's replay) is drawn at once, and the pan goes on moving the new picture: disk A at the
// centre, a pan by 100 pixels, the new frame's disk at (10, 0) shown at (500, 300).
TYPED_TEST_P(ModelViewBehaviour, AFrameLoadedDuringAPanShowsDuringThePan)
{
    using View = typename TypeParam::View;
    REQUIRE_GL();
    this->Load(&View::LoadDiskData, DiskAt(0, 0, 3));
    this->view->SetViewAngle(0, 0, 40);
    ExpectDataLoadedDuringPanShows(*this->view, QPoint(400, 300), QPoint(-100, 0), QPoint(500, 300),
                                   [this] { this->Load(&View::LoadDiskData, DiskAt(10, 0, 3)); });
    // The release draws the new frame where the pan (by 200 pixels in all) left it.
    EXPECT_TRUE(this->IsDiskColour(this->Grab().pixel(400, 300)));
}

REGISTER_TYPED_TEST_SUITE_P(ModelViewBehaviour, LayersBeforeTheContextAreKeptAndDrawn,
                            FitShowsTheCalculationAreaAndEmptiedAreaFitsTheDefaultBox,
                            PreviewThenCancelRestoresMapAndPicturePixelForPixel,
                            HiddenDisksLeaveTheBondAndHiddenBondsLeaveNothing,
                            ShortRangeLayersAreIgnoredAndWithoutAQuantityTheRangesAreOnlyKept,
                            AFrameLoadedDuringAPanShowsDuringThePan);
