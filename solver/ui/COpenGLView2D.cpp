// COpenGLView2D (solver): the line layers, their loading and the paint order.
#include "COpenGLView2D.h"

#include "CGL2DMovableLine.h"
#include "CGL2DSegment.h"

using namespace VOREX2DView;


// Strong focus, labels 10 pixels from the colour samples, rectangle selection, camera keys,
// repaints at once.
COpenGLView2D::COpenGLView2D(QWidget* parent)
    : CModelView2D(Options{Qt::StrongFocus, 10, 2, true, true},
                   LayerTable{LayerCount, DiskLayer, BondLayer, MicroCrackLayer}, MovableLineColors + 1, parent)
{
    InitGraphicsSetting();
}

// The release has to be called from this destructor: once the base destructor runs, virtual calls
// no longer reach this class's overrides such as ReleaseLineObjects.
COpenGLView2D::~COpenGLView2D() { ReleaseDrawingObjects(); }

void COpenGLView2D::CreateLineObjects()
{
    m_fixedLines = std::make_unique<CGL2DSegment>();
    m_movableLines = std::make_unique<CGL2DMovableLine>();
    m_bolts = std::make_unique<CGL2DSegment>();
    m_bolts->SetVertShow(true);
    m_calculationArea = std::make_unique<CGL2DSegment>();
    // The selected and unselected looks are set alike, so selection leaves the area's appearance
    // unchanged; ApplyGraphicsSetting keeps the same pairing.
    m_calculationArea->SetSelectedShow(glm::vec3(0.0f), true);
    m_calculationArea->SetUnSelectedShow(glm::vec3(0.0f), true);
}

void COpenGLView2D::ReleaseLineObjects()
{
    m_calculationArea.reset();
    m_fixedLines.reset();
    m_movableLines.reset();
    m_bolts.reset();
    // The flag falls with the object, so a newly created one is not fitted before its own data
    // arrives.
    m_calculationAreaHasData = false;
}

void COpenGLView2D::LoadLineLayer(int layer, int floatCount, const float* data)
{
    switch (layer)
    {
    case CalculationAreaLayer:
        m_calculationArea->LoadViewData(floatCount, data);
        // The count is in floats, and fewer than six keep the area out of the box:
        // CleanViewModelData sends 0, which clears the flag although the object itself stays.
        m_calculationAreaHasData = floatCount >= 6;
        break;
    case FixedLineLayer: m_fixedLines->LoadViewData(floatCount, data); break;
    case MovableLineLayer: m_movableLines->LoadViewData(floatCount, data); break;
    case BoltLayer: m_bolts->LoadViewData(floatCount, data); break;
    default: break;
    }
}

// Without area data both arguments stay as the caller set them, so the caller has to pass in
// usable starting values.
void COpenGLView2D::CalculationAreaBox(glm::vec2& minimum, glm::vec2& maximum) const
{
    if (m_calculationArea && m_calculationAreaHasData)
        m_calculationArea->GetAABB(minimum, maximum);
}

void COpenGLView2D::ApplyLineColorBarModes() { ApplyColorBarMode(*m_movableLines, MovableLineColors); }

void COpenGLView2D::PaintLayers(glm::mat4& projection, glm::mat4& model, const glm::vec2& viewportSize)
{
    // The order of the calls is the paint order, from disks and bonds to the calculation area. The
    // line objects are used without a null check, so CreateLineObjects must have run first.
    PaintDisksAndBonds(projection, model, viewportSize);
    m_fixedLines->SetViewPortSize(viewportSize);
    m_fixedLines->RenderSegment(projection, model);
    m_movableLines->SetViewPortSize(viewportSize);
    m_movableLines->RenderMovableLine(projection, model);
    PaintMicroCracks(projection, model, viewportSize);
    m_bolts->SetViewPortSize(viewportSize);
    m_bolts->RenderSegment(projection, model);
    m_calculationArea->SetViewPortSize(viewportSize);
    m_calculationArea->RenderSegment(projection, model);
}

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

void COpenGLView2D::LoadBoltData(int iDataNum, const float* pViewData) { LoadLayer(BoltLayer, iDataNum, pViewData); }

void COpenGLView2D::CleanViewModelData()
{
    // A layer is emptied by loading zero floats into it. A layer added to the enum has to be added
    // to this list too, or its old data survives the clean-up.
    for (Layer layer :
         {DiskLayer, CalculationAreaLayer, FixedLineLayer, MovableLineLayer, BondLayer, MicroCrackLayer, BoltLayer})
        LoadLayer(layer, 0, nullptr);
}

void COpenGLView2D::Test() {}

void COpenGLView2D::Test2() {}
