// A disk striking a line faster than the contact's spring can stop it within the disk's radius,
// v > r·√(kn/m), goes through the line: the step that lets it is counted and said. A slower strike
// is stopped and thrown back.
#include "LineContactRun.h"
#include "SettlingBoxTask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

using namespace DiskDDASolver;
using namespace LineContactTest;

namespace
{

constexpr double kRadius = 0.01;
constexpr double kDensity = 2650;
constexpr double kYoungModulus = 1e9; // of the disk and the line: kn = 2e9 N/m
// r·√(kn/m), about 490 m/s: a strike at v stops after v·√(m/kn) of overlap, a radius at this speed.
const double kStopSpeed = kRadius * std::sqrt(2 * kYoungModulus / (kDensity * M_PI * kRadius * kRadius));

struct CStrikeCase
{
    bool Movable; // a movable line held still, or a fixed line
    double Speed; // m/s, the disk flying down at the line
};

void PrintTo(const CStrikeCase& c, std::ostream* os)
{
    *os << (c.Movable ? "movable line held still" : "fixed line") << ", " << c.Speed << " m/s";
}

class DiskStrikingALine : public ::testing::TestWithParam<CStrikeCase>
{
};

} // namespace

// A disk 0.5 m above a 1 m line flying at it, 1 ms steps: where its centre ends a step beyond the
// line, that is counted in the cap row and in the timing report's line of the steps taken again.
TEST_P(DiskStrikingALine, GoesThroughOnlyCountedAndSaid)
{
    const CStrikeCase& c = GetParam();
    const double dt = 1e-3, lineY = 1.0;
    CTaskModel task = FreeRunningTask(dt, 1e-12, 0, 0, 4, 4);
    CTaskDisk disk = FreeDisk(2.0, lineY + 0.5, kRadius, kDensity, kYoungModulus);
    disk.InitVelocityY = -c.Speed;
    task.TaskDisks = {disk};
    const CTaskFixedLine shape = FrictionlessLine(2.5, lineY, 1.5, lineY, kYoungModulus);
    if (c.Movable)
        task.TaskMovableLines = {StraightMovingLine(shape, 0, 0)};
    else
        task.TaskFixedLines = {shape};
    CLineContactRun run(task);
    const CSolverArrays& a = run.Arrays();
    bool through = false;
    for (int k = 0; k < 3; ++k)
    {
        run.Step();
        through = through || a.DiskY[0] < lineY;
    }
    const std::int64_t unseen = run.Sequence().UnseenContactStepCount();
    const bool said = run.UnseenStepsSaid();
    std::printf("%.3g of r·sqrt(kn/m): the disk %s, at %.4g m/s, %lld steps taken again, %lld left with contacts "
                "unseen\n",
                c.Speed / kStopSpeed, through ? "went through" : "stayed above the line", a.DiskVelocityY[0],
                static_cast<long long>(run.Sequence().RepeatedStepCount()), static_cast<long long>(unseen));
    if (c.Speed > 1.5 * kStopSpeed)
    {
        ASSERT_TRUE(through) << "the fixture's strike was stopped";
    }
    else
    {
        EXPECT_FALSE(through);
        EXPECT_GT(a.DiskVelocityY[0], 0.0) << "the line did not throw the disk back";
        EXPECT_EQ(unseen, 0);
    }
    EXPECT_TRUE(!through || said) << "the disk went through the line unsaid";
}

INSTANTIATE_TEST_SUITE_P(Cases, DiskStrikingALine,
                         ::testing::Values(CStrikeCase{false, 300}, CStrikeCase{false, 800}, CStrikeCase{false, 1000},
                                           CStrikeCase{true, 300}, CStrikeCase{true, 800}),
                         [](const ::testing::TestParamInfo<CStrikeCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });
