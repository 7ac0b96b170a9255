// Radius distribution: grading tables, bounds per type, draws and refusals; the grid helpers the
// seed-point search shares.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "CRadiusDistribution.h"
#include "SeedKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {
// NaN makes every ordered comparison false, so a check written as "bad if r <= 0" would let it
// through. The tables below use it as a bound, a radius and an exponent.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
using Configure = std::function<void(CRadiusDistribution&)>;
} // namespace

TEST(RadiusDistribution, GradingTableIsNormalised) {
    CRadiusDistribution d;
    ASSERT_EQ(d.SetWeightedBins({{0.5, 1, 30}, {1, 2, 70}}), "");
    ASSERT_EQ(d.Bins().size(), 2u);
    // The weights need not add up to 1: 30 and 70 are divided by their sum of 100.
    EXPECT_DOUBLE_EQ(d.Bins()[0].weight, 0.3);
    EXPECT_DOUBLE_EQ(d.Bins()[1].weight, 0.7);
    ASSERT_EQ(d.CumulativeWeights().size(), 2u);
    EXPECT_DOUBLE_EQ(d.CumulativeWeights()[0], 0.3);
    // 0.3 + 0.7 is a rounded sum, so the last cumulative weight is compared with a tolerance. The
    // bounds below are compared exactly because normalising must not touch them.
    EXPECT_NEAR(d.CumulativeWeights()[1], 1.0, 1e-15);
    EXPECT_EQ(d.Bins()[1].lower, 1.0);
    EXPECT_EQ(d.Bins()[1].upper, 2.0);
}

TEST(RadiusDistribution, GradingTableRefusals) {
    const struct {
        const char* name;
        std::vector<RadiusBin> bins;
        const char* text;
    } cases[] = {
        {"empty", {}, kTotalWeightNotPositive},
        {"all weights zero", {{0.5, 1, 0}, {1, 2, 0}}, kTotalWeightNotPositive},
        {"lower equals upper", {{0.5, 1, 1}, {1, 1, 1}}, kInvalidBinParameters},
        {"lower above upper", {{2, 1, 1}}, kInvalidBinParameters},
        {"negative lower", {{-0.1, 1, 1}}, kInvalidBinParameters},
        {"negative weight", {{0.5, 1, 2}, {1, 2, -1}}, kInvalidBinParameters},
        {"not a number", {{kNaN, 1, 1}}, kInvalidBinParameters},
        {"infinite weight", {{0.5, 1, INFINITY}}, kInvalidBinParameters},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRadiusDistribution d;
        // With this type the parameter check depends on the table, so the refusal of the table
        // must come back from CheckParameters as well.
        d.SetType(static_cast<int>(RadiusDistributionType::CustomTable));
        EXPECT_EQ(d.SetWeightedBins(c.bins), c.text);
        EXPECT_TRUE(d.CumulativeWeights().empty());
        // The refusal stays until a valid table is set: the distribution cannot be drawn from.
        EXPECT_EQ(d.CheckParameters(), c.text);
    }
}

TEST(RadiusDistribution, SmallestAndLargestRadiusPerType) {
    // Types 4 and 6 take their bounds from the bins once there are some, and from the range before
    // that. The unknown type 9 behaves like the constant type 0.
    const struct {
        int type;
        bool bins;
        double min, max;
    } cases[] = {
        {0, false, 0.7, 0.7}, {1, false, 0.2, 1.5}, {2, false, 0.2, 1.5}, {3, false, 0.2, 1.5},
        {4, false, 0.2, 1.5}, {4, true, 0.5, 2.0}, {5, false, 0.2, 1.5}, {6, false, 0.2, 1.5},
        {6, true, 0.5, 2.0},  {9, false, 0.7, 0.7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << (c.bins ? " with bins" : ""));
        CRadiusDistribution d;
        d.SetType(c.type);
        d.SetConstantRadius(0.7);
        d.SetRange(0.2, 1.5);
        if (c.bins) {
            // The bins are given in falling order on purpose: the smallest radius 0.5 stands in
            // the second bin, so looking only at the first and last bin would give the wrong
            // bounds.
            ASSERT_EQ(d.SetWeightedBins({{1, 2, 70}, {0.5, 1, 30}}), "");
        }
        EXPECT_EQ(d.GetMinRadius(), c.min);
        EXPECT_EQ(d.GetMaxRadius(), c.max);
    }
}

