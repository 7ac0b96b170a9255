// Outline rules of the geometry items over their property maps.
#include "GeometryItemOutlines.h"

#include "Geometry2D.h"
#include "GeometryItemMaps.h"
#include "PreKeys.h"

#include <QVariant>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Geometry2D
{

namespace
{

// Turns a geometry item's property map into a line outline with its area, or into closed vertex
// rings for export. Parameters are read and checked as doubles first, and a bad one ends the rule
// with a problem text and no geometry. Usable points are then shifted and rotated in double
// precision and, for outlines, narrowed to float as x1, y1, x2, y2 per segment. Rectangle and
// polygon share one corner or ring builder between outline and export. Circle and sector exports
// instead take their points from the "VertData" already stored in the map, so that entry has to be
// filled before they are called.
double Number(const QVariantMap& m, const char* key) { return m.value(QString::fromLatin1(key)).toDouble(); }

bool Finite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

const QString kNotFinite = QStringLiteral("参数不是有限数值");

// The angle is in degrees. With all three keys missing it reads as 0, 0, 0, which RotatePoint
// treats as no rotation.
struct Rotation
{
    double angle, cx, cy;
    void Apply(double& x, double& y) const { RotatePoint(x, y, angle, cx, cy); }
};

Rotation ReadRotation(const QVariantMap& m)
{
    return {Number(m, PreKeys::Geo::RotationAngle), Number(m, PreKeys::Geo::RotationCenterX),
            Number(m, PreKeys::Geo::RotationCenterY)};
}

// Appends the closed loop of the points (x, y pairs) as segments, rounded to float.
void AppendLoop(const std::vector<double>& xy, QList<float>& out)
{
    // n points give n segments, the modulo joining the last point back to the first: four corners
    // become 16 floats. With no points the loop body is not entered, so the modulo by zero is not
    // reached.
    const std::size_t n = xy.size() / 2;
    for (std::size_t k = 0; k < n; ++k)
    {
        const std::size_t j = (k + 1) % n;
        out << float(xy[2 * k]) << float(xy[2 * k + 1]) << float(xy[2 * j]) << float(xy[2 * j + 1]);
    }
}

double Area(const QList<float>& vertData)
{
    return ComputeVertDataArea(std::vector<float>(vertData.begin(), vertData.end()));
}

// Needed after the narrowing to float even when the doubles passed Finite: 1e39 is a finite double
// but lies beyond float's range of about 3.4e38 and turns into infinity.
bool AllFinite(const QList<float>& values)
{
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// Starts from a fresh outline, so points gathered before the problem was found are dropped and the
// area is 0.
ItemOutline Refused(const QString& problem)
{
    ItemOutline out;
    out.problem = problem;
    return out;
}

// The arc parameters of a circle or ring: finite, a usable segment count.
QString ArcProblem(const QVariantMap& m, std::initializer_list<const char*> radii)
{
    const int count = m.value(PreKeys::Geo::SegmentCount).toInt();
    // Checked before any point is generated, because the count sets how much is allocated and is
    // the divisor of the angle step. A missing or unreadable count reads as 0 and is refused here.
    if (count < kMinItemSegmentCount || count > kMaxItemSegmentCount)
        return QStringLiteral("分段数 %1 不在 %2 到 %3 之间")
            .arg(count)
            .arg(kMinItemSegmentCount)
            .arg(kMaxItemSegmentCount);
    const Rotation r = ReadRotation(m);
    if (!Finite({Number(m, PreKeys::Geo::StartAngle), Number(m, PreKeys::Geo::EndAngle),
                 Number(m, PreKeys::Geo::LocationX), Number(m, PreKeys::Geo::LocationY), r.angle, r.cx, r.cy}))
        return kNotFinite;
    for (const char* key : radii)
        if (!std::isfinite(Number(m, key)))
            return kNotFinite;
    return {};
}

// The corners of a rectangle; roundToFloat rounds the inputs as the GeoPolygon export does.
QString RectangleCorners(const QVariantMap& m, bool roundToFloat, std::vector<double>& xy, double& area)
{
    // Only the location, the second point and the corner sums go through this rounding; length,
    // width and rotation stay double. The outline passes false and the export true, so their
    // corners may differ in the last digits.
    const auto in = [roundToFloat](double v) { return roundToFloat ? double(float(v)) : v; };
    const double x = in(Number(m, PreKeys::Geo::LocationX));
    const double y = in(Number(m, PreKeys::Geo::LocationY));
    const double length = Number(m, PreKeys::Geo::RectangleLength);
    const double width = Number(m, PreKeys::Geo::RectangleWidth);
    const Rotation rotation = ReadRotation(m);
    // The length is left out here because only the corner-plus-size form uses it; that branch
    // checks it itself.
    if (!Finite({x, y, width, rotation.angle, rotation.cx, rotation.cy}))
        return kNotFinite;
    // Type 1 gives the midpoints of two opposite sides, with the width measured across the line
    // between them. For (0, 0), (4, 0) and width 2: len is 4, ox is 0, oy is 4 * 2 / 8 = 1, so the
    // corners are (0, -1), (4, -1), (4, 1), (0, 1) and the area is 8.
    if (m.value(PreKeys::Geo::CreatType).toInt() == 1)
    {
        const double x2 = in(Number(m, PreKeys::Geo::LocationX2));
        const double y2 = in(Number(m, PreKeys::Geo::LocationY2));
        if (!Finite({x2, y2}))
            return kNotFinite;
        const double dx = x2 - x;
        const double dy = y2 - y;
        const double len = std::hypot(dx, dy);
        // len divides the offsets below, so coinciding midpoints must stop here. The negated test
        // also catches NaN, and the second one a distance that overflowed to infinity.
        if (!(len > 0.0) || !std::isfinite(len))
            return QStringLiteral("两个中点重合");
        const double ox = -dy * width / (2.0 * len);
        const double oy = dx * width / (2.0 * len);
        xy = {x - ox, y - oy, x2 - ox, y2 - oy, x2 + ox, y2 + oy, x + ox, y + oy};
        area = width * len;
    }
    else
    {
        if (!std::isfinite(length))
            return kNotFinite;
        const double xl = in(x + length);
        const double yw = in(y + width);
        xy = {x, y, xl, y, xl, yw, x, yw};
        area = length * width;
    }
    for (std::size_t k = 0; k < xy.size(); k += 2)
        rotation.Apply(xy[k], xy[k + 1]);
    // Finite inputs can still overflow in the sums, the products or the rotation, so the results
    // are checked again.
    if (!std::all_of(xy.begin(), xy.end(), [](double v) { return std::isfinite(v); }) || !std::isfinite(area))
        return kNotFinite;
    return {};
}

// The entered polygon rings shifted, rotated and oriented, in double precision.
QString PolygonRings(const QVariantMap& m, std::vector<std::vector<double>>& rings)
{
    const double tx = Number(m, PreKeys::Geo::TranslationX);
    const double ty = Number(m, PreKeys::Geo::TranslationY);
    const Rotation rotation = ReadRotation(m);
    if (!Finite({tx, ty, rotation.angle, rotation.cx, rotation.cy}))
        return kNotFinite;
    const QList<QStringList> entered = m.value(PreKeys::Geo::TempVertData).value<QList<QStringList>>();
    rings.clear();
    rings.reserve(entered.size());
    for (qsizetype r = 0; r < entered.size(); ++r)
    {
        const QStringList& texts = entered[r];
        // Texts are taken in x, y pairs; an unpaired last text is ignored. Text that is not a
        // number reads as 0 and leaves the point at the translation before rotation.
        const qsizetype n = texts.size() / 2;
        std::vector<double> xy(static_cast<std::size_t>(n) * 2);
        for (qsizetype k = 0; k < n; ++k)
        {
            double x = texts[2 * k].toDouble() + tx;
            double y = texts[2 * k + 1].toDouble() + ty;
            rotation.Apply(x, y);
            // Leaving here keeps the rings finished so far in the output, so a caller must look at
            // the returned problem before using them.
            if (!Finite({x, y}))
                return kNotFinite;
            xy[2 * k] = x;
            xy[2 * k + 1] = y;
        }
        // Twice the signed area by the shoelace sum, positive for counter-clockwise. The ring (0,
        // 0), (0, 1), (1, 1), (1, 0) gives 0 - 1 - 1 + 0 = -2, so it is clockwise.
        double s = 0.0;
        for (qsizetype k = 0; k < n; ++k)
        {
            const qsizetype j = (k + 1) % n;
            s += xy[2 * k] * xy[2 * j + 1] - xy[2 * j] * xy[2 * k + 1];
        }
        // The first ring is the outer boundary and must run counter-clockwise, the later ones are
        // holes and must run clockwise. A ring with sum 0 keeps its entered order.
        if ((r == 0 && s < 0.0) || (r > 0 && s > 0.0))
        {
            // Swaps whole points from both ends inwards, so each x stays with its y. The former
            // last point becomes the first.
            for (qsizetype a = 0, b = n - 1; a < b; ++a, --b)
            {
                std::swap(xy[2 * a], xy[2 * b]);
                std::swap(xy[2 * a + 1], xy[2 * b + 1]);
            }
        }
        rings.push_back(std::move(xy));
    }
    return {};
}

} // namespace

// Tells 0 and a single full turn from real rotations, so those leave coordinates bit for bit
// unchanged. Only one turn is recognised: 720 gives |720 - 360| = 360 and goes through the sine
// and cosine. NaN compares false and means no rotation.
bool RotationApplies(double a) { return std::abs(a) > 0.0001 && std::abs(std::abs(a) - 360.0) > 0.0001; }

void RotatePoint(double& x, double& y, double angleDegrees, double cx, double cy)
{
    if (!RotationApplies(angleDegrees))
        return;
    const double theta = angleDegrees * std::numbers::pi / 180.0;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    // Both offsets are taken before x is overwritten, since the new y needs the old x. Turning (1,
    // 0) by 90 degrees about the origin gives dx = 1, dy = 0 and so about (0, 1).
    const double dx = x - cx;
    const double dy = y - cy;
    x = dx * c + cx - dy * s;
    y = dx * s + cy + dy * c;
}

ItemOutline MakeRectangleOutline(const QVariantMap& item)
{
    std::vector<double> xy;
    double area = 0.0;
    const QString problem = RectangleCorners(item, false, xy, area);
    if (!problem.isEmpty())
        return Refused(problem);
    ItemOutline out;
    AppendLoop(xy, out.vertData);
    // The area comes from the entered sizes, not from the float corners, so narrowing and rotation
    // do not disturb it.
    out.area = area;
    return out;
}

ItemOutline MakeCircleOutline(const QVariantMap& item)
{
    // The checks must come before the generator, which does not report why it returned nothing.
    const QString problem = ArcProblem(item, {PreKeys::Geo::CircleRadius});
    if (!problem.isEmpty())
        return Refused(problem);
    ItemOutline out;
    out.vertData = MakeCircleVertData(item);
    if (!AllFinite(out.vertData))
        return Refused(kNotFinite);
    out.area = Area(out.vertData);
    return out;
}

ItemOutline MakeRingOutline(const QVariantMap& item)
{
    const QString problem = ArcProblem(item, {PreKeys::Geo::OutsideCircleRadius, PreKeys::Geo::InsideCircleRadius});
    if (!problem.isEmpty())
        return Refused(problem);
    ItemOutline out;
    out.vertData = MakeRingVertData(item);
    if (!AllFinite(out.vertData))
        return Refused(kNotFinite);
    out.area = Area(out.vertData);
    return out;
}

ItemOutline MakePolygonOutline(const QVariantMap& item)
{
    std::vector<std::vector<double>> rings;
    const QString problem = PolygonRings(item, rings);
    if (!problem.isEmpty())
        return Refused(problem);
    ItemOutline out;
    for (const std::vector<double>& ring : rings)
        AppendLoop(ring, out.vertData);
    // The rings were checked as doubles; this catches values that left the float range in
    // AppendLoop, before the area is computed from them.
    if (!AllFinite(out.vertData))
        return Refused(kNotFinite);
    out.area = Area(out.vertData);
    return out;
}

ItemOutline MakeSegmentSetOutline(const QVariantMap& item)
{
    const double tx = Number(item, PreKeys::Geo::TranslationX);
    const double ty = Number(item, PreKeys::Geo::TranslationY);
    const Rotation rotation = ReadRotation(item);
    if (!Finite({tx, ty, rotation.angle, rotation.cx, rotation.cy}))
        return Refused(kNotFinite);
    // The same key holds a flat list of floats here, four per segment, where a polygon keeps lists
    // of texts. The division by 4 drops an incomplete last segment.
    const QList<float> entered = item.value(PreKeys::Geo::TempVertData).value<QList<float>>();
    ItemOutline out;
    const qsizetype count = entered.size() / 4;
    out.vertData.reserve(count * 4);
    for (qsizetype s = 0; s < count; ++s)
    {
        for (int end = 0; end < 2; ++end)
        {
            // The shift and rotation run in double and are narrowed once at the end, so rounding
            // does not build up between the steps.
            double x = double(entered[s * 4 + end * 2]) + tx;
            double y = double(entered[s * 4 + end * 2 + 1]) + ty;
            rotation.Apply(x, y);
            out.vertData << float(x) << float(y);
        }
    }
    if (!AllFinite(out.vertData))
        return Refused(kNotFinite);
    return out;
}

ItemOutline MakePartitionMeshOutline(QVariantMap& item)
{
    const Rotation rotation = ReadRotation(item);
    if (!Finite({Number(item, PreKeys::Geo::Xmin), Number(item, PreKeys::Geo::Xmax), Number(item, PreKeys::Geo::Ymin),
                 Number(item, PreKeys::Geo::Ymax), Number(item, PreKeys::Geo::MeshL), Number(item, PreKeys::Geo::MeshW),
                 Number(item, PreKeys::Geo::TranslationX), Number(item, PreKeys::Geo::TranslationY), rotation.angle,
                 rotation.cx, rotation.cy}))
    {
        // Both counts are reset so that the map does not keep the numbers of an earlier mesh
        // beside an empty outline.
        item.insert(PreKeys::Geo::MeshNum, 0);
        item.insert(PreKeys::Geo::LineNum, 0);
        return Refused(kNotFinite);
    }
    ItemOutline out;
    // The generator writes the counts into the map itself, which is why this rule takes a map it
    // can change. An empty result is its only sign of unusable parameters.
    out.vertData = GeneratePartitionMesh(item, nullptr, &out.seedCount);
    if (out.vertData.isEmpty())
        out.problem = QStringLiteral("网格参数无效");
    return out;
}

ExportRings RectangleExportRings(const QVariantMap& item)
{
    ExportRings out;
    std::vector<double> xy;
    double area = 0.0;
    out.problem = RectangleCorners(item, true, xy, area);
    if (out.problem.isEmpty())
        out.rings.push_back(std::move(xy));
    return out;
}

ExportRings PolygonExportRings(const QVariantMap& item)
{
    ExportRings out;
    out.problem = PolygonRings(item, out.rings);
    // PolygonRings may stop at a later ring with earlier ones already stored; an export gets
    // either all rings or none.
    if (!out.problem.isEmpty())
        out.rings.clear();
    return out;
}

ExportRings StartPointRing(const QVariantMap& item)
{
    ExportRings out;
    const QList<float> vertData = item.value(PreKeys::Geo::VertData).value<QList<float>>();
    std::vector<double> xy;
    // Takes the first point of each segment, since in a closed loop its end is the next one's
    // start: 0, 0, 1, 0 followed by 1, 0, 1, 1 gives (0, 0), (1, 0). A tail of fewer than four
    // floats is skipped.
    for (qsizetype s = 0; s + 3 < vertData.size(); s += 4)
    {
        if (!std::isfinite(vertData[s]) || !std::isfinite(vertData[s + 1]))
        {
            out.problem = kNotFinite;
            return out;
        }
        xy.push_back(vertData[s]);
        xy.push_back(vertData[s + 1]);
    }
    out.rings.push_back(std::move(xy));
    return out;
}

ExportRings CircleExportRings(const QVariantMap& item)
{
    // Built only to learn whether the parameters are refused; the exported points are those stored
    // in the map.
    const ItemOutline outline = MakeCircleOutline(item);
    if (!outline.problem.isEmpty())
        return {{}, outline.problem};
    return StartPointRing(item);
}

ExportRings RingExportRings(const QVariantMap& item)
{
    const double start = Number(item, PreKeys::Geo::StartAngle);
    const double end = Number(item, PreKeys::Geo::EndAngle);
    // Written as a negation so that a NaN angle takes this branch, where ArcProblem refuses it.
    // The sweep is the plain difference: 0 to 360 is a full ring, while 350 to 10 gives 340 and
    // counts as a sector.
    if (!(std::abs(end - start) >= 360.0))
    {
        const ItemOutline outline = MakeRingOutline(item);
        if (!outline.problem.isEmpty())
            return {{}, outline.problem};
        return StartPointRing(item);
    }
    ExportRings out;
    out.problem = ArcProblem(item, {PreKeys::Geo::OutsideCircleRadius, PreKeys::Geo::InsideCircleRadius});
    if (!out.problem.isEmpty())
        return out;
    const int n = item.value(PreKeys::Geo::SegmentCount).toInt();
    const double cx = Number(item, PreKeys::Geo::LocationX);
    const double cy = Number(item, PreKeys::Geo::LocationY);
    const double ro = Number(item, PreKeys::Geo::OutsideCircleRadius);
    const double ri = Number(item, PreKeys::Geo::InsideCircleRadius);
    const double step = 2.0 * std::numbers::pi / n;
    const Rotation rotation = ReadRotation(item);
    // Rounds to float before the rotation and not after it, so rotated points keep double
    // precision.
    const auto point = [&](double radius, int j, std::vector<double>& ring) {
        double x = float(cx + radius * std::cos(j * step));
        double y = float(cy + radius * std::sin(j * step));
        rotation.Apply(x, y);
        ring.push_back(x);
        ring.push_back(y);
    };
    std::vector<double> outer, inner;
    outer.reserve(static_cast<std::size_t>(n) * 2);
    inner.reserve(static_cast<std::size_t>(n) * 2);
    for (int j = 0; j < n; ++j)
        point(ro, j, outer);
    // Runs backwards so that the hole turns opposite to the outer ring. For n = 4 the angles are
    // 360, 270, 180 and 90 degrees; 360 stands for 0, so no point is repeated.
    for (int k = n; k >= 1; --k)
        point(ri, k, inner);
    out.rings.push_back(std::move(outer));
    out.rings.push_back(std::move(inner));
    return out;
}

QList<QStringList> PolygonTextsFromRings(const QList<QList<float>>& rings)
{
    QList<QStringList> texts;
    texts.reserve(rings.size());
    for (const QList<float>& ring : rings)
    {
        QStringList values;
        values.reserve(ring.size());
        // Digits beyond the sixth are lost: 0.1f becomes "0.1", but 123456.7f becomes "123457".
        // PolygonRings reads these texts back as its input.
        for (float v : ring)
            values << QString::number(double(v), 'g', 6);
        texts << values;
    }
    return texts;
}

} // namespace Geometry2D
