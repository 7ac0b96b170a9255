// COpenGLView2D (post-processor): OpenGL lifetime, layers, painting and input.
#include "COpenGLView2D.h"

#include "CGL2DBackground.h"
#include "CGL2DBond.h"
#include "CGL2DCoordinateAxes.h"
#include "CGL2DDisk.h"
#include "CGL2DDragPicture.h"
#include "CGL2DMicroCrack.h"
#include "CGL2DPostSegment.h"
#include "CGL2DSelectFrame.h"
#include "ColorBarWidget.h"
#include "GL2DLoader.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QWheelEvent>

using namespace VOREX2DView;

COpenGLView2D::COpenGLView2D(QWidget* parent) : QOpenGLWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(600, 400);
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    // Ten samples are asked for; a context without multisampling draws as well.
    format.setSamples(10);
    setFormat(format);
    m_camera.SetDepthRange(kNearPlane, kFarPlane);
    InitGraphicsSetting();

    // The legend is a plain child widget: it exists from the start, so colour-bar choices made
    // before the first paint have somewhere to go.
    m_colorBar = new ColorBarWidget(this, 5);
    m_colorBar->hide();
    m_colorBar->AdjustWidgetSize();
    m_colorBar->move(10, 10);
}

COpenGLView2D::~COpenGLView2D()
{
    // The base class destroys the context after this part of the object is gone: free the
    // objects now and leave no connection to this destroyed part.
    if (QOpenGLContext* ownContext = context())
        disconnect(ownContext, nullptr, this, nullptr);
    ReleaseDrawingObjects();
}

void COpenGLView2D::ReleaseDrawingObjects()
{
    if (!HasDrawingObjects())
        return;
    makeCurrent();
    m_axes.reset();
    m_background.reset();
    m_selectFrame.reset();
    m_dragPicture.reset();
    m_disks.reset();
    m_bonds.reset();
    m_microCracks.reset();
    for (auto& segments : m_segments)
        segments.reset();
    doneCurrent();
}

void COpenGLView2D::initializeGL()
{
    // A new context (the widget was re-parented) starts from fresh objects.
    if (HasDrawingObjects())
        ReleaseDrawingObjects();
    makeCurrent();
    if (GL2DInitialization() == 0)
        return;
    GL2DEnableMULTISAMPLE();
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &COpenGLView2D::ReleaseDrawingObjects,
            Qt::UniqueConnection);

    m_axes = std::make_unique<CGL2DCoordinateAxes>();
    m_background = std::make_unique<CGL2DBackground>();
    m_disks = std::make_unique<CGL2DDisk>();
    m_bonds = std::make_unique<CGL2DBond>();
    m_microCracks = std::make_unique<CGL2DMicroCrack>();
    for (auto& segments : m_segments)
        segments = std::make_unique<CGL2DPostSegment>();
    m_selectFrame = std::make_unique<CGL2DSelectFrame>();
    m_selectFrame->SetSelectMode(m_selectMode);
    m_dragPicture = std::make_unique<CGL2DDragPicture>();

    ApplyGraphicsSetting();
    ApplyColorBarModes();
    for (int layer = 0; layer < LayerCount; ++layer)
    {
        if (!m_hasPendingLayer[layer])
            continue;
        std::vector<float>& floats = m_pendingLayers[layer];
        LoadIntoObject(layer, static_cast<int>(floats.size()), floats.data());
        std::vector<float>().swap(floats);
        m_hasPendingLayer[layer] = false;
    }
    FitCalculationArea();
}

void COpenGLView2D::resizeGL(int w, int h)
{
    // The widget's own ratio: the screen it is on, whatever the primary screen or the cursor.
    if (!m_camera.Resize(w, h, devicePixelRatioF()))
        return;
    GL2DViewport(0, 0, m_camera.ViewportWidth(), m_camera.ViewportHeight());
}

