// The shared 2D view through a minimal model view (disks only): its surface, the camera's
// arithmetic, keys and wheel, the axes dialog's refusal of a scale that is not positive; then
// under Xvfb and Mesa the left-button gestures as model paths, the middle-button pan over the
// last picture, and the widget's own pixel ratio in the viewport, the fit, the wheel and the
// selection path, read back from the real framebuffer.
#include "CModelView2D.h"
#include "ColorBarWidget.h"
#include "ViewDragDriver.h"
#include "ViewTestHarness.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTest>
#include <QVector3D>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace
{
// A model view of disks, bonds and micro-cracks with no line layers; red disks on white. With
// a pixel ratio other than 0 it reports that ratio as its own (a screen of another density).
class DiskView : public CModelView2D
{
public:
    explicit DiskView(int pixelRatio = 0)
        : CModelView2D(Options{}, LayerTable{3, 0, 1, 2}, BondColors + 1, nullptr), m_ratio(pixelRatio)
    {
        InsertSharedSettings();
        m_settings.insert("DiskColor", QVector3D(1, 0, 0));
        m_settings.insert("BondColor", QVector3D(0, 0.5f, 0));
    }
    ~DiskView() override { ReleaseDrawingObjects(); }

protected:
    void CreateLineObjects() override {}
    void ReleaseLineObjects() override {}
    void LoadLineLayer(int, int, const float*) override {}
    void CalculationAreaBox(glm::vec2& minimum, glm::vec2& maximum) const override
    {
        minimum = glm::vec2(-10.0f);
        maximum = glm::vec2(10.0f);
    }
    void ApplySettingsToObjects() override
    {
        ApplySharedSettings({"DiskColor", "DiskColor", "BondColor", "BondColor"});
    }
    void PaintLayers(glm::mat4& projection, glm::mat4& model, const glm::vec2& size) override
    {
        PaintDisksAndBonds(projection, model, size);
        PaintMicroCracks(projection, model, size);
    }
    int metric(PaintDeviceMetric metric) const override
    {
        if (m_ratio > 0 && metric == PdmDevicePixelRatio)
            return m_ratio;
        if (m_ratio > 0 && metric == PdmDevicePixelRatioScaled)
            return static_cast<int>(m_ratio * devicePixelRatioFScale());
        return CModelView2D::metric(metric);
    }

private:
    int m_ratio;
};

// The same view on a screen of twice the density.
class DoubleDensityView : public DiskView
{
public:
    DoubleDensityView() : DiskView(2) {}
};

bool IsRed(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60; }

using View2D = ViewFixture<DiskView>;
using View2DDoubleDensity = ViewFixture<DoubleDensityView>;
} // namespace

// ---- surface and camera (no window needed) ----

TEST_F(View2D, AsksForItsSurfaceAndSize)
{
    EXPECT_EQ(view->format().samples(), 10);
    EXPECT_EQ(view->format().majorVersion(), 3);
    EXPECT_EQ(view->format().minorVersion(), 3);
    EXPECT_EQ(view->format().profile(), QSurfaceFormat::CoreProfile);
    EXPECT_EQ(view->format().depthBufferSize(), 24);
    EXPECT_EQ(view->format().stencilBufferSize(), 8);
    EXPECT_EQ(view->minimumSize(), QSize(600, 400));
    EXPECT_EQ(view->focusPolicy(), Qt::StrongFocus);
    EXPECT_FALSE(view->ColorBar()->isVisible());
}

TEST_F(View2D, EmptyFitShowsMinusTenToTenAndKeepsTheTurn)
{
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(view.get(), Qt::Key_Z);
    view->FitModelToView();
    // 1.95 · min(800 / 20, 600 / 20).
    EXPECT_NEAR(view->Zoom(), 58.5f, 1e-4f);
    EXPECT_FLOAT_EQ(view->MoveX(), 0.0f);
    EXPECT_FLOAT_EQ(view->MoveY(), 0.0f);
    EXPECT_NEAR(view->Camera().Rotation().z, std::sin(glm::radians(20.0f)), 1e-5f); // 40 degrees
    view->ResetView();
    EXPECT_NEAR(view->Camera().Rotation().z, std::sin(glm::radians(20.0f)), 1e-5f);
}

