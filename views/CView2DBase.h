// CView2DBase: the 2D OpenGL view the three programs' views stand on.
//
// Owns what every view has: the surface format (OpenGL 3.3 core, depth 24, stencil 8, ten
// samples; a context without multisampling draws as well), the GL lifecycle (initializeGL,
// resizeGL, paintGL and the release of every GL object when the context is about to be
// destroyed or the widget is re-parented), the camera, mouse, wheel and key input (left-button
// selection frame, middle-button pan over the last picture, wheel zoom about the cursor), the
// background, axes, selection frame and drag picture, the colour-bar child, the axes dialog and
// the settings map. A program's view declares its drawing objects and their paint order through
// the layer hooks below.
//
// Pixel ratio: mouse and wheel positions, the viewport and fits are in device pixels of this
// widget's own ratio (devicePixelRatioF: the screen the view is on, whatever the primary screen
// or the cursor), never the camera's copy of a ratio from an earlier resize.
//
// Every call that touches OpenGL runs with this view's context current (WithContext). GUI
// thread only. Message boxes go through the injected IPrompt.
#pragma once

#include "CPromptSlot.h"
#include "CViewCamera2D.h"

#include <QOpenGLWidget>
#include <QVariantMap>

#include <memory>
#include <vector>

class ColorBarWidget;

namespace VOREX2DView
{
class CGL2DBackground;
class CGL2DCoordinateAxes;
class CGL2DDragPicture;
class CGL2DSelectFrame;
} // namespace VOREX2DView

class CView2DBase : public QOpenGLWidget
{
    Q_OBJECT

public:
    // What a program's view chooses of the shared behaviour.
    struct Options
    {
        Qt::FocusPolicy focusPolicy = Qt::StrongFocus;
        // Gap in pixels between the colour bar's samples and its labels.
        int colorBarLabelGap = 5;
        // Initial selection-frame mode (0 none, 1 lasso, 2 rectangle).
        int selectMode = 0;
        // Whether the arrow, M and Z keys move the camera; otherwise key presses stop here.
        bool cameraKeys = true;
        // Whether ResetView and the axes dialog repaint at once (else they schedule a repaint).
        bool repaintAtOnce = true;
    };

    ~CView2DBase() override;

    void SetPrompt(IPrompt* prompt) { m_prompt.Set(prompt); }

    float MoveX() const { return m_camera.MoveX(); }
    float MoveY() const { return m_camera.MoveY(); }
    float Zoom() const { return m_camera.Zoom(); }
    const VOREX2DView::CViewCamera2D& Camera() const { return m_camera; }
    // Device-pixel position to model position, with the matrices paintGL builds.
    glm::dvec2 ScreenToWorld(double x, double y) const { return m_camera.ScreenToWorld(x, y); }
    const QVariantMap& GraphicsSettings() const { return m_settings; }
    ColorBarWidget* ColorBar() const { return m_colorBar; }
    int SelectMode() const { return m_selectMode; }
    // Whether initializeGL created the GL objects (false before it, after the context went
    // away, and when the context is not OpenGL 3.3).
    bool HasDrawingObjects() const { return m_background != nullptr; }

signals:
    void DataChanged();
    void SelectFrameChanged(std::vector<double>& PosXVec, std::vector<double>& PosYVec);
    void ColorBarChanged();

public slots:
    void ResetView();
    void SetShowAxes();
    void SetSelectMode(int Mode);
    void SetViewAngle(float MoveX, float MoveY, float Zoom);

protected:
    CView2DBase(const Options& options, QWidget* parent);

    // ---- the layer hooks of a program's view ----
    // Creates the view's own drawing objects (context current).
    virtual void CreateLayerObjects() = 0;
    // Frees them (context current, or no GL objects were ever made).
    virtual void ReleaseLayerObjects() = 0;
    // Runs after every GL object exists (context current): settings, kept layers, first fit.
    virtual void FinishInitialization() = 0;
    // Draws the layers between the axes and the selection frame, in the view's order.
    virtual void PaintLayers(glm::mat4& projection, glm::mat4& model, const glm::vec2& viewportSize) = 0;

    // Frees every GL object, the view's own first (context current for it). A program's view
    // calls it from its destructor, while its layer objects still exist.
    void ReleaseDrawingObjects();

    // Runs `work` with the context current when the GL objects exist; false (nothing run)
    // otherwise. The context is released on every path. What is done with the context current
    // changes what the view draws (new layers or drawables, settings, colours), so the picture
    // kept for a pan no longer stands for the view: a pan in progress draws the new data at its
    // next paint and moves that picture from then on.
    template <class Work> bool WithContext(Work&& work)
    {
        if (!HasDrawingObjects())
            return false;
        ForgetKeptPicture();
        ContextScope scope(*this);
        work();
        return true;
    }
    // Fits a bounding box (the empty box fits −10..10) at this widget's own size and ratio.
    bool FitBoxToView(const glm::vec2& minimum, const glm::vec2& maximum);
    // Applies "ShowAxes", "ShowLetters" and "AxesScale" of the map to the axes (context current).
    void ApplyAxesSettings();
    // Applies the two background colours to the background object (context current).
    void ApplyBackgroundColors(const glm::vec3& top, const glm::vec3& bottom);
    void Refresh();
    IPrompt& Prompt() { return m_prompt.Get(); }
    IPrompt* InjectedPrompt() const { return m_prompt.Injected(); }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

    VOREX2DView::CViewCamera2D m_camera;
    QVariantMap m_settings;
    ColorBarWidget* m_colorBar = nullptr;

private:
    // Makes the widget's context current for its lifetime.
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

    void ReleaseSharedObjects();
    void ForgetKeptPicture();
    void EnsureViewport();
    // A position in logical pixels of this widget in its device pixels.
    glm::dvec2 DevicePosition(const QPointF& logical) const;
    std::vector<glm::vec2> TakeSelectionPath();

    Options m_options;
    bool m_selecting = false;
    bool m_panning = false;
    glm::dvec2 m_lastMouse{0.0, 0.0};
    int m_selectMode = 0;
    std::unique_ptr<VOREX2DView::CGL2DCoordinateAxes> m_axes;
    std::unique_ptr<VOREX2DView::CGL2DBackground> m_background;
    std::unique_ptr<VOREX2DView::CGL2DSelectFrame> m_selectFrame;
    std::unique_ptr<VOREX2DView::CGL2DDragPicture> m_dragPicture;
    CPromptSlot m_prompt;
};
