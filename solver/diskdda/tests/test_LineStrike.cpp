// A disk striking a line, the corner of two lines or another disk faster than the contact's spring
// can stop it within the disk's radius, v > r·√(kn/m), goes through: the step that lets it is
// counted and said. A slower strike is stopped and thrown back, and nothing is said.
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
                                           CStrikeCase{true, 300}, CStrikeCase{true, 800},
                                           // At r·sqrt(kn/m) the spring stops the disk within its
                                           // radius: nothing passes, nothing is said.
                                           CStrikeCase{false, kStopSpeed}, CStrikeCase{true, kStopSpeed}),
                         [](const ::testing::TestParamInfo<CStrikeCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

namespace
{

// Where the disk is fired: along the bisector into the vertex of two lines (an L opening towards
// it), a hair beside the vertex, or slantwise into the end point of one line from beyond the end.
enum class ECornerKind
{
    Vertex,
    BesideVertex,
    OneLineEnd,
};

struct CCornerCase
{
    ECornerKind Kind;
    double Speed; // m/s
    // The point struck, E of the disk and the lines, the time step, and how far the disk starts
    // from the point (m).
    double PointX = 2.0, PointY = 1.0, YoungModulus = kYoungModulus, TimeStep = 1e-3, Start = 0.5;
};

void PrintTo(const CCornerCase& c, std::ostream* os)
{
    static const char* const kinds[] = {"vertex of two lines", "1e-11 m beside the vertex", "end point of one line"};
    *os << kinds[static_cast<int>(c.Kind)] << " (" << c.PointX << ", " << c.PointY << "), " << c.Speed << " m/s, E "
        << c.YoungModulus << ", step " << c.TimeStep << " s";
}

class DiskStrikingACorner : public ::testing::TestWithParam<CCornerCase>
{
};

} // namespace

// A disk flying straight at a point. The vertex is the shared end of a line to the right of it and
// of a line above it, the disk coming from the upper right along the diagonal; the single line runs
// to the right of its end, the disk coming from the upper left. A centre that ends a step beyond
// the point along its flight went through; that is counted in the cap row and in the timing
// report's line of the steps taken again. (A path through the point meets the lines exactly at an
// end, where round-off decides which side of it it passes.)
TEST_P(DiskStrikingACorner, GoesThroughOnlyCountedAndSaid)
{
    const CCornerCase& c = GetParam();
    const double px = c.PointX, py = c.PointY;
    const double ux = (c.Kind == ECornerKind::OneLineEnd ? 1 : -1) / std::sqrt(2.0), uy = -1 / std::sqrt(2.0);
    const double offset = c.Kind == ECornerKind::BesideVertex ? 1e-11 : 0.0;
    CTaskModel task = FreeRunningTask(c.TimeStep, 1e-12, px - 2, py - 2, px + 2, py + 2);
    CTaskDisk disk = FreeDisk(px - c.Start * ux + offset, py - c.Start * uy, kRadius, kDensity, c.YoungModulus);
    disk.InitVelocityX = c.Speed * ux, disk.InitVelocityY = c.Speed * uy;
    task.TaskDisks = {disk};
    task.TaskFixedLines = {FrictionlessLine(px + 1, py, px, py, c.YoungModulus)};
    if (c.Kind != ECornerKind::OneLineEnd)
        task.TaskFixedLines.push_back(FrictionlessLine(px, py, px, py + 1, c.YoungModulus));
    CLineContactRun run(task);
    const CSolverArrays& a = run.Arrays();
    const double stop = kStopSpeed * std::sqrt(c.YoungModulus / kYoungModulus);
    bool through = false;
    const int steps = static_cast<int>(std::ceil(c.Start / (c.Speed * c.TimeStep))) + 2;
    for (int k = 0; k < steps; ++k)
    {
        run.Step();
        through = through || (a.DiskX[0] - px) * ux + (a.DiskY[0] - py) * uy > 0;
    }
    const std::int64_t unseen = run.Sequence().UnseenContactStepCount();
    const bool said = run.UnseenStepsSaid();
    const double along = a.DiskVelocityX[0] * ux + a.DiskVelocityY[0] * uy;
    std::printf("%.3g of r·sqrt(kn/m): the disk %s, at %.4g m/s along its flight, %lld steps taken again, %lld "
                "left with contacts unseen\n",
                c.Speed / stop, through ? "went through" : "stayed off the point", along,
                static_cast<long long>(run.Sequence().RepeatedStepCount()), static_cast<long long>(unseen));
    if (c.Speed > 1.5 * stop)
    {
        ASSERT_TRUE(through) << "the fixture's strike was stopped";
    }
    else
    {
        EXPECT_FALSE(through);
        EXPECT_LT(along, 0.0) << "the point did not throw the disk back";
        EXPECT_EQ(unseen, 0);
    }
    EXPECT_TRUE(!through || said) << "the disk went through the point unsaid";
}

INSTANTIATE_TEST_SUITE_P(Cases, DiskStrikingACorner,
                         ::testing::Values(CCornerCase{ECornerKind::Vertex, 1000}, CCornerCase{ECornerKind::BesideVertex, 1000},
                                           CCornerCase{ECornerKind::OneLineEnd, 1000}, CCornerCase{ECornerKind::Vertex, 300},
                                           CCornerCase{ECornerKind::OneLineEnd, 300},
                                           // The shared corner task: twice r·sqrt(kn/m) at E 1e8, 0.1 ms
                                           // steps, the vertex at the origin, the disk 11.66 cm from it.
                                           CCornerCase{ECornerKind::Vertex, 310, 0, 0, 1e8, 1e-4, 0.116627},
                                           CCornerCase{ECornerKind::BesideVertex, 310, 0, 0, 1e8, 1e-4, 0.116627},
                                           CCornerCase{ECornerKind::Vertex, 100, 0, 0, 1e8, 1e-4, 0.116627}),
                         [](const ::testing::TestParamInfo<CCornerCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

namespace
{

struct CPairStrikeCase
{
    double Speed;    // m/s, disk 0 flying at disk 1 at rest
    double TimeStep; // s
};

void PrintTo(const CPairStrikeCase& c, std::ostream* os) { *os << c.Speed << " m/s, step " << c.TimeStep << " s"; }

class DiskStrikingADisk : public ::testing::TestWithParam<CPairStrikeCase>
{
};

} // namespace

// A disk 0.3 m from a disk at rest flying head-on at it. Two equal disks meet with kn = E (half
// the line's) and half a disk's mass against each other, so the spring stops them within a radius
// below r·sqrt(kn/m) (of the line above) and lets them through far above it. Where disk 0 ends a
// step beyond disk 1, that is counted in the cap row and in the timing report's line of the steps
// taken again.
TEST_P(DiskStrikingADisk, GoesThroughOnlyCountedAndSaid)
{
    const CPairStrikeCase& c = GetParam();
    CTaskModel task = FreeRunningTask(c.TimeStep, 1e-12, 0, 0, 4, 4);
    CTaskDisk striker = FreeDisk(1.7, 2.0, kRadius, kDensity, kYoungModulus);
    striker.InitVelocityX = c.Speed;
    task.TaskDisks = {striker, FreeDisk(2.0, 2.0, kRadius, kDensity, kYoungModulus)};
    CLineContactRun run(task);
    const CSolverArrays& a = run.Arrays();
    bool through = false;
    const int steps = static_cast<int>(std::ceil(0.3 / (c.Speed * c.TimeStep))) + 2;
    for (int k = 0; k < steps; ++k)
    {
        run.Step();
        through = through || a.DiskX[0] > a.DiskX[1];
    }
    const std::int64_t unseen = run.Sequence().UnseenContactStepCount();
    const bool said = run.UnseenStepsSaid();
    std::printf("%.3g of r·sqrt(kn/m): the disks %s, at %.4g and %.4g m/s, %lld steps taken again, %lld left "
                "with contacts unseen\n",
                c.Speed / kStopSpeed, through ? "went through each other" : "met", a.DiskVelocityX[0],
                a.DiskVelocityX[1], static_cast<long long>(run.Sequence().RepeatedStepCount()),
                static_cast<long long>(unseen));
    if (c.Speed > 2 * kStopSpeed)
    {
        ASSERT_TRUE(through) << "the fixture's strike was stopped";
    }
    else
    {
        EXPECT_FALSE(through);
        EXPECT_GT(a.DiskVelocityX[1], a.DiskVelocityX[0]) << "the disks did not part";
        EXPECT_EQ(unseen, 0);
    }
    EXPECT_TRUE(!through || said) << "the disks went through each other unsaid";
}

INSTANTIATE_TEST_SUITE_P(Cases, DiskStrikingADisk,
                         ::testing::Values(CPairStrikeCase{5 * kStopSpeed, 1e-4}, CPairStrikeCase{5 * kStopSpeed, 1e-3},
                                           CPairStrikeCase{0.5 * kStopSpeed, 1e-4},
                                           CPairStrikeCase{0.5 * kStopSpeed, 1e-3}),
                         [](const ::testing::TestParamInfo<CPairStrikeCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });
