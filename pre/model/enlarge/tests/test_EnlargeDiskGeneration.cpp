// Enlargement disk generation: the worked square, placement properties over seeds and region
// shapes, thread-count independence and the inputs that must end at once with a message.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "EnlargeDiskGeneration.h"
#include "ScopedThreadCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using Ring = std::vector<std::pair<double, double>>;

// Closed ring as VertData segments (x1, y1, x2, y2 per edge).
void AppendRing(std::vector<float>& out, const Ring& ring) {
    for (size_t i = 0; i < ring.size(); ++i) {
        const auto& p = ring[i];
        // The modulo joins the last corner to the first, so a ring of four corners gives four
        // edges and 16 floats.
        const auto& q = ring[(i + 1) % ring.size()];
        for (double v : {p.first, p.second, q.first, q.second}) out.push_back(static_cast<float>(v));
    }
}

// Corners run counter-clockwise from the lower left.
Ring Rect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Everything else keeps its default, notably compactness 0.92 and plain fracture lines, on which
// the expected disk counts depend.
CEnlargeGenerationSettings EqualRadius(std::vector<float> polygon, double radius) {
    CEnlargeGenerationSettings s;
    s.PolygonVertData = std::move(polygon);
    s.DiskDistributionType = 0;
    s.DiskDistributionTypeRMean = radius;
    return s;
}

std::vector<float> Square(double side) {
    std::vector<float> v;
    AppendRing(v, Rect(0, 0, side, side));
    return v;
}

// Projects the point on the segment's line and clamps the position to [0, 1], so beyond an end the
// distance is to that end point. A zero-length segment is treated as its start point, which avoids
// dividing by zero.
double SegmentDistance(double px, double py, const float* s) {
    const double ax = s[0], ay = s[1], dx = s[2] - ax, dy = s[3] - ay;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// Even-odd test: counts the edges crossed by a ray going towards larger x. Edge order and
// direction do not matter, and holes work too: from (10, 10) in the holed square the ray crosses x
// = 13 and x = 20, two edges, so the point is outside.
bool InsideOutline(double px, double py, const std::vector<float>& outline) {
    bool inside = false;
    for (size_t k = 0; k + 3 < outline.size(); k += 4) {
        const double x1 = outline[k], y1 = outline[k + 1], x2 = outline[k + 2], y2 = outline[k + 3];
        // The strict comparison on both ends counts a corner shared by two edges once, and it
        // skips horizontal edges, for which the division would be by zero.
        if ((py < y1) != (py < y2) && px < (x2 - x1) * (py - y1) / (y2 - y1) + x1) inside = !inside;
    }
    return inside;
}

// Every disk inside the outline and clear of its edges, clear of every fracture segment (with a
// width: outside the strip and clear of its edges), and no two disks overlapping.
void ExpectSoundPlacement(const CEnlargeGenerationSettings& s, const CEnlargeGenerationResult& r) {
    // The size check comes first because the loops below index Disk by DiskNum. A failed ASSERT
    // leaves only this helper; the calling test carries on.
    ASSERT_EQ(r.Disk.size(), 3u * static_cast<size_t>(r.DiskNum));
    const double eps = 1e-9;
    const size_t n = static_cast<size_t>(r.DiskNum);
    for (size_t i = 0; i < n; ++i) {
        const double x = r.Disk[3 * i], y = r.Disk[3 * i + 1], rad = r.Disk[3 * i + 2];
        ASSERT_GT(rad, 0.0);
        // Both checks are needed: a centre outside can still be far from every edge, and a centre
        // inside can have a disk that sticks out.
        ASSERT_TRUE(InsideOutline(x, y, s.PolygonVertData)) << "disk " << i << " outside at " << x << ", " << y;
        for (size_t k = 0; k + 3 < s.PolygonVertData.size(); k += 4)
            ASSERT_GE(SegmentDistance(x, y, &s.PolygonVertData[k]), rad - eps) << "disk " << i << " crosses the outline";
        for (size_t k = 0; k + 3 < s.FractureVertData.size(); k += 4) {
            const float* f = &s.FractureVertData[k];
            // The generator leaves such a segment out of its cuts, so disks may lie across it.
            if (std::hypot(f[2] - f[0], f[3] - f[1]) < kMinFractureLength) continue;
            ASSERT_GE(SegmentDistance(x, y, f), rad - eps) << "disk " << i << " crosses fracture " << k / 4;
        }
        // A strip is the rectangle of its four edges: the centre outside it, the disk clear of them.
        for (size_t k = 0; k + 15 < r.FractureBondVertData.size(); k += 16) {
            const float* strip = &r.FractureBondVertData[k];
            ASSERT_FALSE(InsideOutline(x, y, std::vector<float>(strip, strip + 16))) << "disk " << i << " in strip " << k / 16;
            for (size_t e = 0; e < 16; e += 4)
                ASSERT_GE(SegmentDistance(x, y, strip + e), rad - eps) << "disk " << i << " enters strip " << k / 16;
        }
    }
    // Pairs through a grid of cells as large as the largest disk's diameter.
    double rmax = 0;
    for (size_t i = 0; i < n; ++i) rmax = std::max(rmax, r.Disk[3 * i + 2]);
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    // Sorted by x, the inner loop below can stop at the first disk that is 2 * rmax or more to the
    // right, since no later one can touch. With rmax 0.5, a disk at x = 3 is compared only with
    // those from there to below x = 4.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return r.Disk[3 * a] < r.Disk[3 * b]; });
    for (size_t a = 0; a < n; ++a)
        for (size_t b = a + 1; b < n && r.Disk[3 * order[b]] - r.Disk[3 * order[a]] < 2 * rmax; ++b) {
            // Back to the disks' own indices, so that a failure message names their places in
            // Disk.
            const size_t i = order[a], j = order[b];
            const double d = std::hypot(r.Disk[3 * i] - r.Disk[3 * j], r.Disk[3 * i + 1] - r.Disk[3 * j + 1]);
            ASSERT_GE(d, r.Disk[3 * i + 2] + r.Disk[3 * j + 2] - eps) << "disks " << i << " and " << j << " overlap";
        }
}

// Disk holds shrunk radii; multiplying by DiskREnlarge restores the drawn ones, whose total area
// is what compactness is measured on. The grown disks may overlap, and the sum counts such
// overlaps twice.
double GrownArea(const CEnlargeGenerationResult& r) {
    double area = 0;
    for (int i = 0; i < r.DiskNum; ++i) area += M_PI * std::pow(r.Disk[3 * i + 2] * r.DiskREnlarge, 2);
    return area;
}

} // namespace

