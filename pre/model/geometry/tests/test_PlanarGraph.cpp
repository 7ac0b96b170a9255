// The planar arrangement: edges, loop walks, classification and the two region builders.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "ArrangementTestSupport.h"
#include "GeometryDiagnostics.h"
#include "PlanarGraph2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Geometry2D;
using namespace GeometryTest;

namespace {
Ring R(std::initializer_list<std::pair<double, double>> pts) { return Ring(pts); }
} // namespace

TEST(PlanarGraph, SquareGivesOneRegion) {
    PlanarGraph2D g = PlanarGraph2D::CreateUnbounded();
    RunUnbounded(g, Square(0, 0, 2));
    ASSERT_EQ(g.outerLoops.size(), 1u);
    ASSERT_EQ(g.innerLoops.size(), 1u);
    EXPECT_DOUBLE_EQ(g.outerLoops[0].area, 4.0);
    EXPECT_DOUBLE_EQ(g.innerLoops[0].area, -4.0);
    ASSERT_EQ(g.regions.size(), 1u);
    EXPECT_EQ(g.regions[0].loops.size(), 1u);
    EXPECT_TRUE(g.danglingEdges.empty());
    EXPECT_EQ(RegionSet(g), (std::set<std::vector<Ring>>{{R({{0, 0}, {2, 0}, {2, 2}, {0, 2}})}}));
}

TEST(PlanarGraph, SquareInsideSquare) {
    const auto segs = Concat(Square(0, 0, 4), Square(1, 1, 1));
    const Ring outer = R({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    const Ring innerCcw = R({{1, 1}, {2, 1}, {2, 2}, {1, 2}});
    const Ring innerCw = R({{1, 1}, {1, 2}, {2, 2}, {2, 1}});
    PlanarGraph2D g = PlanarGraph2D::CreateUnbounded();
    RunUnbounded(g, segs);
    EXPECT_EQ(RegionSet(g), (std::set<std::vector<Ring>>{{outer, innerCw}}));
    EXPECT_DOUBLE_EQ(g.regions[0].area, 15.0);
    PlanarGraph2D m = PlanarGraph2D::CreateUnbounded();
    DiagnosticsCapture capture;
    RunUnbounded(m, segs, false, true);
    EXPECT_EQ(RegionSet(m), (std::set<std::vector<Ring>>{{outer, innerCw}, {innerCcw}}));
    // The outer square's outside loop has no container.
    EXPECT_NE(capture.Out().find("124 Error"), std::string::npos);
}

TEST(PlanarGraph, DiagonalCutsSquareInTwo) {
    DiagnosticsCapture capture;
    PlanarGraph2D g = PlanarGraph2D::CreateUnbounded();
    auto segs = Square(0, 0, 1);
    segs.push_back({0, 0, 1, 1});
    RunUnbounded(g, segs);
    EXPECT_EQ(RegionSet(g), (std::set<std::vector<Ring>>{{R({{0, 0}, {1, 0}, {1, 1}})}, {R({{0, 0}, {1, 1}, {0, 1}})}}));
    EXPECT_EQ(capture.Out(), "35");
    // The diagonal's two directed edges lie in different loops.
    int loopsWithDiagonal = 0;
    for (const Loop2D& l : g.outerLoops)
        for (const Edge2D& e : l.edges)
            if (e.segment->id == 4) ++loopsWithDiagonal;
    EXPECT_EQ(loopsWithDiagonal, 2);
}

TEST(PlanarGraph, SegmentStickingIntoSquareIsDangling) {
    PlanarGraph2D g = PlanarGraph2D::CreateUnbounded();
    auto segs = Square(0, 0, 2);
    segs.push_back({0, 1, 1, 1});
    RunUnbounded(g, segs);
    ASSERT_EQ(g.regions.size(), 1u);
    EXPECT_EQ(g.regions[0].loops.size(), 1u);
    EXPECT_DOUBLE_EQ(g.regions[0].area, 4.0);
    ASSERT_EQ(g.regions[0].danglingEdges.size(), 1u);
    EXPECT_EQ(g.regions[0].danglingEdges[0]->segment->id, 4u);
    EXPECT_EQ(g.DropCounts().droppedLoops, 0);
}

TEST(PlanarGraph, OpenPolylineGivesDanglingEdgesOnly) {
    PlanarGraph2D g = PlanarGraph2D::CreateUnbounded();
    RunUnbounded(g, {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 3, 2}});
    EXPECT_TRUE(g.regions.empty());
    EXPECT_EQ(g.danglingEdges.size(), 3u);
}

TEST(PlanarGraph, IdenticalSegmentsGiveOnePairOfEdges) {
    PlanarGraph2D g = PlanarGraph2D::CreateUnbounded();
    RunUnbounded(g, {{0, 0, 1, 0}, {0, 0, 1, 0}});
    EXPECT_EQ(g.edges.size(), 2u);
    EXPECT_EQ(g.points.size(), 2u);
}

TEST(PlanarGraph, LShapeNotchSquareIsNoHole) {
    // The small square lies inside the L's box but in its notch: it is a region of its own and
    // not a hole of the L.
    const auto l = Polygon({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}});
    const auto segs = Concat(l, Square(2, 2, 1));
    const Ring lRing = R({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}});
    const Ring sq = R({{2, 2}, {3, 2}, {3, 3}, {2, 3}});
    for (bool matching : {false, true}) {
        DiagnosticsCapture capture;
        PlanarGraph2D g = PlanarGraph2D::CreateUnbounded();
        RunUnbounded(g, segs, false, matching);
        EXPECT_EQ(RegionSet(g), (std::set<std::vector<Ring>>{{lRing}, {sq}})) << matching;
        for (const Region2D& r : g.regions) EXPECT_GT(r.area, 0.9) << matching;
        // The two outside walks lie in no other loop: no hole was lost.
        EXPECT_EQ(g.DropCounts().innerLoopsWithoutContainer, 0) << matching;
    }
}

