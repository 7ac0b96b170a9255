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
#pragma once

#include "MGTreeItemBase.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

class QMenu;

// The shared part of the six kinds, so each kind's class stays a thin table of its own rules.
// It is not a node class: every item derives from MGTreeItemBase alone and holds one of these.
class MGGeoItemParts
{
public:
    MGGeoItemParts();
    ~MGGeoItemParts();
    QMenu& Menu() { return *m_menu; }

private:
    std::unique_ptr<QMenu> m_menu;
};

class MGGeoRectangleTreeItem : public MGTreeItemBase
{
    Q_OBJECT
public:
    MGGeoRectangleTreeItem(MGTreeItemBase* parent, const QString& name);
    MGGeoRectangleTreeItem(MGTreeItemBase* parent, const QString& name, const QVariantMap& saved);
    QString GetTypeName() const override;
    void ApplyProperties() override;
    void ShowContextMenu(const QPoint& globalPos) override;
    void OnCheckStateChanged() override { ShowByCheckState(); }
public slots:
    void ExportGeometry();
    void WriteDXF(const QString& path);
    void WriteGeoLine(const QString& path);
    void WriteGeoPolygon(const QString& path);

private:
    void SetupItem(MGTreeItemBase* parent, const QString& name);
    MGGeoItemParts m_parts;
};

class MGGeoCircleTreeItem : public MGTreeItemBase
{
    Q_OBJECT
public:
    MGGeoCircleTreeItem(MGTreeItemBase* parent, const QString& name);
    MGGeoCircleTreeItem(MGTreeItemBase* parent, const QString& name, const QVariantMap& saved);
    QString GetTypeName() const override;
    void ApplyProperties() override;
    void ShowContextMenu(const QPoint& globalPos) override;
    void OnCheckStateChanged() override { ShowByCheckState(); }
public slots:
    void ExportGeometry();
    void WriteDXF(const QString& path);
    void WriteGeoLine(const QString& path);
    void WriteGeoPolygon(const QString& path);

private:
    void SetupItem(MGTreeItemBase* parent, const QString& name);
    MGGeoItemParts m_parts;
};

class MGGeoRingTreeItem : public MGTreeItemBase
{
    Q_OBJECT
public:
    MGGeoRingTreeItem(MGTreeItemBase* parent, const QString& name);
    MGGeoRingTreeItem(MGTreeItemBase* parent, const QString& name, const QVariantMap& saved);
    QString GetTypeName() const override;
    void ApplyProperties() override;
    void ShowContextMenu(const QPoint& globalPos) override;
    void OnCheckStateChanged() override { ShowByCheckState(); }
public slots:
    void ExportGeometry();
    void WriteDXF(const QString& path);
    void WriteGeoLine(const QString& path);
    void WriteGeoPolygon(const QString& path);

private:
    void SetupItem(MGTreeItemBase* parent, const QString& name);
    MGGeoItemParts m_parts;
};

class MGGeoPolygonTreeItem : public MGTreeItemBase
{
    Q_OBJECT
public:
    MGGeoPolygonTreeItem(MGTreeItemBase* parent, const QString& name);
    MGGeoPolygonTreeItem(MGTreeItemBase* parent, const QString& name, const QVariantMap& saved);
    // Ring 0 the outer boundary, the others holes; each ring x0, y0, x1, y1, ...
    MGGeoPolygonTreeItem(MGTreeItemBase* parent, const QString& name, const QList<QList<float>>& rings);
    QString GetTypeName() const override;
    void ApplyProperties() override;
    void ShowContextMenu(const QPoint& globalPos) override;
    void OnCheckStateChanged() override { ShowByCheckState(); }
public slots:
    void ExportGeometry();
    void WriteDXF(const QString& path);
    void WriteGeoLine(const QString& path);
    void WriteGeoPolygon(const QString& path);

private:
    void SetupItem(MGTreeItemBase* parent, const QString& name);
    MGGeoItemParts m_parts;
};

class MGGeoSegemnetTreeItem : public MGTreeItemBase
{
    Q_OBJECT
public:
    MGGeoSegemnetTreeItem(MGTreeItemBase* parent, const QString& name);
    MGGeoSegemnetTreeItem(MGTreeItemBase* parent, const QString& name, const QVariantMap& saved);
    // Four values per segment.
    MGGeoSegemnetTreeItem(MGTreeItemBase* parent, const QString& name, const QList<float>& segments);
    QString GetTypeName() const override;
    void ApplyProperties() override;
    void ShowContextMenu(const QPoint& globalPos) override;
    void OnCheckStateChanged() override { ShowByCheckState(); }
public slots:
    void ExportGeometry();
    void WriteDXF(const QString& path);
    void WriteGeoLine(const QString& path);

private:
    void SetupItem(MGTreeItemBase* parent, const QString& name);
    MGGeoItemParts m_parts;
};

class MGPartitionMeshTreeItem : public MGTreeItemBase
{
    Q_OBJECT
public:
    MGPartitionMeshTreeItem(MGTreeItemBase* parent, const QString& name);
    MGPartitionMeshTreeItem(MGTreeItemBase* parent, const QString& name, const QVariantMap& saved);
    QString GetTypeName() const override;
    void ApplyProperties() override;
    void ShowContextMenu(const QPoint& globalPos) override;
    void OnCheckStateChanged() override { ShowByCheckState(); }
public slots:
    void ExportGeometry();
    void WriteDXF(const QString& path);
    void WriteGeoLine(const QString& path);

private:
    void SetupItem(MGTreeItemBase* parent, const QString& name);
    MGGeoItemParts m_parts;
};
