// Disk-generation kernels: strips, grid cells, the box tree, region operations and seed points.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "ArrangementTestSupport.h"
#include "GeometryDiagnostics.h"
#include "ScopedThreadCount.h"
#include "SeedKernels.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Geometry2D;

namespace {
// Each corner appears twice, as the end of one edge and the start of the next, because SetSegments
// reads its points in pairs. The outline runs counter-clockwise.
SegmentPolygon2D SquareOutline(double side) {
    std::vector<Point2D> ends{{0, 0}, {side, 0}, {side, 0}, {side, side}, {side, side}, {0, side}, {0, side}, {0, 0}};
    SegmentPolygon2D p;
    p.SetSegments(ends);
    return p;
}

// Meant for the square of side 4 with cells of side 1. The upright lines hit columns 0 to 2 and
// the level ones rows 0 and 1. As the top row is never usable, the cell from (3, 2) to (4, 3) is
// the one left.
std::vector<ObstacleSegment> OneInnerCellObstacles() {
    std::vector<ObstacleSegment> o;
    for (double c : {0.5, 1.5, 2.5}) o.push_back({0, c, 0, c, 4});
    for (double c : {0.5, 1.5}) o.push_back({0, 0, c, 4, c});
    return o;
}

// The filling square 0..10 as boundary and outline, a fracture strip of width 0.2 along y = 5
// from x0 to x1 as four ordinary segments of strip 0.
PlanarGraph2D StripArrangement(double x0, double x1) {
    PlanarGraph2D g;
    std::vector<Point2D> ends{{0, 0}, {10, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 10}, {0, 10}, {0, 0}};
    // This loop has to come before SetSegments below, which empties ends. Outline edges carry
    // their own number and 1 as last argument, strip sides the strip number 0 and -1.
    for (uint32_t k = 0; k < 4; ++k) g.AddSegment(Segment2D(ends[2 * k], ends[2 * k + 1], k, 1));
    g.AddSegment(Segment2D({x0, 4.9}, {x1, 4.9}, 0, -1));
    g.AddSegment(Segment2D({x0, 5.1}, {x1, 5.1}, 0, -1));
    g.AddSegment(Segment2D({x0, 4.9}, {x0, 5.1}, 0, -1));
    g.AddSegment(Segment2D({x1, 4.9}, {x1, 5.1}, 0, -1));
    SegmentPolygon2D boundary;
    boundary.SetSegments(ends);
    g.SetBoundary(boundary);
    // Crossings must be known before edges are built. For a strip from -1 to 11 the long sides
    // meet the square at x = 0 and x = 10, and without those points the square would not fall into
    // three regions.
    g.IntersectSegments();
    g.BuildEdges();
    g.SearchAndClassifyLoops();
    g.BuildRegionsByMatchingLoops(true);
    return g;
}
} // namespace

