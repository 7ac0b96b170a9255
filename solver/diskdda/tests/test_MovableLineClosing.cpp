// A disk that reaches a movable line within a step closes on it in the open-close passes, with
// the closing load of a fixed line: it rebounds from a movable line held still as from a fixed line
// in the same place, and from a line moving at constant velocity as from a fixed line in the line's
// frame; a row of disks closing on a moving plate gives the same bits on one and on eight threads.
// A disk that starts against a movable line starts as against a fixed line in its place.
#include "DiskLineContactTerms.h"
#include "LineContactGrid.h"
#include "LineContactLists.h"
#include "LineContactOutput.h"
#include "LineContactRun.h"
#include "SettlingBoxTask.h"
#include "LineContactStepUpdate.h"
#include "LineContactTestSupport.h"
#include "MovableLineContactDetection.h"
#include "MovableLineMotion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

using namespace DiskDDASolver;
using namespace LineContactTest;

namespace
{

constexpr double kRadius = 0.1;

CTaskModel Task(double timeStep, double size)
{
    return FreeRunningTask(timeStep, 1e-20, 0, 0, size, size);
}

// A disk without friction, damping, rolling resistance or gravity. With E 0.5e8 for the disk and
// the line, a fixed-line contact has kn = 2·min(E_line, E_disk) = 1e8 and a movable-line contact
// kn = E_line + E_disk = 1e8.
CTaskDisk Disk(double x, double y, double radius, double vx, double vy)
{
    CTaskDisk d;
    d.X = x, d.Y = y, d.Radius = radius;
    d.Density = 2600;
    d.YoungModulus = 0.5e8;
    d.FrictionalCoefficient = 0;
    d.VelocityReductionIndex = 0;
    d.AntiRollingCoefficient = 0;
    d.GravityX = 0, d.GravityY = 0;
    d.InitVelocityX = vx, d.InitVelocityY = vy;
    return d;
}

CTaskFixedLine Line(double x1, double y1, double x2, double y2)
{
    CTaskFixedLine line = FixedLineBetween(x1, y1, x2, y2);
    line.DX = x2 - x1, line.DY = y2 - y1;
    line.YoungModulus = 0.5e8;
    line.FrictionalCoefficient = 0;
    line.VelocityReductionIndex = 0;
    line.AntiRollingCoefficient = 0;
    return line;
}


struct CClosingCase
{
    const char* Name;
    double TimeStep;
    double StepsToContact; // the gap at the start, in steps of approach (the fraction is where it closes)
    double LineVelocityX, LineVelocityY;
    double Tolerance;
};

void PrintTo(const CClosingCase& c, std::ostream* os) { *os << c.Name; }

struct CRebound
{
    double Restitution = 0; // speed away from the line over the speed of approach, in the line's frame
    double X = 0;           // the centre at the end, in the line's frame
};

// A disk approaching a vertical wall at 1 m/s in the wall's frame: a fixed line, or a movable line
// moving at the case's velocity, both starting at the same place.
CRebound Rebound(const CClosingCase& c, bool movable)
{
    const double speed = 1.0, gap = speed * c.TimeStep * c.StepsToContact;
    const double vx = movable ? c.LineVelocityX : 0.0, vy = movable ? c.LineVelocityY : 0.0;
    CTaskModel task = Task(c.TimeStep, 20);
    task.TaskDisks = {Disk(5, 5, kRadius, speed + vx, vy)};
    const double wall = 5 + kRadius + gap;
    const CTaskFixedLine shape = Line(wall, 4, wall, 6);
    if (movable)
        task.TaskMovableLines = {StraightMovingLine(shape, vx, vy)};
    else
        task.TaskFixedLines = {shape};
    CLineContactRun run(task);
    const int steps = static_cast<int>(c.StepsToContact) + 2 + static_cast<int>(std::ceil(3e-3 / c.TimeStep)) + 4;
    run.Steps(steps);
    const CSolverArrays& a = run.Arrays();
    CRebound r;
    r.Restitution = -(a.DiskVelocityX[0] - vx) / speed;
    r.X = a.DiskX[0] - vx * run.Time();
    if (movable)
    {
        // The contact is over: the disk has left the line, which keeps no contact with it.
        std::vector<CProcessFixedLineContact> fixed;
        std::vector<CProcessMovableLineContact> touching;
        GatherLineContactOutput(a, run.State(), fixed, touching);
        EXPECT_TRUE(touching.empty());
        EXPECT_EQ(a.SolverMovableLines[0].ContactDiskCount, 0);
    }
    return r;
}

class MovableLineClosing : public ::testing::TestWithParam<CClosingCase>
{
};

} // namespace

