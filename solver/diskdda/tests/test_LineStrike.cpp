// A disk striking a line, the corner of two lines or another disk (head-on or off its centre) faster
// than the contact's spring can stop it within the disk's radius, v > r·√(kn/m), goes through: the
// step that lets it is counted and said. A slower strike is stopped and thrown back, and nothing is
// said.
#include "LineContactRun.h"
#include "SettlingBoxTask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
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
// The same at E 1e8, about 155 m/s (the passes below fly at 6.5 times it), and the step of the
// strikes at it: 0.1 ms, ten radii at 1,000 m/s, in ten sub-steps.
constexpr double kSoftYoungModulus = 1e8;
const double kSoftStopSpeed = kStopSpeed * std::sqrt(kSoftYoungModulus / kYoungModulus);
constexpr double kPassSpeed = 1000;
constexpr double kPassStep = 1e-4;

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
    bool Movable = false; // movable lines held still, or fixed lines
};

void PrintTo(const CCornerCase& c, std::ostream* os)
{
    static const char* const kinds[] = {"vertex of two lines", "1e-11 m beside the vertex", "end point of one line"};
    *os << (c.Movable ? "movable, " : "") << kinds[static_cast<int>(c.Kind)] << " (" << c.PointX << ", " << c.PointY
        << "), " << c.Speed << " m/s, E " << c.YoungModulus << ", step " << c.TimeStep << " s";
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
    if (c.Movable)
    {
        for (const CTaskFixedLine& shape : task.TaskFixedLines)
            task.TaskMovableLines.push_back(StraightMovingLine(shape, 0, 0));
        task.TaskFixedLines.clear();
    }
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
                                           CCornerCase{ECornerKind::Vertex, 100, 0, 0, 1e8, 1e-4, 0.116627},
                                           // Movable lines held still: a centre through the vertex or
                                           // through the end goes through the line's record alike.
                                           CCornerCase{ECornerKind::Vertex, 1000, 2, 1, kYoungModulus, 1e-3, 0.5, true},
                                           CCornerCase{ECornerKind::OneLineEnd, 1000, 2, 1, kYoungModulus, 1e-3, 0.5,
                                                       true}),
                         [](const ::testing::TestParamInfo<CCornerCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

namespace
{

struct COutsideCornerCase
{
    double Angle;     // degrees between the two lines
    double SpeedShare; // of r·sqrt(kn/m)
};

// A disk 1.5 radii above the apex of two movable lines held still (a roof of the given angle)
// flying straight down at it, at E 1e8 and 0.1 ms steps, for 12 steps.
std::unique_ptr<CLineContactRun> RoofStrike(const COutsideCornerCase& c)
{
    const double px = 2.0, py = 1.0, half = 0.5 * c.Angle * M_PI / 180, length = 0.1;
    CTaskModel task = FreeRunningTask(kPassStep, 1e-12, 0, 0, 4, 4);
    CTaskDisk disk = FreeDisk(px, py + 1.5 * kRadius, kRadius, kDensity, kSoftYoungModulus);
    disk.InitVelocityY = -c.SpeedShare * kSoftStopSpeed;
    task.TaskDisks = {disk};
    const double dx = length * std::sin(half), dy = length * std::cos(half);
    task.TaskMovableLines = {
        StraightMovingLine(FrictionlessLine(px - dx, py - dy, px, py, kSoftYoungModulus), 0, 0),
        StraightMovingLine(FrictionlessLine(px, py, px + dx, py - dy, kSoftYoungModulus), 0, 0)};
    auto run = std::make_unique<CLineContactRun>(task);
    run->Steps(12);
    return run;
}

} // namespace

// A disk striking the apex two movable lines share below r·sqrt(kn/m) is held off it and thrown
// back: the record of one line acts, the other's, with the same normal, is left out beside it and
// held by it, as a fixed line's is. Nothing is taken again or said.
TEST(DiskStrikingAnOutsideCorner, SlowlyIsHeldAndNothingIsSaid)
{
    const COutsideCornerCase cases[] = {{120, 0.2}, {60, 0.5}, {170, 0.7}, {120, 0.9}};
    for (const COutsideCornerCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.Angle) + " degrees, " + std::to_string(c.SpeedShare) + " of r·sqrt(kn/m)");
        const auto run = RoofStrike(c);
        const CSolverArrays& a = run->Arrays();
        std::printf("%g degrees, %.2g of r·sqrt(kn/m): thrown back at %.6g m/s, %lld steps taken again\n",
                    c.Angle, c.SpeedShare, a.DiskVelocityY[0],
                    static_cast<long long>(run->Sequence().RepeatedStepCount()));
        EXPECT_GT(a.DiskY[0], 1.0) << "the disk went through the apex";
        EXPECT_GT(a.DiskVelocityY[0], 0.0) << "the apex did not throw the disk back";
        EXPECT_EQ(run->Sequence().RepeatedStepCount(), 0);
        EXPECT_EQ(run->Sequence().UnseenContactStepCount(), 0);
        EXPECT_EQ(run->Text(kIterationCapKey).find("未检出接触"), std::string::npos) << run->Text(kIterationCapKey);
    }
}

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

