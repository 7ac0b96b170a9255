// COpenGLView2D (pre-processor): GL lifetime, stores, painting, fitting and input.
#include "COpenGLView2D.h"

#include "CGL2DBackground.h"
#include "CGL2DCoordinateAxes.h"
#include "CGL2DDragPicture.h"
#include "CGL2DSelectFrame.h"
#include "COpenGLView2DSetAxesDlg.h"
#include "ColorBarWidget.h"
#include "GL2DLoader.h"
#include "GL2DSimpleBond.h"
#include "GL2DSimpleDisk.h"
#include "GL2DSimpleFixedLine.h"
#include "GL2DSimpleMesh.h"
#include "GL2DSimplePolygon.h"
#include "GL2DSimpleSegment.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QVector3D>
#include <QWheelEvent>

#include <cmath>

using namespace VOREX2DView;

PreViewStores::PreViewStores() = default;
PreViewStores::~PreViewStores() = default;

void PreViewStores::Clear()
{
    polygons.clear();
    segmentSets.clear();
    meshes.clear();
    diskMaterialGroups.clear();
    diskFreeGroups.clear();
    bondGroups.clear();
    fixedLines.clear();
    movableLines.clear();
    rockBolts.clear();
    solverOutlines.clear();
    enlargedInitialDisks.clear();
}

int PreViewStores::CountStoresHolding(int id) const
{
    return int(polygons.count(id) + segmentSets.count(id) + meshes.count(id) + diskMaterialGroups.count(id) +
               diskFreeGroups.count(id) + bondGroups.count(id) + fixedLines.count(id) + movableLines.count(id) +
               rockBolts.count(id) + solverOutlines.count(id) + enlargedInitialDisks.count(id));
}

namespace
{
// Makes the widget's context current for its lifetime: released on every path.
class ContextScope
{
public:
    explicit ContextScope(QOpenGLWidget& widget) : m_widget(widget) { m_widget.makeCurrent(); }
    ~ContextScope() { m_widget.doneCurrent(); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    QOpenGLWidget& m_widget;
};

template <class Store, class F> void ForEach(Store& store, F&& f)
{
    for (auto& [id, object] : store)
        f(*object);
}

// Extends the box by the object's box when it has data (and, unless `evenHidden`, is shown).
template <class T> void Extend(const T& object, bool evenHidden, glm::vec2& low, glm::vec2& high)
{
    if (!object.HasData() || (!evenHidden && !object.GetGeoShow()))
        return;
    glm::vec2 a(0.0f), b(0.0f);
    object.GetAABB(a, b);
    low = glm::min(low, a);
    high = glm::max(high, b);
}
} // namespace

COpenGLView2D::COpenGLView2D(QWidget* parent) : QOpenGLWidget(parent)
{
    setFocusPolicy(Qt::WheelFocus);
    setMinimumSize(600, 400);
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setSamples(10);
    setFormat(format);
    m_camera.SetFitFactor(kFitFactor);
    m_settings.insert(QStringLiteral("ShowAxes"), false);
    m_settings.insert(QStringLiteral("ShowLetters"), true);
    m_settings.insert(QStringLiteral("AxesScale"), 1.0);

    // The colour bar exists from the start (hidden) so settings applied before the first paint
    // have somewhere to go.
    m_colorBar = new ColorBarWidget(this, 5);
    m_colorBar->hide();
    m_colorBar->AdjustWidgetSize();
    m_colorBar->move(10, 10);
}

COpenGLView2D::~COpenGLView2D()
{
    if (QOpenGLContext* ownContext = context())
        disconnect(ownContext, nullptr, this, nullptr);
    ReleaseDrawingObjects();
}

void COpenGLView2D::ReleaseDrawingObjects()
{
    if (!HasDrawingObjects())
    {
        m_stores.Clear(); // nothing GL was created for them
        return;
    }
    ContextScope scope(*this);
    m_stores.Clear();
    for (auto& layer : m_microCracks)
        layer.reset();
    m_axes.reset();
    m_selectFrame.reset();
    m_dragPicture.reset();
    m_background.reset();
}

void COpenGLView2D::RunWithContext(std::function<void()> work)
{
    if (!HasDrawingObjects())
    {
        m_pendingWork.push_back(std::move(work));
        return;
    }
    ContextScope scope(*this);
    work();
}

void COpenGLView2D::initializeGL()
{
    if (HasDrawingObjects())
        ReleaseDrawingObjects();
    ContextScope scope(*this);
    if (GL2DInitialization() == 0)
        return;
    GL2DEnableMULTISAMPLE();
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &COpenGLView2D::ReleaseDrawingObjects,
            Qt::UniqueConnection);
    m_axes = std::make_unique<CGL2DCoordinateAxes>();
    m_axes->SetAxesShow(m_settings.value(QStringLiteral("ShowAxes")).toBool());
    m_axes->SetLettersShow(m_settings.value(QStringLiteral("ShowLetters")).toBool());
    m_axes->SetZoomMultiple(m_settings.value(QStringLiteral("AxesScale")).toFloat());
    m_background = std::make_unique<CGL2DBackground>();
    m_background->SetBackgroundColor(m_backgroundTop, m_backgroundBottom);
    m_selectFrame = std::make_unique<CGL2DSelectFrame>();
    m_selectFrame->SetSelectMode(m_selectMode);
    m_dragPicture = std::make_unique<CGL2DDragPicture>();
    for (auto& layer : m_microCracks)
        layer = std::make_unique<GL2DSimpleSegment>();
    EnsureViewport();
    // Items added before the GL objects existed get their drawables now, in order.
    std::vector<std::function<void()>> pending;
    pending.swap(m_pendingWork);
    for (auto& work : pending)
        work();
    FitModelToView();
}

