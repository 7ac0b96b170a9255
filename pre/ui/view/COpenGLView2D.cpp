// COpenGLView2D (pre-processor): the drawable stores, their paint order and the fit.
#include "COpenGLView2D.h"

#include "GL2DSimpleBond.h"
#include "GL2DSimpleDisk.h"
#include "GL2DSimpleFixedLine.h"
#include "GL2DSimpleMesh.h"
#include "GL2DSimplePolygon.h"
#include "GL2DSimpleSegment.h"

#include <QDebug>
#include <QVector3D>

using namespace VOREX2DView;

// Constructor and destructor are defined here because the header only forward-declares the
// drawables, and unique_ptr needs the complete types to destroy them.
PreViewStores::PreViewStores() = default;
PreViewStores::~PreViewStores() = default;

void PreViewStores::Clear()
{
    polygons.clear();
    segmentSets.clear();
    meshes.clear();
    diskMaterialGroups.clear();
    diskFreeGroups.clear();
    bondGroups.clear();
    fixedLines.clear();
    movableLines.clear();
    rockBolts.clear();
    solverOutlines.clear();
    enlargedInitialDisks.clear();
}

int PreViewStores::CountStoresHolding(int id) const
{
    // Each map counts 0 or 1, so the sum is the number of stores with this id: 0 when it is
    // unknown, 2 when, say, polygons and meshes both hold it.
    return int(polygons.count(id) + segmentSets.count(id) + meshes.count(id) + diskMaterialGroups.count(id) +
               diskFreeGroups.count(id) + bondGroups.count(id) + fixedLines.count(id) + movableLines.count(id) +
               rockBolts.count(id) + solverOutlines.count(id) + enlargedInitialDisks.count(id));
}

namespace
{
// Visits in ascending id order, the order of std::map, so within one store a higher id is painted
// later. Every entry is dereferenced, so a store must not hold a null pointer.
template <class Store, class F> void ForEach(Store& store, F&& f)
{
    for (auto& [id, object] : store)
        f(*object);
}

// Extends the box by the object's box when it has data (and, unless `evenHidden`, is shown).
template <class T> void Extend(const T& object, bool evenHidden, glm::vec2& low, glm::vec2& high)
{
    // An object that is skipped leaves the box as it was, so an empty drawable cannot pull the fit
    // towards the origin.
    if (!object.HasData() || (!evenHidden && !object.GetGeoShow()))
        return;
    glm::vec2 a(0.0f), b(0.0f);
    object.GetAABB(a, b);
    // Example: a box (0,0)-(10,5) extended by an object (-2,1)-(4,8) becomes (-2,0)-(10,8).
    low = glm::min(low, a);
    high = glm::max(high, b);
}
} // namespace


// Wheel focus, labels 5 pixels from the colour samples, rectangle selection, keys stop at the
// view, repaints scheduled.
COpenGLView2D::COpenGLView2D(QWidget* parent) : CView2DBase(Options{Qt::WheelFocus, 5, 2, false, false}, parent)
{
    m_camera.SetFitFactor(kFitFactor);
}

// The release is started here and not left to the base destructor: by then the stores would be
// gone and a virtual call would no longer reach this class's ReleaseLayerObjects.
COpenGLView2D::~COpenGLView2D() { ReleaseDrawingObjects(); }

// Pending work is left alone. After this MicroCracks returns null until CreateLayerObjects runs
// again.
void COpenGLView2D::ReleaseLayerObjects()
{
    m_stores.Clear();
    for (auto& layer : m_microCracks)
        layer.reset();
}

void COpenGLView2D::RunWithContext(std::function<void()> work)
{
    // False means that nothing ran, so the work is kept and runs once only. It is moved only after
    // the attempt, since the attempt still needs it.
    if (!WithContext(work))
        m_pendingWork.push_back(std::move(work));
}

void COpenGLView2D::CreateLayerObjects()
{
    // Applies the colours kept in the members, which covers a SetBackground call made before the
    // GL objects existed.
    ApplyBackgroundColors(m_backgroundTop, m_backgroundBottom);
    for (auto& layer : m_microCracks)
        layer = std::make_unique<GL2DSimpleSegment>();
}

void COpenGLView2D::FinishInitialization()
{
    // Items added before the GL objects existed get their drawables now, in order.
    std::vector<std::function<void()>> pending;
    // Swapping first keeps the loop valid if a piece of work calls RunWithContext and that appends
    // to m_pendingWork. The work is called directly here, so the context must already be current.
    pending.swap(m_pendingWork);
    for (auto& work : pending)
        work();
    // Comes after the pending work, so that the drawables it made count in the first fit.
    FitModelToView();
}

