// QtCore entry points of the geometry kernel over property maps.
#include "GeometryItemMaps.h"

#include "CircleOutlines.h"
#include "PartitionMesh.h"

#include <QString>
#include <QVariant>

namespace Geometry2D
{

namespace
{
double Number(const QVariantMap& m, const char* key) { return m.value(QString::fromLatin1(key)).toDouble(); }
int Integer(const QVariantMap& m, const char* key) { return m.value(QString::fromLatin1(key)).toInt(); }

ArcParameters ReadArc(const QVariantMap& m)
{
    ArcParameters a;
    a.startAngle = Number(m, "StartAngle");
    a.endAngle = Number(m, "EndAngle");
    a.locationX = Number(m, "LocationX");
    a.locationY = Number(m, "LocationY");
    a.segmentCount = Integer(m, "SegmentCount");
    a.rotationAngle = Number(m, "RotationAngle");
    a.rotationCenterX = Number(m, "RotationCenterX");
    a.rotationCenterY = Number(m, "RotationCenterY");
    return a;
}

QList<float> ToList(const std::vector<float>& v) { return QList<float>(v.begin(), v.end()); }
} // namespace

QList<float> MakeCircleVertData(const QVariantMap& item)
{
    return ToList(MakeCircleVertData(ReadArc(item), Number(item, "CircleRadius")));
}

QList<float> MakeRingVertData(const QVariantMap& item)
{
    return ToList(
        MakeRingVertData(ReadArc(item), Number(item, "OutsideCircleRadius"), Number(item, "InsideCircleRadius")));
}

QList<float> GeneratePartitionMesh(QVariantMap& item, std::mt19937* engine, int* seedCount)
{
    PartitionMeshParameters p;
    p.kind = Integer(item, "GenMeshType");
    p.xmin = Number(item, "Xmin");
    p.xmax = Number(item, "Xmax");
    p.ymin = Number(item, "Ymin");
    p.ymax = Number(item, "Ymax");
    p.cellLength = Number(item, "MeshL");
    p.cellWidth = Number(item, "MeshW");
    p.translationX = Number(item, "TranslationX");
    p.translationY = Number(item, "TranslationY");
    p.rotationAngle = Number(item, "RotationAngle");
    p.rotationCenterX = Number(item, "RotationCenterX");
    p.rotationCenterY = Number(item, "RotationCenterY");
    const PartitionMesh mesh = GeneratePartitionMesh(p, engine);
    item.insert(QStringLiteral("MeshNum"), mesh.meshNum);
    item.insert(QStringLiteral("LineNum"), mesh.LineNum());
    if (seedCount)
        *seedCount = mesh.seedCount;
    return ToList(mesh.vertData);
}

} // namespace Geometry2D