// Only a clockwise loop that another loop encloses, and that found no container, is a lost hole:
// the outside walk of a piece never is, whatever its neighbours' boxes.
TEST(PlanarGraph, OutsideWalksAreNoLostHoles) {
    const std::vector<std::vector<Seg>> drawings = {
        Square(0, 0, 2),
        Concat(Square(0, 0, 2), {{1, 0, 1, 2}}),         // two rectangles side by side
        Concat(Square(0, 0, 4), Square(1, 1, 1)),        // a hole with its island
        Concat(Square(0, 0, 2), Square(5, 0, 1)),        // two pieces apart
    };
    for (size_t k = 0; k < drawings.size(); ++k) {
        for (bool matching : {false, true}) {
            DiagnosticsCapture capture;
            PlanarGraph2D g = PlanarGraph2D::CreateUnbounded();
            RunUnbounded(g, drawings[k], false, matching);
            EXPECT_FALSE(g.regions.empty()) << k << " " << matching;
            EXPECT_EQ(g.DropCounts().innerLoopsWithoutContainer, 0) << k << " " << matching;
        }
    }
}

TEST(PlanarGraph, OpenOutlineWalkStopsAtItsDeadEnd) {
    // An outline of side-1 segments that does not close: the walk stops at its dead end once.
    DiagnosticsCapture capture;
    PlanarGraph2D g = PlanarGraph2D::CreateUnbounded();
    g.AddSegment(Segment2D({0, 0}, {1, 0}, 0, 1));
    g.AddSegment(Segment2D({1, 0}, {1, 1}, 1, 1));
    g.AddSegment(Segment2D({1, 1}, {0, 1}, 2, 1));
    g.IntersectSegments();
    g.BuildEdges();
    EXPECT_EQ(g.edges.size(), 3u);
    g.SearchAndClassifyLoops();
    EXPECT_EQ(capture.Out(), "出错 SearchLoop出错435 \n");
    EXPECT_EQ(g.DropCounts().discardedWalks, 1);
    EXPECT_TRUE(g.outerLoops.empty());
}

TEST(PlanarGraph, LoneEdgeClosesOnItself) {
    DiagnosticsCapture capture;
    PlanarGraph2D g;
    g.points = {{0, 0}, {1, 0}};
    Segment2D s({0, 0}, {1, 0}, 0, 1);
    const std::vector<Edge2D> edges{{0, 1, 1, &s}};
    const auto loops = g.SearchLoop(edges);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0], (EdgeLoop{0}));
    EXPECT_EQ(capture.Out(), "出错 SearchLoop");
    EXPECT_EQ(g.DropCounts().discardedWalks, 0);
}

TEST(PlanarGraph, EmptyBoundaryKeepsOnlyOutlinePieces) {
    PlanarGraph2D g;
    SegmentPolygon2D empty;
    g.SetBoundary(empty);
    g.AddSegment(Segment2D({0, 0}, {1, 0}, 0, -1));
    g.AddSegment(Segment2D({0, 1}, {1, 1}, 1, 1));
    g.IntersectSegments();
    g.BuildEdges();
    ASSERT_EQ(g.edges.size(), 1u);
    EXPECT_EQ(g.edges[0].segment->id, 1u);
    // Segments are left as they were given.
    EXPECT_EQ(g.segments[0].start, (Point2D{0, 0}));
}

TEST(PlanarGraph, BoundaryDropsOutsidePieces) {
    // The filling polygon as boundary and outline, one fracture crossing it: the pieces outside
    // are dropped and the polygon is cut in two.
    PlanarGraph2D g;
    std::vector<Point2D> ends{{0, 0}, {2, 0}, {2, 0}, {2, 2}, {2, 2}, {0, 2}, {0, 2}, {0, 0}};
    uint32_t id = 0;
    for (size_t k = 0; k < ends.size(); k += 2) g.AddSegment(Segment2D(ends[k], ends[k + 1], id++, 1));
    g.AddSegment(Segment2D({1, -1}, {1, 3}, 0, -1));
    SegmentPolygon2D polygon;
    polygon.SetSegments(ends);
    g.SetBoundary(polygon);
    g.IntersectSegments();
    g.BuildEdges();
    g.SearchAndClassifyLoops();
    g.BuildRegionsByMatchingLoops(true);
    EXPECT_EQ(RegionSet(g), (std::set<std::vector<Ring>>{{R({{0, 0}, {1, 0}, {1, 2}, {0, 2}})},
                                                         {R({{1, 0}, {2, 0}, {2, 2}, {1, 2}})}}));
}