TEST(RadiusDistribution, DrawsStayInsideTheBoundsWithTheExpectedMean) {
    // The value is sqrt(2 / pi), about 0.798. A normal cut off below its mean has the mean mu +
    // sigma * 0.798, here 0.5 + 0.2 * 0.798 = 0.66; the upper bound 2.0 lies 7.5 deviations away
    // and does not matter.
    const double sqrt2pi = std::sqrt(2 / M_PI);
    // Power law p(r) ~ r^-2.5 on [0.1, 1]: mean = int r^-1.5 / int r^-2.5.
    const double powerMean = (2 * (std::pow(0.1, -0.5) - 1)) / ((std::pow(0.1, -1.5) - 1) / 1.5);
    // Cases that leave a parameter unset rely on the defaults: the log-normal expects a log mean
    // of -0.5 with deviation 0.25, and the first power law an exponent of 2.5, which gives a mean
    // of about 0.212. Exponent 1 has its own row because the general integral would divide by zero
    // there; its mean is 0.9 / ln 10 = 0.39. An empty table draws its lower bound, 0.3.
    const struct {
        const char* name;
        Configure setup;
        // For the bins the mean is the weighted sum of the bin middles: 0.3 * 0.75 + 0.7 * 1.5 =
        // 1.275, so the weights are shares of the number of draws and a radius is spread evenly
        // within its bin.
        double mean;
    } cases[] = {
        {"constant", [](CRadiusDistribution& d) { d.SetType(0); d.SetConstantRadius(0.7); }, 0.7},
        {"uniform", [](CRadiusDistribution& d) { d.SetType(1); d.SetRange(0.2, 1.0); }, 0.6},
        {"normal", [](CRadiusDistribution& d) { d.SetType(2); d.SetRange(0.1, 1.0); d.SetNormal(0.5, 0.1); }, 0.5},
        {"half normal", [](CRadiusDistribution& d) { d.SetType(2); d.SetRange(0.5, 2.0); d.SetNormal(0.5, 0.2); },
         0.5 + 0.2 * sqrt2pi},
        {"log-normal", [](CRadiusDistribution& d) { d.SetType(3); d.SetRange(0.01, 10.0); }, std::exp(-0.5 + 0.25 * 0.25 / 2)},
        {"weighted bins", [](CRadiusDistribution& d) { d.SetType(4); d.SetWeightedBins({{0.5, 1, 30}, {1, 2, 70}}); }, 1.275},
        {"custom table", [](CRadiusDistribution& d) { d.SetType(6); d.SetWeightedBins({{0.5, 1, 30}, {1, 2, 70}}); }, 1.275},
        {"power law", [](CRadiusDistribution& d) { d.SetType(5); d.SetRange(0.1, 1.0); }, powerMean},
        {"power law exponent 1", [](CRadiusDistribution& d) { d.SetType(5); d.SetRange(0.1, 1.0); d.SetPowerExponent(1.0); },
         0.9 / std::log(10.0)},
        {"empty table", [](CRadiusDistribution& d) { d.SetType(6); d.SetRange(0.3, 1.0); }, 0.3},
    };
    constexpr int kDraws = 20000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRadiusDistribution d(12345u);
        c.setup(d);
        ASSERT_EQ(d.CheckParameters(), "");
        double sum = 0.0;
        for (int i = 0; i < kDraws; ++i) {
            const double r = d.Sample();
            // A NaN draw fails here too, because NaN >= min is false.
            ASSERT_GE(r, d.GetMinRadius());
            ASSERT_LE(r, d.GetMaxRadius());
            sum += r;
        }
        // Two percent leaves room for chance. For the uniform case the standard error of 20000
        // draws is about 0.0016, against an allowance of 0.012.
        EXPECT_NEAR(sum / kDraws, c.mean, 0.02 * c.mean);
    }
}

