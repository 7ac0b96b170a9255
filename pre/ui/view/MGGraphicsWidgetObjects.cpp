// MGGraphicsWidget: the model tree's drawables — add, update, remove and clear from property maps.
#include "MGGraphicsWidget.h"

#include "COpenGLView2D.h"
#include "GL2DSimpleBond.h"
#include "GL2DSimpleDisk.h"
#include "GL2DSimpleFixedLine.h"
#include "GL2DSimpleMesh.h"
#include "GL2DSimplePolygon.h"
#include "GL2DSimpleSegment.h"
#include "PreDrawableKind.h"
#include "PreKeys.h"
#include "PreViewSettingsAccess.h"
#include "PreViewTriangulator.h"

#include <QList>

#include <type_traits>

using namespace VOREX2DView;
using namespace PreViewSettings;
using K = EDrawableKind;
namespace GeoKey = PreKeys::Geo;
namespace GroupKey = PreKeys::Group;
namespace SettingKey = PreKeys::ViewSetting;

namespace
{
// Every kind but the micro-cracks has a store of drawables.
bool CreatesDrawable(std::optional<K> kind) { return kind && *kind != K::MicroCracks; }

// Fill and edge visibility of a fill-and-edge choice: 0 both, 1 fill, 2 edge, else neither.
bool FillShown(int choice) { return choice == 0 || choice == 1; }
bool EdgeShown(int choice) { return choice == 0 || choice == 2; }

// The count passed on is the number of floats, not of vertices. The list lives only for this call,
// so LoadViewData has to take what it needs before returning.
template <class T> void LoadFloats(T& object, const QVariantMap& item, const char* key = GeoKey::VertData)
{
    const QList<float> floats = Floats(item.value(QLatin1String(key)));
    object.LoadViewData(static_cast<int>(floats.size()), floats.constData());
}

// The three line kinds: settings keys of the selected colour, the unselected colour and the width.
struct LineKeys
{
    const char* selected;
    const char* unselected;
    const char* width;
};
// Fixed lines are the default branch, so any kind other than the other two gets their keys;
// callers pass line kinds only.
LineKeys LineKeysOf(K kind)
{
    switch (kind)
    {
    case K::MovableLine:
        return {SettingKey::SelectMovableLineColor, SettingKey::UnSelectMovableLineColor, SettingKey::MovableLineWidth};
    case K::RockBolt:
        return {SettingKey::SelectRockBoltColor, SettingKey::UnSelectRockBoltColor, SettingKey::RockBoltWidth};
    default: return {SettingKey::SelectFixedLineColor, SettingKey::UnSelectFixedLineColor, SettingKey::FixedLineWidth};
    }
}

// The three line kinds share one drawable class but have separate stores. A kind that is no line
// kind would silently get the fixed-line store.
PreViewStores::Store<GL2DSimpleFixedLine>& LineStore(PreViewStores& stores, K kind)
{
    return kind == K::MovableLine ? stores.movableLines : kind == K::RockBolt ? stores.rockBolts : stores.fixedLines;
}

// The enlarged initial disks are the fallback here, so this too must be called with disk kinds
// only.
PreViewStores::Store<GL2DSimpleDisk>& DiskStore(PreViewStores& stores, K kind)
{
    return kind == K::DiskMaterialGroup ? stores.diskMaterialGroups
           : kind == K::DiskFreeGroup   ? stores.diskFreeGroups
                                        : stores.enlargedInitialDisks;
}

PreViewStores::Store<GL2DSimpleSegment>& SegmentStore(PreViewStores& stores, K kind)
{
    return kind == K::SolverOutline ? stores.solverOutlines : stores.segmentSets;
}

// Calls `op` with the store of a kind (none for the micro-cracks, which have no store).
template <class Op> bool WithStoreOf(PreViewStores& stores, K kind, Op&& op)
{
    // There is no default branch, which lets a compiler warn when a new kind is added without a
    // store. `op` is instantiated for each store type and must therefore be generic and return
    // something convertible to bool.
    switch (kind)
    {
    case K::Polygon: return op(stores.polygons);
    case K::SegmentSet:
    case K::SolverOutline: return op(SegmentStore(stores, kind));
    case K::Mesh: return op(stores.meshes);
    case K::FixedLine:
    case K::MovableLine:
    case K::RockBolt: return op(LineStore(stores, kind));
    case K::DiskMaterialGroup:
    case K::DiskFreeGroup:
    case K::EnlargedInitialDisks: return op(DiskStore(stores, kind));
    case K::BondGroup: return op(stores.bondGroups);
    case K::MicroCracks: return false;
    }
    return false;
}

// Erases an id from its kind's store; false when it is not there.
bool EraseFromStore(PreViewStores& stores, K kind, int id)
{
    return WithStoreOf(stores, kind, [id](auto& store) { return store.erase(id) != 0; });
}

// Work handed to RunWithContext can run after the item has changed again, so UpdateRenderObject
// asks this just before it touches the drawable.
bool StoreHolds(PreViewStores& stores, K kind, int id)
{
    return WithStoreOf(stores, kind, [id](auto& store) { return store.count(id) != 0; });
}

// A bond drawable in the settings' look, without bonds yet.
std::unique_ptr<GL2DSimpleBond> NewBondDrawable(const QVariantMap& s)
{
    // Used by both AddDrawable and AddBondsInPieces, so a bond group starts with the same look
    // whichever way it is loaded.
    auto bond = std::make_unique<GL2DSimpleBond>();
    bond->SetSelectedColor(Vec(s, SettingKey::SelectBondColor));
    bond->SetUnSelectedColor(Vec(s, SettingKey::UnSelectBondColor));
    bond->SetLineWidth(Real(s, SettingKey::BondLineWidth));
    bond->SetShowBond(Whole(s, SettingKey::BondShow), Real(s, SettingKey::BondScaleLength),
                      Real(s, SettingKey::BondScaleWidth));
    return bond;
}

// The most a bond group sends to the GPU between two chances of the window to draw, during a load.
constexpr size_t kBondUploadPiece = size_t(16) << 20;
} // namespace

// Style at creation (and the item's custom keys that mirror it), then the data.
void MGGraphicsWidget::AddDrawable(const QVariantMap& item, EDrawableKind kind, int id)
{
    const QVariantMap& s = m_settings;
    PreViewStores& stores = m_view->Stores();
    switch (kind)
    {
    case K::Polygon: {
        auto polygon = std::make_unique<GL2DSimplePolygon>();
        // Set ahead of LoadFloats so that the triangulator is in place when the vertices arrive.
        polygon->SetTriangulator(KernelPolygonTriangulator());
        polygon->SetPolygonFillColor(Vec(s, SettingKey::GeoPolygonFaceColor));
        polygon->SetPolygonEdgeColor(Vec(s, SettingKey::GeoPolygonLineColor));
        polygon->SetPolygonEdgeWidth(Real(s, SettingKey::GeoPolygonLineWidth));
        LoadFloats(*polygon, item);
        // The id is fresh from AddRenderObject's counter, so the assignment creates an entry and
        // replaces none. The other cases rely on the same rule.
        stores.polygons[id] = std::move(polygon);
        break;
    }
    case K::SegmentSet:
    case K::SolverOutline: {
        const bool outline = kind == K::SolverOutline;
        auto segment = std::make_unique<GL2DSimpleSegment>();
        segment->SetSegmentColor(Vec(s, outline ? SettingKey::CalculationAreaLineColor : SettingKey::GeoSegmentColor));
        segment->SetLineWidth(Real(s, outline ? SettingKey::CalculationAreaLineWidth : SettingKey::GeoSegmentWidth));
        LoadFloats(*segment, item);
        SegmentStore(stores, kind)[id] = std::move(segment);
        break;
    }
    case K::Mesh: {
        auto mesh = std::make_unique<GL2DSimpleMesh>();
        mesh->SetMeshFillColor(Vec(s, SettingKey::GeoMeshFaceColor));
        mesh->SetMeshEdgeColor(Vec(s, SettingKey::GeoMeshLineColor));
        mesh->SetMeshEdgeWidth(Real(s, SettingKey::GeoMeshLineWidth));
        const QList<float> floats = Floats(item.value(GeoKey::VertData));
        // If the variant is absent or holds another type, value() returns an empty vector and the
        // mesh is loaded without cells.
        auto cells = item.value(GeoKey::MeshVertData).value<std::vector<std::vector<int>>>();
        mesh->LoadViewData(static_cast<int>(floats.size()), floats.constData(), cells);
        stores.meshes[id] = std::move(mesh);
        break;
    }
    case K::FixedLine:
    case K::MovableLine:
    case K::RockBolt: {
        const LineKeys keys = LineKeysOf(kind);
        auto line = std::make_unique<GL2DSimpleFixedLine>();
        line->SetSelectedColor(Vec(s, keys.selected));
        line->SetUnSelectedColor(Vec(s, keys.unselected));
        line->SetLineWidth(Real(s, keys.width));
        LoadFloats(*line, item);
        LineStore(stores, kind)[id] = std::move(line);
        break;
    }
    case K::DiskMaterialGroup:
    case K::DiskFreeGroup:
    case K::EnlargedInitialDisks: {
        const bool enlarged = kind == K::EnlargedInitialDisks;
        auto disk = std::make_unique<GL2DSimpleDisk>();
        // Enlarged initial disks get one colour for both states, so being selected does not change
        // their look.
        disk->SetSelectedColor(Vec(s, enlarged ? SettingKey::EnlargeInitialDiskColor : SettingKey::SelectDiskColor));
        disk->SetColor(Vec(s, enlarged ? SettingKey::EnlargeInitialDiskColor : SettingKey::UnSelectDiskColor));
        LoadFloats(*disk, item);
        DiskStore(stores, kind)[id] = std::move(disk);
        break;
    }
    case K::BondGroup: {
        auto bond = NewBondDrawable(s);
        LoadFloats(*bond, item);
        stores.bondGroups[id] = std::move(bond);
        break;
    }
    // Micro-cracks end here: their three layers belong to the view and are filled by
    // UpdateMicroCracks, not created per item.
    default: break;
    }
}

