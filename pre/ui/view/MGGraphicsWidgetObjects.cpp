// MGGraphicsWidget: the model tree's drawables — add, update, remove and clear from property maps.
#include "MGGraphicsWidget.h"

#include "COpenGLView2D.h"
#include "GL2DSimpleBond.h"
#include "GL2DSimpleDisk.h"
#include "GL2DSimpleFixedLine.h"
#include "GL2DSimpleMesh.h"
#include "GL2DSimplePolygon.h"
#include "GL2DSimpleSegment.h"
#include "PreKeys.h"
#include "PreViewSettingsAccess.h"
#include "PreViewTriangulator.h"

#include <QList>

using namespace VOREX2DView;
using namespace PreViewSettings;

namespace
{
bool CreatesDrawable(int kind) { return (kind >= 0 && kind <= 8) || kind == 10 || kind == 11; }

// Fill and edge visibility of a fill-and-edge choice: 0 both, 1 fill, 2 edge, else neither.
bool FillShown(int choice) { return choice == 0 || choice == 1; }
bool EdgeShown(int choice) { return choice == 0 || choice == 2; }

template <class T> void LoadFloats(T& object, const QVariantMap& item, const char* key = PreKeys::Geo::VertData)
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
LineKeys LineKeysOf(int kind)
{
    switch (kind)
    {
    case 4: return {"SelectMovableLineColor", "UnSelectMovableLineColor", "MovableLineWidth"};
    case 5: return {"SelectRockBoltColor", "UnSelectRockBoltColor", "RockBoltWidth"};
    default: return {"SelectFixedLineColor", "UnSelectFixedLineColor", "FixedLineWidth"};
    }
}

PreViewStores::Store<GL2DSimpleFixedLine>& LineStore(PreViewStores& stores, int kind)
{
    return kind == 4 ? stores.movableLines : kind == 5 ? stores.rockBolts : stores.fixedLines;
}

PreViewStores::Store<GL2DSimpleDisk>& DiskStore(PreViewStores& stores, int kind)
{
    return kind == 6 ? stores.diskMaterialGroups : kind == 7 ? stores.diskFreeGroups : stores.enlargedInitialDisks;
}

PreViewStores::Store<GL2DSimpleSegment>& SegmentStore(PreViewStores& stores, int kind)
{
    return kind == 11 ? stores.solverOutlines : stores.segmentSets;
}

// Erases an id from its kind's store; false when it is not there.
bool EraseFromStore(PreViewStores& stores, int kind, int id)
{
    switch (kind)
    {
    case 0: return stores.polygons.erase(id) != 0;
    case 1:
    case 11: return SegmentStore(stores, kind).erase(id) != 0;
    case 2: return stores.meshes.erase(id) != 0;
    case 3:
    case 4:
    case 5: return LineStore(stores, kind).erase(id) != 0;
    case 6:
    case 7:
    case 10: return DiskStore(stores, kind).erase(id) != 0;
    case 8: return stores.bondGroups.erase(id) != 0;
    default: return false;
    }
}

bool StoreHolds(const PreViewStores& constStores, int kind, int id)
{
    auto& stores = const_cast<PreViewStores&>(constStores);
    switch (kind)
    {
    case 0: return stores.polygons.count(id) != 0;
    case 1:
    case 11: return SegmentStore(stores, kind).count(id) != 0;
    case 2: return stores.meshes.count(id) != 0;
    case 3:
    case 4:
    case 5: return LineStore(stores, kind).count(id) != 0;
    case 6:
    case 7:
    case 10: return DiskStore(stores, kind).count(id) != 0;
    case 8: return stores.bondGroups.count(id) != 0;
    default: return false;
    }
}
} // namespace