// The order of the calls is the paint order, from polygons at the bottom to solver outlines last.
// Hidden and empty drawables are not filtered here; they get their render call too.
void COpenGLView2D::PaintLayers(glm::mat4& projection, glm::mat4& model, const glm::vec2& viewportSize)
{
    const glm::vec2& size = viewportSize;
    ForEach(m_stores.polygons, [&](GL2DSimplePolygon& o) {
        o.SetViewPortSize(size);
        o.RenderPolygon(projection, model);
    });
    ForEach(m_stores.meshes, [&](GL2DSimpleMesh& o) {
        o.SetViewPortSize(size);
        o.RenderMesh(projection, model);
    });
    auto disks = [&](GL2DSimpleDisk& o) { o.RenderDisk(projection, model); };
    ForEach(m_stores.diskMaterialGroups, disks);
    ForEach(m_stores.diskFreeGroups, disks);
    ForEach(m_stores.enlargedInitialDisks, disks);
    ForEach(m_stores.bondGroups, [&](GL2DSimpleBond& o) {
        o.SetViewPortSize(size);
        o.RenderBond(projection, model);
    });
    auto segments = [&](GL2DSimpleSegment& o) {
        o.SetViewPortSize(size);
        o.RenderSegment(projection, model);
    };
    auto lines = [&](GL2DSimpleFixedLine& o) {
        o.SetViewPortSize(size);
        o.RenderFixedLine(projection, model);
    };
    ForEach(m_stores.segmentSets, segments);
    ForEach(m_stores.rockBolts, lines);
    // The layers are dereferenced without a check, so painting must fall between
    // CreateLayerObjects and ReleaseLayerObjects.
    for (auto& layer : m_microCracks)
        segments(*layer);
    ForEach(m_stores.fixedLines, lines);
    ForEach(m_stores.movableLines, lines);
    ForEach(m_stores.solverOutlines, segments);
}

// Counts only what is both filled and shown; the micro-crack layers are not asked. The rule
// differs from the fit: with one hidden movable line as the only object this returns false, while
// FitModelToView still takes that line's box.
bool COpenGLView2D::HasRenderData() const
{
    bool any = false;
    auto check = [&any](const auto& store) {
        for (const auto& [id, object] : store)
            any = any || (object->HasData() && object->GetGeoShow());
    };
    check(m_stores.polygons);
    check(m_stores.segmentSets);
    check(m_stores.meshes);
    check(m_stores.diskMaterialGroups);
    check(m_stores.diskFreeGroups);
    check(m_stores.bondGroups);
    check(m_stores.fixedLines);
    check(m_stores.movableLines);
    check(m_stores.rockBolts);
    check(m_stores.solverOutlines);
    check(m_stores.enlargedInitialDisks);
    return any;
}

void COpenGLView2D::FitModelToView()
{
    // The box starts inverted, so the first object that counts replaces both corners. If none
    // counts it reaches FitBoxToView still inverted.
    glm::vec2 low(1e30f), high(-1e30f);
    auto shown = [&](const auto& store) {
        for (const auto& [id, object] : store)
            Extend(*object, false, low, high);
    };
    // Movable lines and solver outlines count even when hidden, so showing or hiding them does not
    // change the fit. They still need data.
    auto always = [&](const auto& store) {
        for (const auto& [id, object] : store)
            Extend(*object, true, low, high);
    };
    shown(m_stores.polygons);
    shown(m_stores.meshes);
    shown(m_stores.diskMaterialGroups);
    shown(m_stores.diskFreeGroups);
    shown(m_stores.enlargedInitialDisks);
    shown(m_stores.bondGroups);
    shown(m_stores.segmentSets);
    shown(m_stores.rockBolts);
    shown(m_stores.fixedLines);
    always(m_stores.movableLines);
    always(m_stores.solverOutlines);
    if (FitBoxToView(low, high))
        qDebug() << "Zoom" << m_camera.Zoom();
    update();
}

void COpenGLView2D::SetBackground(QVector3D TopColor, QVector3D BottomColor)
{
    m_backgroundTop = glm::vec3(TopColor.x(), TopColor.y(), TopColor.z());
    m_backgroundBottom = glm::vec3(BottomColor.x(), BottomColor.y(), BottomColor.z());
    // The result can be ignored: if there are no GL objects yet, CreateLayerObjects applies the
    // stored members later, so nothing has to be queued.
    WithContext([this] { ApplyBackgroundColors(m_backgroundTop, m_backgroundBottom); });
    update();
}