namespace
{
// The item's custom keys that mirror the style a new drawable takes from the settings.
void WriteCreationStyle(QVariantMap& item, const QVariantMap& s, K kind)
{
    // Copies the variant as it is, keeping the type stored in the settings, and replaces any value
    // the item already had under that key.
    auto copy = [&](const char* to, const char* from) { item.insert(QLatin1String(to), s.value(QLatin1String(from))); };
    switch (kind)
    {
    case K::Polygon:
        copy(GeoKey::CustomFaceColor, SettingKey::GeoPolygonFaceColor);
        copy(GeoKey::CustomLineColor, SettingKey::GeoPolygonLineColor);
        copy(GeoKey::CustomLineWidth, SettingKey::GeoPolygonLineWidth);
        break;
    case K::SegmentSet:
        copy(GeoKey::CustomLineColor, SettingKey::GeoSegmentColor);
        copy(GeoKey::CustomLineWidth, SettingKey::GeoSegmentWidth);
        break;
    case K::Mesh:
        copy(GeoKey::CustomFaceColor, SettingKey::GeoMeshFaceColor);
        copy(GeoKey::CustomLineColor, SettingKey::GeoMeshLineColor);
        copy(GeoKey::CustomLineWidth, SettingKey::GeoMeshLineWidth);
        break;
    case K::FixedLine:
    case K::MovableLine:
    case K::RockBolt: {
        const LineKeys keys = LineKeysOf(kind);
        // Only the unselected colour is mirrored. The selected colour has no custom key and is
        // taken from the settings even for an item in its own look.
        copy(GroupKey::CustomLineColor, keys.unselected);
        copy(GroupKey::CustomLineWidth, keys.width);
        break;
    }
    case K::DiskMaterialGroup:
    case K::DiskFreeGroup: copy(GroupKey::CustomDiskColor, SettingKey::UnSelectDiskColor); break;
    case K::BondGroup:
        // Bonds mirror their width and two scales besides the colour, because UpdateBonds reads
        // all four from the item once it is custom.
        copy(GroupKey::CustomBondColor, SettingKey::UnSelectBondColor);
        copy(GroupKey::BondLineWidth, SettingKey::BondLineWidth);
        copy(GroupKey::BondScaleLength, SettingKey::BondScaleLength);
        copy(GroupKey::BondScaleWidth, SettingKey::BondScaleWidth);
        break;
    case K::SolverOutline:
        copy(GeoKey::CustomLineColor, SettingKey::CalculationAreaLineColor);
        copy(GeoKey::CustomLineWidth, SettingKey::CalculationAreaLineWidth);
        break;
    // Enlarged initial disks have no custom keys to fill, since they are drawn from the settings
    // whatever the item says.
    default: break;
    }
}

// What an update writes back into a global-style item: the colour it now shows.
void WriteGlobalColour(QVariantMap& item, const QVariantMap& s, K kind, bool custom)
{
    auto copy = [&](const char* to, const char* from) { item.insert(QLatin1String(to), s.value(QLatin1String(from))); };
    // Tested before `custom` because the outline ignores the item's own look: even a custom
    // outline item shows the settings' colour and must report it.
    if (kind == K::SolverOutline)
    {
        copy(GeoKey::CustomLineColor, SettingKey::CalculationAreaLineColor);
        return;
    }
    // A custom item's keys are the source of its look; writing here would overwrite the user's
    // choice.
    if (custom)
        return;
    // Widths are not written back, and polygons and meshes fall through to the default with
    // nothing changed.
    switch (kind)
    {
    case K::SegmentSet: copy(GeoKey::CustomLineColor, SettingKey::GeoSegmentColor); break;
    case K::FixedLine:
    case K::MovableLine:
    case K::RockBolt: copy(GroupKey::CustomLineColor, LineKeysOf(kind).unselected); break;
    case K::DiskMaterialGroup:
    case K::DiskFreeGroup: copy(GroupKey::CustomDiskColor, SettingKey::UnSelectDiskColor); break;
    case K::BondGroup: copy(GroupKey::CustomBondColor, SettingKey::UnSelectBondColor); break;
    default: break;
    }
}
} // namespace

// Bookkeeping on the item and the id sets happens at once, while the drawing work goes through the
// view's context and may wait for it. The caller's map is changed: it gains the render id and,
// unless custom, the style keys.
void MGGraphicsWidget::AddRenderObject(QVariantMap& itemData)
{
    if (!itemData.contains(GeoKey::GeoShowType))
        return;
    const std::optional<EDrawableKind> kindOrNone = DrawableKindOf(itemData);
    int id = -1;
    // A new item starts with the view's look; an item in its own look (a saved one drawn again,
    // say on reopening the project) keeps the colours and widths it was given and is drawn so.
    const bool custom = itemData.value(GeoKey::UseCustomShow).toInt() != 0;
    // An item without a kind carries MicroCracks from here on, but its id stays -1. AddDrawable
    // and the update in FinishAdd both require an id of 0 or more, so the value is not acted on.
    const K kind = kindOrNone.value_or(K::MicroCracks);
    if (CreatesDrawable(kindOrNone))
    {
        // The counter only moves forward, so the first drawable gets 0 and the next 1, and an id
        // is not reused after a removal. Micro-cracks and items without a kind use up no id.
        id = m_nextRenderObjectId++;
        if (!custom)
            WriteCreationStyle(itemData, m_settings, kind);
        // Later updates and removals find the drawable through this key. An id that came in with a
        // saved item is replaced.
        itemData.insert(PreKeys::View::RenderObjectId, id);
        // Entered before the drawable exists, so an update arriving while the creation still waits
        // is accepted rather than dropped.
        m_liveIds[id] = kind;
        // Membership marks the drawables that follow the view's settings; an item with its own
        // look stays out.
        if (HasGlobalStyle(kind) && !custom)
            m_globalStyle[GlobalStyleSetOf(kind)].insert(id);
    }
    // Taken after the keys above are written, since UpdateDrawable reads the render id from this
    // map.
    const QVariantMap item = itemData; // shared, not copied: the data is only read
    // The piecewise path needs both runner functions and a view that can draw. If AddBondsInPieces
    // returns false it has stored nothing, and the ordinary path below does the whole add.
    if (id >= 0 && kind == K::BondGroup && m_loadOffGuiThread && m_loadLetDraw && m_view->HasDrawingObjects() &&
        AddBondsInPieces(item, id, custom))
    {
        m_view->update();
        return;
    }
    // Everything is captured by value because the work may run after this call has returned and
    // the caller's map has changed.
    m_view->RunWithContext([this, item, kind, id, custom] {
        // Read before the drawable is added, so that FinishAdd can tell whether this item brought
        // the first data into the view.
        const bool hadData = m_view->HasRenderData();
        if (id >= 0)
            AddDrawable(item, kind, id);
        FinishAdd(item, kind, id, custom, hadData);
    });
    m_view->update();
}

// Must run with the context current, as UpdateDrawable and ApplyColorBarToDrawables touch the
// drawables; both callers run it inside RunWithContext.
void MGGraphicsWidget::FinishAdd(const QVariantMap& item, EDrawableKind kind, int id, bool custom, bool hadData)
{
    // Creation styles from the settings alone, so an item with its own look needs an update pass
    // to get its colours, widths and visibility.
    if (id >= 0 && custom)
        UpdateDrawable(item, kind);
    // The view is fitted only when it goes from empty to holding data. Later adds leave the user's
    // pan and zoom alone.
    if (!hadData && m_view->HasRenderData())
        m_view->FitModelToView();
    // From 2 upwards the colour bar is handed to the drawables again, because the new one has only
    // its plain colours so far. The range is refreshed afterwards.
    if (Whole(m_settings, SettingKey::ShowedPhysicalQuantity) >= 2)
    {
        ApplyColorBarToDrawables();
        UpdateColorBarRange();
    }
}

// Both functions must be set for piecewise loading; if either is empty, AddRenderObject takes the
// ordinary path.
void MGGraphicsWidget::SetLoadRunner(std::function<void(const std::function<void()>&)> offGuiThread,
                                     std::function<void()> letDraw)
{
    m_loadOffGuiThread = std::move(offGuiThread);
    m_loadLetDraw = std::move(letDraw);
}

