// COpenGLView2D (solver): the live 2D view of the running model.
//
// Stands on the shared model view (CModelView2D: GL lifecycle, camera, input, colour bar,
// disks, bonds, micro-cracks, layer loading and the shared display keys) and declares the
// solver's layers: the calculation area, fixed lines and bolts (the drawing library's segment
// class) and the movable lines (its movable-line class, coloured by the colour bar as the third
// kind), their keys and their place in the paint order. GUI thread only.
#pragma once

#include "CModelView2D.h"

#include <memory>

namespace VOREX2DView
{
class CGL2DMovableLine;
class CGL2DSegment;
} // namespace VOREX2DView

class COpenGLView2D : public CModelView2D
{
    Q_OBJECT

public:
    explicit COpenGLView2D(QWidget* parent = nullptr);
    ~COpenGLView2D() override;

    void InitGraphicsSetting();
    // Pushes the non-colour-bar keys into the drawing objects; the context must be current.
    void ApplyGraphicsSetting();

public slots:
    void SetGraphicsShow();
    // Slots of the view's interface that do nothing.
    void Test();
    void Test2();
    void LoadCalculationAreaData(int iDataNum, const float* pViewData);
    void LoadFixedLineData(int iDataNum, const float* pViewData);
    void LoadMovableLineData(int iDataNum, const float* pViewData);
    void LoadBoltData(int iDataNum, const float* pViewData);
    void CleanViewModelData();

protected:
    void CreateLineObjects() override;
    void ReleaseLineObjects() override;
    void LoadLineLayer(int layer, int floatCount, const float* data) override;
    void CalculationAreaBox(glm::vec2& minimum, glm::vec2& maximum) const override;
    void ApplySettingsToObjects() override { ApplyGraphicsSetting(); }
    void ApplyLineColorBarModes() override;
    void PaintLayers(glm::mat4& projection, glm::mat4& model, const glm::vec2& viewportSize) override;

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

    std::unique_ptr<VOREX2DView::CGL2DSegment> m_calculationArea;
    std::unique_ptr<VOREX2DView::CGL2DSegment> m_fixedLines;
    std::unique_ptr<VOREX2DView::CGL2DMovableLine> m_movableLines;
    std::unique_ptr<VOREX2DView::CGL2DSegment> m_bolts;
    // Whether the calculation-area object holds segments: an emptied segment object keeps its
    // old bounding box, which must not be fitted.
    bool m_calculationAreaHasData = false;
};