TEST(EnlargeDiskGeneration, WorkedSquare) {
    const CEnlargeGenerationSettings s = EqualRadius(Square(10), 1.0);
    const CEnlargeGenerationResult r = GenerateEnlargementDisks(s, 42u);
    ASSERT_EQ(r.status, EnlargeGenerationStatus::Generated) << r.error;
    EXPECT_EQ(r.error, "");
    // 29 disks stay below 92, the remaining 0.89 is less than one disk: one more of radius 1.
    EXPECT_EQ(r.DiskNum, 30);
    ASSERT_EQ(r.Disk.size(), 90u);
    ASSERT_EQ(r.VertData.size(), 240u);
    EXPECT_DOUBLE_EQ(r.PolygonArea, 100.0);
    EXPECT_EQ(r.TimeStep, 1.0);
    // A factor above 1 means the drawn radius of 1 had to shrink before 30 disks could lie side by
    // side without overlap.
    EXPECT_GT(r.DiskREnlarge, 1.0);
    EXPECT_FALSE(r.withFractureGaps);
    for (int i = 0; i < r.DiskNum; ++i) {
        EXPECT_NEAR(r.Disk[3 * i + 2] * r.DiskREnlarge, 1.0, 1e-12);
        const float* v = &r.VertData[8 * static_cast<size_t>(i)];
        // Compared exactly, not within a tolerance: VertData must hold the Disk values cast to
        // float, followed by the five fixed numbers.
        EXPECT_EQ((std::vector<float>(v, v + 8)),
                  (std::vector<float>{static_cast<float>(r.Disk[3 * i]), static_cast<float>(r.Disk[3 * i + 1]),
                                      static_cast<float>(r.Disk[3 * i + 2]), 0, 0, 0, 0, 1}));
    }
    ExpectSoundPlacement(s, r);
}