// Builds the geometry off the GUI thread, stores an empty drawable, uploads in pieces and then
// finishes as any other add does. False is returned only while nothing has been stored, so the
// caller can start over; once the drawable is in its store the result is true.
bool MGGraphicsWidget::AddBondsInPieces(const QVariantMap& item, int id, bool custom)
{
    // Reads the same three settings as NewBondDrawable, so the geometry prepared here fits the
    // drawable that later receives it. They are read on the GUI thread, before the worker starts.
    GL2DSimpleBondShow show;
    show.SetShowBond(Whole(m_settings, SettingKey::BondShow), Real(m_settings, SettingKey::BondScaleLength),
                     Real(m_settings, SettingKey::BondScaleWidth));
    GL2DSimpleBondPrepared prepared;
    {
        const QList<float> floats = Floats(item.value(GeoKey::VertData));
        // The lambda refers to locals of this function and `prepared` is used right afterwards, so
        // the runner must not return before the work is done. It touches no member of the widget,
        // which keeps GUI state off the worker.
        m_loadOffGuiThread([&prepared, &floats, &show] {
            prepared = GL2DSimpleBond::PrepareViewData(static_cast<int>(floats.size()), floats.constData(), show);
        });
    }
    PreViewStores& stores = m_view->Stores();
    bool hadData = false;
    // The drawable joins its store at once and is drawn once its last piece is sent.
    if (!m_view->RunNowWithContext([&] {
            // Taken before the drawable joins the store; FinishAdd compares it with the state
            // after the last piece to decide on fitting the view.
            hadData = m_view->HasRenderData();
            auto bond = NewBondDrawable(m_settings);
            bond->LoadPreparedData(std::move(prepared));
            stores.bondGroups[id] = std::move(bond);
        }))
        return false;
    // Alternates between sending one piece and letting the window draw. No draw is requested after
    // the last piece, since the finishing work and the caller's update() follow.
    for (bool sent = false; !sent;)
    {
        // Nothing takes the drawable away during a load; were it gone, so is the work.
        const auto it = stores.bondGroups.find(id);
        // The drawable is looked up anew in each round instead of keeping a pointer across
        // m_loadLetDraw, which hands control away. Giving up here returns true, because false
        // would make the caller add the same group a second time.
        if (it == stores.bondGroups.end() || !m_view->RunNowWithContext([&sent, bond = it->second.get()] {
                sent = bond->UploadPiece(kBondUploadPiece);
            }))
            return true;
        if (!sent)
            m_loadLetDraw();
    }
    // Locals go in by value, as this work too may run after the function has returned.
    m_view->RunWithContext([this, item, id, custom, hadData] { FinishAdd(item, K::BondGroup, id, custom, hadData); });
    return true;
}

namespace
{
// What every update reads: the item, the view's settings, the custom-look choice and visibility.
struct UpdateArgs
{
    // The references point at the caller's item and at m_settings, so the struct may be used only
    // within the one UpdateDrawable call that builds it.
    const QVariantMap& item;
    const QVariantMap& s;
    int id;
    int useCustom; // 0 the view's look; else the item's own, 1 + a fill-and-edge choice
    bool custom;
    bool shown;
};

// Fill-and-edge look of a polygon or mesh: the item's own when custom, else the settings'.
struct FillStyle
{
    int choice;
    glm::vec3 face;
    glm::vec3 edge;
    float width;
};

// The look an update gives a polygon (else a mesh).
FillStyle FillStyleOf(const UpdateArgs& a, bool polygon)
{
    const QVariantMap& s = a.s;
    const QVariantMap& item = a.item;
    const bool custom = a.custom;
    // The custom number is shifted by one because 0 means the view's look: 1 becomes choice 0 and
    // shows fill and edge, 2 becomes 1 and shows the fill, 3 becomes 2 and shows the edge. All
    // four fields come from the same source, item or settings.
    return {custom ? a.useCustom - 1 : Whole(s, polygon ? SettingKey::GeoPolygonShowType : SettingKey::GeoMeshShowType),
            custom ? Vec(item, GeoKey::CustomFaceColor)
                   : Vec(s, polygon ? SettingKey::GeoPolygonFaceColor : SettingKey::GeoMeshFaceColor),
            custom ? Vec(item, GeoKey::CustomLineColor)
                   : Vec(s, polygon ? SettingKey::GeoPolygonLineColor : SettingKey::GeoMeshLineColor),
            custom ? Real(item, GeoKey::CustomLineWidth)
                   : Real(s, polygon ? SettingKey::GeoPolygonLineWidth : SettingKey::GeoMeshLineWidth)};
}

// The style setters of a fill-and-edge drawable: fill colour, edge colour, edge width, and
// whether fill and edge show.
template <class T> struct FillSetters
{
    // The polygon and mesh classes name their setters differently; these member pointers let
    // UpdateFilled serve both with one body.
    void (T::*fillColor)(const glm::vec3&);
    void (T::*edgeColor)(const glm::vec3&);
    void (T::*edgeWidth)(float);
    void (T::*fillShow)(bool);
    void (T::*edgeShow)(bool);
};

// The two fill-and-edge kinds' setters.
constexpr FillSetters<GL2DSimplePolygon> kPolygonSetters{
    &GL2DSimplePolygon::SetPolygonFillColor, &GL2DSimplePolygon::SetPolygonEdgeColor,
    &GL2DSimplePolygon::SetPolygonEdgeWidth, &GL2DSimplePolygon::SetPolygonFillShow,
    &GL2DSimplePolygon::SetPolygonEdgeShow};
// The order must follow the struct. Both colour setters have the same type, as do both show
// setters, so a swapped pair would still compile.
constexpr FillSetters<GL2DSimpleMesh> kMeshSetters{&GL2DSimpleMesh::SetMeshFillColor, &GL2DSimpleMesh::SetMeshEdgeColor,
                                                   &GL2DSimpleMesh::SetMeshEdgeWidth, &GL2DSimpleMesh::SetMeshFillShow,
                                                   &GL2DSimpleMesh::SetMeshEdgeShow};

// A polygon's vertex data.
void LoadFilledData(GL2DSimplePolygon& o, const QVariantMap& item) { LoadFloats(o, item); }

// A mesh's vertex data and cells.
void LoadFilledData(GL2DSimpleMesh& o, const QVariantMap& item)
{
    const QList<float> floats = Floats(item.value(GeoKey::VertData));
    // Both the floats and the cells are read again on each update, so the item has to keep them
    // after it was added.
    auto cells = item.value(GeoKey::MeshVertData).value<std::vector<std::vector<int>>>();
    o.LoadViewData(static_cast<int>(floats.size()), floats.constData(), cells);
}

// Restyles and reloads a polygon or a mesh, then sets whether it shows.
template <class T> void UpdateFilled(T& o, const FillSetters<T>& set, const UpdateArgs& a)
{
    // Decided at compile time from the drawable's type; whatever is not a polygon reads the mesh
    // settings.
    const FillStyle style = FillStyleOf(a, std::is_same_v<T, GL2DSimplePolygon>);
    (o.*set.fillColor)(style.face);
    (o.*set.edgeColor)(style.edge);
    (o.*set.edgeWidth)(style.width);
    (o.*set.fillShow)(FillShown(style.choice));
    (o.*set.edgeShow)(EdgeShown(style.choice));
    // The data is reloaded even when only the style changed, so an item whose vertex key has been
    // emptied would lose its drawing on the next update.
    LoadFilledData(o, a.item);
    o.SetGeoShow(a.shown);
}

// Restyles and reloads a segment set or the solver's outline (the outline always in the view's look).
void UpdateSegments(PreViewStores& stores, const UpdateArgs& a, K kind)
{
    const QVariantMap& s = a.s;
    const bool outline = kind == K::SolverOutline;
    const bool own = a.custom && !outline;
    // at() throws on a missing id, here and in the other updates. UpdateRenderObject checks
    // StoreHolds first, and FinishAdd runs after the drawable was stored.
    GL2DSimpleSegment& o = *SegmentStore(stores, kind).at(a.id);
    o.SetSegmentColor(own ? Vec(a.item, GeoKey::CustomLineColor)
                          : Vec(s, outline ? SettingKey::CalculationAreaLineColor : SettingKey::GeoSegmentColor));
    o.SetLineWidth(own ? Real(a.item, GeoKey::CustomLineWidth)
                       : Real(s, outline ? SettingKey::CalculationAreaLineWidth : SettingKey::GeoSegmentWidth));
    LoadFloats(o, a.item);
    o.SetGeoShow(a.shown);
}

// Restyles and reloads a fixed line, a movable line or a rock bolt.
void UpdateLine(PreViewStores& stores, const UpdateArgs& a, K kind)
{
    const QVariantMap& s = a.s;
    const LineKeys keys = LineKeysOf(kind);
    GL2DSimpleFixedLine& o = *LineStore(stores, kind).at(a.id);
    // Taken from the settings even for a custom item, so selected lines of one kind share a
    // colour.
    o.SetSelectedColor(Vec(s, keys.selected));
    o.SetUnSelectedColor(a.custom ? Vec(a.item, GroupKey::CustomLineColor) : Vec(s, keys.unselected));
    o.SetLineWidth(a.custom ? Real(a.item, GroupKey::CustomLineWidth) : Real(s, keys.width));
    LoadFloats(o, a.item);
    o.SetGeoShow(a.shown);
}

// Recolours and reloads a disk group or the enlarged initial disks (those always in the view's look).
void UpdateDisks(PreViewStores& stores, const UpdateArgs& a, K kind)
{
    const QVariantMap& s = a.s;
    const bool enlarged = kind == K::EnlargedInitialDisks;
    GL2DSimpleDisk& o = *DiskStore(stores, kind).at(a.id);
    o.SetSelectedColor(Vec(s, enlarged ? SettingKey::EnlargeInitialDiskColor : SettingKey::SelectDiskColor));
    // A custom disk group changes only its unselected colour; the selected one above stays the
    // view's.
    o.SetColor(a.custom && !enlarged
                   ? Vec(a.item, GroupKey::CustomDiskColor)
                   : Vec(s, enlarged ? SettingKey::EnlargeInitialDiskColor : SettingKey::UnSelectDiskColor));
    o.SetGeoShow(a.shown);
    LoadFloats(o, a.item);
}

// Restyles and reloads a bond group; a custom item's shape keys come from the item itself.
void UpdateBonds(PreViewStores& stores, const UpdateArgs& a)
{
    const QVariantMap& s = a.s;
    GL2DSimpleBond& o = *stores.bondGroups.at(a.id);
    const QVariantMap& item = a.item;
    o.SetSelectedColor(Vec(s, SettingKey::SelectBondColor));
    o.SetUnSelectedColor(a.custom ? Vec(item, GroupKey::CustomBondColor) : Vec(s, SettingKey::UnSelectBondColor));
    o.SetLineWidth(a.custom ? Real(item, GroupKey::BondLineWidth) : Real(s, SettingKey::BondLineWidth));
    // For bonds the shifted number is the bond display choice, not a fill-and-edge choice: a
    // UseCustomShow of 1 passes 0. The two scales come from the same source as the choice.
    o.SetShowBond(a.custom ? a.useCustom - 1 : Whole(s, SettingKey::BondShow),
                  a.custom ? Real(item, GroupKey::BondScaleLength) : Real(s, SettingKey::BondScaleLength),
                  a.custom ? Real(item, GroupKey::BondScaleWidth) : Real(s, SettingKey::BondScaleWidth));
    o.SetGeoShow(a.shown);
    LoadFloats(o, a.item);
}

// Reloads the view's three micro-crack layers, each with its own data, visibility and style keys.
void UpdateMicroCracks(COpenGLView2D& view, const QVariantMap& item)
{
    struct Layer
    {
        COpenGLView2D::MicroCrackLayer layer;
        const char* data;
        const char* show;
        const char* colour;
        const char* width;
    };
    // The four keys of a row have the same type, so they must be kept in the order data, show,
    // colour, width; the compiler would not notice a swap.
    static constexpr Layer layers[] = {{COpenGLView2D::PrimaryCracks, GroupKey::VertData1, GroupKey::PrimaryCrackShow,
                                        GroupKey::PrimaryCrackColor, GroupKey::PrimaryCrackWidth},
                                       {COpenGLView2D::ShearCracks, GroupKey::VertData2, GroupKey::ShearCrackShow,
                                        GroupKey::ShearCrackColor, GroupKey::ShearCrackWidth},
                                       {COpenGLView2D::TensileCracks, GroupKey::VertData3, GroupKey::TensileCrackShow,
                                        GroupKey::TensileCrackColor, GroupKey::TensileCrackWidth}};
    for (const Layer& layer : layers)
    {
        // The layers belong to the view and exist once for all items, so this replaces their
        // content instead of creating drawables.
        GL2DSimpleSegment& o = *view.MicroCracks(layer.layer);
        LoadFloats(o, item, layer.data);
        // The node's show keys hold its panel's combo index: 0 "显示", 1 "隐藏".
        o.SetGeoShow(item.value(QLatin1String(layer.show)).toInt() == 0);
        o.SetSegmentColor(Vec(item, layer.colour));
        o.SetLineWidth(Real(item, layer.width));
    }
}
} // namespace

