// Property tests of the planar arrangement: random chords across a square, at several scales.
#include "ArrangementTestSupport.h"
#include "GeometryDiagnostics.h"
#include "PlanarGraph2D.h"
#include "ScopedThreadCount.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Geometry2D;
using namespace GeometryTest;

namespace
{

// A point on side k (0 bottom, 1 right, 2 top, 3 left) of the square [0, s]^2, away from corners.
Point2D OnSide(int k, double f, double s)
{
    // f from 0 to 1 maps to 5 to 95 percent of the side, so f = 0.5 on a unit square gives 0.5. A
    // chord end therefore never falls on a corner, where it would add no new vertex.
    const double v = (0.05 + 0.9 * f) * s;
    switch (k)
    {
    case 0: return {v, 0};
    case 1: return {s, v};
    case 2: return {v, s};
    default: return {0, v};
    }
}

// Solves p + t * r = q + u * s with cross products. For (0, 0)-(2, 2) and (0, 2)-(2, 0), d is -8
// and both numerators are -4, so t = u = 0.5 and they cross. Parallel chords count as not
// crossing, and the margins at 0 and 1 leave out chords that merely touch at an end.
bool ChordsCross(const Seg& a, const Seg& b)
{
    const Point2D p{a.x1, a.y1}, r{a.x2 - a.x1, a.y2 - a.y1};
    const Point2D q{b.x1, b.y1}, s{b.x2 - b.x1, b.y2 - b.y1};
    const double d = Cross(r, s);
    if (d == 0)
        return false;
    const double t = Cross(q - p, s) / d;
    const double u = Cross(q - p, r) / d;
    return t > 1e-9 && t < 1 - 1e-9 && u > 1e-9 && u < 1 - 1e-9;
}

// Smallest distance between two vertices of the chord arrangement (chord ends and crossings).
double MinVertexDistance(const std::vector<Seg>& segs)
{
    std::vector<Point2D> v;
    // The first four segments are the square's sides, so the chords start at index 4.
    for (size_t i = 4; i < segs.size(); ++i)
    {
        v.push_back({segs[i].x1, segs[i].y1});
        v.push_back({segs[i].x2, segs[i].y2});
        for (size_t j = i + 1; j < segs.size(); ++j)
        {
            if (!ChordsCross(segs[i], segs[j]))
                continue;
            const Seg& a = segs[i];
            const Seg& b = segs[j];
            const Point2D r{a.x2 - a.x1, a.y2 - a.y1}, s{b.x2 - b.x1, b.y2 - b.y1};
            // The divisor is not zero here, because ChordsCross has already rejected parallel
            // pairs.
            const double t = Cross(Point2D{b.x1 - a.x1, b.y1 - a.y1}, s) / Cross(r, s);
            v.push_back({a.x1 + t * r.x, a.y1 + t * r.y});
        }
    }
    double best = INFINITY;
    for (size_t i = 0; i < v.size(); ++i)
        for (size_t j = i + 1; j < v.size(); ++j)
            best = std::min(best, std::hypot(v[i].x - v[j].x, v[i].y - v[j].y));
    return best;
}

} // namespace

