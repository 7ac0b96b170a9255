// Outline rules of the geometry items: rectangle, circle, ring, polygon, segment set, mesh; the
// rotation rule; the export rings; refused parameters.
#include "GeometryItemOutlines.h"

#include <QVariant>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Geometry2D;

namespace
{

// Builds parameter maps for each item kind, runs the outline rules on them and compares the result
// with points worked out by hand. The helpers supply accepted default maps, which a test then
// alters key by key to reach one rule or one refusal. An outline comes back as a flat list of
// segments, four floats each, with an area and a problem text that stays empty on success. Points
// reduces that list to vertices, and SignedArea then tells the direction of a ring.
QVariantMap NewRectangle()
{
    // Serves both forms: CreatType 0 reads the corner (0, 0) with length and width, CreatType 1
    // reads (0, 0) and (5, 0) as the midpoints of two opposite sides.
    return {{"CreatType", 0},         {"LocationX", "0"},         {"LocationY", "0"},        {"LocationX2", "5"},
            {"LocationY2", "0"},      {"RectangleLength", "5.0"}, {"RectangleWidth", "5.0"}, {"RotationCenterX", "0"},
            {"RotationCenterY", "0"}, {"RotationAngle", 0.0}};
}

QVariantMap Circle(double start, double end, int count)
{
    return {{"LocationX", "0"},     {"LocationY", "0"},       {"CircleRadius", "5.0"},
            {"StartAngle", start},  {"EndAngle", end},        {"SegmentCount", count},
            {"RotationAngle", 0.0}, {"RotationCenterX", "0"}, {"RotationCenterY", "0"}};
}

QVariantMap Ring(double start, double end, int count)
{
    // The single radius is taken out so that a ring rule can only find the two keys of its own.
    QVariantMap m = Circle(start, end, count);
    m.remove("CircleRadius");
    m.insert("OutsideCircleRadius", "5.0");
    m.insert("InsideCircleRadius", "2.5");
    return m;
}

// Each inner list is one ring of alternating x and y texts; the first ring is the outer one and
// the next ones are holes.
QVariantMap Polygon(const QList<QStringList>& rings)
{
    return {{"TempVertData", QVariant::fromValue(rings)},
            {"TranslationX", "0"},
            {"TranslationY", "0"},
            {"RotationAngle", 0},
            {"RotationCenterX", "0"},
            {"RotationCenterY", "0"}};
}

// The points of a closed outline: the start point of every segment.
std::vector<std::pair<double, double>> Points(const QList<float>& vertData)
{
    // End points are dropped because in a closed outline each one is the start of the next
    // segment. A list of several rings gives their vertices one ring after another, so callers
    // must split it themselves.
    std::vector<std::pair<double, double>> points;
    for (qsizetype s = 0; s + 3 < vertData.size(); s += 4)
        points.emplace_back(vertData[s], vertData[s + 1]);
    return points;
}

void ExpectPoints(const QList<float>& vertData, const std::vector<std::pair<double, double>>& expected,
                  double tolerance = 1e-5)
{
    const auto points = Points(vertData);
    // Stops this helper before the loop could index past the shorter list. Points are compared by
    // position, so an outline starting at another vertex fails too.
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t k = 0; k < points.size(); ++k)
    {
        EXPECT_NEAR(points[k].first, expected[k].first, tolerance) << "point " << k;
        EXPECT_NEAR(points[k].second, expected[k].second, tolerance) << "point " << k;
    }
}

// Shoelace sum, positive for a counter-clockwise ring and negative for a clockwise one. The square
// (0, 0), (5, 0), (5, 5), (0, 5) sums to 0 + 25 + 25 + 0 = 50, giving 25. The modulo closes the
// ring back to its first point.
double SignedArea(const std::vector<std::pair<double, double>>& p)
{
    double s = 0;
    for (std::size_t k = 0; k < p.size(); ++k)
    {
        const auto& a = p[k];
        const auto& b = p[(k + 1) % p.size()];
        s += a.first * b.second - b.first * a.second;
    }
    return s / 2;
}

std::pair<double, double> Polar(double r, double degrees)
{
    const double t = degrees * std::numbers::pi / 180.0;
    return {r * std::cos(t), r * std::sin(t)};
}

} // namespace