TEST(SeedKernels, StripsLinesAndBoxes) {
    // Without length there is no direction to compute, so the strip falls back to the x axis, with
    // the normal along y.
    const OrientedStrip2D zero({1, 2}, {1, 2}, 0.5);
    EXPECT_EQ(zero.direction.x, 1.0);
    EXPECT_EQ(zero.normal.y, 1.0);
    EXPECT_EQ(zero.halfLength, 0.0);
    EXPECT_EQ(zero.area, 0.0);
    // The normal is the direction (0, 1) turned left, so (-1, 0). The area 4 * 0.5 = 2 shows that
    // the last argument is the full width, not half of it.
    const OrientedStrip2D s({0, 0}, {0, 4}, 0.5);
    EXPECT_DOUBLE_EQ(s.normal.x, -1.0);
    EXPECT_DOUBLE_EQ(s.area, 2.0);
    EXPECT_DOUBLE_EQ(s.centre.y, 2.0);

    // The line is a * x + b * y + c = 0 with (a, b) of unit length, here (1, -1) divided by
    // sqrt(2).
    const Line2D l = LineThroughTwoPoints(0, 0, 1, 1);
    EXPECT_NEAR(l.a, 0.7071, 1e-4);
    EXPECT_NEAR(l.b, -0.7071, 1e-4);
    EXPECT_EQ(l.c, 0.0);
    // Two equal points do not fix a line; the result is the upright line through them, x - 3 = 0.
    const Line2D same = LineThroughTwoPoints(3, 1, 3, 1);
    EXPECT_EQ(same.a, 1.0);
    EXPECT_EQ(same.c, -3.0);

    // The boxes are 0.05 apart in x. Level 1 bridges that gap and level 2 does not, so a higher
    // level is stricter.
    const Box2D a{0, 0, 1, 1}, b{1.05, 0, 2, 1};
    EXPECT_TRUE(a.OverlapsWithTolerance(b, 1));
    EXPECT_FALSE(a.OverlapsWithTolerance(b, 2));

    const auto cells = BuildGridCells({0, 0, 3, 2}, 1);
    // Cells are numbered column by column from the bottom: with two rows, cell 1 lies above cell 0
    // and cell 2 starts the next column.
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells[1].minX, 0.0);
    EXPECT_EQ(cells[1].minY, 1.0);
    EXPECT_EQ(cells[1].maxY, 2.0);
    EXPECT_EQ(cells[2].minX, 1.0);
    EXPECT_EQ(cells[2].minY, 0.0);
    EXPECT_TRUE(BuildGridCells({0, 0, 3, 0}, 1).empty());
    EXPECT_TRUE(BuildGridCells({0, 0, 3, 2}, 0).empty());
    EXPECT_TRUE(BuildGridCells({0, 0, 3, 2}, NAN).empty());
    // This would be 1e9 cells along each side, so the request is refused like the flat box, the
    // zero size and the NaN before it.
    EXPECT_TRUE(BuildGridCells({0, 0, 1e6, 1e6}, 1e-3).empty());

    // The tree finds every cell the line passes near; deleting frees every node (ASan checks).
    std::vector<IndexedBox2D> items;
    for (int i = 0; i < 100; ++i) items.push_back({i, {double(i % 10), double(i / 10), double(i % 10 + 1), double(i / 10 + 1)}});
    // Both ends of the index range are included, so 0 and 99 cover the 100 items, and 0 with -1 is
    // an empty range that yields a null root.
    Box2DTreeNode* root = BuildBox2DTree(items, 0, 99, 4);
    ASSERT_NE(root, nullptr);
    std::vector<int> hits;
    QueryBox2DTree({0, 0.5, 10, 0.5}, LineThroughTwoPoints(0, 0.5, 10, 0.5), items, root, hits);
    // The order of the hits follows the walk through the tree, so they are sorted before the
    // comparison. The line y = 0.5 runs through the bottom row, items 0 to 9.
    std::sort(hits.begin(), hits.end());
    EXPECT_EQ(hits, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    root->DeleteTree(1u);
    EXPECT_EQ(BuildBox2DTree(items, 0, -1, 4), nullptr);
}

TEST(SeedKernels, CellsInsideTheSquare) {
    const SegmentPolygon2D square = SquareOutline(10);
    const auto cells = BuildGridCells(square.bounds, 2);
    std::vector<int> flags(cells.size(), 0);
    MarkCellsInsidePolygon(flags, cells, 2, square);
    int count = 0;
    for (size_t k = 0; k < cells.size(); ++k) {
        count += flags[k];
        // Cells at the right edge pass, but those whose top lies on y = 10 do not. That leaves 5
        // columns of 4 cells out of 25.
        EXPECT_EQ(flags[k], cells[k].maxY < 10 ? 1 : 0) << k; // the top row fails
    }
    EXPECT_EQ(count, 20);
}

TEST(SeedKernels, SeedPointTable) {
    const SegmentPolygon2D square = SquareOutline(10);
    std::mt19937 engine(5);
    // The radius goes in as a wish and comes back as the value really used, so it has to be set
    // again before each call.
    double radius = 1;
    auto pts = GenerateRandomSeedPoints(square, {}, radius, 10, &engine);
    EXPECT_EQ(pts.size(), 10u);
    EXPECT_EQ(radius, 1.0);
    for (size_t i = 0; i < pts.size(); ++i) {
        // Cells have side 2 * radius and seeds are cell centres, hence x = 1, 3, 5, 7 or 9. The
        // unused top row keeps y below 8.
        EXPECT_EQ(std::fmod(pts[i].x, 2.0), 1.0);
        EXPECT_LT(pts[i].y, 8.0);
        if (i > 0) {
            EXPECT_TRUE(pts[i].x > pts[i - 1].x || (pts[i].x == pts[i - 1].x && pts[i].y > pts[i - 1].y)); // index order
        }
    }
    radius = 1;
    pts = GenerateRandomSeedPoints(square, {}, radius, 100, &engine);
    EXPECT_EQ(pts.size(), 100u);
    // The 20 cells at radius 1 cannot hold 100 seeds. The radius returned is 0.8 multiplied by
    // itself five times.
    EXPECT_NEAR(radius, 0.32768, 1e-12);

    const SegmentPolygon2D four = SquareOutline(4);
    radius = 0.5;
    pts = GenerateRandomSeedPoints(four, OneInnerCellObstacles(), radius, 5, &engine);
    ASSERT_EQ(pts.size(), 5u);
    // The one free cell has side 1. At radius 1/4 it holds 4 seeds, too few for 5; at 1/8 it holds
    // 16. So 0.5 has been halved twice.
    EXPECT_DOUBLE_EQ(radius, 1.0 / 8);
    for (const Point2D& p : pts) {
        EXPECT_GT(p.x, 3.0);
        EXPECT_GT(p.y, 2.0);
        EXPECT_LT(p.y, 3.0);
    }
    // A cell farther than 1e-4 from the obstacle's line stays, even inside the segment's box.
    radius = 1;
    const std::vector<ObstacleSegment> diagonal{{0, 0, 0, 10, 10}};
    pts = GenerateRandomSeedPoints(square, diagonal, radius, 20, &engine);
    EXPECT_EQ(pts.size(), 20u);
    // The obstacle is the line x = y, and |x - y| is sqrt(2) times the distance from it.
    for (const Point2D& p : pts) EXPECT_GT(std::fabs(p.x - p.y), 1.0);
}

