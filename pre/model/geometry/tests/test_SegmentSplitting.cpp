// Segment splitting: the pair test, the sweep against the all-pairs oracle, canonical lists and
// the merge of collinear segments.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "ArrangementTestSupport.h"
#include "GeometryDiagnostics.h"
#include "PlanarGraph2D.h"
#include "ScopedThreadCount.h"
#include "SegmentCleanup.h"

#include <gtest/gtest.h>

using namespace Geometry2D;
using namespace GeometryTest;

namespace {

// Tests how segments are split where they meet and how loose segment lists are cleaned up. The
// split tests load a PlanarGraph2D, run the intersection step and read back each segment's split
// list: interior splits in ascending t, then the segment's end at t = 1. One compares hand-written
// pairs through ExpectSplits; another requires sweeps at one and eight threads to equal an
// all-pairs run exactly. The cleanup tests use flat arrays of four doubles a segment, and the
// merge is also compared with a quadratic scan.
struct ExpectedSplit {
    double x, y, t;
};

// The side values decide whether a pair may split at all: in the table two segments of side 1, or
// two of side 0, stay whole where they cross, while 1 against -1 and -1 against -1 are split.
struct PairCase {
    const char* name;
    Seg a;
    int sideA;
    Seg b;
    int sideB;
    std::vector<ExpectedSplit> splitsA; // interior splits only, ascending t
    std::vector<ExpectedSplit> splitsB;
};

// The list is one longer than the interior splits because the segment's own end closes it. A wrong
// size leaves this function at once, which keeps the indexing below in range.
void ExpectSplits(const Segment2D& s, const std::vector<ExpectedSplit>& interior, const char* name) {
    ASSERT_EQ(s.splits.size(), interior.size() + 1) << name;
    for (size_t i = 0; i < interior.size(); ++i) {
        EXPECT_NEAR(s.splits[i].position.x, interior[i].x, 1e-12) << name;
        EXPECT_NEAR(s.splits[i].position.y, interior[i].y, 1e-12) << name;
        EXPECT_NEAR(s.splits[i].t, interior[i].t, 1e-12) << name;
    }
    EXPECT_EQ(s.splits.back().t, 1.0) << name;
    EXPECT_EQ(s.splits.back().position, s.end) << name;
}

} // namespace

TEST(SegmentSplitting, PairCases) {
    // For the crossing, (2t, 2t) = (4s, 2 - 2s) gives s = 1/3 and t = 2/3, hence the point (4/3,
    // 4/3). A contact at a segment's own end adds no interior split to it, so the T-junction
    // splits only a. Where b lies inside a it starts at x = 3, yet a's splits follow a's own t:
    // 0.25, then 0.75.
    const std::vector<PairCase> cases = {
        {"crossing", {0, 0, 2, 2}, -1, {0, 2, 4, 0}, -1, {{4.0 / 3, 4.0 / 3, 2.0 / 3}}, {{4.0 / 3, 4.0 / 3, 1.0 / 3}}},
        {"T-junction", {0, 0, 2, 0}, -1, {1, 0, 1, 1}, -1, {{1, 0, 0.5}}, {}},
        {"shared end", {0, 0, 1, 0}, -1, {1, 0, 1, 1}, -1, {}, {}},
        {"collinear overlap", {0, 0, 2, 0}, -1, {1, 0, 3, 0}, -1, {{1, 0, 0.5}}, {{2, 0, 0.5}}},
        {"b inside a", {0, 0, 4, 0}, -1, {3, 0, 1, 0}, -1, {{1, 0, 0.25}, {3, 0, 0.75}}, {}},
        {"parallel apart", {0, 0, 2, 0}, -1, {0, 1e-6, 2, 1e-6}, -1, {}, {}},
        {"two outline segments", {0, 0, 2, 2}, 1, {0, 2, 2, 0}, 1, {}, {}},
        {"outline and ordinary", {0, 0, 2, 2}, 1, {0, 2, 2, 0}, -1, {{1, 1, 0.5}}, {{1, 1, 0.5}}},
        {"two of kind 0", {0, 0, 2, 2}, 0, {0, 2, 2, 0}, 0, {}, {}},
        {"boxes apart", {0, 0, 1, 1}, -1, {1.5, 0, 3, 1}, -1, {}, {}},
        // Short segments still cross: the parallel test is relative to the lengths.
        {"short crossing", {0, 0, 1e-4, 1e-4}, -1, {0, 1e-4, 1e-4, 0}, -1, {{5e-5, 5e-5, 0.5}}, {{5e-5, 5e-5, 0.5}}},
        {"zero length", {1, 1, 1, 1}, -1, {0, 0, 2, 2}, -1, {}, {}},
    };
    for (const PairCase& c : cases) {
        PlanarGraph2D graph;
        graph.AddSegment(Segment2D({c.a.x1, c.a.y1}, {c.a.x2, c.a.y2}, 0, c.sideA));
        graph.AddSegment(Segment2D({c.b.x1, c.b.y1}, {c.b.x2, c.b.y2}, 1, c.sideB));
        graph.IntersectSegments();
        ExpectSplits(graph.segments[0], c.splitsA, c.name);
        ExpectSplits(graph.segments[1], c.splitsB, c.name);
    }
}

