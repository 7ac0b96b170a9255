// CView2DBase: GL lifetime, painting scaffold, camera, input and the axes dialog.
#include "CView2DBase.h"

#include "CGL2DBackground.h"
#include "CGL2DCoordinateAxes.h"
#include "CGL2DDragPicture.h"
#include "CGL2DSelectFrame.h"
#include "COpenGLView2DSetAxesDlg.h"
#include "ColorBarWidget.h"
#include "GL2DLoader.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QWheelEvent>

#include <cmath>

using namespace VOREX2DView;

CView2DBase::CView2DBase(const Options& options, QWidget* parent)
    : QOpenGLWidget(parent), m_options(options), m_selectMode(options.selectMode)
{
    setFocusPolicy(options.focusPolicy);
    setMinimumSize(600, 400);
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    // Ten samples are asked for; a context without multisampling draws as well.
    format.setSamples(10);
    // Must be set before the widget is first shown, since Qt creates the context from it.
    setFormat(format);
    // ApplyAxesSettings reads these keys; without AxesScale it would hand the axes a zoom of 0.
    m_settings.insert(QStringLiteral("ShowAxes"), false);
    m_settings.insert(QStringLiteral("ShowLetters"), true);
    m_settings.insert(QStringLiteral("AxesScale"), 1.0);

    // The legend is a plain child widget: it exists from the start, so colour-bar choices made
    // before the first paint have somewhere to go.
    m_colorBar = new ColorBarWidget(this, options.colorBarLabelGap);
    m_colorBar->hide();
    m_colorBar->AdjustWidgetSize();
    m_colorBar->move(10, 10);
}

CView2DBase::~CView2DBase()
{
    // QOpenGLWidget destroys the context after this part of the object is gone: leave no
    // connection to it. A program's view has freed its own objects in its destructor.
    if (QOpenGLContext* ownContext = context())
        disconnect(ownContext, nullptr, this, nullptr);
    if (HasDrawingObjects())
    {
        // Only the shared objects can go here: the derived part is already destroyed, so its
        // ReleaseLayerObjects can no longer be called.
        ContextScope scope(*this);
        ReleaseSharedObjects();
    }
}

void CView2DBase::ReleaseSharedObjects()
{
    m_axes.reset();
    m_selectFrame.reset();
    m_dragPicture.reset();
    m_background.reset();
}

void CView2DBase::ForgetKeptPicture()
{
    if (m_dragPicture)
        m_dragPicture->Forget();
}

void CView2DBase::ReleaseDrawingObjects()
{
    // Reached both from a new initializeGL and from aboutToBeDestroyed, so a second call has to do
    // nothing.
    if (!HasDrawingObjects())
        return;
    ContextScope scope(*this);
    ReleaseLayerObjects();
    ReleaseSharedObjects();
}

void CView2DBase::initializeGL()
{
    // A new context (the widget was re-parented) starts from fresh objects.
    if (HasDrawingObjects())
        ReleaseDrawingObjects();
    ContextScope scope(*this);
    // On failure no drawing object is made: paintGL then returns early and layer loads stay
    // waiting instead of reaching GL.
    if (GL2DInitialization() == 0)
        return;
    GL2DEnableMULTISAMPLE();
    // The objects must be freed while their context still exists. UniqueConnection keeps a
    // repeated initialization from connecting twice.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &CView2DBase::ReleaseDrawingObjects,
            Qt::UniqueConnection);
    m_axes = std::make_unique<CGL2DCoordinateAxes>();
    m_background = std::make_unique<CGL2DBackground>();
    m_selectFrame = std::make_unique<CGL2DSelectFrame>();
    m_selectFrame->SetSelectMode(m_selectMode);
    m_dragPicture = std::make_unique<CGL2DDragPicture>();
    ApplyAxesSettings();
    CreateLayerObjects();
    // Has to precede FinishInitialization: a fit made there sizes the camera but not the GL
    // viewport, and a camera that already has a width makes EnsureViewport return at once.
    EnsureViewport();
    FinishInitialization();
}

void CView2DBase::EnsureViewport()
{
    // Some platforms paint before the first resize: take the widget's own size.
    if (m_camera.ViewportWidth() >= 1)
        return;
    if (m_camera.Resize(width(), height(), devicePixelRatioF()))
        GL2DViewport(0, 0, m_camera.ViewportWidth(), m_camera.ViewportHeight());
}