TEST(GeometryItemOutlines, RectangleByCornerAndByMidpoints)
{
    ItemOutline fresh = MakeRectangleOutline(NewRectangle());
    EXPECT_TRUE(fresh.problem.isEmpty());
    EXPECT_EQ(fresh.vertData, (QList<float>{0, 0, 5, 0, 5, 0, 5, 5, 5, 5, 0, 5, 0, 5, 0, 0}));
    EXPECT_DOUBLE_EQ(fresh.area, 25.0);

    QVariantMap byMidpoints = NewRectangle();
    byMidpoints.insert("CreatType", 1);
    byMidpoints.insert("RectangleLength", "123"); // not used by this form
    const ItemOutline m = MakeRectangleOutline(byMidpoints);
    // The line between the midpoints (0, 0) and (5, 0) sets the length 5, and the width 5 is split
    // into 2.5 on either side of it. The area below is therefore 5 x 5 and not 123 x 5.
    ExpectPoints(m.vertData, {{0, -2.5}, {5, -2.5}, {5, 2.5}, {0, 2.5}});
    EXPECT_DOUBLE_EQ(m.area, 25.0);
}

TEST(GeometryItemOutlines, RotationRule)
{
    // Angles within a small distance of a whole turn must leave the point alone. Really turning
    // (1, 0) by 1e-4 degrees would give y of about 1.7e-6, far above the 1e-12 allowed below, so a
    // rotation that is not skipped shows up.
    struct Case
    {
        double angle;
        double x, y;
    } cases[] = {{360, 1, 0}, {-360, 1, 0}, {1e-4, 1, 0}, {-1e-4, 1, 0}, {360.0001, 1, 0}, {90, 0, 1}, {-90, 0, -1}};
    for (const Case& c : cases)
    {
        double x = 1, y = 0;
        RotatePoint(x, y, c.angle, 0, 0);
        EXPECT_NEAR(x, c.x, 1e-12) << c.angle;
        EXPECT_NEAR(y, c.y, 1e-12) << c.angle;
    }
    EXPECT_FALSE(RotationApplies(360.0001));
    EXPECT_TRUE(RotationApplies(360.001));
    // The rectangle's corners turn about the rotation centre.
    QVariantMap r = NewRectangle();
    r.insert("RotationAngle", 90.0);
    r.insert("RotationCenterX", "5");
    // A quarter turn about (5, 0) maps (x, y) to (5 - y, x - 5): (0, 0) goes to (5, -5), (5, 5) to
    // (0, 0), and the corner on the centre stays.
    ExpectPoints(MakeRectangleOutline(r).vertData, {{5, -5}, {5, 0}, {0, 0}, {0, -5}});
}

TEST(GeometryItemOutlines, CircleFullAndSector)
{
    const ItemOutline fresh = MakeCircleOutline(Circle(0, 360, 60));
    ASSERT_EQ(fresh.vertData.size(), 60 * 4);
    EXPECT_FLOAT_EQ(fresh.vertData[0], 5.0f);
    EXPECT_FLOAT_EQ(fresh.vertData[1], 0.0f);
    // The area is that of the 60-sided polygon, 60 triangles of r * r * sin(6 degrees) / 2 or
    // about 78.40, and not the disc's 78.54.
    EXPECT_NEAR(fresh.area, 0.5 * 60 * 25 * std::sin(2 * std::numbers::pi / 60), 1e-4);

    const ItemOutline halfTurns = MakeCircleOutline(Circle(-180, 180, 60));
    EXPECT_EQ(halfTurns.vertData, fresh.vertData); // full, no centre, first point at angle 0

    // The end lies below the start, so the sweep runs through 360: 120 degrees in 4 steps of 30. A
    // sector also starts at the centre, which makes 1 + 5 points.
    const ItemOutline sector = MakeCircleOutline(Circle(300, 60, 4));
    ExpectPoints(sector.vertData, {{0, 0}, Polar(5, 300), Polar(5, 330), Polar(5, 0), Polar(5, 30), Polar(5, 60)});
}