TEST(SegmentSplitting, SweepMatchesAllPairsAtAnyThreadCount) {
    struct Set {
        std::vector<Seg> segs;
        const char* name;
        int team; // at eight threads: the grid is below every loop's least size for a team
    };
    std::vector<Seg> grid;
    for (int i = 0; i <= 6; ++i)
        for (int j = 0; j < 6; ++j) {
            grid.push_back({double(j), double(i), double(j + 1), double(i)});
            grid.push_back({double(i), double(j), double(i), double(j + 1)});
        }
    // The unit segments meet only at their ends, so by the pair rules the diagonal alone gains
    // interior splits, at (1, 1) to (5, 5). That makes 90 splits for 85 segments.
    grid.push_back({0, 0, 6, 6});
    const std::vector<Set> sets = {{RandomSegments(300, 10, 3, 1), "random", 8},
                                   {RandomSegments(200, 1e-3, 1e-3, 2), "millimetres", 8},
                                   {RandomSegments(200, 1e4, 5e3, 3), "large", 8},
                                   {grid, "grid", 1}};
    for (const Set& set : sets) {
        PlanarGraph2D oracle = PlanarGraph2D::CreateUnbounded();
        PlanarGraph2D one = PlanarGraph2D::CreateUnbounded();
        PlanarGraph2D many = PlanarGraph2D::CreateUnbounded();
        DiagnosticsCapture capture;
        RunUnbounded(oracle, set.segs, true);
        // The team size is checked along with the result, because a run that stayed serial at
        // eight threads would give equal splits and prove nothing about the parallel path.
        EXPECT_EQ(VorexParallel::Testing::LargestTeamAt(1, [&] { RunUnbounded(one, set.segs); }), 1) << set.name;
        EXPECT_EQ(VorexParallel::Testing::LargestTeamAt(8, [&] { RunUnbounded(many, set.segs); }), set.team)
            << set.name << ": the team did not form";
        size_t total = 0;
        for (size_t i = 0; i < set.segs.size(); ++i) {
            const auto& o = oracle.segments[i].splits;
            total += o.size();
            for (const PlanarGraph2D* g : {&one, &many}) {
                const auto& s = g->segments[i].splits;
                ASSERT_EQ(s.size(), o.size()) << set.name << " segment " << i;
                for (size_t k = 0; k < s.size(); ++k) {
                    // Exact equality, with no tolerance: the values may not depend on the order in
                    // which pairs are found or on the thread that handles them.
                    EXPECT_EQ(s[k].t, o[k].t);
                    EXPECT_EQ(s[k].position, o[k].position);
                }
            }
        }
        // Each list holds at least the end split, so a total above the number of segments proves
        // that some interior splits were compared.
        EXPECT_GT(total, set.segs.size()) << set.name;
        EXPECT_EQ(RegionSet(one), RegionSet(oracle)) << set.name;
        EXPECT_EQ(RegionSet(many), RegionSet(oracle)) << set.name;
        EXPECT_FALSE(oracle.regions.empty()) << set.name;
    }
}