void CView2DBase::resizeGL(int w, int h)
{
    if (!m_camera.Resize(w, h, devicePixelRatioF()))
        return;
    GL2DViewport(0, 0, m_camera.ViewportWidth(), m_camera.ViewportHeight());
}

void CView2DBase::paintGL()
{
    if (!HasDrawingObjects())
        return;
    EnsureViewport();
    if (m_camera.ViewportWidth() < 1)
        return;
    glm::mat4 projection = m_camera.Projection();
    glm::mat4 model = m_camera.Model();
    const int width = m_camera.ViewportWidth();
    const int height = m_camera.ViewportHeight();
    // A pan in progress moves the last picture: a full redraw of a large model would lag the pointer.
    if (m_panning && m_dragPicture->CanDrawShifted(width, height, projection * model))
    {
        // Drawn afresh because the shifted picture leaves strips of the window bare.
        m_background->RenderBackground();
        m_dragPicture->DrawShifted(width, height, projection * model);
        // Leaves before Keep, so each further step of the pan shifts the last full picture instead
        // of a copy of a copy.
        return;
    }
    m_background->RenderBackground();
    m_axes->RenderAxes(projection, model);
    PaintLayers(projection, model, glm::vec2(static_cast<float>(width), static_cast<float>(height)));
    m_selectFrame->RenderSelectFrame(width, height);
    // Stored with the matrix it was drawn under, against which a later pan measures its shift.
    // Taken from the widget's own framebuffer, as QOpenGLWidget does not render to framebuffer 0.
    m_dragPicture->Keep(defaultFramebufferObject(), width, height, projection * model);
}

void CView2DBase::paintEvent(QPaintEvent* event) { QOpenGLWidget::paintEvent(event); }

bool CView2DBase::eventFilter(QObject*, QEvent*) { return false; }

void CView2DBase::Refresh()
{
    if (m_options.repaintAtOnce)
        repaint();
    else
        update();
}

// ---- settings shared by every view ----

void CView2DBase::ApplyAxesSettings()
{
    m_axes->SetAxesShow(m_settings.value(QStringLiteral("ShowAxes")).toBool());
    m_axes->SetLettersShow(m_settings.value(QStringLiteral("ShowLetters")).toBool());
    m_axes->SetZoomMultiple(m_settings.value(QStringLiteral("AxesScale")).toFloat());
}

void CView2DBase::ApplyBackgroundColors(const glm::vec3& top, const glm::vec3& bottom)
{
    m_background->SetBackgroundColor(top, bottom);
}

void CView2DBase::SetShowAxes()
{
    COpenGLView2DSetAxesDlg dialog;
    dialog.LoadSetting(m_settings);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog writes into a copy: a refused scale leaves the three keys and the axes as they were.
    QVariantMap proposed = m_settings;
    dialog.SaveSetting(proposed);
    const float scale = static_cast<float>(proposed.value(QStringLiteral("AxesScale")).toDouble());
    // Written as !(scale > 0) so that NaN is refused too. Checked as a float, the type the axes
    // receive: 1e-50 is positive as a double but rounds to 0 here and is refused.
    if (!(scale > 0.0f) || !std::isfinite(scale))
    {
        m_prompt.Get().Warning(tr("提示").toStdString(), tr("输入无效：缩放必须为正数！").toStdString());
        return;
    }
    for (const char* key : {"ShowAxes", "ShowLetters", "AxesScale"})
        m_settings.insert(QLatin1String(key), proposed.value(QLatin1String(key)));
    WithContext([this] { ApplyAxesSettings(); });
    emit DataChanged();
    Refresh();
}

// ---- camera ----

void CView2DBase::ResetView()
{
    m_camera.ResetMove();
    emit DataChanged();
    Refresh();
}

void CView2DBase::SetSelectMode(int Mode)
{
    // Remembered first, because without drawing objects the call below does nothing and
    // initializeGL takes the mode from here.
    m_selectMode = Mode;
    WithContext([this, Mode] { m_selectFrame->SetSelectMode(Mode); });
}

void CView2DBase::SetViewAngle(float MoveX, float MoveY, float Zoom)
{
    m_camera.SetViewAngle(MoveX, MoveY, Zoom);
    update();
}

