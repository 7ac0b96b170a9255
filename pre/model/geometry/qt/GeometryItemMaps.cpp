// QtCore entry points of the geometry kernel over property maps.
#include "GeometryItemMaps.h"

#include "CircleOutlines.h"
#include "PartitionMesh.h"
#include "PreKeys.h"

#include <QString>
#include <QVariant>

namespace Geometry2D
{

namespace
{
// Adapts property maps to the plain geometry kernel: values are read by key into parameter
// records, the kernel overload of the same name is called, and its float vector is returned as a
// QList. Circles and rings share the arc fields and differ in their radii. The partition mesh also
// writes its counts back into the map. A missing or unconvertible value reads as 0 and raises no
// error.
double Number(const QVariantMap& m, const char* key) { return m.value(QString::fromLatin1(key)).toDouble(); }
int Integer(const QVariantMap& m, const char* key) { return m.value(QString::fromLatin1(key)).toInt(); }

// Each field listed here is assigned even when its key is absent, so an incomplete map gives
// zeros, not the record's own defaults. The radii are left to the callers.
ArcParameters ReadArc(const QVariantMap& m)
{
    ArcParameters a;
    a.startAngle = Number(m, PreKeys::Geo::StartAngle);
    a.endAngle = Number(m, PreKeys::Geo::EndAngle);
    a.locationX = Number(m, PreKeys::Geo::LocationX);
    a.locationY = Number(m, PreKeys::Geo::LocationY);
    a.segmentCount = Integer(m, PreKeys::Geo::SegmentCount);
    a.rotationAngle = Number(m, PreKeys::Geo::RotationAngle);
    a.rotationCenterX = Number(m, PreKeys::Geo::RotationCenterX);
    a.rotationCenterY = Number(m, PreKeys::Geo::RotationCenterY);
    return a;
}

// Copies the elements, so the list does not depend on the lifetime of the kernel's vector.
QList<float> ToList(const std::vector<float>& v) { return QList<float>(v.begin(), v.end()); }
} // namespace

QList<float> MakeCircleVertData(const QVariantMap& item)
{
    // The argument types select the kernel overload that takes an arc record, so this is not a
    // recursive call.
    return ToList(MakeCircleVertData(ReadArc(item), Number(item, PreKeys::Geo::CircleRadius)));
}

QList<float> MakeRingVertData(const QVariantMap& item)
{
    return ToList(MakeRingVertData(ReadArc(item), Number(item, PreKeys::Geo::OutsideCircleRadius),
                                   Number(item, PreKeys::Geo::InsideCircleRadius)));
}

// The map is both input and output. The engine is handed to the kernel as it is, and seedCount may
// be null when the caller does not need it.
QList<float> GeneratePartitionMesh(QVariantMap& item, std::mt19937* engine, int* seedCount)
{
    PartitionMeshParameters p;
    p.kind = Integer(item, PreKeys::Geo::GenMeshType);
    p.xmin = Number(item, PreKeys::Geo::Xmin);
    p.xmax = Number(item, PreKeys::Geo::Xmax);
    p.ymin = Number(item, PreKeys::Geo::Ymin);
    p.ymax = Number(item, PreKeys::Geo::Ymax);
    p.cellLength = Number(item, PreKeys::Geo::MeshL);
    p.cellWidth = Number(item, PreKeys::Geo::MeshW);
    p.translationX = Number(item, PreKeys::Geo::TranslationX);
    p.translationY = Number(item, PreKeys::Geo::TranslationY);
    p.rotationAngle = Number(item, PreKeys::Geo::RotationAngle);
    p.rotationCenterX = Number(item, PreKeys::Geo::RotationCenterX);
    p.rotationCenterY = Number(item, PreKeys::Geo::RotationCenterY);
    const PartitionMesh mesh = GeneratePartitionMesh(p, engine);
    // Inserting replaces an earlier value under the same key, so running again on the same map
    // refreshes the counts; the parameters read above stay as they were.
    item.insert(PreKeys::Geo::MeshNum, mesh.meshNum);
    item.insert(PreKeys::Geo::LineNum, mesh.LineNum());
    if (seedCount)
        *seedCount = mesh.seedCount;
    return ToList(mesh.vertData);
}

} // namespace Geometry2D