// Style at creation (and the item's custom keys that mirror it), then the data.
void MGGraphicsWidget::AddDrawable(const QVariantMap& item, int kind, int id)
{
    const QVariantMap& s = m_settings;
    PreViewStores& stores = m_view->Stores();
    switch (kind)
    {
    case 0: {
        auto polygon = std::make_unique<GL2DSimplePolygon>();
        polygon->SetTriangulator(KernelPolygonTriangulator());
        polygon->SetPolygonFillColor(Vec(s, "GeoPolygonFaceColor"));
        polygon->SetPolygonEdgeColor(Vec(s, "GeoPolygonLineColor"));
        polygon->SetPolygonEdgeWidth(Real(s, "GeoPolygonLineWidth"));
        LoadFloats(*polygon, item);
        stores.polygons[id] = std::move(polygon);
        break;
    }
    case 1:
    case 11: {
        const bool outline = kind == 11;
        auto segment = std::make_unique<GL2DSimpleSegment>();
        segment->SetSegmentColor(Vec(s, outline ? "CalculationAreaLineColor" : "GeoSegmentColor"));
        segment->SetLineWidth(Real(s, outline ? "CalculationAreaLineWidth" : "GeoSegmentWidth"));
        LoadFloats(*segment, item);
        SegmentStore(stores, kind)[id] = std::move(segment);
        break;
    }
    case 2: {
        auto mesh = std::make_unique<GL2DSimpleMesh>();
        mesh->SetMeshFillColor(Vec(s, "GeoMeshFaceColor"));
        mesh->SetMeshEdgeColor(Vec(s, "GeoMeshLineColor"));
        mesh->SetMeshEdgeWidth(Real(s, "GeoMeshLineWidth"));
        const QList<float> floats = Floats(item.value(PreKeys::Geo::VertData));
        auto cells = item.value(QStringLiteral("MeshVertData")).value<std::vector<std::vector<int>>>();
        mesh->LoadViewData(static_cast<int>(floats.size()), floats.constData(), cells);
        stores.meshes[id] = std::move(mesh);
        break;
    }
    case 3:
    case 4:
    case 5: {
        const LineKeys keys = LineKeysOf(kind);
        auto line = std::make_unique<GL2DSimpleFixedLine>();
        line->SetSelectedColor(Vec(s, keys.selected));
        line->SetUnSelectedColor(Vec(s, keys.unselected));
        line->SetLineWidth(Real(s, keys.width));
        LoadFloats(*line, item);
        LineStore(stores, kind)[id] = std::move(line);
        break;
    }
    case 6:
    case 7:
    case 10: {
        const bool enlarged = kind == 10;
        auto disk = std::make_unique<GL2DSimpleDisk>();
        disk->SetSelectedColor(Vec(s, enlarged ? "EnlargeInitialDiskColor" : "SelectDiskColor"));
        disk->SetColor(Vec(s, enlarged ? "EnlargeInitialDiskColor" : "UnSelectDiskColor"));
        LoadFloats(*disk, item);
        DiskStore(stores, kind)[id] = std::move(disk);
        break;
    }
    case 8: {
        auto bond = std::make_unique<GL2DSimpleBond>();
        bond->SetSelectedColor(Vec(s, "SelectBondColor"));
        bond->SetUnSelectedColor(Vec(s, "UnSelectBondColor"));
        bond->SetLineWidth(Real(s, "BondLineWidth"));
        bond->SetShowBond(Whole(s, "BondShow"), Real(s, "BondScaleLength"), Real(s, "BondScaleWidth"));
        LoadFloats(*bond, item);
        stores.bondGroups[id] = std::move(bond);
        break;
    }
    default: break;
    }
}

namespace
{
// The item's custom keys that mirror the style a new drawable takes from the settings.
void WriteCreationStyle(QVariantMap& item, const QVariantMap& s, int kind)
{
    auto copy = [&](const char* to, const char* from) { item.insert(QLatin1String(to), s.value(QLatin1String(from))); };
    switch (kind)
    {
    case 0:
        copy("CustomFaceColor", "GeoPolygonFaceColor");
        copy("CustomLineColor", "GeoPolygonLineColor");
        copy("CustomLineWidth", "GeoPolygonLineWidth");
        break;
    case 1:
        copy("CustomLineColor", "GeoSegmentColor");
        copy("CustomLineWidth", "GeoSegmentWidth");
        break;
    case 2:
        copy("CustomFaceColor", "GeoMeshFaceColor");
        copy("CustomLineColor", "GeoMeshLineColor");
        copy("CustomLineWidth", "GeoMeshLineWidth");
        break;
    case 3:
    case 4:
    case 5: {
        const LineKeys keys = LineKeysOf(kind);
        copy("CustomLineColor", keys.unselected);
        copy("CustomLineWidth", keys.width);
        break;
    }
    case 6:
    case 7: copy("CustomDiskColor", "UnSelectDiskColor"); break;
    case 8:
        copy("CustomBondColor", "UnSelectBondColor");
        copy("BondLineWidth", "BondLineWidth");
        copy("BondScaleLength", "BondScaleLength");
        copy("BondScaleWidth", "BondScaleWidth");
        break;
    case 11:
        copy("CustomLineColor", "CalculationAreaLineColor");
        copy("CustomLineWidth", "CalculationAreaLineWidth");
        break;
    default: break;
    }
}

// What an update writes back into a global-style item: the colour it now shows.
void WriteGlobalColour(QVariantMap& item, const QVariantMap& s, int kind, bool custom)
{
    auto copy = [&](const char* to, const char* from) { item.insert(QLatin1String(to), s.value(QLatin1String(from))); };
    if (kind == 11)
    {
        copy("CustomLineColor", "CalculationAreaLineColor");
        return;
    }
    if (custom)
        return;
    switch (kind)
    {
    case 1: copy("CustomLineColor", "GeoSegmentColor"); break;
    case 3:
    case 4:
    case 5: copy("CustomLineColor", LineKeysOf(kind).unselected); break;
    case 6:
    case 7: copy("CustomDiskColor", "UnSelectDiskColor"); break;
    case 8: copy("CustomBondColor", "UnSelectBondColor"); break;
    default: break;
    }
}
} // namespace

void MGGraphicsWidget::AddRenderObject(QVariantMap& itemData)
{
    if (!itemData.contains(QStringLiteral("GeoShowType")))
        return;
    const int kind = itemData.value(QStringLiteral("GeoShowType")).toInt();
    int id = -1;
    // A new item starts with the view's look; an item in its own look (a saved one drawn again,
    // say on reopening the project) keeps the colours and widths it was given and is drawn so.
    const bool custom = itemData.value(QStringLiteral("UseCustomShow")).toInt() != 0;
    if (CreatesDrawable(kind))
    {
        id = m_nextRenderObjectId++;
        if (!custom)
            WriteCreationStyle(itemData, m_settings, kind);
        itemData.insert(QStringLiteral("RenderObjectId"), id);
        m_liveIds[id] = kind;
        if (kind <= 8 && !custom)
            m_globalStyle[kind].insert(id);
    }
    const QVariantMap item = itemData; // shared, not copied: the data is only read
    m_view->RunWithContext([this, item, kind, id, custom] {
        const bool hadData = m_view->HasRenderData();
        if (id >= 0)
        {
            AddDrawable(item, kind, id);
            if (custom)
                UpdateDrawable(item, kind);
        }
        if (!hadData && m_view->HasRenderData())
            m_view->FitModelToView();
        if (Whole(m_settings, "ShowedPhysicalQuantity") >= 2)
        {
            ApplyColorBarToDrawables();
            UpdateColorBarRange();
        }
    });
    m_view->update();
}

// Table of the update: data, visibility and the global or custom style; the context is current.
void MGGraphicsWidget::UpdateDrawable(const QVariantMap& item, int kind)
{
    const QVariantMap& s = m_settings;
    PreViewStores& stores = m_view->Stores();
    const int id = item.value(QStringLiteral("RenderObjectId")).toInt();
    const int useCustom = item.value(QStringLiteral("UseCustomShow")).toInt();
    const bool custom = useCustom != 0;
    const bool shown = item.value(QStringLiteral("GeoShow")).toBool();
    switch (kind)
    {
    case 0:
    case 2: {
        const bool polygon = kind == 0;
        const int choice = custom ? useCustom - 1 : Whole(s, polygon ? "GeoPolygonShowType" : "GeoMeshShowType");
        const glm::vec3 face =
            custom ? Vec(item, "CustomFaceColor") : Vec(s, polygon ? "GeoPolygonFaceColor" : "GeoMeshFaceColor");
        const glm::vec3 edge =
            custom ? Vec(item, "CustomLineColor") : Vec(s, polygon ? "GeoPolygonLineColor" : "GeoMeshLineColor");
        const float width =
            custom ? Real(item, "CustomLineWidth") : Real(s, polygon ? "GeoPolygonLineWidth" : "GeoMeshLineWidth");
        if (polygon)
        {
            GL2DSimplePolygon& o = *stores.polygons.at(id);
            o.SetPolygonFillColor(face);
            o.SetPolygonEdgeColor(edge);
            o.SetPolygonEdgeWidth(width);
            o.SetPolygonFillShow(FillShown(choice));
            o.SetPolygonEdgeShow(EdgeShown(choice));
            LoadFloats(o, item);
            o.SetGeoShow(shown);
        }
        else
        {
            GL2DSimpleMesh& o = *stores.meshes.at(id);
            o.SetMeshFillColor(face);
            o.SetMeshEdgeColor(edge);
            o.SetMeshEdgeWidth(width);
            o.SetMeshFillShow(FillShown(choice));
            o.SetMeshEdgeShow(EdgeShown(choice));
            const QList<float> floats = Floats(item.value(PreKeys::Geo::VertData));
            auto cells = item.value(QStringLiteral("MeshVertData")).value<std::vector<std::vector<int>>>();
            o.LoadViewData(static_cast<int>(floats.size()), floats.constData(), cells);
            o.SetGeoShow(shown);
        }
        break;
    }
    case 1:
    case 11: {
        GL2DSimpleSegment& o = *SegmentStore(stores, kind).at(id);
        if (kind == 11)
        {
            o.SetSegmentColor(Vec(s, "CalculationAreaLineColor"));
            o.SetLineWidth(Real(s, "CalculationAreaLineWidth"));
        }
        else
        {
            o.SetSegmentColor(custom ? Vec(item, "CustomLineColor") : Vec(s, "GeoSegmentColor"));
            o.SetLineWidth(custom ? Real(item, "CustomLineWidth") : Real(s, "GeoSegmentWidth"));
        }
        LoadFloats(o, item);
        o.SetGeoShow(shown);
        break;
    }
    case 3:
    case 4:
    case 5: {
        const LineKeys keys = LineKeysOf(kind);
        GL2DSimpleFixedLine& o = *LineStore(stores, kind).at(id);
        o.SetSelectedColor(Vec(s, keys.selected));
        o.SetUnSelectedColor(custom ? Vec(item, "CustomLineColor") : Vec(s, keys.unselected));
        o.SetLineWidth(custom ? Real(item, "CustomLineWidth") : Real(s, keys.width));
        LoadFloats(o, item);
        o.SetGeoShow(shown);
        break;
    }
    case 6:
    case 7:
    case 10: {
        GL2DSimpleDisk& o = *DiskStore(stores, kind).at(id);
        if (kind == 10)
        {
            o.SetSelectedColor(Vec(s, "EnlargeInitialDiskColor"));
            o.SetColor(Vec(s, "EnlargeInitialDiskColor"));
        }
        else
        {
            o.SetSelectedColor(Vec(s, "SelectDiskColor"));
            o.SetColor(custom ? Vec(item, "CustomDiskColor") : Vec(s, "UnSelectDiskColor"));
        }
        o.SetGeoShow(shown);
        LoadFloats(o, item);
        break;
    }
    case 8: {
        GL2DSimpleBond& o = *stores.bondGroups.at(id);
        const QVariantMap& styleSource = custom ? item : s;
        o.SetSelectedColor(Vec(s, "SelectBondColor"));
        o.SetUnSelectedColor(custom ? Vec(item, "CustomBondColor") : Vec(s, "UnSelectBondColor"));
        o.SetLineWidth(Real(styleSource, "BondLineWidth"));
        o.SetShowBond(custom ? useCustom - 1 : Whole(s, "BondShow"), Real(styleSource, "BondScaleLength"),
                      Real(styleSource, "BondScaleWidth"));
        o.SetGeoShow(shown);
        LoadFloats(o, item);
        break;
    }
    case 9: {
        struct Layer
        {
            COpenGLView2D::MicroCrackLayer layer;
            const char* data;
            const char* show;
            const char* colour;
            const char* width;
        };
        static constexpr Layer layers[] = {
            {COpenGLView2D::PrimaryCracks, "VertData1", "PrimaryCrackShow", "PrimaryCrackColor", "PrimaryCrackWidth"},
            {COpenGLView2D::ShearCracks, "VertData2", "ShearCrackShow", "ShearCrackColor", "ShearCrackWidth"},
            {COpenGLView2D::TensileCracks, "VertData3", "TensileCrackShow", "TensileCrackColor", "TensileCrackWidth"}};
        for (const Layer& layer : layers)
        {
            GL2DSimpleSegment& o = *m_view->MicroCracks(layer.layer);
            LoadFloats(o, item, layer.data);
            // The node's show keys hold its panel's combo index: 0 "显示", 1 "隐藏".
            o.SetGeoShow(item.value(QLatin1String(layer.show)).toInt() == 0);
            o.SetSegmentColor(Vec(item, layer.colour));
            o.SetLineWidth(Real(item, layer.width));
        }
        break;
    }
    default: break;
    }
}

void MGGraphicsWidget::UpdateRenderObject(QVariantMap& itemData)
{
    if (!itemData.contains(QStringLiteral("GeoShowType")))
        return;
    const int kind = itemData.value(QStringLiteral("GeoShowType")).toInt();
    if (kind < 0 || kind > 11)
    {
        UpdateColorBarRange();
        return;
    }
    const int id = itemData.value(QStringLiteral("RenderObjectId"), -1).toInt();
    if (kind != 9 && !(m_liveIds.count(id) != 0 && m_liveIds.at(id) == kind))
        return;
    const bool custom = itemData.value(QStringLiteral("UseCustomShow")).toInt() != 0;
    WriteGlobalColour(itemData, m_settings, kind, custom);
    if (kind <= 8 && kind != 9)
    {
        if (custom)
            m_globalStyle[kind].erase(id);
        else
            m_globalStyle[kind].insert(id);
    }
    const QVariantMap item = itemData;
    m_view->RunWithContext([this, item, kind, id] {
        if (kind != 9 && !StoreHolds(m_view->Stores(), kind, id))
            return;
        const bool hadData = m_view->HasRenderData();
        UpdateDrawable(item, kind);
        if (!hadData && m_view->HasRenderData())
            m_view->FitModelToView();
        UpdateColorBarRange();
    });
    m_view->update();
}

void MGGraphicsWidget::RemoveRenderObject(QVariantMap& itemData)
{
    if (!itemData.contains(QStringLiteral("GeoShowType")))
        return;
    const int kind = itemData.value(QStringLiteral("GeoShowType")).toInt();
    if (kind < 0 || kind > 11)
    {
        UpdateColorBarRange();
        return;
    }
    const int id = itemData.value(QStringLiteral("RenderObjectId"), -1).toInt();
    if (kind != 9)
    {
        if (m_liveIds.count(id) != 0 && m_liveIds.at(id) == kind)
            m_liveIds.erase(id);
        if (kind <= 8)
            m_globalStyle[kind].erase(id);
    }
    m_view->RunWithContext([this, kind, id] {
        if (kind == 9)
        {
            for (auto layer : {COpenGLView2D::PrimaryCracks, COpenGLView2D::ShearCracks, COpenGLView2D::TensileCracks})
                m_view->MicroCracks(layer)->LoadViewData(0, nullptr);
        }
        else
        {
            EraseFromStore(m_view->Stores(), kind, id);
        }
        UpdateColorBarRange();
    });
    m_view->update();
}

void MGGraphicsWidget::ClearRenderObjects()
{
    m_liveIds.clear();
    m_view->RunWithContext([this] {
        m_view->Stores().Clear();
        for (auto layer : {COpenGLView2D::PrimaryCracks, COpenGLView2D::ShearCracks, COpenGLView2D::TensileCracks})
            m_view->MicroCracks(layer)->LoadViewData(0, nullptr);
        UpdateColorBarRange();
    });
    m_view->update();
}