TEST(GeometryItemOutlines, RingFullAndSector)
{
    const ItemOutline full = MakeRingOutline(Ring(0, 360, 8));
    ASSERT_EQ(full.vertData.size(), 2 * 8 * 4);
    const auto points = Points(full.vertData);
    // The outer ring's 8 vertices come first and the inner ring's follow. The inner one runs
    // clockwise, so its signed area is negative and adding the two subtracts the hole.
    const std::vector<std::pair<double, double>> outer(points.begin(), points.begin() + 8);
    const std::vector<std::pair<double, double>> inner(points.begin() + 8, points.end());
    EXPECT_GT(SignedArea(outer), 0);
    EXPECT_LT(SignedArea(inner), 0);
    EXPECT_NEAR(full.area, SignedArea(outer) + SignedArea(inner), 1e-4);

    const ItemOutline sector = MakeRingOutline(Ring(0, 90, 3));
    // Each arc has 3 segments, and 2 straight sides join the arcs into one closed outline: 8
    // segments of 4 floats.
    EXPECT_EQ(sector.vertData.size(), (2 * 3 + 2) * 4);
    EXPECT_GT(sector.area, 0);
}

TEST(GeometryItemOutlines, PolygonReorientsAndKeepsEnteredTexts)
{
    // Outer ring clockwise, hole counter-clockwise.
    const QList<QStringList> entered = {{"0", "0", "0", "4", "4", "4", "4", "0"},
                                        {"1", "1", "2", "1", "2", "2", "1", "2"}};
    QVariantMap p = Polygon(entered);
    const QVariantMap before = p;
    const ItemOutline out = MakePolygonOutline(p);
    // Reversing a ring must happen on a copy, so the entered texts keep their order.
    EXPECT_EQ(p, before);
    const auto points = Points(out.vertData);
    ASSERT_EQ(points.size(), 8u);
    EXPECT_GT(SignedArea({points.begin(), points.begin() + 4}), 0);
    EXPECT_LT(SignedArea({points.begin() + 4, points.end()}), 0);
    // The 4 by 4 outer ring less the 1 by 1 hole is 16 - 1.
    EXPECT_DOUBLE_EQ(out.area, 15.0);
    EXPECT_EQ(MakePolygonOutline(p).vertData, out.vertData); // applying twice gives the same

    // Translation then rotation.
    p.insert("TranslationX", "1");
    p.insert("RotationAngle", 90.0);
    // (0, 0) + (1, 0) turned by 90 degrees is (0, 1); the ring, still clockwise, is reversed.
    const QList<float> moved = MakePolygonOutline(p).vertData.mid(0, 16);
    // Unreversed, the moved corners are (0, 1), (-4, 1), (-4, 5), (0, 5). Reversing puts the last
    // one first.
    ExpectPoints(moved, {{0, 5}, {-4, 5}, {-4, 1}, {0, 1}});

    // Six-digit texts of an imported polygon.
    const QList<QStringList> texts = PolygonTextsFromRings({{0.1234567f, 0, 1, 0, 1, 1}});
    EXPECT_EQ(texts[0][0], "0.123457");
    // The outline is built from the rounded text, not from the imported float. This ring is
    // already counter-clockwise, so its first vertex stays first.
    EXPECT_FLOAT_EQ(MakePolygonOutline(Polygon(texts)).vertData[0], 0.123457f);
}

TEST(GeometryItemOutlines, SegmentSetShiftsThenRotates)
{
    QVariantMap s{{"TempVertData", QVariant::fromValue(QList<float>{0, 0, 5, 5})},
                  {"TranslationX", "1"},
                  {"TranslationY", "2"},
                  {"RotationAngle", 90.0},
                  {"RotationCenterX", "0"},
                  {"RotationCenterY", "0"}};
    const ItemOutline out = MakeSegmentSetOutline(s);
    ASSERT_EQ(out.vertData.size(), 4);
    // (0, 0) shifts to (1, 2) and turns to (-2, 1); (5, 5) shifts to (6, 7) and turns to (-7, 6).
    // Turning first would give (1, 2) for the first point.
    const float expected[4] = {-2, 1, -7, 6};
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(out.vertData[k], expected[k], 1e-5);
}

