// The outline rules of the model tree's geometry items over their property maps: rectangle,
// circle, ring, polygon, segment set and partition mesh, and the vertex rings the GeoPolygon
// export writes. Each rule reads the map and returns the outline ("VertData", x1, y1, x2, y2 per
// segment, rounded to float) with its area; none writes the map (the mesh writes only "MeshNum"
// and "LineNum").
//
// A map no panel would have written (a saved file, a hand-edited project) never divides by zero,
// loops or allocates without bound: such a rule answers an empty outline, area 0 and a problem
// text that names what is wrong.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace Geometry2D
{

struct ItemOutline
{
    QList<float> vertData;
    double area = 0.0;
    // Empty when the parameters were usable; otherwise why the outline is empty.
    QString problem;
    // The Voronoi mesh's seeds (0 for every other outline), for the caller's message.
    int seedCount = 0;
};

// The rotation rule: true when |angle| > 0.0001 and ||angle| - 360| > 0.0001 (degrees).
bool RotationApplies(double angleDegrees);
// Turns (x, y) counter-clockwise by the angle about (cx, cy) when the rule applies.
void RotatePoint(double& x, double& y, double angleDegrees, double cx, double cy);

// The segment counts a circle or ring item accepts.
inline constexpr int kMinItemSegmentCount = 3;
inline constexpr int kMaxItemSegmentCount = 1000000;

ItemOutline MakeRectangleOutline(const QVariantMap& item);
ItemOutline MakeCircleOutline(const QVariantMap& item);
ItemOutline MakeRingOutline(const QVariantMap& item);
ItemOutline MakePolygonOutline(const QVariantMap& item);
ItemOutline MakeSegmentSetOutline(const QVariantMap& item); // area stays 0
ItemOutline MakePartitionMeshOutline(QVariantMap& item);    // area stays 0

// Vertex rings for the GeoPolygon export (x, y pairs in double precision), or an empty list with
// the problem set.
struct ExportRings
{
    std::vector<std::vector<double>> rings;
    QString problem;
};
// The four corners from the parameters (location, second point and the sums rounded to float).
ExportRings RectangleExportRings(const QVariantMap& item);
// The entered rings shifted, rotated and oriented (outer counter-clockwise, holes clockwise).
ExportRings PolygonExportRings(const QVariantMap& item);
// A full ring: the outer points, then the inner points backwards from 2*pi, stored as floats and
// rotated; a sector: the start point of every "VertData" segment as one ring.
ExportRings RingExportRings(const QVariantMap& item);
// The start point of every "VertData" segment as one ring (any outline).
ExportRings StartPointRing(const QVariantMap& item);
// A circle's outline points as one ring; refused when its parameters are (see MakeCircleOutline).
ExportRings CircleExportRings(const QVariantMap& item);

// The rings of an imported or generated polygon as entered texts: each value written with six
// significant digits.
QList<QStringList> PolygonTextsFromRings(const QList<QList<float>>& rings);

} // namespace Geometry2D