TEST_P(MovableLineClosing, ReboundsAsFromAFixedLineInTheLinesFrame)
{
    const CClosingCase& c = GetParam();
    const CRebound onFixed = Rebound(c, false);
    const CRebound onMovable = Rebound(c, true);
    std::printf("%s: restitution %.12f on a fixed line, %.12f on the movable line\n", c.Name, onFixed.Restitution,
                onMovable.Restitution);
    EXPECT_NEAR(onMovable.Restitution, onFixed.Restitution, c.Tolerance);
    EXPECT_NEAR(onMovable.X, onFixed.X, c.Tolerance * 1e-3) << "the same path in the line's frame";
    EXPECT_GT(onFixed.Restitution, 0.2) << "the scheme damps a contact of a few steps, but not to nothing";
    EXPECT_LT(onMovable.Restitution, 1.0 + 1e-9) << "the line gave the disk energy";
}

// The contact lasts about three steps at 1 ms and fifteen at 0.2 ms; it closes at a third, at half
// and at two thirds of a step, on the first step or later.
INSTANTIATE_TEST_SUITE_P(
    Cases, MovableLineClosing,
    ::testing::Values(CClosingCase{"held still, closing at 0.33 of a step", 1e-3, 2.33, 0, 0, 1e-9},
                      CClosingCase{"held still, closing at 0.5 of a step", 1e-3, 0.5, 0, 0, 1e-9},
                      CClosingCase{"held still, closing at 0.67 of a step", 2e-4, 3.67, 0, 0, 1e-9},
                      CClosingCase{"coming on, closing at 0.33 of a step", 1e-3, 1.33, -0.5, 0, 1e-6},
                      CClosingCase{"coming on to a disk at rest, closing at 0.5 of a step", 1e-3, 2.5, -1.0, 0, 1e-6},
                      CClosingCase{"drawing back fast, closing at 0.33 of a step", 2e-4, 5.33, 2.0, 0, 1e-6},
                      CClosingCase{"sliding along, closing at 0.5 of a step", 1e-3, 2.5, 0, 0.7, 1e-6},
                      CClosingCase{"drawing back obliquely, closing at 0.67 of a step", 2e-4, 2.67, 0.4, -0.3, 1e-6}),
    [](const ::testing::TestParamInfo<CClosingCase>& info) { return "Case" + std::to_string(info.index); });

namespace
{

// A row of disks, more than a thread team's minimum, thrown down at 1 m/s onto a plate that rises
// at 0.3 m/s, each closing on it within its first step at its own fraction of the step; the
// disks' state after the steps.
std::vector<double> RowOnARisingPlate(int threads)
{
    const int count = static_cast<int>(kParallelDiskMinimum) + 100;
    const double radius = 0.01, pitch = 0.025, dt = 1e-3, width = count * pitch;
    CTaskModel task = Task(dt, width + 1);
    task.Settings.CAY2 = 1;
    const double plate = 0.3;
    for (int k = 0; k < count; ++k)
    {
        const double fraction = 0.2 + 0.6 * ((k * 37) % 101) / 100.0;
        CTaskDisk d = Disk(0.5 + pitch * k, plate + radius + fraction * 1.3 * dt, radius, 0, -1.0);
        d.GravityY = -9.8;
        d.YoungModulus = 0.5e6; // kn 1e6: contacts of about three steps
        task.TaskDisks.push_back(d);
    }
    CTaskFixedLine shape = Line(width + 0.7, plate, 0.3, plate);
    shape.YoungModulus = 0.5e6;
    task.TaskMovableLines = {StraightMovingLine(shape, 0, 0.3)};
    CLineContactRun run(task, threads);
    run.Steps(12);
    const CSolverArrays& a = run.Arrays();
    std::vector<double> out;
    for (const std::vector<double>* v :
         {&a.DiskX, &a.DiskY, &a.DiskVelocityX, &a.DiskVelocityY, &a.DiskAngularVelocity})
        out.insert(out.end(), v->begin(), v->end());
    int rebounded = 0;
    for (std::int32_t i = 0; i < a.DiskCount; ++i)
        rebounded += a.DiskVelocityY[i] > 0.3;
    EXPECT_EQ(rebounded, count) << threads << " threads";
    return out;
}

} // namespace

TEST(MovableLineClosing, RowOnARisingPlateGivesTheSameBitsOnOneAndEightThreads)
{
    const std::vector<double> one = RowOnARisingPlate(1);
    const std::vector<double> eight = RowOnARisingPlate(8);
    omp_set_num_threads(1);
    ASSERT_EQ(one.size(), eight.size());
    EXPECT_TRUE(one == eight);
}

// One step of the host stages on two disks above a plate that rises by 0.2 m in the step: disk 0,
// 0.1 m above the plate at the start, lies 0.1 m inside it after the move; disk 1 stays 0.3 m
// clear of it. Neither touched the plate where it stood at the start, so both records only wait
// for the passes; the trial solution closes disk 0's, with the plate's rise in its closing load.
TEST(MovableLineClosing, GapRecordClosesInThePassesWithThePlatesRiseInItsLoad)
{
    CSolverArrays a = MakeArrays({{5.0, 5.6}, {3.0, 6.0}}, 0, 0, 20, 20, 2.0);
    CSolverMovableLine plate = MovableLine(1, 5, 9, 5);
    plate.ModeParameter = {200.0, 0, 1.0, 0, 0, 0}; // 200 m/s upwards, 0.2 m in a step of 1 ms
    plate.FrictionalCoefficient = 0;
    a.SolverMovableLines = {plate};
    CLineContactState state;
    state.FixedContacts.resize(2);
    state.MovableContacts.resize(2);
    state.DiskHasLineContact.assign(2, 0);
    AssignDiskGridCells(a, state);
    UpdateDiskGridCells(a, state);
    MoveMovableLines(a, state, 0.0);
    IndexMovableLineCells(a, state);
    DetectMovableLineContacts(a, state);
    std::vector<std::int32_t> entries;
    CollectLineContacts(a, state, true, entries);
    CountMovableLineContacts(a, state);
    EXPECT_EQ(entries, (std::vector<std::int32_t>{0, 1}));
    ASSERT_EQ(state.MovableContacts[0].size(), 1u);
    ASSERT_EQ(state.MovableContacts[1].size(), 1u);
    const CDiskMovableLineContact& c = state.MovableContacts[0][0];
    EXPECT_TRUE(c.Gap);
    EXPECT_NEAR(c.Overlap, 0.1, 1e-12);
    EXPECT_NEAR(c.LineApproach, 0.2, 1e-12);
    EXPECT_TRUE(state.MovableContacts[1][0].Gap);
    EXPECT_NEAR(state.MovableContacts[1][0].Overlap, -0.3, 1e-12);
    EXPECT_EQ(a.SolverMovableLines[0].ContactDiskCount, 0) << "no disk touches the plate yet";
    std::vector<CProcessFixedLineContact> fixed;
    std::vector<CProcessMovableLineContact> touching;
    GatherLineContactOutput(a, state, fixed, touching);
    EXPECT_TRUE(touching.empty());

    AssembleDiskLineContacts(a, state);
    EXPECT_EQ(c.ContactState, 0);
    EXPECT_EQ(a.DiskTermVV[0], 0) << "a gap record does not act from the start of the step";
    EXPECT_EQ(a.DiskTermLoadV[0], 0);

    std::vector<double> terms[9];
    for (std::vector<double>& t : terms)
        t.assign(2, 0.0);
    const CLineContactEntryTerms entryTerms{terms[0], terms[1], terms[2], terms[3], terms[4],
                                            terms[5], terms[6], terms[7], terms[8]};
    const auto pass = [&](double v0) {
        const std::vector<double> u{0, 0}, v{v0, 0}, r{0, 0};
        ClearLineContactTerms(entryTerms);
        return CloseOpenLineContacts(a, state, entries, {u, v, r}, entryTerms);
    };
    const double kn = c.NormalStiffness;
    // The disk stays where it is: the rising plate reaches it.
    EXPECT_TRUE(pass(0.0));
    EXPECT_EQ(c.ContactState, 5);
    EXPECT_EQ(state.MovableContacts[1][0].ContactState, 0);
    EXPECT_NEAR(terms[3][0], kn, 1e-6);             // VV
    EXPECT_NEAR(terms[7][0], kn * 0.1, 1e-12 * kn); // LoadV: kn·(the plate's rise − the gap)
    EXPECT_EQ(terms[3][1], 0);
    // A trial that leaves the plate's reach opens it again; the next one closes it again.
    EXPECT_TRUE(pass(0.2));
    EXPECT_EQ(c.ContactState, 0);
    EXPECT_NEAR(terms[3][0], -kn, 1e-6);
    EXPECT_NEAR(terms[7][0], -kn * 0.1, 1e-12 * kn);
    EXPECT_TRUE(pass(0.05));
    EXPECT_EQ(c.ContactState, 5);
    EXPECT_FALSE(pass(0.05));

    // At the end of the step the closed record is a contact like any other.
    UpdateLineContactsAfterStep(a, state, entries);
    EXPECT_EQ(c.ContactState, 1);
    EXPECT_FALSE(c.Gap);
    GatherLineContactOutput(a, state, fixed, touching);
    ASSERT_EQ(touching.size(), 1u);
    EXPECT_EQ(touching[0].Disk, 0);
}