TEST(EnlargeDiskGeneration, DistributionChoiceAndSmallestRadius) {
    const struct {
        const char* name;
        int type;
        // Serves twice: as the expected TimeStep and as the lower bound of the grown radii.
        double timeStep;
        int disks; // -1: not fixed
    } cases[] = {
        {"new item: equal radius 0.75", 0, 0.75, -1},
        {"uniform from 0.5", 1, 0.5, -1},
        {"normal", 2, 0.5, -1},
        {"power law", 3, 0.5, -1},
        {"unknown type: constant radius 1", 7, 1.0, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CEnlargeGenerationSettings s;
        s.PolygonVertData = Square(10);
        s.DiskDistributionType = c.type;
        const CEnlargeGenerationResult r = GenerateEnlargementDisks(s, 3u);
        ASSERT_EQ(r.status, EnlargeGenerationStatus::Generated) << r.error;
        EXPECT_EQ(r.TimeStep, c.timeStep);
        if (c.disks >= 0) {
            EXPECT_EQ(r.DiskNum, c.disks);
        }
        for (int i = 0; i < r.DiskNum; ++i) {
            const double grown = r.Disk[3 * i + 2] * r.DiskREnlarge;
            ASSERT_GE(grown, c.timeStep - 1e-12);
            // Types 1 to 3 draw up to the default Rmax of 1.0. The other two have a single radius,
            // so their lower bound is also the upper one.
            ASSERT_LE(grown, (c.type >= 1 && c.type <= 3 ? 1.0 : c.timeStep) + 1e-12);
        }
        // The grown disks fill the target compactness exactly, or pass it by one smallest disk.
        EXPECT_GE(GrownArea(r), 92.0 - 1e-9);
        // For radius 0.75 a disk covers 1.767: 52 disks give 91.89, still short of 92, and the
        // 53rd brings 93.66, below the bound of 93.77.
        EXPECT_LE(GrownArea(r), 92.0 + M_PI * c.timeStep * c.timeStep + 1e-9);
        ExpectSoundPlacement(s, r);
    }
}

TEST(EnlargeDiskGeneration, PlacementPropertiesOverSeedsAndShapes) {
    std::vector<float> lShape, holed, squareWithLines;
    // A concave outline: the notch beyond (8, 8) lies within the bounding box but must stay empty.
    AppendRing(lShape, {{0, 0}, {20, 0}, {20, 8}, {8, 8}, {8, 20}, {0, 20}});
    AppendRing(holed, Rect(0, 0, 20, 20));
    AppendRing(holed, {{7, 7}, {7, 13}, {13, 13}, {13, 7}}); // hole, clockwise
    // The ends lie outside the square, at -1 and 21, so each fracture cuts right through it and
    // the two together make four pieces.
    const std::vector<float> crossing{-1, 10, 21, 10.5f, 10, -1, 9.5f, 21};
    // Both fractures end inside the square and do not meet, so they separate nothing, yet disks
    // must still keep clear of them.
    const std::vector<float> dangling{2, 2, 6, 5, 14, 3, 18, 16};
    const struct {
        const char* name;
        std::vector<float> polygon;
        std::vector<float> fractures;
        // With 0 the width has no effect: the second row carries 0.8 and still expects no strips.
        int widthType;
        double width;
        int distribution;
    } cases[] = {
        {"square, crossing strips", Square(20), crossing, 1, 0.8, 1},
        {"square, crossing lines", Square(20), crossing, 0, 0.8, 1},
        {"square, dangling strips", Square(20), dangling, 1, 0.5, 4},
        {"L shape, lines", lShape, {3, -1, 3, 21, -1, 4, 21, 4}, 0, 0, 1},
        {"L shape, strips", lShape, {3, -1, 3, 21, -1, 4, 21, 4}, 1, 0.6, 2},
        {"with a hole, strips", holed, {-1, 3, 21, 17}, 1, 0.4, 1},
        {"with a hole, dangling lines", holed, {1, 1, 6, 6, 15, 15, 19, 12}, 0, 0, 4},
    };
    for (const auto& c : cases)
        for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
            SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
            CEnlargeGenerationSettings s;
            s.PolygonVertData = c.polygon;
            s.FractureVertData = c.fractures;
            s.FractureWidthType = c.widthType;
            s.FractureWidth = c.width;
            s.DiskDistributionType = c.distribution;
            s.DiskDistributionTypeRmin = 0.3;
            s.DiskDistributionTypeRmax = 0.6;
            s.DiskDistributionTypeRMean = 0.45;
            // Two rows of lower radius, upper radius and weight, used by the cases with
            // distribution 4. Together they span 0.3 to 0.6, the same range as the uniform cases.
            s.CustomRModel = {0.3, 0.4, 1, 0.4, 0.6, 3};
            const CEnlargeGenerationResult r = GenerateEnlargementDisks(s, seed);
            ASSERT_EQ(r.status, EnlargeGenerationStatus::Generated) << r.error;
            EXPECT_EQ(r.withFractureGaps, c.widthType != 0);
            // Each fracture goes in as 4 floats and comes out as a strip of 16, hence the factor
            // 4. It holds because none of these fractures is short enough to be dropped.
            EXPECT_EQ(r.FractureBondVertData.size(), c.widthType != 0 ? 4 * c.fractures.size() : 0u);
            // Without a lower limit the placement checks would also pass on a nearly empty result.
            EXPECT_GT(r.DiskNum, 50);
            ExpectSoundPlacement(s, r);
        }
}