// Maps no panel writes: each is refused with an empty outline and a reason, in bounded time.
TEST(GeometryItemOutlines, HostileParametersAreRefused)
{
    struct Case
    {
        const char* what;
        QVariantMap map;
        ItemOutline (*rule)(const QVariantMap&);
    };
    // With both midpoints at (0, 0) there is no direction to lay the rectangle along.
    QVariantMap coincident = NewRectangle();
    coincident.insert("CreatType", 1);
    coincident.insert("LocationX2", "0");
    QVariantMap nanRect = NewRectangle();
    nanRect.insert("RectangleWidth", "nan");
    QVariantMap infAngle = Circle(0, 360, 60);
    infAngle.insert("RotationAngle", std::numeric_limits<double>::infinity());
    QVariantMap nanPolygon = Polygon({{"0", "0", "nan", "0", "1", "1"}});
    QVariantMap nanRing = Ring(0, 360, 60);
    nanRing.insert("InsideCircleRadius", "inf");
    const Case cases[] = {
        {"coincident midpoints", coincident, MakeRectangleOutline},
        {"nan width", nanRect, MakeRectangleOutline},
        {"segment count 0", Circle(0, 360, 0), MakeCircleOutline},
        {"segment count 2", Circle(0, 90, 2), MakeCircleOutline},
        {"segment count 1e9", Circle(0, 360, 1000000000), MakeCircleOutline},
        {"ring count 1e9", Ring(0, 360, 1000000000), MakeRingOutline},
        {"ring count -5", Ring(0, 90, -5), MakeRingOutline},
        {"infinite rotation", infAngle, MakeCircleOutline},
        {"nan ring radius", nanRing, MakeRingOutline},
        {"nan polygon vertex", nanPolygon, MakePolygonOutline},
    };
    for (const Case& c : cases)
    {
        const ItemOutline out = c.rule(c.map);
        EXPECT_TRUE(out.vertData.isEmpty()) << c.what;
        EXPECT_EQ(out.area, 0.0) << c.what;
        EXPECT_FALSE(out.problem.isEmpty()) << c.what;
    }
    // Zero, a size that would need 2e12 columns across the box, and a value that is not a number.
    for (const char* size : {"0", "1e-12", "nan"})
    {
        QVariantMap mesh{{"GenMeshType", 0}, {"Xmin", "0"},   {"Xmax", "2"},   {"Ymin", "0"},
                         {"Ymax", "2"},      {"MeshL", size}, {"MeshW", "0.1"}};
        const ItemOutline out = MakePartitionMeshOutline(mesh);
        EXPECT_TRUE(out.vertData.isEmpty()) << size;
        EXPECT_FALSE(out.problem.isEmpty()) << size;
        // A missing key also reads as 0 here, so this holds whether or not the refusal writes the
        // count.
        EXPECT_EQ(mesh.value("LineNum").toInt(), 0) << size;
    }
    // The panel's limits themselves are accepted.
    EXPECT_TRUE(MakeCircleOutline(Circle(0, 360, 3)).problem.isEmpty());
}

TEST(GeometryItemOutlines, ExportRings)
{
    const ExportRings rect = RectangleExportRings(NewRectangle());
    ASSERT_EQ(rect.rings.size(), 1u);
    // Export rings list each vertex once, without repeating the first at the end: 8 numbers here
    // against the 16 floats of the drawn outline.
    EXPECT_EQ(rect.rings[0], (std::vector<double>{0, 0, 5, 0, 5, 5, 0, 5}));

    // Full ring, 4 segments, radii 2 and 1: outer at 0, 90, 180, 270; inner at 360, 270, 180, 90.
    QVariantMap ring = Ring(0, 360, 4);
    ring.insert("OutsideCircleRadius", "2");
    ring.insert("InsideCircleRadius", "1");
    const ExportRings r = RingExportRings(ring);
    ASSERT_EQ(r.rings.size(), 2u);
    const double expectedOuter[8] = {2, 0, 0, 2, -2, 0, 0, -2};
    const double expectedInner[8] = {1, 0, 0, -1, -1, 0, 0, 1};
    for (int k = 0; k < 8; ++k)
    {
        EXPECT_NEAR(r.rings[0][k], expectedOuter[k], 1e-6);
        EXPECT_NEAR(r.rings[1][k], expectedInner[k], 1e-6);
    }
    EXPECT_FALSE(RingExportRings(Ring(0, 360, 0)).problem.isEmpty());

    QVariantMap coincident = NewRectangle();
    coincident.insert("CreatType", 1);
    coincident.insert("LocationX2", "0");
    EXPECT_FALSE(RectangleExportRings(coincident).problem.isEmpty());
    EXPECT_FALSE(PolygonExportRings(Polygon({{"0", "0", "nan", "0", "1", "1"}})).problem.isEmpty());
}
