// Solver OpenGL view: pixels read back from the real view under Mesa, the settings dialogs
// through their controls, the refused axes scale and the short range layer.
#include "COpenGLView2D.h"
#include "COpenGLView2DSetAxesDlg.h"
#include "ColorComboBox.h"
#include "CScriptedPrompt.h"
#include "ColorBarWidget.h"
#include "MGColorBarSettingDialog.h"
#include "MGGraphSettingDialog.h"
#include "SolverUiTestApp.h"
#include "Ui_MGColorBarSettingDialog.h"
#include "Ui_MGGraphSettingDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVector3D>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
std::vector<float> Square(float low, float high)
{
    return {low,  low,  high, low,  0, 0, high, low,  high, high, 0, 0,
            high, high, low,  high, 0, 0, low,  high, low,  low,  0, 0};
}

std::vector<float> DiskAt(float x, float y, float r, float dx = 0, float dy = 0)
{
    return {x, y, r, 0, 0, dx, dy, 1, 0};
}

// Pixel near an expected 0..255 colour, per channel.
::testing::AssertionResult Near(QRgb pixel, int r, int g, int b, int tolerance = 12)
{
    if (std::abs(qRed(pixel) - r) <= tolerance && std::abs(qGreen(pixel) - g) <= tolerance &&
        std::abs(qBlue(pixel) - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << qRed(pixel) << ", " << qGreen(pixel) << ", " << qBlue(pixel)
                                         << ") expected (" << r << ", " << g << ", " << b << ")";
}

bool IsDark(QRgb pixel) { return qRed(pixel) < 100 && qGreen(pixel) < 100 && qBlue(pixel) < 100; }

class SolverView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SolverUiApp();
        view = std::make_unique<COpenGLView2D>();
        view->SetPrompt(&prompt);
        view->resize(800, 600);
    }

    // Shows the view and waits for its context; false when there is no usable OpenGL 3.3.
    bool ShowWithGL()
    {
        if (!HasDisplay())
            return false;
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            return false;
        view->grabFramebuffer();
        return view->HasDrawingObjects();
    }

    QImage Grab()
    {
        QImage image = view->grabFramebuffer();
        last = image;
        return image;
    }

    void TearDown() override
    {
        if (HasFailure() && !last.isNull())
            SaveFailureImage(last, ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    void Load(void (COpenGLView2D::*slot)(int, const float*), const std::vector<float>& floats)
    {
        (view.get()->*slot)(static_cast<int>(floats.size()), floats.data());
    }

    // Runs the graph settings dialog, letting `edit` change it, then presses `button`.
    void RunGraphDialog(const std::function<void(const Ui_MGGraphSettingDialog&)>& edit, bool ok = true)
    {
        WhenModalOpens([edit, ok](QWidget* modal) {
            auto* dialog = qobject_cast<MGGraphSettingDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            edit(dialog->Form());
            (ok ? dialog->Form().pushButtonOk : dialog->Form().pushButtonCancel)->click();
        });
        view->SetGraphicsShow();
    }

    void RunColorBarDialog(const std::function<void(const Ui_MGColorBarSettingDialog&)>& edit)
    {
        WhenModalOpens([edit](QWidget* modal) {
            auto* dialog = qobject_cast<MGColorBarSettingDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            edit(dialog->Form());
            dialog->Form().pushButtonOk->click();
        });
        view->SetShowColorBar();
    }

    CScriptedPrompt prompt;
    std::unique_ptr<COpenGLView2D> view;
    QImage last;
};

#define REQUIRE_GL()                                                                                                   \
    if (!ShowWithGL())                                                                                                 \
    GTEST_SKIP() << "no OpenGL 3.3 window (run under Xvfb with Mesa)"
} // namespace

TEST_F(SolverView, DefaultsDrawARedDiskOnWhiteInsideABlackArea)
{
    REQUIRE_GL();
    Load(&COpenGLView2D::LoadCalculationAreaData, Square(-10, 10));
    Load(&COpenGLView2D::LoadDiskData, DiskAt(0, 0, 3));
    view->FitModelToView();
    EXPECT_NEAR(view->Zoom(), 58.5f, 1e-3f);
    const QImage image = Grab();
    ASSERT_EQ(image.size(), QSize(800, 600));
    EXPECT_TRUE(Near(image.pixel(400, 300), 255, 0, 0));
    EXPECT_TRUE(Near(image.pixel(20, 20), 255, 255, 255));
    EXPECT_TRUE(Near(image.pixel(550, 300), 255, 255, 255));
    // The area's right edge at x = 10 lies at column 400 + 10·Zoom/2 = 692.5.
    bool outline = false;
    for (int x = 688; x <= 697; ++x)
        outline = outline || IsDark(image.pixel(x, 300));
    EXPECT_TRUE(outline);
    EXPECT_FALSE(view->ColorBar()->isVisible());
}

// A view whose own pixel ratio differs from the primary screen's (a second screen of another
// density): the pixel ratio is the widget's, so the picture fills its framebuffer.
TEST(SolverViewPixelRatio, TheViewTakesItsOwnPixelRatioNotThePrimaryScreens)
{
    class DoubleDensityView : public COpenGLView2D
    {
    protected:
        int metric(PaintDeviceMetric metric) const override
        {
            if (metric == PdmDevicePixelRatio)
                return 2;
            if (metric == PdmDevicePixelRatioScaled)
                return static_cast<int>(2 * devicePixelRatioFScale());
            return COpenGLView2D::metric(metric);
        }
    };
    SolverUiApp();
    if (!HasDisplay())
        GTEST_SKIP() << "no display";
    DoubleDensityView view;
    view.resize(800, 600);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.grabFramebuffer();
    if (!view.HasDrawingObjects())
        GTEST_SKIP() << "no OpenGL 3.3 window (run under Xvfb with Mesa)";
    ASSERT_DOUBLE_EQ(view.devicePixelRatioF(), 2.0);
    ASSERT_NE(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
    EXPECT_DOUBLE_EQ(view.Camera().PixelRatio(), 2.0);
    EXPECT_EQ(view.Camera().ViewportWidth(), 1600);
    EXPECT_EQ(view.Camera().ViewportHeight(), 1200);

    view.LoadCalculationAreaData(24, Square(-10, 10).data());
    view.LoadDiskData(9, DiskAt(0, 0, 3).data());
    view.FitModelToView();
    const QImage image = view.grabFramebuffer();
    ASSERT_EQ(image.size(), QSize(1600, 1200));
    // The disk at the model's centre lies at the framebuffer's centre, not in a corner of it.
    EXPECT_TRUE(Near(image.pixel(800, 600), 255, 0, 0));
    EXPECT_TRUE(Near(image.pixel(40, 40), 255, 255, 255));
    EXPECT_TRUE(Near(image.pixel(1560, 1160), 255, 255, 255));
}

TEST_F(SolverView, LayersBeforeTheContextAreKeptAndDrawn)
{
    if (!HasDisplay())
        GTEST_SKIP() << "no display";
    const std::vector<float> disk = DiskAt(0, 0, 4);
    view->LoadDiskData(static_cast<int>(disk.size()), disk.data());
    REQUIRE_GL();
    EXPECT_TRUE(Near(Grab().pixel(400, 300), 255, 0, 0));
}

TEST_F(SolverView, AcceptedColourBarColoursTheDiskByItsDisplacement)
{
    REQUIRE_GL();
    Load(&COpenGLView2D::LoadDiskData, DiskAt(0, 0, 3, 3, 4)); // displacement length 5
    // Pairs: velocity x, velocity y, speed, displacement x, displacement y, displacement length.
    const std::vector<float> ranges{0, 1, 0, 1, 0, 1, 0, 3, 0, 4, 0, 10};
    Load(&COpenGLView2D::LoadColorBarAutoNumericalRange, ranges);
    RunColorBarDialog([](const Ui_MGColorBarSettingDialog& ui) {
        ui.comboBoxShowedPhysicalQuantity->setCurrentIndex(3); // 位移
        ASSERT_TRUE(ui.checkBoxAutoNumericalRange->isChecked());
    });
    EXPECT_TRUE(prompt.Messages().empty());
    ASSERT_TRUE(view->DiskColorBarMode().has_value());
    EXPECT_EQ(view->DiskColorBarMode()->scheme, 1);
    EXPECT_EQ(view->DiskColorBarMode()->quantity, 3);
    EXPECT_TRUE(view->ColorBar()->isVisible());
    Load(&COpenGLView2D::LoadColorBarAutoNumericalRange, ranges);
    ASSERT_TRUE(view->DiskColorBarValue().has_value());
    EXPECT_FLOAT_EQ(view->DiskColorBarValue()->second, 10.0f);
    // Jet at 5 / 10: (0.5, 1, 0.5).
    EXPECT_TRUE(Near(Grab().pixel(400, 300), 128, 255, 128, 16));
}

TEST_F(SolverView, HiddenDisksAndBonds)
{
    REQUIRE_GL();
    Load(&COpenGLView2D::LoadDiskData, DiskAt(0, 0, 3));
    // One bond between disks at (-5, 0) and (5, 0), drawn as a dark green centre line.
    Load(&COpenGLView2D::LoadBondData, {-5, 0, 1, 5, 0, 1, 0, 0, 0, 0, 1, 0});
    EXPECT_TRUE(Near(Grab().pixel(400, 280), 255, 0, 0)); // the line crosses the disk's centre
    RunGraphDialog([](const Ui_MGGraphSettingDialog& ui) { ui.ComboBoxShowDisk->setCurrentIndex(2); });
    EXPECT_EQ(view->GraphicsSettings().value("DiskShow").toInt(), 2);
    QImage image = Grab();
    // Column of world x = 3 (beside the centre): the bond line, no disk.
    const int x = 400 + static_cast<int>(3 * view->Zoom() / 2);
    bool line = false;
    for (int y = 297; y <= 303; ++y)
        line = line || Near(image.pixel(x, y), 0, 128, 0, 40);
    EXPECT_TRUE(line);
    EXPECT_TRUE(Near(image.pixel(x, 280), 255, 255, 255));
    RunGraphDialog([](const Ui_MGGraphSettingDialog& ui) { ui.ComboBoxShowBond->setCurrentIndex(5); });
    image = Grab();
    for (int y = 296; y <= 304; ++y)
        EXPECT_TRUE(Near(image.pixel(x, y), 255, 255, 255)) << y;
}

TEST_F(SolverView, PreviewThenCancelRestoresMapAndDrawing)
{
    REQUIRE_GL();
    Load(&COpenGLView2D::LoadDiskData, DiskAt(0, 0, 3));
    const QVariantMap before = view->GraphicsSettings();
    QRgb previewed = 0;
    RunGraphDialog(
        [this, &previewed](const Ui_MGGraphSettingDialog& ui) {
            ui.ComboBoxShowDisk->setCurrentIndex(2);
            ui.ComboBoxTopColor->setCurrentColor(QColor(0, 0, 255));
            ui.pushButtonApply->click();
            EXPECT_EQ(view->GraphicsSettings().value("DiskShow").toInt(), 2);
            previewed = view->grabFramebuffer().pixel(400, 300);
        },
        false);
    EXPECT_TRUE(Near(previewed, 0, 0, 255));
    EXPECT_EQ(view->GraphicsSettings(), before);
    EXPECT_TRUE(Near(Grab().pixel(400, 300), 255, 0, 0));
    EXPECT_TRUE(Near(Grab().pixel(20, 20), 255, 255, 255));
}

TEST_F(SolverView, CleanThenFitGivesTheDefaultBox)
{
    REQUIRE_GL();
    Load(&COpenGLView2D::LoadCalculationAreaData, Square(0, 100));
    view->FitModelToView();
    EXPECT_NEAR(view->Zoom(), 11.7f, 1e-4f);
    EXPECT_FLOAT_EQ(view->MoveX(), -50.0f);
    view->CleanViewModelData();
    view->FitModelToView();
    EXPECT_NEAR(view->Zoom(), 58.5f, 1e-4f);
    EXPECT_FLOAT_EQ(view->MoveX(), 0.0f);
    EXPECT_FLOAT_EQ(view->MoveY(), 0.0f);
    EXPECT_TRUE(Near(Grab().pixel(400, 300), 255, 255, 255));
}

TEST_F(SolverView, LeftDragInRectangleModeEmitsTwoWorldPoints)
{
    REQUIRE_GL();
    std::vector<std::vector<double>> emitted;
    QObject::connect(view.get(), &COpenGLView2D::SelectFrameChanged, view.get(),
                     [&emitted](std::vector<double>& xs, std::vector<double>& ys) {
                         emitted.push_back(xs);
                         emitted.push_back(ys);
                     });
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseMove(view.get(), QPoint(200, 150));
    QTest::mouseMove(view.get(), QPoint(300, 200));
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    ASSERT_EQ(emitted.size(), 2u);
    ASSERT_EQ(emitted[0].size(), 2u);
    ASSERT_EQ(emitted[1].size(), 2u);
    const glm::dvec2 press = view->ScreenToWorld(100, 100);
    const glm::dvec2 release = view->ScreenToWorld(300, 200);
    EXPECT_NEAR(emitted[0][0], press.x, 1e-4);
    EXPECT_NEAR(emitted[1][0], press.y, 1e-4);
    EXPECT_NEAR(emitted[0][1], release.x, 1e-4);
    EXPECT_NEAR(emitted[1][1], release.y, 1e-4);
    EXPECT_LT(emitted[1][1], emitted[1][0]); // screen y grows downwards, world y upwards
}

TEST_F(SolverView, KeysAndWheelMoveTheCamera)
{
    REQUIRE_GL();
    const float zoom = view->Zoom();
    QTest::keyClick(view.get(), Qt::Key_Left);
    QTest::keyClick(view.get(), Qt::Key_M);
    EXPECT_FLOAT_EQ(view->MoveX(), -20.0f);
    EXPECT_FLOAT_EQ(view->Zoom(), zoom + 100.0f);
    for (int i = 0; i < 9; ++i)
        QTest::keyClick(view.get(), Qt::Key_Z);
    EXPECT_NEAR(std::abs(view->Camera().Rotation().z), std::sqrt(0.5f), 1e-5f);
    view->ResetView();
    EXPECT_FLOAT_EQ(view->MoveX(), 0.0f);
    EXPECT_NEAR(std::abs(view->Camera().Rotation().z), std::sqrt(0.5f), 1e-5f);
}

TEST_F(SolverView, AxesScaleIsTakenOnlyWhenPositive)
{
    struct Case
    {
        const char* typed;
        bool taken;
    };
    for (const Case& c :
         {Case{"-1", false}, Case{"0", false}, Case{"abc", false}, Case{"1e-60", false}, Case{"2", true}})
    {
        SCOPED_TRACE(c.typed);
        prompt.ClearRecords();
        const QVariantMap before = view->GraphicsSettings();
        QSignalSpy changed(view.get(), &COpenGLView2D::DataChanged);
        WhenModalOpens([&c](QWidget* modal) {
            auto* dialog = qobject_cast<COpenGLView2DSetAxesDlg*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->ShowAxesBox()->click(); // axes on
            dialog->ScaleEdit()->setText(QString::fromLatin1(c.typed));
            dialog->OkButton()->click();
        });
        view->SetShowAxes();
        if (c.taken)
        {
            EXPECT_TRUE(prompt.Messages().empty());
            EXPECT_EQ(changed.count(), 1);
            EXPECT_DOUBLE_EQ(view->GraphicsSettings().value("AxesScale").toDouble(), 2.0);
            EXPECT_TRUE(view->GraphicsSettings().value("ShowAxes").toBool());
        }
        else
        {
            ASSERT_EQ(prompt.Messages().size(), 1u);
            EXPECT_EQ(prompt.Messages()[0].title, "提示");
            EXPECT_EQ(prompt.Messages()[0].text, "输入无效：缩放必须为正数！");
            EXPECT_EQ(changed.count(), 0);
            EXPECT_EQ(view->GraphicsSettings(), before);
        }
    }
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
            if (ui.checkBoxColorInversion->isChecked() != c.inverted)
                ui.checkBoxColorInversion->click();
            if (c.quantity >= 2 && ui.checkBoxAutoNumericalRange->isChecked())
                ui.checkBoxAutoNumericalRange->click();
            if (c.quantity >= 2)
            {
                ui.lineEditValueMin->setText("0");
                ui.lineEditValueMax->setText("1");
            }
        });
        EXPECT_TRUE(prompt.Messages().empty()) << (prompt.Messages().empty() ? "" : prompt.Messages()[0].text);
        prompt.ClearRecords();
        ASSERT_TRUE(view->DiskColorBarMode().has_value());
        EXPECT_EQ(view->DiskColorBarMode()->scheme, c.scheme);
        EXPECT_EQ(view->DiskColorBarMode()->quantity, c.passedQuantity);
        EXPECT_EQ(!view->ColorBar()->isHidden(), c.legend);
    }
}

TEST_F(SolverView, AutomaticRangeLayers)
{
    const QList<float> zeros(12, 0.0f);
    const std::vector<float> shortLayer{1, 2, 3, 4, 5};
    Load(&COpenGLView2D::LoadColorBarAutoNumericalRange, shortLayer);
    view->LoadColorBarAutoNumericalRange(12, nullptr);
    EXPECT_EQ(view->GraphicsSettings().value("ColorBarAutoNumerical").value<QList<float>>(), zeros);

    // Quantity 0 (the default): the list is only stored.
    std::vector<float> ranges(14);
    for (int i = 0; i < 14; ++i)
        ranges[i] = static_cast<float>(i);
    Load(&COpenGLView2D::LoadColorBarAutoNumericalRange, ranges);
    const QList<float> stored = view->GraphicsSettings().value("ColorBarAutoNumerical").value<QList<float>>();
    ASSERT_EQ(stored.size(), 12);
    EXPECT_FLOAT_EQ(stored[11], 11.0f);
    EXPECT_FALSE(view->DiskColorBarValue().has_value());
}
