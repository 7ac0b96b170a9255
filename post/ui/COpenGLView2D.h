// COpenGLView2D (post-processor): the view of the replayed frame.
//
// Stands on the shared model view (CModelView2D: GL lifecycle, camera, input, colour bar,
// disks, bonds, micro-cracks, layer loading and the shared display keys) and declares the
// post-processor's layers: seven segment layers of its own selectable segment class (fixed
// lines, movable lines, bolts, selection lines, selection squares, cutting lines and the
// calculation area), their keys and their place in the paint order (fixed and movable lines
// under the micro-cracks, the rest over them). A finished left-button gesture is emitted as a
// path in model coordinates (SelectFrameChanged). GUI thread only.
#pragma once

#include "CModelView2D.h"

#include <array>
#include <memory>

namespace VOREX2DView
{
class CGL2DPostSegment;
} // namespace VOREX2DView

class COpenGLView2D : public CModelView2D
{
    Q_OBJECT

public:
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
    // Layers: the segment layers, then the three model kinds.
    enum Layer
    {
        DiskLayer = SegmentLayerCount,
        BondLayer,
        MicroCrackLayer,
        LayerCount
    };

    // The camera's depth range: near −1, far 13/9.
    static constexpr float kNearPlane = -1.0f;
    static constexpr float kFarPlane = 13.0f / 9.0f;

    explicit COpenGLView2D(QWidget* parent = nullptr);
    ~COpenGLView2D() override;

    // Added to the zoom by the M key.
    void SetZoomStep(float step) { m_camera.SetZoomStep(step); }

    void InitGraphicsSetting();
    // Pushes the display keys into the drawing objects; the context must be current.
    void ApplyGraphicsSetting();

public slots:
    void SetGraphicsShow();
    void LoadCalculationAreaData(int iDataNum, const float* pViewData);
    void LoadFixedLineData(int iDataNum, const float* pViewData);
    void LoadMovableLineData(int iDataNum, const float* pViewData);
    void LoadBoltData(int iDataNum, const float* pViewData);
    void LoadSelectLine(int iDataNum, const float* pViewData);
    void LoadSelectRect(int iDataNum, const float* pViewData);
    void LoadCutLine(int iDataNum, const float* pViewData);

protected:
    void CreateLineObjects() override;
    void ReleaseLineObjects() override;
    void LoadLineLayer(int layer, int floatCount, const float* data) override;
    void CalculationAreaBox(glm::vec2& minimum, glm::vec2& maximum) const override;
    void ApplySettingsToObjects() override { ApplyGraphicsSetting(); }
    void PaintLayers(glm::mat4& projection, glm::mat4& model, const glm::vec2& viewportSize) override;

private:
    std::array<std::unique_ptr<VOREX2DView::CGL2DPostSegment>, SegmentLayerCount> m_segments;
};
