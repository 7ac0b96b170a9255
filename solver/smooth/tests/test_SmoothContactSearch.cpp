// Disk contact search against a brute-force oracle, and the disk-line contact geometry.
#include "SmoothContactSearch.h"
#include "SmoothKernelFixture.h"
#include "SmoothLineContacts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace SmoothDiskDDASolver
{
namespace
{
using Pair = std::pair<int, int>;
using SmoothTestSupport::MakeState;

// Every pair (i < j) with r_i + r_j − dist > −2·Rmin, with its gap max(·, 0).
std::map<Pair, double> OraclePairs(const CSmoothKernelArrays& s)
{
    std::map<Pair, double> pairs;
    for (int i = 0; i < s.DiskCount; ++i)
        for (int j = i + 1; j < s.DiskCount; ++j)
        {
            const double gap = s.R[i] + s.R[j] - std::hypot(s.X[j] - s.X[i], s.Y[j] - s.Y[i]);
            if (gap > -s.PairMargin)
                pairs[{i, j}] = std::max(gap, 0.0);
        }
    return pairs;
}

// The pairs of the contact slices; each must be listed from both sides with opposite normals.
std::map<Pair, double> SearchedPairs(const CSmoothKernelArrays& s)
{
    std::map<Pair, double> pairs;
    std::map<Pair, std::pair<double, double>> normals;
    for (int i = 0; i < s.DiskCount; ++i)
        for (int64_t e = s.ContactStart[i]; e < s.ContactStart[i + 1]; ++e)
        {
            const int j = s.ContactOther[e];
            const Pair key{std::min(i, j), std::max(i, j)};
            const double sign = i < j ? 1.0 : -1.0;
            if (auto it = normals.find(key); it != normals.end())
            {
                EXPECT_DOUBLE_EQ(it->second.first, sign * s.ContactNx[e]);
                EXPECT_DOUBLE_EQ(it->second.second, sign * s.ContactNy[e]);
                EXPECT_DOUBLE_EQ(pairs[key], s.ContactGap[e]);
                pairs[key] = -1.0 - pairs[key]; // seen twice: marked
            }
            else
            {
                normals[key] = {sign * s.ContactNx[e], sign * s.ContactNy[e]};
                pairs[key] = s.ContactGap[e];
            }
        }
    for (auto& [key, gap] : pairs)
    {
        EXPECT_LT(gap, 0.0) << "pair listed from one side only: " << key.first << "-" << key.second;
        gap = -1.0 - gap;
    }
    return pairs;
}

void ExpectSamePairs(const std::map<Pair, double>& found, const std::map<Pair, double>& oracle)
{
    ASSERT_EQ(found.size(), oracle.size());
    for (const auto& [key, gap] : oracle)
    {
        ASSERT_TRUE(found.count(key)) << key.first << "-" << key.second;
        EXPECT_NEAR(found.at(key), gap, 1e-15);
    }
}

TEST(SmoothContactSearch, EqualsBruteForceOnRandomPackings)
{
    for (unsigned seed : {1u, 2u, 3u})
        for (bool tiny : {false, true})
        {
            CSmoothKernelArrays s = MakeState(SmoothTestSupport::RandomPacking(400, 1.0, 0.005, 0.03, seed));
            if (tiny)
                for (auto* v : {&s.ContactNx, &s.ContactNy, &s.ContactGap})
                    v->assign(1, 0.0), s.ContactOther.assign(1, 0);
            DetectDiskContacts(s);
            ExpectSamePairs(SearchedPairs(s), OraclePairs(s));
            // The disks move, the search runs again on the same (now grown) slices.
            for (int i = 0; i < s.DiskCount; ++i)
                s.X[i] = std::fmod(s.X[i] + 0.37 * s.R[i] * (i % 7), 1.0);
            DetectDiskContacts(s);
            ExpectSamePairs(SearchedPairs(s), OraclePairs(s));
        }
}

TEST(SmoothContactSearch, MarginAndCoincidentCentres)
{
    using SmoothTestSupport::BoxOf;
    CSmoothTask t = BoxOf(1.0, 1.0);
    // Disks 0 and 1 exactly 2·Rmin apart (gap −2·Rmin), 2 and 3 a little closer, 4 and 5 coincide.
    const double r = 0.0078125; // binary fractions: the distance 4·r is exact
    t.DiskX = {0.25, 0.25 + 4 * r, 0.5, 0.5 + 4 * r - 1e-9, 0.75, 0.75};
    t.DiskY = {0.25, 0.25, 0.5, 0.5, 0.75, 0.75};
    t.DiskR.assign(6, r);
    CSmoothKernelArrays s = MakeState(t);
    DetectDiskContacts(s);
    EXPECT_EQ(s.ContactStart[1] - s.ContactStart[0], 0);
    ASSERT_EQ(s.ContactStart[3] - s.ContactStart[2], 1);
    EXPECT_EQ(s.ContactGap[s.ContactStart[2]], 0.0);
    ASSERT_EQ(s.ContactStart[5] - s.ContactStart[4], 1);
    const int64_t e4 = s.ContactStart[4], e5 = s.ContactStart[5];
    EXPECT_EQ(s.ContactNx[e4], 0.0);
    EXPECT_EQ(s.ContactNy[e4], 1.0);  // from the lower to the higher index
    EXPECT_EQ(s.ContactNy[e5], -1.0); // seen from the higher index
    EXPECT_DOUBLE_EQ(s.ContactGap[e4], 2 * r);
}

TEST(SmoothContactSearch, TouchingNeighboursAndEscapedDisks)
{
    CSmoothTask t = SmoothTestSupport::BoxOf(1.0, 1.0);
    const double r = 0.01;
    t.DiskX = {0.5, 0.52, 0.48, 0.5, 0.5 + 1e-6};
    t.DiskY = {0.5, 0.5, 0.5, 0.52, 0.1};
    t.DiskR.assign(5, r);
    CSmoothKernelArrays s = MakeState(t);
    CountTouchingNeighbours(s);
    EXPECT_EQ(s.Marks, (std::vector<int32_t>{3, 1, 1, 1, 0}));
    EXPECT_EQ(EscapedDiskCount(s), 0);
    // A disk far outside the extent stays in the nearest inner cell and is counted.
    s.X[4] = 50.0;
    s.Y[4] = -3e300;
    DetectDiskContacts(s);
    EXPECT_EQ(EscapedDiskCount(s), 1);
    bool outside = false;
    const int64_t cell = SmoothCellOf(s.Grid, s.X[4], s.Y[4], &outside);
    EXPECT_TRUE(outside);
    EXPECT_EQ(cell, 1 * s.Grid.Columns + (s.Grid.Columns - 2));
}

TEST(SmoothLineContacts, DiskLineCases)
{
    // The segment from (0, 0) to (1, 0): a = 0, b = −1, c = 0 as the task writer computes them.
    SmoothFixedLine l;
    l.x1 = 0, l.y1 = 0, l.x2 = 1, l.y2 = 0, l.a = 0, l.b = -1, l.c = 0, l.length = 1;
    const double r = 0.125, m = 0.0625; // binary fractions, so the boundary case is exact
    struct Case
    {
        const char* name;
        double x, y;
        bool contact;
        double nx, ny, gap;
    };
    const Case cases[] = {
        {"interior above, overlapping", 0.5, 0.09375, true, 0, 1, 0.03125},
        {"interior below, overlapping", 0.3, -0.0625, true, 0, -1, 0.0625},
        {"centre on the segment", 0.4, 0.0, true, 0, 1, 0.125}, // (−a, −b)
        {"beyond the first end", -0.075, 0.1, true, -0.6, 0.8, 0.0},
        {"beyond the second end", 1.03, -0.04, true, 0.6, -0.8, 0.075},
        {"in the gap between r and r + m", 0.5, 0.15, true, 0, 1, -0.025},
        {"exactly r + m away", 0.5, 0.1875, false, 0, 0, 0},
        {"beyond an end, too far", 1.2, 0.0, false, 0, 0, 0},
        {"on the end point", 1.0, 0.0, true, 0, 1, 0.125},
    };
    for (const Case& c : cases)
    {
        double nx = 0, ny = 0, gap = 0;
        const bool contact = DiskLineContact(l, c.x, c.y, r, m, nx, ny, gap);
        EXPECT_EQ(contact, c.contact) << c.name;
        if (!c.contact || !contact)
            continue;
        EXPECT_NEAR(nx, c.nx, 1e-12) << c.name;
        EXPECT_NEAR(ny, c.ny, 1e-12) << c.name;
        EXPECT_NEAR(gap, c.gap, 1e-12) << c.name;
    }
}

TEST(SmoothLineContacts, ListedDisksAndTheirTerms)
{
    CSmoothTask t = SmoothTestSupport::BoxOf(1.0, 1.0);
    const double r = 0.01;
    // Overlapping the floor by 0.002; near the left wall within the margin; far from every wall.
    t.DiskX = {0.5, 0.015, 0.5};
    t.DiskY = {0.008, 0.5, 0.5};
    t.DiskR.assign(3, r);
    CSmoothKernelArrays s = MakeState(t);
    BuildCellLinePairs(s);
    DetectDiskContacts(s);
    DetectLineContacts(s);
    ComputeLineContactTerms(s, true);
    EXPECT_EQ(s.LineContactCount, (std::vector<int32_t>{1, 1, 0}));
    EXPECT_NEAR(s.LineKyy[0], kLineContactStiffness, 1e-6);
    EXPECT_NEAR(s.LineFy[0], kLineContactStiffness * 0.002, 1e-9); // pushed up, away from the floor
    EXPECT_NEAR(s.LineKxx[1], kLineContactStiffness, 1e-6);        // stiffness without force
    EXPECT_EQ(s.LineFx[1], 0.0);
    EXPECT_EQ(s.LineKxx[2], 0.0);
    // Without a new detection the contact is brought up to date from the centre.
    s.Y[0] = 0.005;
    ComputeLineContactTerms(s, false);
    EXPECT_NEAR(s.LineFy[0], kLineContactStiffness * 0.005, 1e-9);
}

TEST(SmoothLineContacts, ALineAlongARowPairsWithAtMostThreeRows)
{
    CSmoothTask t = SmoothTestSupport::BoxOf(1.0, 1.0);
    t.DiskX = {0.5};
    t.DiskY = {0.5};
    t.DiskR = {0.01};
    CSmoothKernelArrays s = MakeState(t);
    BuildCellLinePairs(s);
    std::set<int64_t> rows;
    for (int64_t c = 0; c < s.Grid.Cells; ++c)
        for (int64_t k = s.CellLineStart[c]; k < s.CellLineStart[c + 1]; ++k)
            if (s.CellLines[k] == 0) // the floor
                rows.insert(c / s.Grid.Columns);
    EXPECT_GE(rows.size(), 1u);
    EXPECT_LE(rows.size(), 3u);
}

} // namespace
} // namespace SmoothDiskDDASolver