TEST(PlanarGraph, VertexTolerance) {
    PlanarGraph2D close = PlanarGraph2D::CreateUnbounded();
    RunUnbounded(close, {{0, 0, 1, 0}, {1 + 0.5e-7, 0.5e-7, 1, 1}});
    EXPECT_EQ(close.points.size(), 3u);
    EXPECT_EQ(close.points[1], (Point2D{1, 0})); // the first point keeps its coordinates
    PlanarGraph2D apart = PlanarGraph2D::CreateUnbounded();
    RunUnbounded(apart, {{0, 0, 1, 0}, {1 + 2e-7, 0, 1, 1}});
    EXPECT_EQ(apart.points.size(), 4u);
}

TEST(PlanarGraph, FilterValidEdgeGroups) {
    PlanarGraph2D g;
    Segment2D outline({0, 0}, {1, 0}, 0, 1), ordinaryA({0, 0}, {1, 0}, 1, -1), ordinaryB({1, 0}, {0, 0}, 2, -1);
    g.segments = {outline, ordinaryA, ordinaryB};
    const Segment2D* o = &g.segments[0];
    const Segment2D* a = &g.segments[1];
    const Segment2D* b = &g.segments[2];
    // An ordinary segment along an outline segment leaves one edge in the outline's direction.
    auto kept = g.FilterValidEdge({{0, 1, 1, o}, {0, 1, 1, a}, {1, 0, -1, a}});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].from, 0);
    EXPECT_EQ(kept[0].segment, a);
    // Two ordinary segments: one pair of edges.
    kept = g.FilterValidEdge({{0, 1, 1, a}, {1, 0, -1, a}, {1, 0, 1, b}, {0, 1, -1, b}});
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].from, 0);
    EXPECT_EQ(kept[1].from, 1);
    EXPECT_EQ(kept[1].direction, -1);
    DiagnosticsCapture capture;
    EXPECT_TRUE(g.FilterValidEdge({{0, 1, 1, o}, {0, 1, 1, o}, {0, 1, 1, o}, {0, 1, 1, o}}).empty());
    EXPECT_EQ(capture.Out(), "错误！！！！");
    capture.Clear();
    EXPECT_TRUE(g.FilterValidEdge({{0, 1, 1, o}, {0, 1, 1, a}, {0, 1, 1, b}}).empty());
    EXPECT_EQ(capture.Out(), "FilterValidEdge== 1！！！！");
    EXPECT_EQ(g.DropCounts().refusedEdgeGroups, 2);
}

TEST(PlanarGraph, LoopWithTwoSingleEdgesIsDropped) {
    DiagnosticsCapture capture;
    PlanarGraph2D g;
    g.points = {{0, 0}, {1, 0}, {1, 1}};
    g.segments = {Segment2D({0, 0}, {1, 0}, 0, -1), Segment2D({1, 0}, {1, 1}, 1, -1)};
    g.edges = {{0, 1, 1, &g.segments[0]}, {1, 2, 1, &g.segments[1]}};
    g.ClassificationLoop({0, 1});
    EXPECT_EQ(capture.Out(), "错误！！！！ClassificationLoop");
    EXPECT_EQ(g.DropCounts().droppedLoops, 1);
    g.ClassificationLoop({});
    EXPECT_EQ(g.DropCounts().droppedLoops, 1);
}

TEST(PlanarGraph, LongCircleOutlineCloses) {
    // More edges than any fixed step cap of 10000.
    const int n = 20000;
    std::vector<Point2D> pts;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        pts.push_back({100 * std::cos(a), 100 * std::sin(a)});
    }
    PlanarGraph2D g = PlanarGraph2D::CreateUnbounded();
    DiagnosticsCapture capture;
    RunUnbounded(g, Polygon(pts));
    ASSERT_EQ(g.regions.size(), 1u);
    EXPECT_EQ(g.regions[0].loops[0]->edges.size(), static_cast<size_t>(n));
    EXPECT_NEAR(g.regions[0].area, std::numbers::pi * 1e4, 1.0);
    EXPECT_EQ(capture.Out(), "");
}

TEST(PlanarGraph, MovedArrangementKeepsItsRegionsReadable) {
    PlanarGraph2D g = PlanarGraph2D::CreateUnbounded();
    RunUnbounded(g, Square(0, 0, 1));
    const auto before = RegionSet(g);
    PlanarGraph2D moved(std::move(g));
    ASSERT_EQ(moved.regions.size(), 1u);
    EXPECT_EQ(moved.regions[0].points, &moved.points);
    EXPECT_EQ(RegionSet(moved), before);
    PlanarGraph2D assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.regions[0].points, &assigned.points);
    EXPECT_EQ(RegionSet(assigned), before);
}
