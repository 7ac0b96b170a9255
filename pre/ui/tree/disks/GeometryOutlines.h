// GeometryOutlines: what the disk and bond operations read of the geometry items: the outlines
// of the geometry manager's children, by text. A child is read only through its property map
// ("GeoShowType": 0 closed outline, 1 segment set or mesh lines; "VertData": x1, y1, x2, y2 per
// segment), so any geometry item kind that keeps these keys takes part.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class MGTreeItemBase;

struct CGeometryOutline
{
    QString name;
    // Segment set (true) or closed polygon (false).
    bool isLineSet = false;
    std::vector<double> vertData;
};

// The children whose "GeoShowType" is 0 or 1 (linesOnly: 1 only), one entry per text in order of
// first appearance, a later child of the same text replacing the data of an earlier one.
std::vector<CGeometryOutline> CollectGeometryOutlines(const MGTreeItemBase* geoManager, bool linesOnly);

// The outlines' names in order, as the geometry selection dialogs list them.
QStringList GeometryOutlineNames(const std::vector<CGeometryOutline>& outlines);

// The outlines a dialog's chosen names pick, in the order of the names, split into closed
// polygons and segment sets; a name no outline has is passed over. The pointers are into
// `outlines`.
struct CPickedGeometryOutlines
{
    std::vector<const std::vector<double>*> polygons;
    std::vector<const std::vector<double>*> lineSets;
};
CPickedGeometryOutlines PickGeometryOutlines(const std::vector<CGeometryOutline>& outlines, const QStringList& names);