void COpenGLView2D::paintGL()
{
    if (!HasDrawingObjects())
        return;
    if (m_camera.ViewportWidth() < 1)
    {
        // Some platforms paint before the first resize: take the widget's own size.
        if (!m_camera.Resize(width(), height(), devicePixelRatioF()))
            return;
        GL2DViewport(0, 0, m_camera.ViewportWidth(), m_camera.ViewportHeight());
    }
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
    const glm::vec2 size(static_cast<float>(width), static_cast<float>(height));
    auto segments = [&](SegmentLayer layer) {
        m_segments[layer]->SetViewPortSize(size);
        m_segments[layer]->RenderSegment(projection, model);
    };
    m_background->RenderBackground();
    m_axes->RenderAxes(projection, model);
    m_disks->SetViewPortSize(size);
    m_disks->RenderDisk(projection, model);
    m_bonds->SetViewPortSize(size);
    m_bonds->RenderBond(projection, model);
    segments(FixedLines);
    segments(MovableLines);
    m_microCracks->SetViewPortSize(size);
    m_microCracks->RenderMicroCrack(projection, model);
    segments(Bolts);
    segments(SelectionLines);
    segments(SelectionSquares);
    segments(CuttingLines);
    segments(CalculationArea);
    m_selectFrame->RenderSelectFrame(width, height);
    m_dragPicture->Keep(defaultFramebufferObject(), width, height, projection * model);
}

void COpenGLView2D::paintEvent(QPaintEvent* event) { QOpenGLWidget::paintEvent(event); }

bool COpenGLView2D::eventFilter(QObject*, QEvent*) { return false; }

// ---- layers ----

void COpenGLView2D::LoadIntoObject(int layer, int floatCount, const float* data)
{
    switch (layer)
    {
    case DiskLayer: m_disks->LoadViewData(floatCount, data); break;
    case BondLayer: m_bonds->LoadViewData(floatCount, data); break;
    case MicroCrackLayer: m_microCracks->LoadViewData(floatCount, data); break;
    default:
        if (layer >= 0 && layer < SegmentLayerCount)
            m_segments[layer]->LoadViewData(floatCount, data);
        break;
    }
}

void COpenGLView2D::LoadLayer(int layer, int floatCount, const float* data)
{
    if (data == nullptr || floatCount < 0)
        floatCount = 0;
    LayerLoad& record = m_layerLoads[static_cast<std::size_t>(layer)];
    ++record.loads;
    record.floatCount = floatCount;
    record.first = floatCount > 0 ? data[0] : 0.0f;
    record.second = floatCount > 1 ? data[1] : 0.0f;
    record.last = floatCount > 0 ? data[floatCount - 1] : 0.0f;
    if (HasDrawingObjects())
    {
        makeCurrent();
        LoadIntoObject(layer, floatCount, data);
        doneCurrent();
    }
    else
    {
        m_pendingLayers[layer].assign(data, data + floatCount);
        m_hasPendingLayer[layer] = true;
    }
    update();
}

void COpenGLView2D::LoadDiskData(int iDataNum, const float* pViewData) { LoadLayer(DiskLayer, iDataNum, pViewData); }

void COpenGLView2D::LoadBondData(int iDataNum, const float* pViewData) { LoadLayer(BondLayer, iDataNum, pViewData); }

void COpenGLView2D::LoadMicroCrackData(int iDataNum, const float* pViewData)
{
    LoadLayer(MicroCrackLayer, iDataNum, pViewData);
}

void COpenGLView2D::LoadCalculationAreaData(int iDataNum, const float* pViewData)
{
    LoadLayer(CalculationArea, iDataNum, pViewData);
}

void COpenGLView2D::LoadFixedLineData(int iDataNum, const float* pViewData)
{
    LoadLayer(FixedLines, iDataNum, pViewData);
}

void COpenGLView2D::LoadMovableLineData(int iDataNum, const float* pViewData)
{
    LoadLayer(MovableLines, iDataNum, pViewData);
}

void COpenGLView2D::LoadBoltData(int iDataNum, const float* pViewData) { LoadLayer(Bolts, iDataNum, pViewData); }

void COpenGLView2D::LoadSelectLine(int iDataNum, const float* pViewData)
{
    LoadLayer(SelectionLines, iDataNum, pViewData);
}

void COpenGLView2D::LoadSelectRect(int iDataNum, const float* pViewData)
{
    LoadLayer(SelectionSquares, iDataNum, pViewData);
}

