// The shared 2D view under Xvfb and Mesa, through a minimal model view (disks only): the
// middle-button pan over the last picture, the widget's own pixel ratio in the viewport, the
// fit, the wheel and the selection path, read back from the real framebuffer; and the axes
// dialog's refusal of a scale that is not positive.
#include "CModelView2D.h"
#include "ViewDragDriver.h"
#include "ViewTestHarness.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVector3D>
#include <QWheelEvent>

#include <gtest/gtest.h>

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
