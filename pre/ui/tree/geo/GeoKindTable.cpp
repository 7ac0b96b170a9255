// The geometry item kinds: their table row and the values of a new item.
#include "GeoKindTable.h"

#include "PreKeys.h"

#include <QVector3D>

namespace
{

namespace Key = PreKeys::Geo;

QVariant Text(const char* latin1) { return QString::fromLatin1(latin1); }

// Stores an outline that the caller has already computed. The mesh passes false for area because
// its table row has hasArea false, so its map holds no "Area".
void InsertOutline(QVariantMap& m, const Geometry2D::ItemOutline& outline, bool area)
{
    m.insert(Key::VertData, QVariant::fromValue(outline.vertData));
    if (area)
        m.insert(Key::Area, outline.area);
}

void NewRectangle(QVariantMap& m)
{
    // The new-item functions reach their row through GeoKinds(), since kKinds is defined further
    // down: its rows point back to these functions. The index must equal the row's geoType.
    WriteCommonGeoKeys(m, GeoKinds()[0], true, 0.0);
    m.insert(Key::CreatType, 0);
    m.insert(Key::LocationX, Text("0"));
    m.insert(Key::LocationY, Text("0"));
    m.insert(Key::LocationX2, Text("5"));
    m.insert(Key::LocationY2, Text("0"));
    m.insert(Key::RectangleLength, Text("5.0"));
    m.insert(Key::RectangleWidth, Text("5.0"));
    m.insert(Key::Area, 25.0);
    // Four segments of x1, y1, x2, y2, each starting where the last one ended: (0,0)-(5,0),
    // (5,0)-(5,5), (5,5)-(0,5), (0,5)-(0,0). Outline and area are literals here, not computed, so
    // a change to the default length or width must be carried into both.
    m.insert(Key::VertData, QVariant::fromValue(QList<float>{0, 0, 5, 0, 5, 0, 5, 5, 5, 5, 0, 5, 0, 5, 0, 0}));
}

// The circle and the ring share the centre, the arc and the chord count.
void InsertArc(QVariantMap& m)
{
    m.insert(Key::LocationX, Text("0"));
    m.insert(Key::LocationY, Text("0"));
    m.insert(Key::StartAngle, 0.0);
    m.insert(Key::EndAngle, 360.0);
    m.insert(Key::SegmentCount, 60);
}

void NewCircle(QVariantMap& m)
{
    WriteCommonGeoKeys(m, GeoKinds()[1], true, 0.0);
    InsertArc(m);
    m.insert(Key::CircleRadius, Text("5.0"));
    // MakeCircleOutline reads its parameters from m, so this line has to stay after the centre,
    // angles, chord count and radius are inserted. The same holds for the ring and the mesh.
    InsertOutline(m, Geometry2D::MakeCircleOutline(m), true);
}

void NewRing(QVariantMap& m)
{
    WriteCommonGeoKeys(m, GeoKinds()[2], true, 0.0);
    InsertArc(m);
    m.insert(Key::OutsideCircleRadius, Text("5.0"));
    m.insert(Key::InsideCircleRadius, Text("2.5"));
    InsertOutline(m, Geometry2D::MakeRingOutline(m), true);
}

void InsertTranslation(QVariantMap& m)
{
    m.insert(Key::TranslationX, Text("0"));
    m.insert(Key::TranslationY, Text("0"));
}

void NewPolygon(QVariantMap& m)
{
    // A new polygon's rotation is the int 0, as its panel first wrote it.
    WriteCommonGeoKeys(m, GeoKinds()[3], true, 0);
    // One ring of six texts, x and y in turn. The polygon keeps "TempVertData" as lists of
    // strings, whereas FillSegmentSetMap stores a QList<float> under the same key, so a reader
    // must know the kind first.
    m.insert(Key::TempVertData, QVariant::fromValue(QList<QStringList>{{"-5.0", "0.0", "5.0", "0.0", "0.0", "5.0"}}));
    InsertTranslation(m);
    // The triangle has base 10 (x from -5 to 5) and height 5, so 10 * 5 / 2 = 25. It must agree
    // with the vertices above and below.
    m.insert(Key::Area, 25.0);
    m.insert(Key::VertData, QVariant::fromValue(LoopSegments({-5, 0, 5, 0, 0, 5})));
}

void NewMesh(QVariantMap& m)
{
    WriteCommonGeoKeys(m, GeoKinds()[5], true, 0.0);
    m.insert(Key::Xmin, Text("0"));
    m.insert(Key::Xmax, Text("2"));
    m.insert(Key::Ymin, Text("0"));
    m.insert(Key::Ymax, Text("2"));
    m.insert(Key::GenMeshType, 0);
    m.insert(Key::MeshL, Text("0.1"));
    m.insert(Key::MeshW, Text("0.1"));
    InsertTranslation(m);
    // The outline function takes the map by non-const reference and adds its own counts to it, so
    // it needs m itself and not a copy.
    InsertOutline(m, Geometry2D::MakePartitionMeshOutline(m), false);
}

void NewSegments(QVariantMap& m) { FillSegmentSetMap(m, {0, 0, 5, 5}); }

// A function pointer must match its type exactly, and GeoKindSpec::outline takes a non-const
// QVariantMap&. These forwarders have that signature; MakePartitionMeshOutline already has it and
// stands in the table directly.
Geometry2D::ItemOutline RectangleOutline(QVariantMap& m) { return Geometry2D::MakeRectangleOutline(m); }
Geometry2D::ItemOutline CircleOutline(QVariantMap& m) { return Geometry2D::MakeCircleOutline(m); }
Geometry2D::ItemOutline RingOutline(QVariantMap& m) { return Geometry2D::MakeRingOutline(m); }
Geometry2D::ItemOutline PolygonOutline(QVariantMap& m) { return Geometry2D::MakePolygonOutline(m); }
Geometry2D::ItemOutline SegmentOutline(QVariantMap& m) { return Geometry2D::MakeSegmentSetOutline(m); }

// clang-format off
const std::array<GeoKindSpec, 6> kKinds{{
    {0, 0, "矩形", ":/Tree/Geo/GeoRectangle.svg", "保存矩形数据", "已将矩形节点 :", "数据保存至",
     true, false, true, NewRectangle, RectangleOutline, Geometry2D::RectangleExportRings},
    {1, 0, "圆形", ":/Tree/Geo/GeoCircle.svg", "保存圆数据", "已将圆节点 :", " 数据保存至 ",
     true, true, false, NewCircle, CircleOutline, Geometry2D::CircleExportRings},
    {2, 0, "圆环", ":/Tree/Geo/GeoRing.svg", "保存圆环数据", "已将圆环节点 :", " 数据保存至 ",
     true, false, false, NewRing, RingOutline, Geometry2D::RingExportRings},
    {3, 0, "多边形", ":/Tree/Geo/GeoPolygon.svg", "保存多边形数据", "已将多边形节点 :", " 数据保存至 ",
     true, false, false, NewPolygon, PolygonOutline, Geometry2D::PolygonExportRings},
    {4, 1, "线段", ":/Tree/MulLine.svg", "保存线段数据", "已将线段节点 :", " 数据保存至 ",
     false, false, false, NewSegments, SegmentOutline, nullptr},
    {5, 1, "网格", ":/Tree/Geo/Mesh.svg", "保存网格线数据", "已将网格线节点 :", " 数据保存至 ",
     false, false, false, NewMesh, Geometry2D::MakePartitionMeshOutline, nullptr},
}};
// clang-format on

} // namespace

