// COpenGLView2D (post-processor): the view of the replayed frame.
//
// Owns one drawing object per layer (disks, bonds, micro-cracks and the seven segment layers:
// fixed lines, movable lines, bolts, selection lines, selection squares, cutting lines and the
// calculation area), the background, axes, selection frame and colour-bar legend, and the
// display settings map (InitGraphicsSetting gives the keys and defaults). The layer slots copy
// the floats before they return, so the caller may release the frame lock at once; layers that
// arrive before initializeGL are kept and loaded there, after the settings are applied. Every
// call that touches OpenGL runs with this view's context current; the drawing objects are freed
// while the context still exists. Layer loads only schedule a repaint, so the layers of one
// frame are drawn once. GUI thread only.
//
// Mouse positions and the viewport are in device pixels of this widget's own pixel ratio. A
// finished left-button gesture is emitted as a path in model coordinates (SelectFrameChanged).
// Message boxes and the dialogs' colour choosers go through the injected IPrompt.
#pragma once

#include "CPromptSlot.h"
#include "CViewCamera2D.h"

#include <QOpenGLWidget>
#include <QVariantMap>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class ColorBarWidget;

namespace VOREX2DView
{
class CGL2DBackground;
class CGL2DBond;
class CGL2DCoordinateAxes;
class CGL2DDisk;
class CGL2DDragPicture;
class CGL2DMicroCrack;
class CGL2DPostSegment;
class CGL2DSelectFrame;
} // namespace VOREX2DView

class COpenGLView2D : public QOpenGLWidget
{
    Q_OBJECT

public:
    // The colour mode handed to the disks or bonds by the last accepted colour-bar dialog.
    struct ColorBarMode
    {
        int scheme = 0;
        int quantity = 0;
        int segments = 10;
        int segmentMode = 0;
    };

    // The segment layers, in paint order after the micro-cracks (fixed and movable lines are
    // drawn before them).
    enum SegmentLayer
    {
        FixedLines,
        MovableLines,
        Bolts,
        SelectionLines,
        SelectionSquares,
        CuttingLines,
        CalculationArea,
        SegmentLayerCount
    };

    // The camera's depth range: near −1, far 13/9.
    static constexpr float kNearPlane = -1.0f;
    static constexpr float kFarPlane = 13.0f / 9.0f;

    explicit COpenGLView2D(QWidget* parent = nullptr);
    ~COpenGLView2D() override;

    void SetPrompt(IPrompt* prompt) { m_prompt.Set(prompt); }

    float MoveX() const { return m_camera.MoveX(); }
    float MoveY() const { return m_camera.MoveY(); }
    float Zoom() const { return m_camera.Zoom(); }
    // Added to the zoom by the M key.
    void SetZoomStep(float step) { m_camera.SetZoomStep(step); }
    const VOREX2DView::CViewCamera2D& Camera() const { return m_camera; }
    // Device-pixel position to model position, with the matrices paintGL builds.
    glm::dvec2 ScreenToWorld(double x, double y) const { return m_camera.ScreenToWorld(x, y); }

    const QVariantMap& GraphicsSettings() const { return m_settings; }
    ColorBarWidget* ColorBar() const { return m_colorBar; }
    // Whether initializeGL created the drawing objects.
    bool HasDrawingObjects() const { return m_disks != nullptr; }
    int SelectMode() const { return m_selectMode; }
    // The colour modes and value ranges the disks and bonds were last given (none before).
    const std::optional<ColorBarMode>& DiskColorBarMode() const { return m_kindModes[0]; }
    const std::optional<ColorBarMode>& BondColorBarMode() const { return m_kindModes[1]; }
    const std::optional<std::pair<float, float>>& DiskColorBarValue() const { return m_kindValues[0]; }
    const std::optional<std::pair<float, float>>& BondColorBarValue() const { return m_kindValues[1]; }