TEST(SegmentSplitting, NormalizeAndDeduplicate) {
    // Each segment is turned so that its smaller end comes first, by x and then by y. The reversed
    // copy thereby equals the other one, and a single segment is left.
    EXPECT_EQ(NormalizeAndDeduplicateSegments({1, 0, 0, 0, 0, 0, 1, 0}, 1e-6), (std::vector<double>{0, 0, 1, 0}));
    EXPECT_EQ(NormalizeAndDeduplicateSegments({0, 1, 0, 0}, 1e-6), (std::vector<double>{0, 0, 0, 1}));
    // The first of a group of equal segments stays; the result is sorted.
    EXPECT_EQ(NormalizeAndDeduplicateSegments({5, 5, 6, 6, 0, 0, 1, 1, 0.0000005, 0, 1, 1.0000009}, 1e-6),
              (std::vector<double>{0, 0, 1, 1, 5, 5, 6, 6}));
    // Ends whose x differ by at most 1e-12 are ordered by y.
    EXPECT_EQ(NormalizeAndDeduplicateSegments({1e-13, 2, 0, 1}, 1e-9), (std::vector<double>{0, 1, 1e-13, 2}));
    DiagnosticsCapture capture;
    // Five doubles are not a whole number of segments: the result is empty and the message goes to
    // the error stream only.
    EXPECT_TRUE(NormalizeAndDeduplicateSegments({0, 0, 1, 1, 2}, 1e-6).empty());
    EXPECT_EQ(capture.Err(), "输入数据长度不是4的倍数！\n");
    EXPECT_EQ(capture.Out(), "");
}

TEST(SegmentSplitting, MergeOverlappingSegments) {
    struct Case {
        const char* name;
        std::vector<double> in;
        std::vector<double> out;
        int dropped;
    };
    // In the chain, 0 to 1 and 2 to 3 do not touch until the later 0.5 to 2 joins them. A merged
    // segment keeps the direction of the first of its group: 3 to 1 with 0 to 2 gives 3 to 0. The
    // perpendicular segment of length 1e-9 has a cross product of just 1e-9 with the unit one, so
    // only a test relative to the lengths tells them apart.
    const std::vector<Case> cases = {
        {"chain", {0, 0, 1, 0, 2, 0, 3, 0, 0.5, 0, 2, 0}, {0, 0, 3, 0}, 0},
        {"gap kept", {0, 0, 1, 0, 1.1, 0, 2, 0}, {0, 0, 1, 0, 1.1, 0, 2, 0}, 0},
        {"seed direction", {3, 0, 1, 0, 0, 0, 2, 0}, {3, 0, 0, 0}, 0},
        {"touching", {0, 0, 1, 1, 1, 1, 2, 2}, {0, 0, 2, 2}, 0},
        {"groups in seed order", {0, 1, 1, 1, 0, 0, 1, 0, 1, 1, 2, 1}, {0, 1, 2, 1, 0, 0, 1, 0}, 0},
        // A short perpendicular segment is not collinear with a long one.
        {"short perpendicular", {0, 0, 1, 0, 0.5, 0, 0.5, 1e-9}, {0, 0, 1, 0, 0.5, 0, 0.5, 1e-9}, 0},
        {"zero length dropped", {2, 2, 2, 2, 0, 0, 1, 0, 0.5, 0, 0.5, 0}, {0, 0, 1, 0}, 2},
        {"parallel lines apart", {0, 0, 1, 0, 0, 1e-7, 1, 1e-7}, {0, 0, 1, 0, 0, 1e-7, 1, 1e-7}, 0},
        {"near pi and zero", {1, 0, 0, 1e-12, 0.5, 0, 2, 0}, {2, 0, 0, 0}, 0},
        {"antiparallel overlap", {0, 0, 2, 0, 3, 0, 1, 0}, {0, 0, 3, 0}, 0},
        {"survey coordinates", {500000, 4000000, 500001, 4000000, 500000.5, 4000000, 500003, 4000000}, {500000, 4000000, 500003, 4000000}, 0},
        {"trailing doubles", {0, 0, 1, 0, 7}, {0, 0, 1, 0}, 0},
    };
    for (const Case& c : cases) {
        MergeReport report;
        const std::vector<double> out = MergeOverlappingSegments(c.in, &report);
        ASSERT_EQ(out.size(), c.out.size()) << c.name;
        for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], c.out[i], 1e-9) << c.name << " " << i;
        EXPECT_EQ(report.droppedSegments, c.dropped) << c.name;
    }
}