TEST(MovableLineClosing, LoadingLineKeepsNoGapRecords)
{
    CSolverArrays a = MakeArrays({{5.0, 5.3}, {3.0, 5.6}}, 0, 0, 20, 20, 2.0);
    CSolverMovableLine loading = MovableLine(1, 5, 9, 5);
    loading.ModeParameter = {0.0, 0, 1.0, 0, 0, 0};
    loading.UseModeLoad = 1;
    a.SolverMovableLines = {loading};
    CLineContactState state;
    state.FixedContacts.resize(2);
    state.MovableContacts.resize(2);
    state.DiskHasLineContact.assign(2, 0);
    AssignDiskGridCells(a, state);
    UpdateDiskGridCells(a, state);
    MoveMovableLines(a, state, 0.0);
    IndexMovableLineCells(a, state);
    DetectMovableLineContacts(a, state);
    ASSERT_EQ(state.MovableContacts[0].size(), 1u);
    EXPECT_FALSE(state.MovableContacts[0][0].Gap);
    EXPECT_TRUE(state.MovableContacts[1].empty()) << "a loading line loads only the disks touching it";
}

namespace
{

struct CStartCase
{
    const char* Name;
    double Beyond; // radii from the line's end (x = 0) to the centre along the line (below 0: on it)
    double Above;  // radii from the line to the centre
};

void PrintTo(const CStartCase& c, std::ostream* os) { *os << c.Name; }

class MovableLineStart : public ::testing::TestWithParam<CStartCase>
{
};

// A 1 cm disk at rest across a 20 cm line ending at the origin, E 1e11 (disk and line: kn 2e11 both
// for a fixed and for a movable line), pushed down by a load of 200 m/s² of its mass, 1 ms steps.
// As the pre-processor exports a disk that touches a line, the disk starts with a record of the line
// whose reference distance is its centre's distance from the line (or from the end), although its
// radius reaches 19 % further. The disk's path over `steps` steps, x and y per step.
std::vector<double> StartAgainstALine(const CStartCase& c, bool movable, int steps, std::int64_t& unseen,
                                      std::int64_t& repeated, std::string& capRow)
{
    const double radius = 0.01, x = c.Beyond * radius, y = c.Above * radius;
    CTaskModel task = Task(1e-3, 10);
    task.Settings.CAX1 = task.Settings.CAY1 = -5;
    CTaskDisk d = Disk(x, y, radius, 0, 0);
    d.Density = 2650;
    d.YoungModulus = 1e11;
    d.ConstantPointLoadY = -200 * d.Density * M_PI * radius * radius;
    CTaskFixedLine shape = Line(-0.2, 0, 0, 0);
    shape.YoungModulus = 1e11;
    const double reference = c.Beyond > 0 ? std::hypot(x, y) : y;
    if (movable)
    {
        task.TaskMovableLines = {StraightMovingLine(shape, 0, 0)};
        CTaskDiskMovableLineContact record;
        record.Line = 0;
        record.ReferenceDistance = reference;
        d.DiskMovableLineContacts = {record};
    }
    else
    {
        task.TaskFixedLines = {shape};
        CTaskDiskFixedLineContact record;
        record.Line = 0;
        record.ReferenceDistance = reference;
        d.DiskFixedLineContacts = {record};
    }
    task.TaskDisks = {d};
    CLineContactRun run(task);
    const CSolverArrays& a = run.Arrays();
    std::vector<double> path;
    for (int k = 0; k < steps; ++k)
    {
        run.Step();
        path.push_back(a.DiskX[0]);
        path.push_back(a.DiskY[0]);
    }
    unseen = run.Sequence().UnseenContactStepCount();
    repeated = run.Sequence().RepeatedStepCount();
    capRow = run.Text(kIterationCapKey);
    return path;
}

} // namespace

