// COpenGLView2D (solver): OpenGL lifetime, layers, painting and input.
#include "COpenGLView2D.h"

#include "CGL2DBackground.h"
#include "CGL2DBond.h"
#include "CGL2DCoordinateAxes.h"
#include "CGL2DDisk.h"
#include "CGL2DDragPicture.h"
#include "CGL2DMicroCrack.h"
#include "CGL2DMovableLine.h"
#include "CGL2DSegment.h"
#include "CGL2DSelectFrame.h"
#include "ColorBarWidget.h"
#include "GL2DLoader.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QWheelEvent>

#include <algorithm>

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
    format.setSamples(10);
    setFormat(format);
    InitGraphicsSetting();

    // The legend is a plain widget: it exists from the start, so colour-bar choices made before
    // the first paint have somewhere to go.
    m_colorBar = new ColorBarWidget(this, 10);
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
    m_calculationArea.reset();
    m_disks.reset();
    m_bonds.reset();
    m_microCracks.reset();
    m_fixedLines.reset();
    m_movableLines.reset();
    m_bolts.reset();
    m_calculationAreaHasData = false;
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
    m_fixedLines = std::make_unique<CGL2DSegment>();
    m_movableLines = std::make_unique<CGL2DMovableLine>();
    m_bolts = std::make_unique<CGL2DSegment>();
    m_bolts->SetVertShow(true);
    m_calculationArea = std::make_unique<CGL2DSegment>();
    m_calculationArea->SetSelectedShow(glm::vec3(0.0f), true);
    m_calculationArea->SetUnSelectedShow(glm::vec3(0.0f), true);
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
        LoadIntoObject(static_cast<Layer>(layer), static_cast<int>(floats.size()), floats.data());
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
    if (m_middleButton && m_dragPicture->CanDrawShifted(width, height, projection * model))
    {
        m_background->RenderBackground();
        m_dragPicture->DrawShifted(width, height, projection * model);
        return;
    }
    const glm::vec2 size(static_cast<float>(width), static_cast<float>(height));
    m_background->RenderBackground();
    m_axes->RenderAxes(projection, model);
    m_disks->SetViewPortSize(size);
    m_disks->RenderDisk(projection, model);
    m_bonds->SetViewPortSize(size);
    m_bonds->RenderBond(projection, model);
    m_fixedLines->SetViewPortSize(size);
    m_fixedLines->RenderSegment(projection, model);
    m_movableLines->SetViewPortSize(size);
    m_movableLines->RenderMovableLine(projection, model);
    m_microCracks->SetViewPortSize(size);
    m_microCracks->RenderMicroCrack(projection, model);
    m_bolts->SetViewPortSize(size);
    m_bolts->RenderSegment(projection, model);
    m_calculationArea->SetViewPortSize(size);
    m_calculationArea->RenderSegment(projection, model);
    m_selectFrame->RenderSelectFrame(width, height);
    m_dragPicture->Keep(defaultFramebufferObject(), width, height, projection * model);
}

void COpenGLView2D::paintEvent(QPaintEvent* event) { QOpenGLWidget::paintEvent(event); }

bool COpenGLView2D::eventFilter(QObject* watched, QEvent* event) { return QOpenGLWidget::eventFilter(watched, event); }

// ---- layers ----

void COpenGLView2D::LoadIntoObject(Layer layer, int floatCount, const float* data)
{
    switch (layer)
    {
    case DiskLayer: m_disks->LoadViewData(floatCount, data); break;
    case CalculationAreaLayer:
        m_calculationArea->LoadViewData(floatCount, data);
        m_calculationAreaHasData = floatCount >= 6;
        break;
    case FixedLineLayer: m_fixedLines->LoadViewData(floatCount, data); break;
    case MovableLineLayer: m_movableLines->LoadViewData(floatCount, data); break;
    case BondLayer: m_bonds->LoadViewData(floatCount, data); break;
    case MicroCrackLayer: m_microCracks->LoadViewData(floatCount, data); break;
    case BoltLayer: m_bolts->LoadViewData(floatCount, data); break;
    case LayerCount: break;
    }
}