TEST(SegmentSplitting, MergeMatchesPlainScan) {
    // The candidate window of the merge finds the same groups as testing every later segment.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<double> in;
    for (int i = 0; i < 400; ++i) {
        // Eight directions from 0 to 2.8 rad, all below pi, times three sideways offsets give at
        // most 24 carrier lines for 400 segments, so many overlap. As b may be smaller than a,
        // segments run both ways along a line.
        const double line = std::floor(u(rng) * 8);
        const double angle = line * 0.4;
        const double a = u(rng) * 10, b = u(rng) * 10;
        const double off = std::floor(u(rng) * 3) * 0.5;
        const double c = std::cos(angle), s = std::sin(angle);
        in.insert(in.end(), {a * c - off * s, a * s + off * c, b * c - off * s, b * s + off * c});
    }
    const std::vector<double> out = MergeOverlappingSegments(in);
    // Plain scan over every later segment with the same rules.
    std::vector<char> used(in.size() / 4, 0);
    size_t pieces = 0;
    for (size_t s = 0; s < used.size(); ++s) {
        if (used[s] || (in[4 * s] == in[4 * s + 2] && in[4 * s + 1] == in[4 * s + 3])) continue;
        used[s] = 1;
        const Point2D ss{in[4 * s], in[4 * s + 1]}, ds{in[4 * s + 2] - ss.x, in[4 * s + 3] - ss.y};
        const double ls = std::hypot(ds.x, ds.y);
        std::vector<std::pair<double, double>> iv{{0, ls}};
        for (size_t q = s + 1; q < used.size(); ++q) {
            const Point2D qs{in[4 * q], in[4 * q + 1]}, dq{in[4 * q + 2] - qs.x, in[4 * q + 3] - qs.y};
            const double lq = std::hypot(dq.x, dq.y);
            if (used[q] || lq == 0) continue;
            // The first test bounds the sine of the angle, as both lengths divide out; the second
            // bounds the distance of the seed's start from q's line. Each candidate is compared
            // with the seed, not with segments already taken, so closeness does not pass along a
            // chain.
            if (std::fabs(Cross(ds, dq)) <= 1e-8 * ls * lq && std::fabs(Cross(ss - qs, dq)) < 1e-8 * lq) {
                used[q] = 1;
                const double p0 = Dot(qs - ss, ds) / ls, p1 = Dot(Point2D{qs.x + dq.x, qs.y + dq.y} - ss, ds) / ls;
                iv.push_back({std::min(p0, p1), std::max(p0, p1)});
            }
        }
        std::sort(iv.begin(), iv.end());
        double high = iv[0].second;
        ++pieces;
        for (size_t k = 1; k < iv.size(); ++k) {
            if (iv[k].first <= high + 1e-8) {
                // The maximum matters for nested intervals: with 0 to 5, 1 to 2 and 4 to 6, taking
                // the last end would drop high to 2 and count a second piece.
                high = std::max(high, iv[k].second);
            } else {
                ++pieces;
                high = iv[k].second;
            }
        }
    }
    EXPECT_EQ(out.size(), pieces * 4);
    EXPECT_LT(pieces, 60u);
}