TEST(SeedKernels, SeedPointsRepeatAndIgnoreTheThreadCount) {
    const SegmentPolygon2D square = SquareOutline(10);
    const std::vector<ObstacleSegment> obstacles{{0, 1, 1, 9, 7}, {0, 5, 0, 5, 10}};
    std::vector<std::vector<Point2D>> runs;
    // The run with 8 threads must equal the first one, which shows that the team size has no
    // influence; the second run with 1 thread shows that the same seed repeats.
    for (int t : {1, 8, 1}) {
        const int team = VorexParallel::Testing::LargestTeamAt(t, [&] {
            // Engine and radius are created inside the lambda because a call changes both; shared
            // ones would give each run a different start.
            std::mt19937 engine(123);
            double radius = 0.05;
            runs.push_back(GenerateRandomSeedPoints(square, obstacles, radius, 3000, &engine));
        });
        // If the team of 8 did not form, the comparison below would set one single-thread run
        // against another and prove nothing.
        EXPECT_EQ(team, t) << "the seeding's team did not form";
    }
    EXPECT_EQ(runs[0].size(), 3000u);
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_EQ(runs[0], runs[2]);
}

TEST(SeedKernels, DegenerateInputsEndAtOnce) {
    double radius = 1;
    SegmentPolygon2D flat;
    // There and back along one line: two edges, but a box without height, so there are no cells to
    // draw from.
    std::vector<Point2D> ends{{0, 0}, {10, 0}, {10, 0}, {0, 0}};
    flat.SetSegments(ends);
    EXPECT_TRUE(GenerateRandomSeedPoints(flat, {}, radius, 10).empty());
    const SegmentPolygon2D square = SquareOutline(10);
    for (double r : {0.0, -1.0, double(NAN), double(INFINITY)}) {
        // The radius is passed by reference, so the loop value is copied into a variable first.
        radius = r;
        EXPECT_TRUE(GenerateRandomSeedPoints(square, {}, radius, 10).empty()) << r;
    }
    radius = 1;
    EXPECT_TRUE(GenerateRandomSeedPoints(square, {}, radius, 0).empty());
    EXPECT_TRUE(GenerateRandomSeedPoints(SegmentPolygon2D{}, {}, radius, 10).empty());
    // No cell inside the outline: the obstacle pass is skipped, nothing is drawn.
    SegmentPolygon2D sliver;
    std::vector<Point2D> thin{{0, 0}, {10, 0}, {10, 0}, {10, 1e-3}, {10, 1e-3}, {0, 0}};
    sliver.SetSegments(thin);
    radius = 1;
    EXPECT_TRUE(GenerateRandomSeedPoints(sliver, {{0, 0, 0, 10, 0}}, radius, 3).empty());
}