const std::array<GeoKindSpec, 6>& GeoKinds() { return kKinds; }

const GeoKindSpec* FindGeoKind(int geoType)
{
    // The row is found by position, not by search, so the table order must follow geoType. The
    // sign is tested before the cast to size_t, which would turn -1 into a huge index. 5 gives the
    // mesh row, 6 gives null.
    if (geoType < 0 || geoType >= static_cast<int>(kKinds.size()))
        return nullptr;
    return &kKinds[static_cast<size_t>(geoType)];
}

// The angle comes as a QVariant so that the caller fixes the stored type: int 0 for polygons,
// double 0.0 for the other kinds. Existing values under these keys are overwritten and other keys
// are left alone.
void WriteCommonGeoKeys(QVariantMap& m, const GeoKindSpec& kind, bool faceColour, const QVariant& rotationAngle)
{
    m.insert(Key::GeoType, kind.geoType);
    m.insert(Key::GeoShowType, kind.showType);
    m.insert(Key::GeoShow, true);
    m.insert(Key::RotationCenterX, Text("0"));
    m.insert(Key::RotationCenterY, Text("0"));
    m.insert(Key::RotationAngle, rotationAngle);
    m.insert(Key::UseCustomShow, 0);
    m.insert(Key::CustomLineColor, QVector3D(1, 0, 0));
    m.insert(Key::CustomLineWidth, 1.0);
    if (faceColour)
        m.insert(Key::CustomFaceColor, QVector3D(1, 0, 0));
}

void FillSegmentSetMap(QVariantMap& m, const QList<float>& segments)
{
    // Separate segments enclose no face, hence no face colour. Both vertex keys below get the same
    // list, which is consistent because rotation and translation start at 0.
    WriteCommonGeoKeys(m, kKinds[4], false, 0.0);
    m.insert(Key::TempVertData, QVariant::fromValue(segments));
    m.insert(Key::VertData, QVariant::fromValue(segments));
    InsertTranslation(m);
}

QList<float> LoopSegments(const QList<float>& xy)
{
    QList<float> out;
    // Integer division drops an unpaired last value. With no points n is 0 and the loop body, with
    // its "% n", is never reached. Otherwise the result holds 4 * n values.
    const qsizetype n = xy.size() / 2;
    for (qsizetype k = 0; k < n; ++k)
    {
        // The modulo joins the last point to the first. For -5,0, 5,0, 0,5 (n = 3), k = 2 gives j
        // = 0 and the closing segment 0,5,-5,0.
        const qsizetype j = (k + 1) % n;
        out << xy[2 * k] << xy[2 * k + 1] << xy[2 * j] << xy[2 * j + 1];
    }
    return out;
}
