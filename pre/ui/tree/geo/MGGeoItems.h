// The geometry items under the geometry manager: rectangle, circle, ring, polygon, segment set
// and partition mesh. Everything an item is lives in its property map: the parameters its panel
// edits and the outline ("VertData") the view draws and the generation actions consume.
// ApplyProperties rebuilds the outline from the parameters through the outline rules
// (GeometryItemOutlines.h); a map no panel would write gives an empty outline, "Area" 0 and a log
// line naming the item, and keeps its parameters.
//
// Each kind has three constructors: a new item (parent, name), a saved item (parent, name, map;
// MGGeoManagerTreeItem::CreateGeoItem) and, for polygons and segment sets, one from data (rings
// or segments). Each item owns its context menu. ExportGeometry asks for a file and hands it to
// the writer its suffix names (WriteDXF, WriteGeoLine, WriteGeoPolygon).
//
// The six kinds share MGGeoTreeItem, which does everything from the kind's row of the table
// (GeoKindTable.h); each kind keeps its own class so that the tree and the panels can tell them
// apart. Only the four closed kinds offer WriteGeoPolygon.
#pragma once

#include "MGTreeItemBase.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

struct GeoKindSpec;
class QMenu;

class MGGeoTreeItem : public MGTreeItemBase
{
    Q_OBJECT
public:
    ~MGGeoTreeItem() override;
    QString GetTypeName() const override;
    void ApplyProperties() override;
    void ShowContextMenu(const QPoint& globalPos) override;
    void OnCheckStateChanged() override { ShowByCheckState(); }
    const GeoKindSpec& GetKind() const { return m_kind; }
public slots:
    void ExportGeometry();
    void WriteDXF(const QString& path);
    void WriteGeoLine(const QString& path);

protected:
    // How the map of a data-built item is finished.
    enum class EBuiltMap
    {
        AsGiven,     // the map is the item's as it stands
        RebuildOnce, // ApplyProperties once the item is set up
    };
    // A new item with the kind's creation values.
    MGGeoTreeItem(int geoType, MGTreeItemBase* parent, const QString& name);
    // A saved item: the map is adopted, the outline rebuilt and the tick taken from "GeoShow".
    MGGeoTreeItem(int geoType, MGTreeItemBase* parent, const QString& name, const QVariantMap& saved);
    // An item from data, its map made by the kind's class.
    MGGeoTreeItem(int geoType, MGTreeItemBase* parent, const QString& name, const QVariantMap& built, EBuiltMap finish);
    // The closed kinds' GeoPolygon export; a kind without export rings writes nothing.
    void WriteGeoPolygon(const QString& path);

private:
    void SetupItem(MGTreeItemBase* parent, const QString& name);

    const GeoKindSpec& m_kind;
    std::unique_ptr<QMenu> m_menu;
};

#define VOREX_GEO_CLOSED_ITEM_CLASS(ClassName, GeoType)                                                                \
    class ClassName final : public MGGeoTreeItem                                                                       \
    {                                                                                                                  \
    public:                                                                                                            \
        ClassName(MGTreeItemBase* parent, const QString& name) : MGGeoTreeItem(GeoType, parent, name) {}               \
        ClassName(MGTreeItemBase* parent, const QString& name, const QVariantMap& saved)                               \
            : MGGeoTreeItem(GeoType, parent, name, saved)                                                              \
        {                                                                                                              \
        }                                                                                                              \
        using MGGeoTreeItem::WriteGeoPolygon;                                                                          \
    };

VOREX_GEO_CLOSED_ITEM_CLASS(MGGeoRectangleTreeItem, 0)
VOREX_GEO_CLOSED_ITEM_CLASS(MGGeoCircleTreeItem, 1)
VOREX_GEO_CLOSED_ITEM_CLASS(MGGeoRingTreeItem, 2)

#undef VOREX_GEO_CLOSED_ITEM_CLASS

class MGGeoPolygonTreeItem final : public MGGeoTreeItem
{
public:
    MGGeoPolygonTreeItem(MGTreeItemBase* parent, const QString& name) : MGGeoTreeItem(3, parent, name) {}
    MGGeoPolygonTreeItem(MGTreeItemBase* parent, const QString& name, const QVariantMap& saved)
        : MGGeoTreeItem(3, parent, name, saved)
    {
    }
    // Ring 0 the outer boundary, the others holes; each ring x0, y0, x1, y1, ...
    MGGeoPolygonTreeItem(MGTreeItemBase* parent, const QString& name, const QList<QList<float>>& rings);
    using MGGeoTreeItem::WriteGeoPolygon;
};

class MGGeoSegemnetTreeItem final : public MGGeoTreeItem
{
public:
    MGGeoSegemnetTreeItem(MGTreeItemBase* parent, const QString& name) : MGGeoTreeItem(4, parent, name) {}
    MGGeoSegemnetTreeItem(MGTreeItemBase* parent, const QString& name, const QVariantMap& saved)
        : MGGeoTreeItem(4, parent, name, saved)
    {
    }
    // Four values per segment.
    MGGeoSegemnetTreeItem(MGTreeItemBase* parent, const QString& name, const QList<float>& segments);
};

class MGPartitionMeshTreeItem final : public MGGeoTreeItem
{
public:
    MGPartitionMeshTreeItem(MGTreeItemBase* parent, const QString& name) : MGGeoTreeItem(5, parent, name) {}
    MGPartitionMeshTreeItem(MGTreeItemBase* parent, const QString& name, const QVariantMap& saved)
        : MGGeoTreeItem(5, parent, name, saved)
    {
    }
};