void COpenGLView2D::LoadLayer(Layer layer, int floatCount, const float* data)
{
    if (data == nullptr || floatCount < 0)
        floatCount = 0;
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

void COpenGLView2D::LoadCalculationAreaData(int iDataNum, const float* pViewData)
{
    LoadLayer(CalculationAreaLayer, iDataNum, pViewData);
}

void COpenGLView2D::LoadFixedLineData(int iDataNum, const float* pViewData)
{
    LoadLayer(FixedLineLayer, iDataNum, pViewData);
}

void COpenGLView2D::LoadMovableLineData(int iDataNum, const float* pViewData)
{
    LoadLayer(MovableLineLayer, iDataNum, pViewData);
}

void COpenGLView2D::LoadBondData(int iDataNum, const float* pViewData) { LoadLayer(BondLayer, iDataNum, pViewData); }

void COpenGLView2D::LoadMicroCrackData(int iDataNum, const float* pViewData)
{
    LoadLayer(MicroCrackLayer, iDataNum, pViewData);
}

void COpenGLView2D::LoadBoltData(int iDataNum, const float* pViewData) { LoadLayer(BoltLayer, iDataNum, pViewData); }

void COpenGLView2D::CleanViewModelData()
{
    for (Layer layer :
         {DiskLayer, CalculationAreaLayer, FixedLineLayer, MovableLineLayer, BondLayer, MicroCrackLayer, BoltLayer})
        LoadLayer(layer, 0, nullptr);
}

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
    glm::vec2 minimum(1e30f);
    glm::vec2 maximum(-1e30f);
    if (m_calculationArea && m_calculationAreaHasData)
        m_calculationArea->GetAABB(minimum, maximum);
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

void COpenGLView2D::Test() {}

void COpenGLView2D::Test2() {}

void COpenGLView2D::mousePressEvent(QMouseEvent* event)
{
    const double ratio = m_camera.PixelRatio();
    m_lastMouse = glm::dvec2(event->position().x() * ratio, event->position().y() * ratio);
    switch (event->button())
    {
    case Qt::LeftButton:
        m_leftButton = true;
        if (HasDrawingObjects())
        {
            makeCurrent();
            m_selectFrame->LoadFrist(glm::vec2(m_lastMouse));
            doneCurrent();
        }
        break;
    case Qt::RightButton: m_rightButton = true; break;
    case Qt::MiddleButton: m_middleButton = true; break;
    default: break;
    }
}

void COpenGLView2D::mouseMoveEvent(QMouseEvent* event)
{
    const double ratio = m_camera.PixelRatio();
    const glm::dvec2 position(event->position().x() * ratio, event->position().y() * ratio);
    if (m_leftButton)
    {
        if (HasDrawingObjects())
        {
            makeCurrent();
            m_selectFrame->AddPoint(glm::vec2(position));
            doneCurrent();
        }
    }
    else if (m_middleButton)
    {
        m_camera.Pan(m_lastMouse, position);
    }
    m_lastMouse = position;
    update();
}

void COpenGLView2D::mouseReleaseEvent(QMouseEvent*)
{
    m_rightButton = false;
    if (m_middleButton)
    {
        // The end of a pan draws the model in full again.
        m_middleButton = false;
        update();
    }
    if (!m_leftButton)
        return;
    m_leftButton = false;
    if (!HasDrawingObjects())
    {
        repaint();
        return;
    }
    makeCurrent();
    if (m_selectFrame->GetSelectMode() != 0)
    {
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
    }
    else
    {
        m_selectFrame->Clear();
        doneCurrent();
    }
    repaint();
}

void COpenGLView2D::wheelEvent(QWheelEvent* event)
{
    const double ratio = m_camera.PixelRatio();
    m_camera.Wheel(glm::dvec2(event->position().x() * ratio, event->position().y() * ratio), event->angleDelta().y());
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