    void InitGraphicsSetting();
    // Pushes the display keys into the drawing objects; the context must be current.
    void ApplyGraphicsSetting();

signals:
    void DataChanged();
    void SelectFrameChanged(std::vector<double>& PosXVec, std::vector<double>& PosYVec);
    void ColorBarChanged();

public slots:
    void ResetView();
    void SetShowAxes();
    void SetShowColorBar();
    void SetGraphicsShow();
    void SetSelectMode(int Mode);
    void FitModelToView();
    void SetViewAngle(float MoveX, float MoveY, float Zoom);
    void LoadDiskData(int iDataNum, const float* pViewData);
    void LoadBondData(int iDataNum, const float* pViewData);
    void LoadMicroCrackData(int iDataNum, const float* pViewData);
    void LoadCalculationAreaData(int iDataNum, const float* pViewData);
    void LoadFixedLineData(int iDataNum, const float* pViewData);
    void LoadMovableLineData(int iDataNum, const float* pViewData);
    void LoadBoltData(int iDataNum, const float* pViewData);
    void LoadSelectLine(int iDataNum, const float* pViewData);
    void LoadSelectRect(int iDataNum, const float* pViewData);
    void LoadCutLine(int iDataNum, const float* pViewData);
    void LoadColorBarAutoNumericalRange(int iDataNum, const float* pViewData);

protected:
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

public:
    // Layers: the segment layers, then the three model kinds.
    enum Layer
    {
        DiskLayer = SegmentLayerCount,
        BondLayer,
        MicroCrackLayer,
        LayerCount
    };
    // What the last load of a layer received: float count and the first and last floats (a
    // fingerprint of the frame the layer came from), and how many loads there were.
    struct LayerLoad
    {
        int loads = 0;
        int floatCount = 0;
        float first = 0, second = 0, last = 0;
    };
    const LayerLoad& LastLayerLoad(int layer) const { return m_layerLoads[static_cast<std::size_t>(layer)]; }

private:
    static constexpr int kColorKinds = 2; // disks, bonds

    void LoadLayer(int layer, int floatCount, const float* data);
    void LoadIntoObject(int layer, int floatCount, const float* data);
    void ReleaseDrawingObjects();
    void ApplyColorBarModes();
    void ApplyGraphicsSettingWithContext();
    void FitCalculationArea();
    glm::dvec2 DevicePosition(const QPointF& logical) const;

    VOREX2DView::CViewCamera2D m_camera;
    bool m_selecting = false;
    bool m_panning = false;
    glm::dvec2 m_lastMouse{0.0, 0.0};
    int m_selectMode = 0;

    std::unique_ptr<VOREX2DView::CGL2DCoordinateAxes> m_axes;
    std::unique_ptr<VOREX2DView::CGL2DBackground> m_background;
    std::unique_ptr<VOREX2DView::CGL2DSelectFrame> m_selectFrame;
    std::unique_ptr<VOREX2DView::CGL2DDragPicture> m_dragPicture;
    std::unique_ptr<VOREX2DView::CGL2DDisk> m_disks;
    std::unique_ptr<VOREX2DView::CGL2DBond> m_bonds;
    std::unique_ptr<VOREX2DView::CGL2DMicroCrack> m_microCracks;
    std::array<std::unique_ptr<VOREX2DView::CGL2DPostSegment>, SegmentLayerCount> m_segments;
    ColorBarWidget* m_colorBar = nullptr;

    QVariantMap m_settings;
    std::array<std::optional<ColorBarMode>, kColorKinds> m_kindModes;
    std::array<std::optional<std::pair<float, float>>, kColorKinds> m_kindValues;
    // Layers received while there were no drawing objects, loaded by initializeGL.
    std::array<std::vector<float>, LayerCount> m_pendingLayers;
    std::array<bool, LayerCount> m_hasPendingLayer{};
    std::array<LayerLoad, LayerCount> m_layerLoads{};
    CPromptSlot m_prompt;
};