TEST(EnlargeDiskGeneration, StripRegionsAreDroppedAndTheirAreaLeftOut) {
    CEnlargeGenerationSettings s = EqualRadius(Square(10), 0.2);
    // The ends reach past both sides, so the strip divides the square completely.
    s.FractureVertData = {-1, 5, 11, 5};
    s.FractureWidthType = 1;
    s.FractureWidth = 1.0;
    const CEnlargeGenerationResult r = GenerateEnlargementDisks(s, 9u);
    ASSERT_EQ(r.status, EnlargeGenerationStatus::Generated) << r.error;
    // The strip runs from y = 4.5 to 5.5 and is itself a region between the two filled ones. Its
    // 10 x 1 area is what PolygonArea lacks from 100.
    EXPECT_EQ(r.regionCount, 3);
    EXPECT_EQ(r.filledRegions, 2);
    EXPECT_NEAR(r.PolygonArea, 90.0, 1e-9);
    EXPECT_EQ(r.FractureBondVertData.size(), 16u);
    ExpectSoundPlacement(s, r);
    // Width 0 (or below the smallest radius times 1e-8): plain lines, nothing dropped.
    s.FractureWidth = 0.0;
    // FractureWidthType is still 1 here, so the zero width alone turns the strips into plain
    // lines.
    const CEnlargeGenerationResult plain = GenerateEnlargementDisks(s, 9u);
    ASSERT_EQ(plain.status, EnlargeGenerationStatus::Generated);
    EXPECT_FALSE(plain.withFractureGaps);
    EXPECT_TRUE(plain.FractureBondVertData.empty());
    EXPECT_EQ(plain.filledRegions, 2);
    EXPECT_NEAR(plain.PolygonArea, 100.0, 1e-9);
}