// Table of the update: data, visibility and the global or custom style; the context is current.
void MGGraphicsWidget::UpdateDrawable(const QVariantMap& item, EDrawableKind kind)
{
    PreViewStores& stores = m_view->Stores();
    // A missing key reads as 0, which means the view's look. In the same way a missing GeoShow key
    // reads as false and hides the drawable.
    const int useCustom = item.value(GeoKey::UseCustomShow).toInt();
    const UpdateArgs a{item,      m_settings,     item.value(PreKeys::View::RenderObjectId).toInt(),
                       useCustom, useCustom != 0, item.value(GeoKey::GeoShow).toBool()};
    switch (kind)
    {
    case K::Polygon: UpdateFilled(*stores.polygons.at(a.id), kPolygonSetters, a); break;
    case K::Mesh: UpdateFilled(*stores.meshes.at(a.id), kMeshSetters, a); break;
    case K::SegmentSet:
    case K::SolverOutline: UpdateSegments(stores, a, kind); break;
    case K::FixedLine:
    case K::MovableLine:
    case K::RockBolt: UpdateLine(stores, a, kind); break;
    case K::DiskMaterialGroup:
    case K::DiskFreeGroup:
    case K::EnlargedInitialDisks: UpdateDisks(stores, a, kind); break;
    case K::BondGroup: UpdateBonds(stores, a); break;
    case K::MicroCracks: UpdateMicroCracks(*m_view, item); break;
    default: break;
    }
}

// Brings the item, the global-style set and the drawable in line with each other, in that order.
// The first two change at once; the drawable changes when the view runs the work.
void MGGraphicsWidget::UpdateRenderObject(QVariantMap& itemData)
{
    if (!itemData.contains(GeoKey::GeoShowType))
        return;
    const std::optional<EDrawableKind> kindOrNone = DrawableKindOf(itemData);
    // Without a kind there is no drawable to change, so only the colour bar's range is refreshed.
    if (!kindOrNone)
    {
        UpdateColorBarRange();
        return;
    }
    const K kind = *kindOrNone;
    // The default -1 is not an id the counter gives out, so an item that was never added fails the
    // check below. Micro-cracks have no id and skip that check.
    const int id = itemData.value(PreKeys::View::RenderObjectId, -1).toInt();
    // The kind has to match as well as the id, since each kind has its own store and the drawable
    // would be sought in the wrong one.
    if (kind != K::MicroCracks && !(m_liveIds.count(id) != 0 && m_liveIds.at(id) == kind))
        return;
    const bool custom = itemData.value(GeoKey::UseCustomShow).toInt() != 0;
    WriteGlobalColour(itemData, m_settings, kind, custom);
    // Moves the id in or out of the set when the item switches between the view's look and its
    // own, so that a later change of the settings reaches the right drawables. Repeating either
    // step is harmless.
    if (HasGlobalStyle(kind))
    {
        if (custom)
            m_globalStyle[GlobalStyleSetOf(kind)].erase(id);
        else
            m_globalStyle[GlobalStyleSetOf(kind)].insert(id);
    }
    const QVariantMap item = itemData;
    m_view->RunWithContext([this, item, kind, id] {
        // Checked again here because the item may have been removed or the view cleared before
        // this work runs.
        if (kind != K::MicroCracks && !StoreHolds(m_view->Stores(), kind, id))
            return;
        const bool hadData = m_view->HasRenderData();
        UpdateDrawable(item, kind);
        if (!hadData && m_view->HasRenderData())
            m_view->FitModelToView();
        // Comes after the reload, as the new data can change the range.
        UpdateColorBarRange();
    });
    m_view->update();
}

void MGGraphicsWidget::RemoveRenderObject(QVariantMap& itemData)
{
    if (!itemData.contains(GeoKey::GeoShowType))
        return;
    const std::optional<EDrawableKind> kindOrNone = DrawableKindOf(itemData);
    if (!kindOrNone)
    {
        UpdateColorBarRange();
        return;
    }
    const K kind = *kindOrNone;
    const int id = itemData.value(PreKeys::View::RenderObjectId, -1).toInt();
    if (kind != K::MicroCracks)
    {
        // The entry goes only if the kind agrees, so an item carrying another kind's id does not
        // unregister that drawable.
        if (m_liveIds.count(id) != 0 && m_liveIds.at(id) == kind)
            m_liveIds.erase(id);
        if (HasGlobalStyle(kind))
            m_globalStyle[GlobalStyleSetOf(kind)].erase(id);
    }
    m_view->RunWithContext([this, kind, id] {
        if (kind == K::MicroCracks)
        {
            // The view keeps its three layers; loading zero floats empties them.
            for (auto layer : {COpenGLView2D::PrimaryCracks, COpenGLView2D::ShearCracks, COpenGLView2D::TensileCracks})
                m_view->MicroCracks(layer)->LoadViewData(0, nullptr);
        }
        else
        {
            // Erasing destroys the drawable, so it is done inside the context work. An id that is
            // not in the store is simply ignored, and the item keeps its old id, which later
            // updates reject through m_liveIds.
            EraseFromStore(m_view->Stores(), kind, id);
        }
        UpdateColorBarRange();
    });
    m_view->update();
}

// The id counter is not reset, so an item left over from before the clear cannot match a drawable
// added afterwards. The settings and the named view angles are kept.
void MGGraphicsWidget::ClearRenderObjects()
{
    m_liveIds.clear();
    for (std::set<int>& ids : m_globalStyle)
        ids.clear();
    m_view->RunWithContext([this] {
        m_view->Stores().Clear();
        // Stores().Clear() is followed by emptying the crack layers separately, because they are
        // held by the view outside the per-kind stores.
        for (auto layer : {COpenGLView2D::PrimaryCracks, COpenGLView2D::ShearCracks, COpenGLView2D::TensileCracks})
            m_view->MicroCracks(layer)->LoadViewData(0, nullptr);
        UpdateColorBarRange();
    });
    m_view->update();
}

// GlobalStyleSetOf is a plain cast, so both enums must run in step from 0 to 8. A kind inserted
// between the ends breaks the build here; two kinds swapped in the middle would not, so that order
// must be kept by hand.
static_assert(static_cast<int>(EDrawableKind::Polygon) == MGGraphicsWidget::Polygons &&
                  static_cast<int>(EDrawableKind::BondGroup) == MGGraphicsWidget::BondGroups,
              "the global-style sets follow the drawable kinds");
