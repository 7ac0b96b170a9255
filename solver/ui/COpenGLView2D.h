// COpenGLView2D (solver): the live 2D view of the running model.
//
// Owns one drawing object per kind of model data, the colour-bar legend and the display
// settings map (InitGraphicsSetting gives the keys and defaults). The layer slots copy the
// solver's floats before they return, so the caller may release its view-data lock at once;
// layers and colour-bar choices that arrive before initializeGL are kept and applied there.
// Every call that touches OpenGL runs with this view's context current; the drawing objects
// are freed when the context is about to be destroyed. Layer loads, mouse moves, the wheel and
// fits only schedule a repaint, so a burst of layers is drawn once. GUI thread only.
//
// Message boxes and the dialogs' colour choosers go through the injected IPrompt (by default a
// Qt prompt without a parent window).
#pragma once

#include "CPromptSlot.h"
#include "CViewCamera2D.h"

#include <QOpenGLWidget>
#include <QVariantMap>

#include <array>
#include <memory>
#include <optional>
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
class CGL2DMovableLine;
class CGL2DSegment;
class CGL2DSelectFrame;
} // namespace VOREX2DView

class COpenGLView2D : public QOpenGLWidget
{
    Q_OBJECT

public:
    // The colour mode handed to the disks, bonds or movable lines by the last accepted
    // colour-bar dialog.
    struct ColorBarMode
    {
        int scheme = 0;
        int quantity = 0;
        int segments = 10;
        int segmentMode = 0;
    };

    explicit COpenGLView2D(QWidget* parent = nullptr);
    ~COpenGLView2D() override;

    void SetPrompt(IPrompt* prompt) { m_prompt.Set(prompt); }

    float MoveX() const { return m_camera.MoveX(); }
    float MoveY() const { return m_camera.MoveY(); }
    float Zoom() const { return m_camera.Zoom(); }
    const VOREX2DView::CViewCamera2D& Camera() const { return m_camera; }
    // Device-pixel position to world position, with the matrices paintGL builds.
    glm::dvec2 ScreenToWorld(double x, double y) const { return m_camera.ScreenToWorld(x, y); }

    const QVariantMap& GraphicsSettings() const { return m_settings; }
    ColorBarWidget* ColorBar() const { return m_colorBar; }
    // Whether initializeGL created the drawing objects (false before it and after the context
    // went away, and when the context is not OpenGL 3.3).
    bool HasDrawingObjects() const { return m_disks != nullptr; }
    // The disks' colour mode of the last accepted colour-bar dialog (none before it).
    const std::optional<ColorBarMode>& DiskColorBarMode() const { return m_kindModes[0]; }
    // The value range the disks colour by (none before a dialog or an automatic range).
    const std::optional<std::pair<float, float>>& DiskColorBarValue() const { return m_kindValues[0]; }
    int SelectMode() const { return m_selectMode; }

    void InitGraphicsSetting();
    // Pushes the non-colour-bar keys into the drawing objects; the context must be current.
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
    void Test();
    void Test2();
    void LoadDiskData(int iDataNum, const float* pViewData);
    void LoadCalculationAreaData(int iDataNum, const float* pViewData);
    void LoadFixedLineData(int iDataNum, const float* pViewData);
    void LoadMovableLineData(int iDataNum, const float* pViewData);
    void LoadBondData(int iDataNum, const float* pViewData);
    void LoadMicroCrackData(int iDataNum, const float* pViewData);
    void LoadBoltData(int iDataNum, const float* pViewData);
    void LoadColorBarAutoNumericalRange(int iDataNum, const float* pViewData);
    void CleanViewModelData();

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

private:
    enum Layer
    {
        DiskLayer,
        CalculationAreaLayer,
        FixedLineLayer,
        MovableLineLayer,
        BondLayer,
        MicroCrackLayer,
        BoltLayer,
        LayerCount
    };
    // Kinds that colour by the colour bar: disks, bonds, movable lines.
    static constexpr int kColorKinds = 3;

    void LoadLayer(Layer layer, int floatCount, const float* data);
    void LoadIntoObject(Layer layer, int floatCount, const float* data);
    void ReleaseDrawingObjects();
    void ApplyColorBarModes();
    void ApplyGraphicsSettingWithContext();
    void FitCalculationArea();
    void RefreshColorBarOptions();

    VOREX2DView::CViewCamera2D m_camera;
    bool m_leftButton = false;
    bool m_rightButton = false;
    bool m_middleButton = false;
    glm::dvec2 m_lastMouse{0.0, 0.0};
    int m_selectMode = 2;

    std::unique_ptr<VOREX2DView::CGL2DCoordinateAxes> m_axes;
    std::unique_ptr<VOREX2DView::CGL2DBackground> m_background;
    std::unique_ptr<VOREX2DView::CGL2DSelectFrame> m_selectFrame;
    std::unique_ptr<VOREX2DView::CGL2DDragPicture> m_dragPicture;
    std::unique_ptr<VOREX2DView::CGL2DSegment> m_calculationArea;
    std::unique_ptr<VOREX2DView::CGL2DDisk> m_disks;
    std::unique_ptr<VOREX2DView::CGL2DBond> m_bonds;
    std::unique_ptr<VOREX2DView::CGL2DMicroCrack> m_microCracks;
    std::unique_ptr<VOREX2DView::CGL2DSegment> m_fixedLines;
    std::unique_ptr<VOREX2DView::CGL2DMovableLine> m_movableLines;
    std::unique_ptr<VOREX2DView::CGL2DSegment> m_bolts;
    ColorBarWidget* m_colorBar = nullptr;

    QVariantMap m_settings;
    bool m_colorBarBusy = false;
    std::array<std::optional<ColorBarMode>, kColorKinds> m_kindModes;
    std::array<std::optional<std::pair<float, float>>, kColorKinds> m_kindValues;
    // Layers received while there were no drawing objects, loaded by initializeGL.
    std::array<std::vector<float>, LayerCount> m_pendingLayers;
    std::array<bool, LayerCount> m_hasPendingLayer{};
    // Whether the calculation-area object holds segments: an emptied segment object keeps its
    // old bounding box, which must not be fitted.
    bool m_calculationAreaHasData = false;
    CPromptSlot m_prompt;
};
