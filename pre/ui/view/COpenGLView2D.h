// COpenGLView2D (pre-processor): the 2D view of the model tree's drawables.
//
// Owns eleven stores of drawables keyed by their RenderObjectId, three fixed micro-crack
// layers, the background, axes, selection frame and colour bar, and the camera (fit factor 1.5,
// no turn). MGGraphicsWidget fills and empties the stores; the view never reads the model.
// Work on GL objects outside the paint functions goes through RunWithContext, which brackets it
// with makeCurrent/doneCurrent on every path, or keeps it until initializeGL when the GL objects
// do not exist yet. GUI thread only.
#pragma once

#include "CPromptSlot.h"
#include "CViewCamera2D.h"

#include <QOpenGLWidget>
#include <QVariantMap>
#include <QVector3D>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class ColorBarWidget;

namespace VOREX2DView
{
class CGL2DBackground;
class CGL2DCoordinateAxes;
class CGL2DDragPicture;
class CGL2DSelectFrame;
class GL2DSimpleBond;
class GL2DSimpleDisk;
class GL2DSimpleFixedLine;
class GL2DSimpleMesh;
class GL2DSimplePolygon;
class GL2DSimpleSegment;
} // namespace VOREX2DView

// The drawables of the model tree, one store per kind, each keyed by RenderObjectId.
struct PreViewStores
{
    template <class T> using Store = std::map<int, std::unique_ptr<T>>;
    Store<VOREX2DView::GL2DSimplePolygon> polygons;          // kind 0
    Store<VOREX2DView::GL2DSimpleSegment> segmentSets;       // kind 1
    Store<VOREX2DView::GL2DSimpleMesh> meshes;               // kind 2
    Store<VOREX2DView::GL2DSimpleDisk> diskMaterialGroups;   // kind 6
    Store<VOREX2DView::GL2DSimpleDisk> diskFreeGroups;       // kind 7
    Store<VOREX2DView::GL2DSimpleBond> bondGroups;           // kind 8
    Store<VOREX2DView::GL2DSimpleFixedLine> fixedLines;      // kind 3
    Store<VOREX2DView::GL2DSimpleFixedLine> movableLines;    // kind 4
    Store<VOREX2DView::GL2DSimpleFixedLine> rockBolts;       // kind 5
    Store<VOREX2DView::GL2DSimpleSegment> solverOutlines;    // kind 11
    Store<VOREX2DView::GL2DSimpleDisk> enlargedInitialDisks; // kind 10

    PreViewStores();
    ~PreViewStores();
    void Clear();
    // Whether an id is in any store (for bookkeeping checks).
    int CountStoresHolding(int id) const;
};

class COpenGLView2D : public QOpenGLWidget
{
    Q_OBJECT

public:
    static constexpr float kFitFactor = 1.5f;
    enum MicroCrackLayer
    {
        PrimaryCracks,
        ShearCracks,
        TensileCracks
    };

    explicit COpenGLView2D(QWidget* parent = nullptr);
    ~COpenGLView2D() override;

    void SetPrompt(IPrompt* prompt) { m_prompt.Set(prompt); }

    float MoveX() const { return m_camera.MoveX(); }
    float MoveY() const { return m_camera.MoveY(); }
    float Zoom() const { return m_camera.Zoom(); }
    const VOREX2DView::CViewCamera2D& Camera() const { return m_camera; }
    // Device-pixel position to model position, with the matrices paintGL builds.
    glm::dvec2 ScreenToWorld(double x, double y) const { return m_camera.ScreenToWorld(x, y); }
    const QVariantMap& AxesSettings() const { return m_settings; }
    ColorBarWidget* ColorBar() const { return m_colorBar; }
    int SelectMode() const { return m_selectMode; }

    // Whether initializeGL created the GL objects.
    bool HasDrawingObjects() const { return m_background != nullptr; }
    PreViewStores& Stores() { return m_stores; }
    const PreViewStores& Stores() const { return m_stores; }
    VOREX2DView::GL2DSimpleSegment* MicroCracks(MicroCrackLayer layer) const { return m_microCracks[layer].get(); }

    // Runs work with the context current (released on every path), or keeps it for
    // initializeGL when there are no GL objects yet. Work runs in the order it was given.
    void RunWithContext(std::function<void()> work);

    bool HasRenderData() const;

signals:
    void DataChanged();
    void SelectFrameChanged(std::vector<double>& PosXVec, std::vector<double>& PosYVec);
    void ColorBarChanged();

public slots:
    void SetBackground(QVector3D TopColor, QVector3D BottomColor);
    void ResetView();
    void SetShowAxes();
    void SetSelectMode(int Mode);
    void FitModelToView();
    void SetViewAngle(float MoveX, float MoveY, float Zoom);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    void ReleaseDrawingObjects();
    glm::dvec2 DevicePosition(const QPointF& position) const;
    void EnsureViewport();

    VOREX2DView::CViewCamera2D m_camera;
    bool m_selecting = false;
    bool m_panning = false;
    glm::dvec2 m_lastMouse{0.0, 0.0};
    int m_selectMode = 2;
    glm::vec3 m_backgroundTop{0.529f, 0.8078f, 0.92157f};
    glm::vec3 m_backgroundBottom{1.0f, 1.0f, 1.0f};

    std::unique_ptr<VOREX2DView::CGL2DCoordinateAxes> m_axes;
    std::unique_ptr<VOREX2DView::CGL2DBackground> m_background;
    std::unique_ptr<VOREX2DView::CGL2DSelectFrame> m_selectFrame;
    std::unique_ptr<VOREX2DView::CGL2DDragPicture> m_dragPicture;
    std::array<std::unique_ptr<VOREX2DView::GL2DSimpleSegment>, 3> m_microCracks;
    ColorBarWidget* m_colorBar = nullptr;
    PreViewStores m_stores;
    QVariantMap m_settings;
    std::vector<std::function<void()>> m_pendingWork;
    CPromptSlot m_prompt;
};