void COpenGLView2D::EnsureViewport()
{
    if (m_camera.ViewportWidth() >= 1)
        return;
    if (m_camera.Resize(width(), height(), devicePixelRatioF()))
        GL2DViewport(0, 0, m_camera.ViewportWidth(), m_camera.ViewportHeight());
}

void COpenGLView2D::resizeGL(int w, int h)
{
    // The widget's own ratio: a view on a second screen of another density picks correctly.
    if (!m_camera.Resize(w, h, devicePixelRatioF()))
        return;
    GL2DViewport(0, 0, m_camera.ViewportWidth(), m_camera.ViewportHeight());
}

void COpenGLView2D::paintGL()
{
    if (!HasDrawingObjects())
        return;
    EnsureViewport();
    glm::mat4 projection = m_camera.Projection();
    glm::mat4 model = m_camera.Model();
    const int width = m_camera.ViewportWidth();
    const int height = m_camera.ViewportHeight();
    // A pan in progress moves the last picture: a full redraw of a large model would lag the pointer.
    if (m_panning && m_dragPicture->CanDrawShifted(width, height, projection * model))
    {
        m_background->RenderBackground();
        m_dragPicture->DrawShifted(width, height, projection * model);
        return;
    }
    const glm::vec2 size{float(width), float(height)};
    m_background->RenderBackground();
    m_axes->RenderAxes(projection, model);
    ForEach(m_stores.polygons, [&](GL2DSimplePolygon& o) {
        o.SetViewPortSize(size);
        o.RenderPolygon(projection, model);
    });
    ForEach(m_stores.meshes, [&](GL2DSimpleMesh& o) {
        o.SetViewPortSize(size);
        o.RenderMesh(projection, model);
    });
    auto disks = [&](GL2DSimpleDisk& o) { o.RenderDisk(projection, model); };
    ForEach(m_stores.diskMaterialGroups, disks);
    ForEach(m_stores.diskFreeGroups, disks);
    ForEach(m_stores.enlargedInitialDisks, disks);
    ForEach(m_stores.bondGroups, [&](GL2DSimpleBond& o) {
        o.SetViewPortSize(size);
        o.RenderBond(projection, model);
    });
    auto segments = [&](GL2DSimpleSegment& o) {
        o.SetViewPortSize(size);
        o.RenderSegment(projection, model);
    };
    auto lines = [&](GL2DSimpleFixedLine& o) {
        o.SetViewPortSize(size);
        o.RenderFixedLine(projection, model);
    };
    ForEach(m_stores.segmentSets, segments);
    ForEach(m_stores.rockBolts, lines);
    for (auto& layer : m_microCracks)
        segments(*layer);
    ForEach(m_stores.fixedLines, lines);
    ForEach(m_stores.movableLines, lines);
    ForEach(m_stores.solverOutlines, segments);
    m_selectFrame->RenderSelectFrame(width, height);
    m_dragPicture->Keep(defaultFramebufferObject(), width, height, projection * model);
}

void COpenGLView2D::paintEvent(QPaintEvent* event) { QOpenGLWidget::paintEvent(event); }

bool COpenGLView2D::HasRenderData() const
{
    bool any = false;
    auto check = [&any](const auto& store) {
        for (const auto& [id, object] : store)
            any = any || (object->HasData() && object->GetGeoShow());
    };
    check(m_stores.polygons);
    check(m_stores.segmentSets);
    check(m_stores.meshes);
    check(m_stores.diskMaterialGroups);
    check(m_stores.diskFreeGroups);
    check(m_stores.bondGroups);
    check(m_stores.fixedLines);
    check(m_stores.movableLines);
    check(m_stores.rockBolts);
    check(m_stores.solverOutlines);
    check(m_stores.enlargedInitialDisks);
    return any;
}

void COpenGLView2D::FitModelToView()
{
    glm::vec2 low(1e30f), high(-1e30f);
    auto shown = [&](const auto& store) {
        for (const auto& [id, object] : store)
            Extend(*object, false, low, high);
    };
    auto always = [&](const auto& store) {
        for (const auto& [id, object] : store)
            Extend(*object, true, low, high);
    };
    shown(m_stores.polygons);
    shown(m_stores.meshes);
    shown(m_stores.diskMaterialGroups);
    shown(m_stores.diskFreeGroups);
    shown(m_stores.enlargedInitialDisks);
    shown(m_stores.bondGroups);
    shown(m_stores.segmentSets);
    shown(m_stores.rockBolts);
    shown(m_stores.fixedLines);
    always(m_stores.movableLines);
    always(m_stores.solverOutlines);
    // The fit needs the viewport ratio of this widget even before the first resize.
    if (m_camera.ViewportWidth() < 1)
        m_camera.Resize(width(), height(), devicePixelRatioF());
    if (m_camera.FitArea(low, high, width(), height()))
        qDebug() << "Zoom" << m_camera.Zoom();
    update();
}

