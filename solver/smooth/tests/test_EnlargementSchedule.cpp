// Enlargement schedule, task table, state keys and the stop-criterion text.
#include "CDataStream.h"
#include "CSmoothDiskDDA.h"
#include "EnlargementSchedule.h"
#include "SmoothTaskBytes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace SmoothDiskDDASolver
{
namespace
{
using SmoothTestSupport::CTaskSpec;

// Feeds small hand-built tasks to the schedule calculation and encoded tasks to the solver's
// parser, then compares the results with values worked out by hand. The schedule tests go through
// TaskOf, which fills a task in memory and bypasses the file format; the report tests go through
// Load, which encodes a spec to bytes and parses it as a task file would be. The report texts are
// read back from the solver after such a load, so a failed load has to stop the test before its
// tables are indexed.
CSmoothTask TaskOf(std::vector<double> radii, double area, double factor)
{
    CSmoothTask t;
    t.DiskR = radii;
    t.DiskX.assign(radii.size(), 0.0);
    t.DiskY.assign(radii.size(), 0.0);
    t.Area = area;
    t.EnlargementFactor = factor;
    return t;
}

TEST(EnlargementSchedule, StepsAndUnitsFollowTheFractions)
{
    struct Case
    {
        const char* name;
        std::vector<double> radii;
        double area, factor;
        int steps;
        double unit;
    };
    // Steps follow (S1 − S0)/area·135 with a floor of 20. One disk: 3π/100·135 ≈ 12.7, raised to
    // 20. Hundred disks: S0 ≈ 78.5 and S1 ≈ 176.7 give about 132.5, expected as 132. Shrinking
    // makes the difference negative and also ends at 20. The unit is 2(f − 1)/(n(n + 1)), for
    // example 1/210 for n = 20 and f = 2.
    const Case cases[] = {
        {"one disk", {1.0}, 100.0, 2.0, 20, 1.0 / 210.0},
        {"hundred disks", std::vector<double>(100, 0.5), 100.0, 1.5, 132, 2.0 * 0.5 / (132.0 * 133.0)},
        {"shrinking", {1.0, 2.0}, 100.0, 0.5, 20, 2.0 * -0.5 / 420.0},
        {"unchanged", {1.0, 2.0}, 100.0, 1.0, 20, 0.0},
    };
    for (const Case& c : cases)
    {
        const CEnlargementSchedule s = PrepareEnlargementSchedule(TaskOf(c.radii, c.area, c.factor));
        EXPECT_EQ(s.Steps, c.steps) << c.name;
        EXPECT_NEAR(s.Unit, c.unit, 1e-15) << c.name;
        // n steps adding (n − s + 1) units each take every radius to f·r0.
        const double grown = c.radii[0] + s.RadiusUnit[0] * s.Steps * (s.Steps + 1) / 2.0;
        EXPECT_NEAR(grown, c.factor * c.radii[0], 1e-12) << c.name;
    }
    // A literal beside the formula used in the table: 1/(132·133) = 1/17556 ≈ 5.69606e-5.
    EXPECT_NEAR(PrepareEnlargementSchedule(TaskOf(std::vector<double>(100, 0.5), 100.0, 1.5)).Unit, 5.69606e-5, 1e-10);
    const CEnlargementSchedule shrink = PrepareEnlargementSchedule(TaskOf({1.0, 2.0}, 100.0, 0.5));
    EXPECT_LT(shrink.RadiusUnit[0], 0.0);
    // Rmin and Rmax are the radii before enlargement, so they stay 1 and 2 although the factor
    // halves both disks.
    EXPECT_DOUBLE_EQ(shrink.Rmin, 1.0);
    EXPECT_DOUBLE_EQ(shrink.Rmax, 2.0);
    EXPECT_DOUBLE_EQ(shrink.RmaxUnit, shrink.Unit * 2.0);
}

TEST(EnlargementSchedule, ScalingRadiiAndAreaKeepsTheStepCount)
{
    std::vector<double> radii;
    for (int i = 0; i < 50; ++i)
        radii.push_back(0.3 + 0.01 * i);
    const int n = PrepareEnlargementSchedule(TaskOf(radii, 80.0, 1.7)).Steps;
    // The unrounded count is about 159.2. Were it at the floor of 20, the comparison below would
    // hold without testing the scaling.
    EXPECT_GT(n, 20);
    for (double s : {1e-3, 0.5, 7.0})
    {
        std::vector<double> scaled = radii;
        for (double& r : scaled)
            r *= s;
        // Radii scaled by s and area by s² leave the ratio (S1 − S0)/area unchanged, so the count
        // must not depend on the length unit.
        EXPECT_EQ(PrepareEnlargementSchedule(TaskOf(scaled, 80.0 * s * s, 1.7)).Steps, n) << s;
    }
}

TEST(EnlargementSchedule, HugeGrowthIsClampedAndStillReachesTheFactor)
{
    // A tiny area makes (S1 − S0)/area·135 far beyond the 32-bit range.
    const CEnlargementSchedule s = PrepareEnlargementSchedule(TaskOf({1.0}, 1e-9, 3.0));
    EXPECT_EQ(s.Steps, kMaxEnlargementSteps);
    EXPECT_GT(s.Unit, 0.0);
    // The multipliers n, n − 1, …, 1 sum to n(n + 1)/2, so a unit derived from the clamped count
    // still brings the radius from 1 to 3.
    EXPECT_NEAR(1.0 + s.Unit * s.Steps * (s.Steps + 1.0) / 2.0, 3.0, 1e-9);
}

TEST(EnlargementSchedule, InsertTrimmedNameTrimsBlanksOnly)
{
    std::set<std::string> names;
    InsertTrimmedName(names, "  BasicData  ");
    InsertTrimmedName(names, "   ");
    InsertTrimmedName(names, "");
    InsertTrimmedName(names, "\tTab\t");
    // Names that are empty or made of spaces leave no entry, while a tab counts as part of the
    // name.
    EXPECT_EQ(names, (std::set<std::string>{"BasicData", "\tTab\t"}));
}

std::string Load(CSmoothDiskDDA& solver, const CTaskSpec& spec)
{
    const SmoothTestSupport::CTaskBytes bytes = EncodeTask(spec);
    CDataStream stream;
    stream.Assign(bytes.Bytes.data(), bytes.Bytes.size());
    return solver.ParseTaskFile(stream);
}

TEST(SmoothReports, TaskTableStateKeysAndCriterionText)
{
    CTaskSpec spec = SmoothTestSupport::BoxTask(4, 1.2, 1);
    spec.TimeStep = 1e-4;
    spec.ConvergenceCount = 100;
    spec.Convergence = 1e-5;
    spec.PostOutput = 1;
    spec.Special = 1;
    CSmoothDiskDDA solver;
    ASSERT_EQ(Load(solver, spec), "Success");
    // The table is a flat list: the column count "2", then name and value in turn. That puts the
    // post-output value at index 12 and the special setting at index 14.
    EXPECT_EQ(solver.GetTaskInformation(),
              (std::vector<std::string>{"2", "参数", "值", "圆盘数量", "4", "时间步长", "1e-04", "收敛标准",
                                        "连续100时步位移增量低于1e-05m", "允许误差", "1e-12", "后处理输出", ".VXFP2",
                                        "特殊设置", "消除悬浮颗粒"}));
    EXPECT_EQ(solver.GetConvergenceCriteriaText(), "连续100时步最大位移增量(m)：");
    EXPECT_EQ(solver.OutputQuantitySet(), (std::set<std::string>{"BasicData"}));
    const std::vector<std::string> state = solver.GetCalculationStateInformation();
    ASSERT_EQ(state.size(), 8u);
    EXPECT_EQ(
        std::vector<std::string>(state.begin(), state.begin() + 6),
        (std::vector<std::string>{"时步", "连续时步:::最大位移增量", "Rmin ::: Rmax", "密实度", "0", "未知 ::: 未知"}));

    struct Case
    {
        int post, special;
        std::size_t size;
        std::string postName, specialName;
    };
    // A special setting above 0 adds a name and a value, which turns 13 entries into 15. Unlisted
    // post-output numbers, here 4 and −1, show as unknown.
    const Case cases[] = {
        {0, 0, 13, "不保存", ""},
        {3, 2, 15, ".csv", "无特殊设置"},
        {4, 1, 15, "未知", "消除悬浮颗粒"},
        {-1, -1, 13, "未知", ""},
    };
    for (const Case& c : cases)
    {
        spec.PostOutput = c.post;
        spec.Special = c.special;
        ASSERT_EQ(Load(solver, spec), "Success");
        const std::vector<std::string> table = solver.GetTaskInformation();
        ASSERT_EQ(table.size(), c.size) << c.post;
        EXPECT_EQ(table[12], c.postName);
        if (c.size == 15)
        {
            EXPECT_EQ(table[14], c.specialName);
        }
        // The output set depends on the sign alone: 4 has no known name but still yields a
        // non-empty set.
        EXPECT_EQ(solver.OutputQuantitySet().empty(), c.post <= 0);
    }
}

TEST(SmoothReports, LoadingAgainResetsTheViewInterval)
{
    CSmoothDiskDDA solver;
    const CTaskSpec spec = SmoothTestSupport::BoxTask(4, 1.2, 1);
    ASSERT_EQ(Load(solver, spec), "Success");
    solver.ModifyUpdateViewInterval(50);
    solver.ModifyConvergenceCriteriaValue(3e-3);
    EXPECT_EQ(solver.GetConvergenceCriteriaValue(), 3e-3);
    // Loading replaces both run-time changes: the interval returns to 10 and the threshold to the
    // 1e-5 held in the spec.
    ASSERT_EQ(Load(solver, spec), "Success");
    EXPECT_EQ(solver.GetUpdateViewInterval(), 10);
    EXPECT_EQ(solver.GetConvergenceCriteriaValue(), 1e-5);
}

} // namespace
} // namespace SmoothDiskDDASolver