void COpenGLView2D::LoadCutLine(int iDataNum, const float* pViewData) { LoadLayer(CuttingLines, iDataNum, pViewData); }

// ---- camera ----

void COpenGLView2D::ResetView()
{
    m_camera.ResetMove();
    emit DataChanged();
    repaint();
}

void COpenGLView2D::SetSelectMode(int Mode)
{
    m_selectMode = Mode;
    if (!HasDrawingObjects())
        return;
    makeCurrent();
    m_selectFrame->SetSelectMode(Mode);
    doneCurrent();
}

void COpenGLView2D::FitCalculationArea()
{
    // An emptied calculation area has the empty box, which fits −10..10.
    glm::vec2 minimum(1e30f);
    glm::vec2 maximum(-1e30f);
    if (m_segments[CalculationArea])
        m_segments[CalculationArea]->GetAABB(minimum, maximum);
    if (!m_camera.Resize(width(), height(), devicePixelRatioF()))
        return;
    m_camera.FitArea(minimum, maximum, width(), height());
}

void COpenGLView2D::FitModelToView()
{
    FitCalculationArea();
    update();
}

void COpenGLView2D::SetViewAngle(float MoveX, float MoveY, float Zoom)
{
    m_camera.SetViewAngle(MoveX, MoveY, Zoom);
    update();
}

glm::dvec2 COpenGLView2D::DevicePosition(const QPointF& logical) const
{
    const double ratio = devicePixelRatioF();
    return {logical.x() * ratio, logical.y() * ratio};
}

void COpenGLView2D::mousePressEvent(QMouseEvent* event)
{
    m_lastMouse = DevicePosition(event->position());
    switch (event->button())
    {
    case Qt::LeftButton:
        m_selecting = true;
        if (HasDrawingObjects())
        {
            makeCurrent();
            m_selectFrame->LoadFrist(glm::vec2(m_lastMouse));
            doneCurrent();
        }
        break;
    case Qt::MiddleButton: m_panning = true; break;
    default: break;
    }
}

void COpenGLView2D::mouseMoveEvent(QMouseEvent* event)
{
    const glm::dvec2 position = DevicePosition(event->position());
    if (m_selecting)
    {
        if (HasDrawingObjects())
        {
            makeCurrent();
            m_selectFrame->AddPoint(glm::vec2(position));
            doneCurrent();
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
    if (!HasDrawingObjects())
    {
        repaint();
        return;
    }
    makeCurrent();
    if (m_selectFrame->GetSelectMode() == 0)
    {
        m_selectFrame->Clear();
        doneCurrent();
        repaint();
        return;
    }
    const std::vector<glm::vec2> path = m_selectFrame->GetSelectPath();
    std::vector<double> xs;
    std::vector<double> ys;
    xs.reserve(path.size());
    ys.reserve(path.size());
    for (const glm::vec2& point : path)
    {
        const glm::dvec2 world = m_camera.ScreenToWorld(point.x, point.y);
        xs.push_back(world.x);
        ys.push_back(world.y);
    }
    m_selectFrame->Clear();
    doneCurrent();
    emit SelectFrameChanged(xs, ys);
    repaint();
}

void COpenGLView2D::wheelEvent(QWheelEvent* event)
{
    m_camera.Wheel(DevicePosition(event->position()), event->angleDelta().y());
    update();
}

void COpenGLView2D::keyPressEvent(QKeyEvent* event)
{
    using Key = CViewCamera2D::Key;
    switch (event->key())
    {
    case Qt::Key_Left: m_camera.PressKey(Key::Left); break;
    case Qt::Key_Right: m_camera.PressKey(Key::Right); break;
    case Qt::Key_Up: m_camera.PressKey(Key::Up); break;
    case Qt::Key_Down: m_camera.PressKey(Key::Down); break;
    case Qt::Key_M: m_camera.PressKey(Key::ZoomIn); break;
    case Qt::Key_Z: m_camera.PressKey(Key::Rotate); break;
    default: QOpenGLWidget::keyPressEvent(event); return;
    }
    repaint();
}
