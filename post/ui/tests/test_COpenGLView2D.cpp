// Post-processor OpenGL view: its camera depth, range table and legend without a window, then
// pixels read back from the real view under Xvfb and Mesa (settings dialogs driven through
// their controls); the behaviour the post-processor's view shares with the solver's
// (ModelViewBehaviour) on the post-processor's view.
#include "COpenGLView2D.h"
#include "ColorBarViewSettings.h"
#include "ColorBarWidget.h"
#include "MGGraphSettingDialog.h"
#include "ModelViewBehaviour.h"
#include "Ui_MGGraphSettingDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

struct PostViewTraits
{
    using View = COpenGLView2D;
    using GraphDialog = MGGraphSettingDialog;
    static constexpr QRgb kDiskColour = 0xff0000ff; // blue
};

INSTANTIATE_TYPED_TEST_SUITE_P(PostView, ModelViewBehaviour, PostViewTraits);

namespace
{
using PostView = ViewFixture<COpenGLView2D>;

// ---- arithmetic (no window needed) ----

TEST_F(PostView, TheCameraTakesTheKeysAndItsDepthRange)
{
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(view.get(), Qt::Key_Z);
    EXPECT_NEAR(view->Camera().Rotation().z, std::sin(glm::radians(20.0f)), 1e-5f); // 40 degrees
    // The depth range of this view: near −1, far 13/9 (z scale −9/11, z offset −2/11).
    const glm::mat4 projection = view->Camera().Projection();
    EXPECT_NEAR(projection[2][2], -9.0f / 11.0f, 1e-6f);
    EXPECT_NEAR(projection[3][2], -2.0f / 11.0f, 1e-6f);
}

TEST_F(PostView, QuantityPicksItsRangePair)
{
    float ranges[12];
    for (int i = 0; i < 12; ++i)
        ranges[i] = static_cast<float>(i) + 0.5f;
    struct Case
    {
        int quantity;
        float minimum;
        float maximum;
    };
    const Case cases[] = {{2, 4.5f, 5.5f}, {3, 10.5f, 11.5f}, {4, 0.5f, 1.5f}, {5, 2.5f, 3.5f}, {6, 6.5f, 7.5f},
                          {7, 8.5f, 9.5f}, {8, 0, 0},         {0, 0, 0},       {1, 0, 0}};
    for (const Case& c : cases)
    {
        const auto pair = ColorBarViewSettings::AutoRangeOf(c.quantity, ranges);
        EXPECT_FLOAT_EQ(pair.first, c.minimum) << c.quantity;
        EXPECT_FLOAT_EQ(pair.second, c.maximum) << c.quantity;
    }
}

TEST_F(PostView, RangeLayersFollowTheShownQuantity)
{
    RunColorBarDialog([](const Ui_MGColorBarSettingDialog& ui) {
        ui.comboBoxShowedPhysicalQuantity->setCurrentIndex(4); // velocity x
        if (!ui.checkBoxAutoNumericalRange->isChecked())
            ui.checkBoxAutoNumericalRange->click();
    });
    std::vector<float> ranges(12);
    for (int i = 0; i < 12; ++i)
        ranges[i] = static_cast<float>(i) * 2.0f + 1.0f;
    Load(&COpenGLView2D::LoadColorBarAutoNumericalRange, ranges);
    ASSERT_TRUE(view->DiskColorBarValue().has_value());
    EXPECT_FLOAT_EQ(view->DiskColorBarValue()->first, 1.0f);
    EXPECT_FLOAT_EQ(view->DiskColorBarValue()->second, 3.0f);
    ASSERT_TRUE(view->BondColorBarValue().has_value());
    EXPECT_FLOAT_EQ(view->BondColorBarValue()->second, 3.0f);

    // Automatic range off: only the stored list changes.
    RunColorBarDialog([](const Ui_MGColorBarSettingDialog& ui) {
        if (ui.checkBoxAutoNumericalRange->isChecked())
            ui.checkBoxAutoNumericalRange->click();
        ui.lineEditValueMin->setText("0");
        ui.lineEditValueMax->setText("7");
    });
    ASSERT_TRUE(prompt.Messages().empty()) << prompt.Messages()[0].text;
    const QVariantMap before = view->GraphicsSettings();
    const auto diskBefore = view->DiskColorBarValue();
    for (float& f : ranges)
        f += 100.0f;
    Load(&COpenGLView2D::LoadColorBarAutoNumericalRange, ranges);
    QVariantMap after = view->GraphicsSettings();
    EXPECT_FLOAT_EQ(after.value("ColorBarAutoNumerical").value<QList<float>>()[0], 101.0f);
    after["ColorBarAutoNumerical"] = before.value("ColorBarAutoNumerical");
    EXPECT_EQ(after, before);
    EXPECT_EQ(view->DiskColorBarValue(), diskBefore);
}

TEST_F(PostView, TakesTheKeyboardFocusAndStartsWithoutALegend)
{
    EXPECT_EQ(view->focusPolicy(), Qt::StrongFocus);
    EXPECT_FALSE(view->ColorBar()->isVisible());
}

TEST_F(PostView, ColourBarLabelColumnIsFivePixelsWiderThanTheSampleLabel)
{
    // The pre- and post-processor's legends keep 5 pixels beside the widest sample label (the
    // solver's keeps 10): with the labels at the right, the strip ends that far from the edge.
    const ColorBarWidget& bar = *view->ColorBar();
    const int sample = QFontMetrics(QFont()).horizontalAdvance(QString::number(-0.999999999, 'E', 3));
    EXPECT_EQ(bar.width() - (bar.GetBarRect().right() + 1), sample + 5);
}

// ---- rendered (Xvfb, Mesa) ----

TEST_F(PostView, LayersOfOneFrameArePaintedOnce)
{
    REQUIRE_GL();
    // The viewport follows the widget's own pixel ratio.
    EXPECT_DOUBLE_EQ(view->Camera().PixelRatio(), view->devicePixelRatioF());
    EXPECT_EQ(view->Camera().ViewportWidth(), static_cast<int>(view->width() * view->devicePixelRatioF()));
    // The window's own paints (expose, the X server's late resize) come at their own pace on a
    // loaded machine and can fall into any interval: wait for a quiet spell, and count again when
    // one did, so that only the loads' repaint is counted. A load that painted at once would show
    // before the event loop runs, in every try.
    bool onePaint = false;
    for (int attempt = 0; attempt < 3 && !onePaint; ++attempt)
    {
        {
            QSignalSpy settling(view.get(), &QOpenGLWidget::frameSwapped);
            for (int i = 0; i < 20 && settling.wait(300); ++i)
                settling.clear();
        }
        QSignalSpy painted(view.get(), &QOpenGLWidget::frameSwapped);
        Load(&COpenGLView2D::LoadDiskData, DiskAt(0, 0, 3 + attempt));
        Load(&COpenGLView2D::LoadBondData, {-5, 0, 1, 5, 0, 1, 0, 0, 0, 0, 1, 0});
        Load(&COpenGLView2D::LoadCalculationAreaData, Square(-5, 5));
        Load(&COpenGLView2D::LoadSelectLine, {-4, 4, 4, 4, 0, 0});
        EXPECT_EQ(painted.count(), 0);
        ASSERT_TRUE(painted.wait(2000));
        QTest::qWait(50);
        onePaint = painted.count() == 1;
    }
    EXPECT_TRUE(onePaint) << "the four loads were painted in more than one frame in every try";
}

TEST_F(PostView, SyntheticFrameDrawsEveryLayerInOrder)
{
    if (!HasDisplay())
        GTEST_SKIP() << "no display";
    // Layers before the context exist are kept and loaded once it does.
    Load(&COpenGLView2D::LoadDiskData, DiskAt(0, 0, 3));
    REQUIRE_GL();
    Load(&COpenGLView2D::LoadCalculationAreaData, Square(-2, 8));
    Load(&COpenGLView2D::LoadBondData, {-5, 5, 1, 5, 5, 1, 0, 0, 0, 0, 1, 0});
    Load(&COpenGLView2D::LoadFixedLineData, {-9, -6, -1, -6, 0, 0});
    Load(&COpenGLView2D::LoadMovableLineData, {-9, -7, -1, -7, 0, 1});
    Load(&COpenGLView2D::LoadBoltData, {-9, -8, -1, -8, 0, 0});
    Load(&COpenGLView2D::LoadSelectLine, {-9, 6, -5, 6, 0, 0});
    Load(&COpenGLView2D::LoadSelectRect, {-9, 7, -5, 7, 0, 0});
    Load(&COpenGLView2D::LoadCutLine, {-9, 8, -5, 8, 0, 0});
    view->SetViewAngle(0, 0, 58.5f);
    const QImage image = Grab();
    auto at = [&](double x, double y) {
        const glm::dvec2 p = ModelToScreen(x, y);
        return image.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    EXPECT_TRUE(Near(at(0.3, 0.3), 0, 0, 255)); // disk: unselected blue
    EXPECT_TRUE(Near(at(-2, 0.7), 0, 0, 0));    // calculation area over the disk
    EXPECT_TRUE(Near(at(-5, -6), 0, 0, 0));     // fixed line, unselected black
    EXPECT_TRUE(Near(at(-5, -7), 255, 0, 0));   // movable line, selected red
    EXPECT_TRUE(Near(at(-5, -8), 0, 255, 0));   // bolt, unselected green
    for (double y : {6.0, 7.0, 8.0})
        EXPECT_TRUE(Near(at(-7, y), 0, 0, 0)) << y; // selection lines, square and cutting line
    EXPECT_TRUE(IsWhite(at(6, -8)));                // background
    EXPECT_TRUE(Near(at(5, 5), 0, 128, 0, 40) || Near(at(0, 5), 0, 128, 0, 40)); // bond centre line

    // A layer reloaded with no segment is gone.
    Load(&COpenGLView2D::LoadBoltData, {});
    const QImage emptied = Grab();
    const glm::dvec2 bolt = ModelToScreen(-5, -8);
    EXPECT_TRUE(IsWhite(emptied.pixel(static_cast<int>(bolt.x), static_cast<int>(bolt.y))));
}

TEST_F(PostView, AxesLieUnderTheDisks)
{
    REQUIRE_GL();
    view->SetViewAngle(0, 0, 58.5f);
    const QImage plain = Grab();
    RunAxesDialog(QStringLiteral("1"), true);
    const QImage withAxes = Grab();
    // Pixels the axes change within a disk's reach of the origin.
    std::vector<QPoint> axisPixels;
    const glm::dvec2 origin = ModelToScreen(0, 0);
    for (int y = -60; y <= 60; ++y)
        for (int x = -60; x <= 60; ++x)
        {
            const QPoint p(static_cast<int>(origin.x) + x, static_cast<int>(origin.y) + y);
            if (withAxes.pixel(p) != plain.pixel(p))
                axisPixels.push_back(p);
        }
    ASSERT_FALSE(axisPixels.empty());
    Load(&COpenGLView2D::LoadDiskData, DiskAt(0, 0, 3));
    const QImage covered = Grab();
    for (const QPoint& p : axisPixels)
        ASSERT_TRUE(Near(covered.pixel(p), 0, 0, 255)) << p.x() << ", " << p.y();
}

TEST_F(PostView, OneColourBackgroundIgnoresTheBottomColour)
{
    REQUIRE_GL();
    Load(&COpenGLView2D::LoadDiskData, DiskAt(0, 0, 3));
    Load(&COpenGLView2D::LoadBondData, {-5, 0, 1, 5, 0, 1, 0, 0, 0, 0, 1, 0});
    view->SetViewAngle(0, 0, 58.5f);
    // One colour background: the bottom colour is ignored.
    RunGraphDialog<MGGraphSettingDialog>([](const Ui_GraphSettingCommon& ui) {
        ui.ComboBoxBackgroundType->setCurrentIndex(0);
        ui.ComboBoxBottomColor->setCurrentColor(QColor(0, 0, 255));
    });
    QImage image = Grab();
    EXPECT_TRUE(IsWhite(image.pixel(5, 5)));
    EXPECT_TRUE(IsWhite(image.pixel(5, 594)));
    RunGraphDialog<MGGraphSettingDialog>(
        [](const Ui_GraphSettingCommon& ui) { ui.ComboBoxBackgroundType->setCurrentIndex(1); });
    EXPECT_FALSE(IsWhite(Grab().pixel(5, 594)));
}

TEST_F(PostView, ColourBarByGroupAndHidden)
{
    REQUIRE_GL();
    Load(&COpenGLView2D::LoadDiskData, DiskAt(0, 0, 3, 2));
    view->SetViewAngle(0, 0, 58.5f);
    const glm::dvec2 centre = ModelToScreen(0.3, 0.3);
    const QPoint c(static_cast<int>(centre.x), static_cast<int>(centre.y));
    EXPECT_TRUE(Near(Grab().pixel(c), 0, 0, 255));
    RunColorBarDialog([](const Ui_MGColorBarSettingDialog& ui) {
        ui.comboBoxShowedPhysicalQuantity->setCurrentIndex(1); // group number
    });
    EXPECT_TRUE(view->ColorBar()->isVisible());
    ASSERT_TRUE(view->DiskColorBarMode().has_value());
    EXPECT_EQ(view->DiskColorBarMode()->scheme, 0);
    EXPECT_EQ(view->DiskColorBarMode()->quantity, 1);
    const QRgb byGroup = Grab().pixel(c);
    EXPECT_FALSE(Near(byGroup, 0, 0, 255, 4));
    EXPECT_FALSE(IsWhite(byGroup));
    RunColorBarDialog(
        [](const Ui_MGColorBarSettingDialog& ui) { ui.comboBoxShowedPhysicalQuantity->setCurrentIndex(0); });
    EXPECT_FALSE(view->ColorBar()->isVisible());
}
} // namespace