TEST(EnlargeDiskGeneration, TooThinRegionGetsNoDisksAndTheOthersKeepTheirRadii) {
    // Lines at y = 9.99 and x = 3 cut two slivers too thin for a cell and two pieces of 3 x 9.99
    // and 7 x 9.99.
    CEnlargeGenerationSettings s;
    s.PolygonVertData = Square(10);
    // The line at x = 3 also cuts the 0.01 high band above y = 9.99, which makes the second
    // sliver.
    s.FractureVertData = {-1, 9.99f, 11, 9.99f, 3, -1, 3, 11};
    s.DiskDistributionType = 1;
    for (std::uint32_t seed : {5u, 6u, 7u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const CEnlargeGenerationResult r = GenerateEnlargementDisks(s, seed);
        ASSERT_EQ(r.status, EnlargeGenerationStatus::Generated) << r.error;
        EXPECT_EQ(r.regionCount, 4);
        EXPECT_EQ(r.filledRegions, 2);
        // Each piece holds exactly its own radii: their area is its target, or passes it by at
        // most one smallest disk.
        double left = 0, right = 0;
        // The centre alone decides the side, because no disk crosses the line at x = 3. The
        // conditional yields the variable itself, so the area is added to the chosen sum.
        for (int i = 0; i < r.DiskNum; ++i)
            (r.Disk[3 * i] < 3 ? left : right) += M_PI * std::pow(r.Disk[3 * i + 2] * r.DiskREnlarge, 2);
        // Kept as the float value, because the fracture coordinates are floats and the pieces have
        // that rounded height.
        const double height = 9.99f;
        EXPECT_GE(left, 0.92 * 3 * height - 1e-6);
        // The 0.25 is the default Rmin of 0.5 squared. For the left piece the target is about
        // 27.57 and the upper bound about 28.36.
        EXPECT_LE(left, 0.92 * 3 * height + M_PI * 0.25 + 1e-6);
        EXPECT_GE(right, 0.92 * 7 * height - 1e-6);
        EXPECT_LE(right, 0.92 * 7 * height + M_PI * 0.25 + 1e-6);
        ExpectSoundPlacement(s, r);
    }
}

TEST(EnlargeDiskGeneration, OneSeedOneResultAtAnyThreadCount) {
    CEnlargeGenerationSettings s;
    s.PolygonVertData = Square(60);
    s.FractureVertData = {-1, 10, 61, 40, 20, -1, 30, 61};
    s.FractureWidthType = 1;
    s.FractureWidth = 0.5;
    s.DiskDistributionType = 1;
    CEnlargeGenerationResult one, eight, other;
    EXPECT_EQ(VorexParallel::Testing::LargestTeamAt(1, [&] { one = GenerateEnlargementDisks(s, 77u); }), 1);
    // The team size is checked as well, because a run that stayed on one thread would make the
    // comparison below pass without testing anything.
    const int team = VorexParallel::Testing::LargestTeamAt(8, [&] {
        eight = GenerateEnlargementDisks(s, 77u);
        other = GenerateEnlargementDisks(s, 78u);
    });
    EXPECT_EQ(team, 8) << "the generation's team did not form";
    ASSERT_EQ(one.status, EnlargeGenerationStatus::Generated) << one.error;
    // The target area of 0.92 * 3600 over a mean disk area of about 1.83 gives some 1800 disks, a
    // little less once the strips are taken out.
    EXPECT_GT(one.DiskNum, 1500);
    // Exact equality of doubles: a thread-dependent order of drawing or choosing would show here.
    EXPECT_EQ(one.Disk, eight.Disk);
    EXPECT_EQ(one.DiskREnlarge, eight.DiskREnlarge);
    // Shows that the seed matters; a generator that ignored it would pass the two checks above.
    EXPECT_NE(one.Disk, other.Disk);
}

TEST(EnlargeDiskGeneration, DegenerateInputsEndWithAMessage) {
    // Starts from settings that generate and applies one change, so a refusal can be traced to
    // that change.
    const auto with = [](auto change) {
        CEnlargeGenerationSettings s;
        s.PolygonVertData = Square(10);
        change(s);
        return s;
    };
    // The radius 1e-4 case would need 92 / (pi * 1e-8), about 2.9 thousand million disks, so it
    // must be refused by count before they are all drawn.
    const struct {
        const char* name;
        CEnlargeGenerationSettings settings;
        std::string text;
    } cases[] = {
        {"equal radius 0", with([](auto& s) { s.DiskDistributionTypeRMean = 0; }), kRadiusNotPositiveText},
        {"normal mean far outside", with([](auto& s) { s.DiskDistributionType = 2; s.DiskDistributionTypeRMean = 50; }),
         kNormalMassText},
        {"power law from 0", with([](auto& s) { s.DiskDistributionType = 3; s.DiskDistributionTypeRmin = 0; }),
         kRadiusNotPositiveText},
        {"empty grading table", with([](auto& s) { s.DiskDistributionType = 4; }), kGradingWeightText},
        {"bin with equal bounds", with([](auto& s) { s.DiskDistributionType = 4; s.CustomRModel = {0.5, 0.5, 1}; }),
         kGradingBinText},
        {"a thousand million disks", with([](auto& s) { s.DiskDistributionTypeRMean = 1e-4; }), kDiskLimitText},
        {"compactness 0", with([](auto& s) { s.Compactness = 0; }), kCompactnessText},
        {"compactness NaN", with([](auto& s) { s.Compactness = NAN; }), kCompactnessText},
        {"coordinate NaN", with([](auto& s) { s.PolygonVertData[1] = NAN; }), kInvalidCoordinatesText},
        {"infinite strip width", with([](auto& s) { s.FractureWidthType = 1; s.FractureWidth = INFINITY; }),
         kFractureWidthText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CEnlargeGenerationResult r = GenerateEnlargementDisks(c.settings, 1u);
        EXPECT_EQ(r.status, EnlargeGenerationStatus::Refused);
        EXPECT_EQ(r.error, c.text);
        EXPECT_EQ(r.DiskNum, 0);
        EXPECT_TRUE(r.Disk.empty());
    }
}

TEST(EnlargeDiskGeneration, ShortFracturesDroppedOddInputsStillGenerate) {
    // A zero-length fracture between two real ones: dropped, the rest cut and generate.
    CEnlargeGenerationSettings s = EqualRadius(Square(10), 0.3);
    // The middle segment runs from (5, 5) to itself. The strips around y = 3 and y = 7 leave three
    // pieces to fill.
    s.FractureVertData = {-1, 3, 11, 3, 5, 5, 5, 5, -1, 7, 11, 7};
    s.FractureWidthType = 1;
    s.FractureWidth = 0.2;
    CEnlargeGenerationResult r = GenerateEnlargementDisks(s, 2u);
    ASSERT_EQ(r.status, EnlargeGenerationStatus::Generated) << r.error;
    EXPECT_EQ(r.droppedFractures, 1);
    EXPECT_EQ(r.FractureBondVertData.size(), 32u);
    EXPECT_EQ(r.filledRegions, 3);
    // Scaling a zero-length direction to unit length would give NaN, which this loop would catch
    // if the short segment had reached the strips.
    for (float v : r.FractureBondVertData) ASSERT_TRUE(std::isfinite(v));
    ExpectSoundPlacement(s, r);

    // Power law with exponent 1.
    s = EqualRadius(Square(10), 0.3);
    s.DiskDistributionType = 3;
    // The usual closed form for drawing from a power law divides by 1 minus the exponent, so 1
    // needs a case of its own.
    s.DiskDistributionTypePower = 1.0;
    r = GenerateEnlargementDisks(s, 2u);
    ASSERT_EQ(r.status, EnlargeGenerationStatus::Generated) << r.error;
    ExpectSoundPlacement(s, r);

    // A clockwise outline fills like a counter-clockwise one.
    s = EqualRadius({}, 1.0);
    AppendRing(s.PolygonVertData, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    r = GenerateEnlargementDisks(s, 2u);
    ASSERT_EQ(r.status, EnlargeGenerationStatus::Generated) << r.error;
    // The same count as in the worked square: the area must not turn negative with the ring's
    // direction.
    EXPECT_EQ(r.DiskNum, 30);
    ExpectSoundPlacement(s, r);
}

TEST(EnlargeDiskGeneration, NoRegionMakesNoDisks) {
    std::vector<float> open = Square(10);
    // Removes the last edge, from (0, 10) to (0, 0), so the left side is open and encloses
    // nothing.
    open.resize(12); // three sides
    const struct {
        const char* name;
        std::vector<float> polygon;
        int widthType;
    } cases[] = {{"open outline", open, 0}, {"open outline, strips", open, 1}, {"no outline", {}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CEnlargeGenerationSettings s = EqualRadius(c.polygon, 1.0);
        // A lone fracture inside cannot close the outline, so there is still no region.
        s.FractureVertData = {2, 2, 8, 8};
        s.FractureWidthType = c.widthType;
        s.FractureWidth = 0.5;
        const CEnlargeGenerationResult r = GenerateEnlargementDisks(s, 1u);
        // Unlike a refusal, this status still has its result keys written, which is why the values
        // below are fixed too.
        EXPECT_EQ(r.status, EnlargeGenerationStatus::NoDisks);
        EXPECT_EQ(r.error, kNoRegionText);
        EXPECT_EQ(r.DiskNum, 0);
        EXPECT_TRUE(r.Disk.empty());
        EXPECT_TRUE(r.VertData.empty());
        EXPECT_EQ(r.PolygonArea, 0.0);
        // DiskREnlarge is the largest radius over Umin. With radius 1 the expected value means
        // that Umin is 1e30 when there is no disk.
        EXPECT_DOUBLE_EQ(r.DiskREnlarge, 1.0 / 1e30);
    }
}