void COpenGLView2D::SetBackground(QVector3D TopColor, QVector3D BottomColor)
{
    m_backgroundTop = glm::vec3(TopColor.x(), TopColor.y(), TopColor.z());
    m_backgroundBottom = glm::vec3(BottomColor.x(), BottomColor.y(), BottomColor.z());
    if (HasDrawingObjects())
    {
        ContextScope scope(*this);
        m_background->SetBackgroundColor(m_backgroundTop, m_backgroundBottom);
    }
    update();
}

void COpenGLView2D::ResetView()
{
    m_camera.ResetMove();
    emit DataChanged();
    update();
}

void COpenGLView2D::SetSelectMode(int Mode)
{
    m_selectMode = Mode;
    if (!HasDrawingObjects())
        return;
    ContextScope scope(*this);
    m_selectFrame->SetSelectMode(Mode);
}

void COpenGLView2D::SetViewAngle(float MoveX, float MoveY, float Zoom)
{
    m_camera.SetViewAngle(MoveX, MoveY, Zoom);
    update();
}

void COpenGLView2D::SetShowAxes()
{
    COpenGLView2DSetAxesDlg dialog;
    dialog.LoadSetting(m_settings);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog writes into a copy: a refused scale leaves the settings and the axes as they were.
    QVariantMap proposed = m_settings;
    dialog.SaveSetting(proposed);
    const float scale = proposed.value(QStringLiteral("AxesScale")).toFloat();
    if (!(scale > 0.0f) || !std::isfinite(scale))
    {
        m_prompt.Get().Warning(tr("提示").toStdString(), tr("输入无效：缩放必须为正数！").toStdString());
        return;
    }
    m_settings = proposed;
    if (HasDrawingObjects())
    {
        ContextScope scope(*this);
        m_axes->SetAxesShow(m_settings.value(QStringLiteral("ShowAxes")).toBool());
        m_axes->SetLettersShow(m_settings.value(QStringLiteral("ShowLetters")).toBool());
        m_axes->SetZoomMultiple(scale);
    }
    emit DataChanged();
    update();
}

glm::dvec2 COpenGLView2D::DevicePosition(const QPointF& position) const
{
    const double ratio = devicePixelRatioF();
    return {position.x() * ratio, position.y() * ratio};
}

void COpenGLView2D::mousePressEvent(QMouseEvent* event)
{
    m_lastMouse = DevicePosition(event->position());
    if (event->button() == Qt::LeftButton)
    {
        m_selecting = true;
        if (HasDrawingObjects())
        {
            ContextScope scope(*this);
            m_selectFrame->LoadFrist(glm::vec2(m_lastMouse));
        }
    }
    else if (event->button() == Qt::MiddleButton)
    {
        m_panning = true;
    }
}

void COpenGLView2D::mouseMoveEvent(QMouseEvent* event)
{
    const glm::dvec2 position = DevicePosition(event->position());
    if (m_selecting)
    {
        if (HasDrawingObjects())
        {
            ContextScope scope(*this);
            m_selectFrame->AddPoint(glm::vec2(position));
        }
    }
    else if (m_panning)
    {
        m_camera.Pan(m_lastMouse, position);
    }
    m_lastMouse = position;
    update();
}

void COpenGLView2D::mouseReleaseEvent(QMouseEvent*)
{
    if (m_panning)
    {
        // The end of a pan draws the model in full again.
        m_panning = false;
        update();
    }
    if (!m_selecting)
        return;
    m_selecting = false;
    std::vector<double> xs;
    std::vector<double> ys;
    bool finished = false;
    if (HasDrawingObjects())
    {
        ContextScope scope(*this);
        if (m_selectFrame->GetSelectMode() != 0)
        {
            const std::vector<glm::vec2> path = m_selectFrame->GetSelectPath();
            xs.reserve(path.size());
            ys.reserve(path.size());
            for (const glm::vec2& point : path)
            {
                const glm::dvec2 world = m_camera.ScreenToWorld(point.x, point.y);
                xs.push_back(world.x);
                ys.push_back(world.y);
            }
            finished = true;
        }
        m_selectFrame->Clear();
    }
    if (finished)
        emit SelectFrameChanged(xs, ys);
    update();
}

void COpenGLView2D::wheelEvent(QWheelEvent* event)
{
    m_camera.Wheel(DevicePosition(event->position()), event->angleDelta().y());
    update();
}

void COpenGLView2D::keyPressEvent(QKeyEvent*)
{
    // Key presses stop at the view.
}
