// The hashed grid of bond generation against brute-force pairing, on ordinary, far-spread,
// degenerate and hostile inputs.
#include "CPreBond.h"
#include "CPreBondGrid.h"
#include "ScopedThreadCount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>

namespace
{
// Slack on top of the two radii. The same value goes to BruteForce and to FindTouchingPairs, since
// the two results can only be compared if both use one limit.
constexpr double kGap = 2e-8;

// Visits each unordered pair once and applies the touching rule directly, so its key set is the
// reference that the grid search must reproduce.
std::set<std::uint64_t> BruteForce(const std::vector<CPreGridCircle>& circles)
{
    std::set<std::uint64_t> keys;
    for (std::size_t i = 0; i < circles.size(); ++i)
        for (std::size_t j = i + 1; j < circles.size(); ++j)
        {
            const CPreGridCircle& a = circles[i];
            const CPreGridCircle& b = circles[j];
            // One NaN or infinite term makes the whole sum non-finite, so a single test covers all
            // six values. A negative radius needs its own test; a zero radius is let through.
            if (!std::isfinite(a.X + a.Y + a.Radius + b.X + b.Y + b.Radius) || a.Radius < 0 || b.Radius < 0)
                continue;
            const double d = std::sqrt((b.X - a.X) * (b.X - a.X) + (b.Y - a.Y) * (b.Y - a.Y));
            // Unit circles 2 apart count as touching because 2 < 1 + 1 + 2e-8. The lower bound
            // drops pairs whose centres coincide, as such a pair has no direction.
            if (d >= kCoincidentDistance && d < a.Radius + b.Radius + kGap)
                keys.insert(MakeBondKey(a.Id, b.Id));
        }
    return keys;
}

// First and Second are indexes into circles, not ids, so each is translated before the check that
// the lower id comes first and that the key belongs to the pair.
std::set<std::uint64_t> Keys(const std::vector<CPreTouchingPair>& pairs, const std::vector<CPreGridCircle>& circles)
{
    std::set<std::uint64_t> keys;
    for (const CPreTouchingPair& p : pairs)
    {
        EXPECT_LT(circles[p.First].Id, circles[p.Second].Id);
        EXPECT_EQ(p.Key, MakeBondKey(circles[p.First].Id, circles[p.Second].Id));
        keys.insert(p.Key);
    }
    EXPECT_EQ(keys.size(), pairs.size()) << "a pair was found twice";
    return keys;
}
} // namespace

TEST(BondGrid, MatchesBruteForceWithMixedRadii)
{
    // A fixed seed repeats the same number sequence on each run, so a failure can be reproduced.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> coordinate(-40.0, 40.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<CPreGridCircle> circles;
    for (int i = 0; i < 3000; ++i)
    {
        // Mostly small circles with a few large ones, so cells hold many small circles.
        const double r = unit(random) < 0.02 ? 2.0 + 3.0 * unit(random) : 0.05 + 0.3 * unit(random);
        // Ids 1, 4, 7... differ from the indexes 0, 1, 2..., so a search that mixes up the two
        // fails here.
        circles.push_back({coordinate(random), coordinate(random), r, 3 * i + 1});
    }
    const auto pairs = FindTouchingPairs(circles, kGap, nullptr);
    EXPECT_EQ(Keys(pairs, circles), BruteForce(circles));
    // The set comparison above loses order, so the strictly rising keys are checked on the
    // returned vector itself.
    for (std::size_t i = 1; i < pairs.size(); ++i)
        EXPECT_LT(pairs[i - 1].Key, pairs[i].Key);
}

TEST(BondGrid, SameResultOnOneAndEightThreads)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(0.0, 60.0);
    std::vector<CPreGridCircle> circles;
    for (int i = 0; i < 5000; ++i)
        circles.push_back({coordinate(random), coordinate(random), 0.5, i});
    std::vector<CPreTouchingPair> one, eight;
    // The returned team size is checked as well as the pairs: without it, two runs on one thread
    // would agree and prove nothing.
    EXPECT_EQ(VorexParallel::Testing::LargestTeamAt(1, [&] { one = FindTouchingPairs(circles, kGap, nullptr); }), 1);
    EXPECT_EQ(VorexParallel::Testing::LargestTeamAt(8, [&] { eight = FindTouchingPairs(circles, kGap, nullptr); }), 8)
        << "the pair search's team did not form";
    ASSERT_EQ(one.size(), eight.size());
    for (std::size_t i = 0; i < one.size(); ++i)
        EXPECT_EQ(one[i].Key, eight[i].Key);
}

TEST(BondGrid, SkipRejectsKeys)
{
    // Neighbours are 2 apart and touch, while circles 0 and 2 are 4 apart and do not. The callback
    // answers true for a key to leave out, so of 0-1 and 1-2 only the latter remains.
    const std::vector<CPreGridCircle> circles{{0, 0, 1, 0}, {2, 0, 1, 1}, {4, 0, 1, 2}};
    const auto pairs = FindTouchingPairs(circles, kGap, [](std::uint64_t key) { return key == MakeBondKey(0, 1); });
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].Key, MakeBondKey(1, 2));
}

TEST(BondGrid, FarSpreadTinyCirclesNeedNoDenseGrid)
{
    // Millimetre circles kilometres to light-years apart: a dense grid would need ~1e30 cells.
    std::vector<CPreGridCircle> circles;
    int id = 0;
    for (const double x : {0.0, 1e3, 1e9, 1e15, 1e18, -1e18})
    {
        circles.push_back({x, x, 1e-3, id++});
        // At 1e15 and beyond, adding 2e-3 is lost to rounding in a double, so both centres
        // coincide and form no pair. The expected set is therefore computed from the stored
        // coordinates, not counted as one pair per place.
        circles.push_back({x + 2e-3, x, 1e-3, id++});
    }
    const auto pairs = FindTouchingPairs(circles, kGap, nullptr);
    EXPECT_EQ(Keys(pairs, circles), BruteForce(circles));
}

TEST(BondGrid, DegenerateAndHostileInputs)
{
    EXPECT_TRUE(FindTouchingPairs({}, kGap, nullptr).empty());
    // No circle with a positive radius: no grid, no pairs (even for coincident centres).
    EXPECT_TRUE(FindTouchingPairs({{0, 0, 0, 0}, {0, 0, 0, 1}, {1e-9, 0, 0, 2}}, kGap, nullptr).empty());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Circle 3 would reach its finite neighbours through its infinite radius if it were not left
    // out.
    const std::vector<CPreGridCircle> circles{{0, 0, 1, 0},   {nan, 0, 1, 1},       {0, inf, 1, 2},
                                              {1, 0, inf, 3}, {1, 0, -1, 4},        {2, 0, 1, 5},
                                              {0, 0, 1, 6},   {1e308, 1e308, 1, 7}, {-1e308, 0, 1, 8}};
    const auto pairs = FindTouchingPairs(circles, kGap, nullptr);
    // 0-5 touch; 0-6 coincide; 5-6 touch; the rest take no part or are far away.
    EXPECT_EQ(Keys(pairs, circles), (std::set<std::uint64_t>{MakeBondKey(0, 5), MakeBondKey(5, 6)}));
}