TEST(RadiusDistribution, ParametersThatCannotBeDrawnAreRefused) {
    // A normal is refused when practically none of it lies in the range: mean 100 with deviation
    // 0.1 is 990 deviations above 1. The log-normal on [5, 10] starts about 8.4 deviations above
    // its default log mean. The exponent 1000 needs 0.1^-999 = 1e999, beyond the largest double of
    // about 1.8e308. A bin from 0 is accepted as a table and refused only by the parameter check.
    const struct {
        const char* name;
        Configure setup;
        const char* text;
    } cases[] = {
        {"equal radius 0", [](CRadiusDistribution& d) { d.SetType(0); d.SetConstantRadius(0); }, kRadiusNotPositiveText},
        {"equal radius NaN", [](CRadiusDistribution& d) { d.SetType(0); d.SetConstantRadius(kNaN); }, kRadiusNotPositiveText},
        {"uniform from 0", [](CRadiusDistribution& d) { d.SetType(1); d.SetRange(0, 1); }, kRadiusNotPositiveText},
        {"power law from 0", [](CRadiusDistribution& d) { d.SetType(5); d.SetRange(0, 1); d.SetPowerExponent(1.1); },
         kRadiusNotPositiveText},
        {"bins from 0", [](CRadiusDistribution& d) { d.SetType(6); d.SetWeightedBins({{0, 1, 1}}); }, kRadiusNotPositiveText},
        {"bounds reversed", [](CRadiusDistribution& d) { d.SetType(1); d.SetRange(1, 0.5); }, kRadiusRangeText},
        {"infinite Rmax", [](CRadiusDistribution& d) { d.SetType(1); d.SetRange(0.5, INFINITY); }, kRadiusRangeText},
        {"normal mean far above", [](CRadiusDistribution& d) { d.SetType(2); d.SetRange(0.1, 1); d.SetNormal(100, 0.1); },
         kNormalMassText},
        {"normal mean far below", [](CRadiusDistribution& d) { d.SetType(2); d.SetRange(0.1, 1); d.SetNormal(-5, 0.1); },
         kNormalMassText},
        {"normal without spread outside", [](CRadiusDistribution& d) { d.SetType(2); d.SetRange(0.1, 1); d.SetNormal(2, 0); },
         kNormalMassText},
        {"negative deviation", [](CRadiusDistribution& d) { d.SetType(2); d.SetRange(0.1, 1); d.SetNormal(0.5, -0.1); },
         kStandardDeviationText},
        {"log-normal far below", [](CRadiusDistribution& d) { d.SetType(3); d.SetRange(5, 10); }, kNormalMassText},
        {"power law overflow", [](CRadiusDistribution& d) { d.SetType(5); d.SetRange(0.1, 1); d.SetPowerExponent(1000); },
         kExponentText},
        {"power law NaN", [](CRadiusDistribution& d) { d.SetType(5); d.SetRange(0.1, 1); d.SetPowerExponent(kNaN); },
         kExponentText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRadiusDistribution d(1u);
        c.setup(d);
        EXPECT_EQ(d.CheckParameters(), c.text);
    }
    // The normal with its mean inside and no spread is the constant mean.
    CRadiusDistribution d(1u);
    d.SetType(2);
    d.SetRange(0.1, 1);
    // Deviation 0 is valid only with the mean inside the range; the same setting with mean 2 is
    // refused in the table above.
    d.SetNormal(0.4, 0);
    EXPECT_EQ(d.CheckParameters(), "");
    EXPECT_EQ(d.Sample(), 0.4);
}

TEST(RadiusDistribution, RedrawingStopsAtItsCap) {
    // Drawn without the check: the capped redraw ends and reports NaN.
    CRadiusDistribution d(7u);
    d.SetType(2);
    d.SetRange(0.1, 1);
    // The range ends 9990 deviations below the mean, so no draw can land in it and only the cap
    // ends the loop.
    d.SetNormal(1000, 0.1);
    // NaN is not equal even to itself, so the result has to be tested with isnan.
    EXPECT_TRUE(std::isnan(d.Sample()));
    d.SetType(3);
    d.SetRange(50, 60);
    EXPECT_TRUE(std::isnan(d.Sample()));
}

TEST(GridHelpers, SharedExamplesAndToleranceIndexClamp) {
    using namespace Geometry2D;
    // Cells are numbered up each column before moving to the next: with two rows, cell 1 lies
    // above cell 0 and cell 2 starts the second column.
    const auto cells = BuildGridCells({0, 0, 3, 2}, 1);
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ((std::vector<double>{cells[2].minX, cells[2].minY, cells[2].maxX, cells[2].maxY}),
              (std::vector<double>{1, 0, 2, 1}));
    EXPECT_EQ((std::vector<double>{cells[1].minX, cells[1].minY, cells[1].maxX, cells[1].maxY}),
              (std::vector<double>{0, 1, 1, 2}));
    // The coefficients form a unit normal, a^2 + b^2 = 1, so a*x + b*y + c is a distance; it is 0
    // at both points.
    const Line2D line = LineThroughTwoPoints(0, 0, 1, 1);
    EXPECT_NEAR(line.a, 0.7071, 1e-4);
    EXPECT_NEAR(line.b, -0.7071, 1e-4);
    EXPECT_EQ(line.c, 0.0);

    // Index 1 allows 0.1 and index 2 allows 0.01, so a gap of 0.05 passes only the first. Indices
    // below 1 act as 1 and those above 14 as 14, which is why -3 still rejects 0.2 and 99 still
    // rejects 1e-13.
    const struct {
        double gap;
        int index;
        bool overlap;
    } cases[] = {
        {0.05, 1, true}, {0.05, 2, false}, {0.05, 0, true},  {0.05, -3, true},  {0.2, -3, false},
        {1e-15, 14, true}, {1e-13, 14, false}, {1e-15, 99, true}, {1e-13, 99, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "gap " << c.gap << " index " << c.index);
        // Both boxes span the same y, so the gap in x alone decides.
        const Box2D a{0, 0, 1, 1}, b{1 + c.gap, 0, 2, 1};
        EXPECT_EQ(a.OverlapsWithTolerance(b, c.index), c.overlap);
    }
}