TEST(SeedKernels, RegionOperations) {
    // A strip crossing the square: the thin region between its sides is dropped, the two halves
    // (with fracture edges, but large) are kept.
    DiagnosticsCapture capture;
    PlanarGraph2D crossing = StripArrangement(-1, 11);
    ASSERT_EQ(crossing.regions.size(), 3u);
    std::vector<int> flags(3, 1);
    // Flags start at 1 for keep and the call sets dropped regions to 0. The strip is first in its
    // list, matching the number 0 that its four sides carry.
    MarkFractureStripRegions(flags, crossing.regions, {OrientedStrip2D({-1, 5}, {11, 5}, 0.2)});
    int dropped = 0;
    for (size_t r = 0; r < 3; ++r) {
        if (flags[r] == 0) {
            ++dropped;
            // Inside the square the strip is 10 long and 0.2 wide, so 2; each half has 4.9 * 10 =
            // 49.
            EXPECT_NEAR(crossing.regions[r].area, 2.0, 1e-9);
        }
    }
    EXPECT_EQ(dropped, 1);
    // A strip inside the square: the square's own region has no fracture edge on its outer loop.
    PlanarGraph2D inner = StripArrangement(2, 8);
    flags.assign(inner.regions.size(), 1);
    MarkFractureStripRegions(flags, inner.regions, {OrientedStrip2D({2, 5}, {8, 5}, 0.2)});
    for (size_t r = 0; r < inner.regions.size(); ++r) {
        // The strip covers 6 * 0.2 = 1.2 and the region around it 98.8, so the limit of 50
        // separates the dropped one from the kept one.
        EXPECT_EQ(flags[r], inner.regions[r].area > 50 ? 1 : 0) << r;
        Point2D p;
        ASSERT_TRUE(inner.regions[r].InteriorPoint(p));
        // The large region has the strip as a hole, so its interior point must avoid the hole as
        // well as stay within the square.
        EXPECT_EQ(ClassifyPoint(p, inner.regions[r].ToSegmentPolygon(), 1e-9), OutlinePosition::Inside);
    }
    // A triangular region takes its interior point from its three vertices.
    PlanarGraph2D tri = PlanarGraph2D::CreateUnbounded();
    GeometryTest::RunUnbounded(tri, GeometryTest::Polygon({{0, 0}, {5, 0}, {0, 5}}));
    ASSERT_EQ(tri.regions.size(), 1u);
    Point2D p;
    ASSERT_TRUE(tri.regions[0].InteriorPoint(p));
    const Loop2D& loop = *tri.regions[0].loops[0];
    // The end of edge 0 is the start of edge 1, so two edges give all three corners in loop order.
    const Point2D a = tri.points[loop.edges[0].from], b = tri.points[loop.edges[0].to], c = tri.points[loop.edges[1].to];
    // This is 0.6 * a + 0.2 * b + 0.2 * c, so the point leans towards the corner where the loop
    // starts. Starting at (0, 0) it would be (1, 1).
    EXPECT_NEAR(p.x, a.x + 0.2 * (b.x - a.x) + 0.2 * (c.x - a.x), 1e-12);
    EXPECT_NEAR(p.y, a.y + 0.2 * (b.y - a.y) + 0.2 * (c.y - a.y), 1e-12);
    // A region that does not triangulate (clockwise outer loop) gives no point.
    Loop2D cw;
    std::vector<Point2D> pts{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    Segment2D seg({0, 0}, {1, 0}, 0, -1);
    // The edges follow the points in their clockwise order. Loop and region hold plain pointers to
    // seg, cw and pts, which therefore have to outlive the call below.
    for (int i = 0; i < 4; ++i) cw.edges.push_back({i, (i + 1) % 4, 1, &seg});
    Region2D bad;
    bad.loops.push_back(&cw);
    bad.points = &pts;
    EXPECT_FALSE(bad.InteriorPoint(p));
}

TEST(SeedKernels, CellTestEqualsThePointByPointRule) {
    // Random star polygons over grids whose cell corners often fall exactly on outline vertices.
    std::mt19937 rng(21);
    std::uniform_real_distribution<double> u(0, 1);
    for (int trial = 0; trial < 6; ++trial) {
        std::vector<Point2D> ends;
        const int n = 5 + trial * 7;
        std::vector<Point2D> ring;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * 3.141592653589793 * i / n, r = 3 + std::round(4 * u(rng));
            // Rounding to whole numbers puts the vertices, and with them the bounds, on the
            // lattice. Cells of side 1 or 0.5 then get corners exactly on vertices and edges,
            // where a test of inside is most delicate.
            ring.push_back({std::round(10 + r * std::cos(a)), std::round(10 + r * std::sin(a))});
        }
        for (int i = 0; i < n; ++i) {
            ends.push_back(ring[static_cast<size_t>(i)]);
            ends.push_back(ring[static_cast<size_t>((i + 1) % n)]);
        }
        SegmentPolygon2D polygon;
        polygon.SetSegments(ends);
        const double size = trial % 2 ? 1.0 : 0.5;
        const auto cells = BuildGridCells(polygon.bounds, size);
        std::vector<int> flags(cells.size(), 0);
        MarkCellsInsidePolygon(flags, cells, size, polygon);
        for (size_t k = 0; k < cells.size(); ++k) {
            const Box2D& c = cells[k];
            // The reference rule: the centre must be strictly inside, while the four corners may
            // also lie on the outline. MarkCellsInsidePolygon has to agree with it for each cell,
            // whatever shortcut it takes.
            bool ok = ClassifyPoint({(c.minX + c.maxX) / 2, (c.minY + c.maxY) / 2}, polygon, 1e-7) == OutlinePosition::Inside;
            for (const Point2D& p : {Point2D{c.maxX, c.maxY}, Point2D{c.minX, c.minY}, Point2D{c.minX + size, c.minY}, Point2D{c.minX, c.minY + size}})
                ok = ok && ClassifyPoint(p, polygon, 1e-7) != OutlinePosition::Outside;
            EXPECT_EQ(flags[k], ok ? 1 : 0) << trial << " " << k;
        }
    }
}