bool CView2DBase::FitBoxToView(const glm::vec2& minimum, const glm::vec2& maximum)
{
    // The fit needs this widget's viewport ratio even before the first resize.
    if (!m_camera.Resize(width(), height(), devicePixelRatioF()))
        return false;
    // Requests no paint: FitModelToView does that itself, and during initialization the first
    // paint is still to come. Width and height are passed in logical pixels.
    return m_camera.FitArea(minimum, maximum, width(), height());
}

// ---- input ----

glm::dvec2 CView2DBase::DevicePosition(const QPointF& logical) const
{
    // Qt reports logical pixels, while the camera and the selection frame are given device pixels:
    // at a ratio of 1.5 the point (100, 50) becomes (150, 75).
    const double ratio = devicePixelRatioF();
    return {logical.x() * ratio, logical.y() * ratio};
}

void CView2DBase::mousePressEvent(QMouseEvent* event)
{
    m_lastMouse = DevicePosition(event->position());
    switch (event->button())
    {
    case Qt::LeftButton:
        m_selecting = true;
        WithContext([this] { m_selectFrame->LoadFrist(glm::vec2(m_lastMouse)); });
        break;
    case Qt::MiddleButton: m_panning = true; break;
    default: break;
    }
}

void CView2DBase::mouseMoveEvent(QMouseEvent* event)
{
    const glm::dvec2 position = DevicePosition(event->position());
    // With both buttons held the selection wins and the camera stands still.
    if (m_selecting)
        WithContext([this, position] { m_selectFrame->AddPoint(glm::vec2(position)); });
    else if (m_panning)
        m_camera.Pan(m_lastMouse, position);
    // Moved on at each event, so Pan gets increments: positions 100, 104, 110 pan by 4 and then by
    // 6. It also advances during a selection.
    m_lastMouse = position;
    update();
}

std::vector<glm::vec2> CView2DBase::TakeSelectionPath()
{
    std::vector<glm::vec2> path;
    WithContext([this, &path] {
        // In mode 0 the returned path stays empty, but the frame is cleared all the same. The path
        // is copied out before Clear discards it.
        if (m_selectFrame->GetSelectMode() != 0)
            path = m_selectFrame->GetSelectPath();
        m_selectFrame->Clear();
    });
    return path;
}

void CView2DBase::mouseReleaseEvent(QMouseEvent*)
{
    // The button is not examined: any release ends a pan and a selection alike.
    if (m_panning)
    {
        // The end of a pan draws the model in full again.
        m_panning = false;
        update();
    }
    if (!m_selecting)
        return;
    m_selecting = false;
    // The mode decides on the signal, not the path: an empty path is still reported, with two
    // empty lists.
    const bool selectsPaths = HasDrawingObjects() && m_selectFrame->GetSelectMode() != 0;
    const std::vector<glm::vec2> path = TakeSelectionPath();
    if (selectsPaths)
    {
        std::vector<double> xs;
        std::vector<double> ys;
        xs.reserve(path.size());
        ys.reserve(path.size());
        for (const glm::vec2& point : path)
        {
            // All points are converted with the camera as it stands at release. xs[i] and ys[i]
            // belong to the same point.
            const glm::dvec2 world = m_camera.ScreenToWorld(point.x, point.y);
            xs.push_back(world.x);
            ys.push_back(world.y);
        }
        emit SelectFrameChanged(xs, ys);
    }
    Refresh();
}

void CView2DBase::wheelEvent(QWheelEvent* event)
{
    // One notch of a common wheel gives 120, negative when turned towards the user.
    m_camera.Wheel(DevicePosition(event->position()), event->angleDelta().y());
    update();
}

void CView2DBase::keyPressEvent(QKeyEvent* event)
{
    if (!m_options.cameraKeys)
        return; // key presses stop at the view
    using Key = CViewCamera2D::Key;
    switch (event->key())
    {
    case Qt::Key_Left: m_camera.PressKey(Key::Left); break;
    case Qt::Key_Right: m_camera.PressKey(Key::Right); break;
    case Qt::Key_Up: m_camera.PressKey(Key::Up); break;
    case Qt::Key_Down: m_camera.PressKey(Key::Down); break;
    case Qt::Key_M: m_camera.PressKey(Key::ZoomIn); break;
    case Qt::Key_Z: m_camera.PressKey(Key::Rotate); break;
    // Keys without a camera action go to the base class, which ignores them so that the parent
    // widget can take them; the return skips the repaint.
    default: QOpenGLWidget::keyPressEvent(event); return;
    }
    repaint();
}
