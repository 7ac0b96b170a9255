// COpenGLView2D (post-processor): the segment layers, their loading and their paint order.
#include "COpenGLView2D.h"

#include "CGL2DPostSegment.h"

#include <QVector3D>

using namespace VOREX2DView;


// Strong focus, labels 5 pixels from the colour samples, no selection frame until a mode is
// chosen, camera keys, repaints at once.
COpenGLView2D::COpenGLView2D(QWidget* parent)
    : CModelView2D(Options{Qt::StrongFocus, 5, 0, true, true},
                   LayerTable{LayerCount, DiskLayer, BondLayer, MicroCrackLayer}, BondColors + 1, parent)
{
    m_camera.SetDepthRange(kNearPlane, kFarPlane);
    // Fills the settings map during construction, so ApplyGraphicsSetting finds its keys as soon
    // as there are drawing objects.
    InitGraphicsSetting();
}

// The release starts here because a virtual call made from the base destructor would no longer
// reach this class's ReleaseLineObjects.
COpenGLView2D::~COpenGLView2D() { ReleaseDrawingObjects(); }

void COpenGLView2D::CreateLineObjects()
{
    for (auto& segments : m_segments)
        segments = std::make_unique<CGL2DPostSegment>();
}

void COpenGLView2D::ReleaseLineObjects()
{
    for (auto& segments : m_segments)
        segments.reset();
}

void COpenGLView2D::LoadLineLayer(int layer, int floatCount, const float* data)
{
    // Disks, bonds and micro-cracks are numbered from SegmentLayerCount, which is 7, so the upper
    // bound keeps them out of the seven-slot array. CreateLineObjects must have run before data
    // arrives.
    if (layer >= 0 && layer < SegmentLayerCount)
        m_segments[layer]->LoadViewData(floatCount, data);
}

void COpenGLView2D::CalculationAreaBox(glm::vec2& minimum, glm::vec2& maximum) const
{
    // Without segment objects, before creation or after release, both corners keep the caller's
    // values.
    if (m_segments[CalculationArea])
        m_segments[CalculationArea]->GetAABB(minimum, maximum);
}

void COpenGLView2D::PaintLayers(glm::mat4& projection, glm::mat4& model, const glm::vec2& viewportSize)
{
    auto segments = [&](SegmentLayer layer) {
        // The size is set at every paint, so a resized viewport needs no update of its own.
        m_segments[layer]->SetViewPortSize(viewportSize);
        m_segments[layer]->RenderSegment(projection, model);
    };
    // The call order is the paint order. Moving PaintMicroCracks would change which line layers
    // the cracks are painted over.
    PaintDisksAndBonds(projection, model, viewportSize);
    segments(FixedLines);
    segments(MovableLines);
    PaintMicroCracks(projection, model, viewportSize);
    segments(Bolts);
    segments(SelectionLines);
    segments(SelectionSquares);
    segments(CuttingLines);
    segments(CalculationArea);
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