namespace
{


struct COffCentreCase
{
    double Offset; // the line of flight off the resting disk's centre, as a share of the radius sum
    double Start;  // m, the striker's centre from the resting one's along the flight
    double RestingRadius = kRadius;
};

void PrintTo(const COffCentreCase& c, std::ostream* os)
{
    *os << c.Offset << " of the radius sum off centre, from " << c.Start << " m, past a disk of radius "
        << c.RestingRadius << " m";
}

class DiskPassingADiskOffCentre : public ::testing::TestWithParam<COffCentreCase>
{
};

} // namespace

// A disk flying past a resting one at 6.5 × r·√(kn/m), its line of flight 0.3 to 0.85 of the
// radius sum off centre: the spring cannot turn it within the radii, and it passes through with
// its centre beyond the other's. Each sub-step turns the pair's line of centres only a little; the
// step that lets the pass is counted in the cap row and in the timing report's line. Past a disk of
// ten times its radius, 0.7 of the radius sum off centre, it goes through the larger disk's rim
// wholly inside it, while the line of their centres turns less than a right angle (it went
// through unsaid).
TEST_P(DiskPassingADiskOffCentre, PassesOnlyCountedAndSaid)
{
    const COffCentreCase& c = GetParam();
    CTaskModel task = FreeRunningTask(kPassStep, 1e-12, 0, 0, 4, 4);
    const double sum = kRadius + c.RestingRadius;
    const double offset = c.Offset * sum;
    CTaskDisk striker = FreeDisk(2.0 - c.Start, 2.0 + offset, kRadius, kDensity, kSoftYoungModulus);
    striker.InitVelocityX = kPassSpeed;
    task.TaskDisks = {striker, FreeDisk(2.0, 2.0, c.RestingRadius, kDensity, kSoftYoungModulus)};
    CLineContactRun run(task);
    const CSolverArrays& a = run.Arrays();
    const int steps = static_cast<int>(std::ceil(c.Start / (kPassSpeed * kPassStep))) + 2;
    run.Steps(steps);
    const bool passed = a.DiskX[0] > a.DiskX[1] + sum;
    std::printf("%.3g of r·sqrt(kn/m): the disks %s, %lld steps taken again, %lld left with contacts unseen\n",
                kPassSpeed / kSoftStopSpeed, passed ? "passed each other" : "met",
                static_cast<long long>(run.Sequence().RepeatedStepCount()),
                static_cast<long long>(run.Sequence().UnseenContactStepCount()));
    ASSERT_TRUE(passed) << "the fixture's strike was turned";
    EXPECT_TRUE(run.UnseenStepsSaid()) << "the disks passed each other unsaid";
}