TEST_F(View2D, ScreenToWorldInvertsTheMatricesAtAnyZoomAndTurn)
{
    view->FitModelToView();
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(view.get(), Qt::Key_Z);
    for (float zoom : {1e-3f, 0.5f, 58.5f, 4000.0f, 1e7f})
    {
        view->SetViewAngle(3.5f, -2.0f, zoom);
        for (const glm::dvec2 pixel : {glm::dvec2(0, 0), glm::dvec2(123.5, 456.25), glm::dvec2(799, 599)})
        {
            const glm::dvec2 world = view->ScreenToWorld(pixel.x, pixel.y);
            const glm::dvec2 back = ModelToScreen(world.x, world.y);
            EXPECT_NEAR(back.x, pixel.x, 1e-4 * std::max(1.0, 1.0 / zoom)) << zoom;
            EXPECT_NEAR(back.y, pixel.y, 1e-4 * std::max(1.0, 1.0 / zoom)) << zoom;
        }
    }
}

TEST_F(View2D, WheelNotchKeepsThePointUnderTheCursorAndZoomStaysBounded)
{
    view->FitModelToView();
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(view.get(), Qt::Key_Z);
    const QPointF cursor(250, 150);
    const glm::dvec2 before = view->ScreenToWorld(cursor.x(), cursor.y());
    const float zoom = view->Zoom();
    QWheelEvent notch(cursor, view->mapToGlobal(cursor), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.get(), &notch);
    EXPECT_NEAR(view->Zoom(), zoom * 1.1f, 1e-3f);
    const glm::dvec2 after = view->ScreenToWorld(cursor.x(), cursor.y());
    EXPECT_NEAR(after.x, before.x, 1e-4);
    EXPECT_NEAR(after.y, before.y, 1e-4);

    // Zooming in for ever stops at the ceiling; the pan stays finite.
    QWheelEvent far(cursor, view->mapToGlobal(cursor), QPoint(), QPoint(0, 120 * 2000), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
    for (int i = 0; i < 5; ++i)
        QApplication::sendEvent(view.get(), &far);
    EXPECT_FLOAT_EQ(view->Zoom(), VOREX2DView::CViewCamera2D::kMaximumZoom);
    EXPECT_TRUE(std::isfinite(view->MoveX()) && std::isfinite(view->MoveY()));
    QTest::keyClick(view.get(), Qt::Key_M);
    EXPECT_FLOAT_EQ(view->Zoom(), VOREX2DView::CViewCamera2D::kMaximumZoom);
    view->SetViewAngle(0, 0, 1e30f);
    EXPECT_FLOAT_EQ(view->Zoom(), VOREX2DView::CViewCamera2D::kMaximumZoom);
    const glm::dvec2 world = view->ScreenToWorld(10, 10);
    EXPECT_TRUE(std::isfinite(world.x) && std::isfinite(world.y));
}

// ---- input on the shown view (Xvfb, Mesa) ----

TEST_F(View2D, KeysMoveTheCameraAndResetKeepsTheTurn)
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

TEST_F(View2D, LeftGesturesBecomeModelPaths)
{
    REQUIRE_GL();
    view->SetViewAngle(2, 1, 40.0f);
    std::vector<std::pair<std::vector<double>, std::vector<double>>> emitted;
    QObject::connect(view.get(), &CView2DBase::SelectFrameChanged, view.get(),
                     [&emitted](std::vector<double>& xs, std::vector<double>& ys) { emitted.emplace_back(xs, ys); });
    const double ratio = view->devicePixelRatioF();
    auto world = [&](QPoint p) { return view->ScreenToWorld(p.x() * ratio, p.y() * ratio); };

    // Mode 0: nothing.
    view->SetSelectMode(0);
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_TRUE(emitted.empty());

    // Box mode click: the press point twice.
    view->SetSelectMode(2);
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 80));
    ASSERT_EQ(emitted.size(), 1u);
    ASSERT_EQ(emitted[0].first.size(), 2u);
    EXPECT_NEAR(emitted[0].first[0], world(QPoint(120, 80)).x, 1e-4);
    EXPECT_NEAR(emitted[0].second[0], world(QPoint(120, 80)).y, 1e-4);
    EXPECT_DOUBLE_EQ(emitted[0].first[1], emitted[0].first[0]);
    EXPECT_DOUBLE_EQ(emitted[0].second[1], emitted[0].second[0]);

    // Box mode drag: the press and release points, whatever the moves between.
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseMove(view.get(), QPoint(200, 150));
    QTest::mouseMove(view.get(), QPoint(300, 200));
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    ASSERT_EQ(emitted.size(), 2u);
    ASSERT_EQ(emitted[1].first.size(), 2u);
    ASSERT_EQ(emitted[1].second.size(), 2u);
    EXPECT_NEAR(emitted[1].first[0], world(QPoint(100, 100)).x, 1e-4);
    EXPECT_NEAR(emitted[1].second[0], world(QPoint(100, 100)).y, 1e-4);
    EXPECT_NEAR(emitted[1].first[1], world(QPoint(300, 200)).x, 1e-4);
    EXPECT_NEAR(emitted[1].second[1], world(QPoint(300, 200)).y, 1e-4);
    EXPECT_LT(emitted[1].second[1], emitted[1].second[0]); // screen y grows downwards, world y upwards

    // Polygon drag: every point in order.
    view->SetSelectMode(4);
    const QPoint points[] = {QPoint(100, 100), QPoint(300, 120), QPoint(280, 300), QPoint(90, 250)};
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, points[0]);
    for (int i = 1; i < 4; ++i)
        QTest::mouseMove(view.get(), points[i]);
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, points[3]);
    ASSERT_EQ(emitted.size(), 3u);
    ASSERT_EQ(emitted[2].first.size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(emitted[2].first[i], world(points[i]).x, 1e-4) << i;
        EXPECT_NEAR(emitted[2].second[i], world(points[i]).y, 1e-4) << i;
    }
}

TEST_F(View2D, MiddleDragMovesTheModelWithTheCursor)
{
    REQUIRE_GL();
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(view.get(), Qt::Key_Z);
    view->SetViewAngle(0, 0, 30.0f);
    const double ratio = view->devicePixelRatioF();
    const QPoint from(200, 200);
    const QPoint to(320, 260);
    const glm::dvec2 grabbed = view->ScreenToWorld(from.x() * ratio, from.y() * ratio);
    QTest::mousePress(view.get(), Qt::MiddleButton, Qt::NoModifier, from);
    QTest::mouseMove(view.get(), to);
    QTest::mouseRelease(view.get(), Qt::MiddleButton, Qt::NoModifier, to);
    const glm::dvec2 underCursor = view->ScreenToWorld(to.x() * ratio, to.y() * ratio);
    EXPECT_NEAR(underCursor.x, grabbed.x, 1e-3);
    EXPECT_NEAR(underCursor.y, grabbed.y, 1e-3);
}

TEST_F(View2D, MiddleDragMovesThePictureWithThePointer)
{
    // 20 device pixels per model unit: disk A (radius 3, 60 pixels) at the centre, disk B just
    // beyond the right edge (its rim at x = 21, the edge at x = 20), above the x axis.
    REQUIRE_GL();
    std::vector<float> disks = DiskAt(0, 0, 3);
    const std::vector<float> diskB = DiskAt(24, 5, 3);
    disks.insert(disks.end(), diskB.begin(), diskB.end());
    Load(&DiskView::LoadDiskData, disks);
    view->SetViewAngle(0, 0, 40);
    ExpectPanFollowsThePointer(*view, QPoint(400, 300), QPoint(-200, 0), QPoint(680, 200));
    EXPECT_FLOAT_EQ(view->MoveX(), -10.0f);
}

// A frame that arrives while the middle button is held is drawn at once (not the last picture of
// the former frame moved), and the pan goes on moving the new picture. 20 device pixels per model
// unit: disk A (radius 3) at the centre; the pan by 100 pixels brings it to (300, 300); the new
// frame's disk at (10, 0) shows at (500, 300).
TEST_F(View2D, AFrameLoadedDuringAPanShowsDuringThePan)
{
    REQUIRE_GL();
    Load(&DiskView::LoadDiskData, DiskAt(0, 0, 3));
    view->SetViewAngle(0, 0, 40);
    ExpectDataLoadedDuringPanShows(*view, QPoint(400, 300), QPoint(-100, 0), QPoint(500, 300),
                                   [this] { Load(&DiskView::LoadDiskData, DiskAt(10, 0, 3)); });
    // The release draws the new frame where the pan (by 200 pixels in all) left it.
    const QImage released = Grab();
    EXPECT_TRUE(IsRed(released.pixel(400, 300)));
    EXPECT_TRUE(IsWhite(released.pixel(500, 300)));
    EXPECT_TRUE(IsWhite(released.pixel(200, 300)));
}

// A view whose own pixel ratio (2) differs from the primary screen's: the viewport, the fit,
// the wheel and the selection path all take the widget's ratio.
TEST_F(View2DDoubleDensity, TheViewTakesItsOwnPixelRatioNotThePrimaryScreens)
{
    REQUIRE_GL();
    DoubleDensityView& view = *this->view;
    ASSERT_DOUBLE_EQ(view.devicePixelRatioF(), 2.0);
    ASSERT_NE(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
    EXPECT_DOUBLE_EQ(view.Camera().PixelRatio(), 2.0);
    EXPECT_EQ(view.Camera().ViewportWidth(), 1600);
    EXPECT_EQ(view.Camera().ViewportHeight(), 1200);

    // The fit of −10..10 into 1600 × 1200 device pixels: 1.95 · 1200 / 20.
    Load(&DiskView::LoadDiskData, DiskAt(0, 0, 3));
    view.FitModelToView();
    EXPECT_NEAR(view.Zoom(), 1.95f * 1200.0f / 20.0f, 1e-3f);
    const QImage image = Grab();
    ASSERT_EQ(image.size(), QSize(1600, 1200));
    EXPECT_TRUE(IsRed(image.pixel(800, 600))) << "the model's centre at the framebuffer's centre";
    EXPECT_TRUE(IsWhite(image.pixel(40, 40)));
    EXPECT_TRUE(IsWhite(image.pixel(1560, 1160)));

    // A wheel notch at logical (100, 80) keeps the model point under device pixel (200, 160).
    const glm::dvec2 under = view.ScreenToWorld(200, 160);
    QWheelEvent wheel(QPointF(100, 80), view.mapToGlobal(QPointF(100, 80)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&view, &wheel);
    const glm::dvec2 after = view.ScreenToWorld(200, 160);
    EXPECT_NEAR(after.x, under.x, 1e-3);
    EXPECT_NEAR(after.y, under.y, 1e-3);

    // A rectangle drag from logical (50, 40) to (150, 100): the path's corners in device pixels.
    std::vector<std::pair<std::vector<double>, std::vector<double>>> emitted;
    QObject::connect(&view, &CView2DBase::SelectFrameChanged, &view,
                     [&emitted](std::vector<double>& xs, std::vector<double>& ys) { emitted.emplace_back(xs, ys); });
    view.SetSelectMode(2);
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 40));
    QTest::mouseMove(&view, QPoint(150, 100));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(150, 100));
    ASSERT_EQ(emitted.size(), 1u);
    ASSERT_EQ(emitted[0].first.size(), 2u);
    const glm::dvec2 press = view.ScreenToWorld(100, 80);
    const glm::dvec2 release = view.ScreenToWorld(300, 200);
    EXPECT_NEAR(emitted[0].first[0], press.x, 1e-4);
    EXPECT_NEAR(emitted[0].second[0], press.y, 1e-4);
    EXPECT_NEAR(emitted[0].first[1], release.x, 1e-4);
    EXPECT_NEAR(emitted[0].second[1], release.y, 1e-4);
}

// The axes dialog takes a scale only when it is a positive number; otherwise it says so and
// leaves the map and the picture as they were.
TEST_F(View2D, AxesScaleIsTakenOnlyWhenPositive)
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
        QSignalSpy changed(view.get(), &CView2DBase::DataChanged);
        RunAxesDialog(QString::fromLatin1(c.typed), true);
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