// The disk is held as the fixed line holds it, step by step (it rolls off the end under the load,
// or rests on the line), and nothing is said.
TEST_P(MovableLineStart, HoldsTheDiskAsAFixedLineDoes)
{
    const CStartCase& c = GetParam();
    const int steps = 12;
    std::int64_t unseen = 0, repeated = 0, fixedUnseen = 0, fixedRepeated = 0;
    std::string capRow, fixedCapRow;
    const std::vector<double> onFixed = StartAgainstALine(c, false, steps, fixedUnseen, fixedRepeated, fixedCapRow);
    const std::vector<double> onMovable = StartAgainstALine(c, true, steps, unseen, repeated, capRow);
    double apart = 0;
    for (std::size_t k = 0; k < onFixed.size(); ++k)
        apart = std::max(apart, std::abs(onMovable[k] - onFixed[k]));
    std::printf("%s: after %d steps the disk at (%.6g, %.6g) m on the fixed line, (%.6g, %.6g) m on the movable "
                "line, at most %.3g m apart; %lld steps taken again, %lld left with contacts unseen\n",
                c.Name, steps, onFixed[onFixed.size() - 2], onFixed.back(), onMovable[onMovable.size() - 2],
                onMovable.back(), apart, static_cast<long long>(repeated), static_cast<long long>(unseen));
    ASSERT_EQ(fixedUnseen, 0) << "the fixed line did not hold the disk";
    EXPECT_LT(std::abs(onFixed.back() - c.Above * 0.01), 0.01) << "the fixed line threw the disk";
    EXPECT_LT(apart, 1e-9) << "the movable line did not hold the disk as the fixed line did";
    EXPECT_EQ(unseen, 0);
    EXPECT_EQ(repeated, fixedRepeated);
    EXPECT_EQ(capRow.find("未检出接触"), std::string::npos) << capRow;
}

INSTANTIATE_TEST_SUITE_P(Cases, MovableLineStart,
                         ::testing::Values(CStartCase{"0.1 r beyond the end, 0.8 r above it", 0.1, 0.8},
                                           CStartCase{"over the line, 0.81 r above it", -0.5, 0.81}),
                         [](const ::testing::TestParamInfo<CStartCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });
