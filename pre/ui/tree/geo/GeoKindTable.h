// The six geometry item kinds ("GeoType" 0 to 5) as one table: type name, icon, how the view draws
// the outline, the export dialog's caption and log texts, the values of a new item, the outline
// rule of ApplyProperties and, for the closed kinds, the GeoPolygon export rings.
#pragma once

#include "GeometryItemOutlines.h"

#include <QVariantMap>

#include <array>

struct GeoKindSpec
{
    int geoType;
    int showType;              // "GeoShowType": 0 a closed, fillable outline; 1 separate segments
    const char* typeName;      // GetTypeName: chooses the property panel
    const char* icon;          // column 0
    const char* exportCaption; // the save dialog's caption
    const char* logPrefix;     // the export's log line: prefix, "name", separator, path
    const char* dxfSeparator;  // the separator after a DXF export (GeoLine and GeoPolygon: "数据保存至")
    bool hasArea;              // ApplyProperties writes "Area"
    bool dxfCircle;            // WriteDXF writes one circle record rather than the outline's segments
    bool rectangleLine;        // the GeoPolygon text's rectangle form
    // The keys of a new item with their values, outline included.
    void (*fillNew)(QVariantMap& map);
    // The outline rule (GeometryItemOutlines.h); the partition mesh also writes its counts.
    Geometry2D::ItemOutline (*outline)(QVariantMap& map);
    // The rings of a GeoPolygon export; null for the two line kinds, which offer no GeoPolygon.
    Geometry2D::ExportRings (*exportRings)(const QVariantMap& map);
};

// The kinds in "GeoType" order.
const std::array<GeoKindSpec, 6>& GeoKinds();
// The kind of a "GeoType"; null outside 0 to 5.
const GeoKindSpec* FindGeoKind(int geoType);

// The keys every kind has, with the values of a new item: "GeoType", "GeoShowType", "GeoShow",
// the rotation, the display scheme and colours ("CustomFaceColor" unless faceColour is false).
void WriteCommonGeoKeys(QVariantMap& map, const GeoKindSpec& kind, bool faceColour, const QVariant& rotationAngle);
// The map of a segment set holding the segments (four values each).
void FillSegmentSetMap(QVariantMap& map, const QList<float>& segments);
// A closed loop of the points (x, y pairs) as segments.
QList<float> LoopSegments(const QList<float>& xy);