// Compares the arrangement with a region count worked out independently, then with a second
// arrangement that tests every pair of segments. The three sizes run against the same absolute
// tolerance.
TEST(ArrangementProperties, RandomChordsAcrossASquare)
{
    for (double side : {1.0, 1e-3, 1e4})
    {
        for (uint32_t seed = 1; seed <= 4; ++seed)
        {
            // The fixed seed makes a failure repeatable. The seeds 1 to 4 give 7, 10, 13 and 16
            // chords.
            std::mt19937 rng(seed);
            std::uniform_real_distribution<double> u(0, 1);
            const int chords = 4 + static_cast<int>(seed) * 3;
            // Chord sets whose vertices come closer than 10 eps are drawn again: the arrangement
            // rightly merges such vertices, which the brute-force count would not.
            std::vector<Seg> segs;
            do
            {
                segs = Square(0, 0, side);
                for (int c = 0; c < chords; ++c)
                {
                    const int k1 = static_cast<int>(u(rng) * 4) % 4;
                    // The offset is 1, 2 or 3, so the second side always differs from the first
                    // and no chord lies along a side: k1 = 3 with offset 1 gives side 0.
                    const int k2 = (k1 + 1 + static_cast<int>(u(rng) * 3) % 3) % 4;
                    const Point2D a = OnSide(k1, u(rng), side), b = OnSide(k2, u(rng), side);
                    segs.push_back({a.x, a.y, b.x, b.y});
                }
            } while (MinVertexDistance(segs) < 10 * KernelTolerance);
            int crossings = 0;
            for (size_t i = 4; i < segs.size(); ++i)
                for (size_t j = i + 1; j < segs.size(); ++j)
                    crossings += ChordsCross(segs[i], segs[j]) ? 1 : 0;
            DiagnosticsCapture capture;
            PlanarGraph2D g = PlanarGraph2D::CreateUnbounded();
            RunUnbounded(g, segs);
            const std::string label = "side " + std::to_string(side) + " seed " + std::to_string(seed);
            // The empty square is one region, each chord adds one and each crossing one more: two
            // crossing chords give 1 + 2 + 1 = 4. This holds only while no three chords meet in
            // one point, which the redraw above ensures, as such crossings would lie at distance
            // about 0.
            EXPECT_EQ(static_cast<int>(g.regions.size()), 1 + chords + crossings) << label;
            double sum = 0.0;
            for (const Region2D& r : g.regions)
            {
                EXPECT_GT(r.loops[0]->area, 0.0) << label;
                // Every chord starts and ends on the boundary, so everything is connected and no
                // region can have a hole.
                EXPECT_EQ(r.loops.size(), 1u) << label;
                sum += r.area;
            }
            // The regions must tile the square without gap or overlap. The tolerance scales with
            // the area, so it is equally strict at each size.
            EXPECT_NEAR(sum, side * side, 1e-9 * side * side) << label;
            const ArrangementDropCounts& drops = g.DropCounts();
            EXPECT_EQ(drops.discardedWalks + drops.droppedLoops + drops.refusedEdgeGroups, 0) << label;

            PlanarGraph2D oracle = PlanarGraph2D::CreateUnbounded();
            RunUnbounded(oracle, segs, true);
            // Points are compared exactly, so both ways of finding pairs must yield the very same
            // coordinates.
            EXPECT_EQ(RegionSet(g), RegionSet(oracle)) << label;
        }
    }
}

TEST(ArrangementProperties, SameRegionsAtOneAndEightThreads)
{
    const auto segs = RandomSegments(2000, 30, 4, 11);
    DiagnosticsCapture capture;
    PlanarGraph2D one = PlanarGraph2D::CreateUnbounded();
    PlanarGraph2D oneMatching = PlanarGraph2D::CreateUnbounded();
    // Each region builder is run at both thread counts and compared only with itself.
    const int oneTeam = VorexParallel::Testing::LargestTeamAt(1, [&] {
        RunUnbounded(one, segs);
        RunUnbounded(oneMatching, segs, false, true);
    });
    EXPECT_EQ(oneTeam, 1);
    PlanarGraph2D many = PlanarGraph2D::CreateUnbounded();
    PlanarGraph2D manyMatching = PlanarGraph2D::CreateUnbounded();
    const int team = VorexParallel::Testing::LargestTeamAt(8, [&] {
        RunUnbounded(many, segs);
        RunUnbounded(manyMatching, segs, false, true);
    });
    // Without this check, a run that stayed on one thread would pass the comparisons below without
    // testing anything.
    EXPECT_EQ(team, 8) << "the arrangement's team did not form";
    EXPECT_GT(one.regions.size(), 300u); // enough for every parallel loop to fork
    EXPECT_GT(one.danglingEdges.size(), 300u);
    EXPECT_EQ(RegionSet(one), RegionSet(many));
    EXPECT_EQ(RegionSet(oneMatching), RegionSet(manyMatching));
    // The sets above ignore order. The loop below pairs regions by index, so the counts must match
    // first, and it also requires the same region order.
    ASSERT_EQ(one.regions.size(), many.regions.size());
    for (size_t r = 0; r < one.regions.size(); ++r)
        EXPECT_EQ(one.regions[r].danglingEdges.size(), many.regions[r].danglingEdges.size());
}