INSTANTIATE_TEST_SUITE_P(Cases, DiskPassingADiskOffCentre,
                         // The pass falls on the end of a step (the striker 0.3 m away, ten steps of
                         // 0.1 m), or within one.
                         ::testing::Values(COffCentreCase{0.3, 0.3}, COffCentreCase{0.4, 0.3},
                                           COffCentreCase{0.5, 0.3}, COffCentreCase{0.6, 0.3},
                                           COffCentreCase{0.7, 0.3}, COffCentreCase{0.85, 0.3},
                                           COffCentreCase{0.3, 0.345}, COffCentreCase{0.5, 0.325},
                                           COffCentreCase{0.85, 0.3495}, COffCentreCase{0.7, 0.377, 10 * kRadius}),
                         [](const ::testing::TestParamInfo<COffCentreCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

// A disk shot at 6.5 × r·√(kn/m) between two rows of an 8 × 8 block of resting disks (0.2 radii
// apart): it passes the sixteen disks of the two rows 0.55 of the radius sum off their centres,
// and the steps that let it are counted and said.
TEST(DiskPassingADiskOffCentre, ThroughABlockOfDisksCountedAndSaid)
{
    CTaskModel task = FreeRunningTask(kPassStep, 1e-12, 0, 0, 4, 4);
    const double pitch = 2.2 * kRadius;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            task.TaskDisks.push_back(
                FreeDisk(2.0 + column * pitch, 2.0 + row * pitch, kRadius, kDensity, kSoftYoungModulus));
    CTaskDisk striker = FreeDisk(1.8, 2.0 + 3.5 * pitch, kRadius, kDensity, kSoftYoungModulus);
    striker.InitVelocityX = kPassSpeed;
    task.TaskDisks.push_back(striker);
    CLineContactRun run(task);
    const CSolverArrays& a = run.Arrays();
    run.Steps(6);
    const bool through = a.DiskX.back() > 2.0 + 8 * pitch;
    std::printf("the striker %s, at %.4g m/s, %lld steps taken again, %lld left with contacts unseen\n",
                through ? "went through the block" : "stayed in it", a.DiskVelocityX.back(),
                static_cast<long long>(run.Sequence().RepeatedStepCount()),
                static_cast<long long>(run.Sequence().UnseenContactStepCount()));
    ASSERT_TRUE(through) << "the fixture's block stopped the striker";
    EXPECT_TRUE(run.UnseenStepsSaid()) << "the striker passed disks of the block unsaid";
}

// An unbonded 8 × 8 square pile of touching 1 cm disks (E 1e10, friction 0.5) struck at 30° by a
// disk at 0.32 r·√(kn/m), 50 radii a step: its rows slide past each other by a pitch over two steps,
// the diagonal neighbours swinging round each other no closer than 0.988 of their radius sum, and
// no pair passes another. Judged from the step before's start along the chord of that swing, the
// pairs were taken again in 12 steps and 3 steps said.
TEST(DiskStrikingASquarePile, NothingIsTakenAgainOrSaidWhereNothingPassed)
{
    CTaskModel task = FreeRunningTask(1e-3, 1e-12, 0, 0, 4, 4);
    const double pitch = 2 * kRadius;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
        {
            CTaskDisk d = FreeDisk(2.0 + column * pitch, 2.0 + row * pitch, kRadius, kDensity, 1e10);
            d.FrictionalCoefficient = 0.5;
            task.TaskDisks.push_back(d);
        }
    const double speed = 50 * kRadius / 1e-3, angle = 30 * M_PI / 180;
    const double aimX = 2.0 - pitch, aimY = 2.0 + 3.5 * pitch, from = 0.6;
    CTaskDisk striker = FreeDisk(aimX - from * std::cos(angle), aimY - from * std::sin(angle), kRadius, kDensity, 1e10);
    striker.FrictionalCoefficient = 0.5;
    striker.InitVelocityX = speed * std::cos(angle), striker.InitVelocityY = speed * std::sin(angle);
    task.TaskDisks.push_back(striker);
    CLineContactRun run(task);
    run.Steps(12);
    std::printf("%lld steps taken again, %lld left with contacts unseen\n",
                static_cast<long long>(run.Sequence().RepeatedStepCount()),
                static_cast<long long>(run.Sequence().UnseenContactStepCount()));
    const CSolverArrays& a = run.Arrays();
    double moved = 0;
    for (std::size_t i = 0; i + 1 < a.DiskX.size(); ++i)
        moved = std::max(moved, std::hypot(a.DiskVelocityX[i], a.DiskVelocityY[i]));
    ASSERT_GT(moved, 1.0) << "the striker missed the pile";
    EXPECT_EQ(run.Sequence().RepeatedStepCount(), 0);
    EXPECT_EQ(run.Sequence().UnseenContactStepCount(), 0);
    EXPECT_EQ(run.Text(kIterationCapKey).find("未检出接触"), std::string::npos) << run.Text(kIterationCapKey);
}
