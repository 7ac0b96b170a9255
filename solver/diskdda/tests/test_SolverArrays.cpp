// Building the solver arrays from task records, and the checks a task passes before a run.
#include "CSolverArrays.h"
#include "CalculationTaskCheck.h"
#include "CalculationTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

using namespace DiskDDASolver;

namespace
{

// Builds disks at x = 1.0, 1.1, 1.2 and so on with y = 1.0, keeping the settings of
// FallingDiskTask but none of its disks. Fields not set here keep the CTaskDisk defaults, and
// several expected values below rest on them, such as the density of 2200 in the mass and damping
// figures. With the default radius of 0.02, neighbours 0.1 apart leave a gap of 0.06, so contacts
// and bonds exist only where a test adds them.
CTaskModel DiskRow(int count, double radius = 0.02)
{
    CTaskModel task = CalculationTest::FallingDiskTask(2, 1e-5, 0, 1.0);
    task.TaskDisks.clear();
    for (int i = 0; i < count; ++i)
    {
        CTaskDisk d;
        d.X = 1.0 + i * 0.1;
        d.Y = 1.0;
        d.Radius = radius;
        task.TaskDisks.push_back(d);
    }
    return task;
}

// The contact hangs on the disk whose list it is pushed to; only the partner's index is stored in
// it. Tests that check how a state is carried over pass their own value in place of -1.
CTaskDiskDiskContact ContactWith(int other, int state = -1)
{
    CTaskDiskDiskContact c;
    c.OtherDisk = other;
    c.ContactState = state;
    return c;
}

CTaskBond BondWith(int other)
{
    CTaskBond b;
    b.OtherDisk = other;
    return b;
}

// Goes straight to BuildSolverArrays without CheckTaskForCalculation, so a test can build a task
// that it has only partly filled in.
CSolverArrays Built(const CTaskModel& task)
{
    CSolverArrays a;
    BuildSolverArrays(task, a);
    return a;
}

} // namespace

// Two regimes are pinned: a sparse task, where each disk gets four slots, and a crowded one, where
// each disk keeps its own contacts plus one free slot. In both, the slots of a disk form one run
// in the shared contact arrays, so start and capacity must agree.
TEST(SolverArrays, EveryDiskReservesTheSameFreeContactSlots)
{
    CTaskModel task = DiskRow(10);
    CSolverArrays a = Built(task);
    EXPECT_EQ(a.ContactCapacity, 40);
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(a.DiskContactCapacity[i], 4);
        EXPECT_EQ(a.DiskContactStart[i], 4 * i);
    }
    // 35 initial contacts: 45 slots, one free slot per disk.
    int placed = 0;
    // Only pairs with j above i are listed, so no pair appears twice. Disks 0 to 4 take 9, 8, 7, 6
    // and 5 contacts, which makes 35, and disks 5 to 9 stay empty.
    for (int i = 0; i < 10 && placed < 35; ++i)
        for (int j = i + 1; j < 10 && placed < 35; ++j, ++placed)
            task.TaskDisks[i].DiskDiskContacts.push_back(ContactWith(j));
    a = Built(task);
    EXPECT_EQ(a.ContactCapacity, 45);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.DiskContactCapacity[i], a.DiskContactCount[i] + 1);
    // The last run ends exactly at the total, so the runs leave no unused tail: disk 9 has no
    // contacts, hence one slot, starting at 44.
    EXPECT_EQ(a.DiskContactStart[9] + a.DiskContactCapacity[9], 45);
}

// A bond needs room for a crack at both of its disks, because the slots are counted per disk and
// not per bond. The two bonds therefore add four slots to the two cracks already present, six in
// all.
TEST(SolverArrays, CrackSlotsCoverOwnCracksAndEveryTouchingBond)
{
    CTaskModel task = DiskRow(3);
    task.TaskDisks[1].MicroCracks.resize(2);
    // The bond of disk 1 is added before that of disk 0 on purpose of order: the flat bond arrays
    // follow the disk index, so it still lands at position 1 below.
    task.TaskDisks[1].Bonds.push_back(BondWith(2));
    task.TaskDisks[0].Bonds.push_back(BondWith(1));
    const CSolverArrays a = Built(task);
    EXPECT_EQ(a.MicroCrackCount, 2);
    EXPECT_EQ(a.MicroCrackCapacity, 2 + 2 * 2);
    EXPECT_EQ(a.DiskCrackStart[1], 1);     // disk 0: its own bond
    EXPECT_EQ(a.DiskCrackStart[2], 1 + 4); // disk 1: 2 cracks, 1 own bond, 1 bond of disk 0
    EXPECT_EQ(a.DiskBondStart[1], 1);
    EXPECT_EQ(a.BondOtherDisk[1], 2);
}

// The two disks get different materials so that the combining rule shows in the result. The normal
// stiffness equals the lower modulus, 1e10 and not the mean 1.5e10; the shear stiffness is 0.4 of
// it; the friction is the geometric mean, sqrt(0.2 * 0.8) = 0.4, where an arithmetic mean would
// give 0.5.
TEST(SolverArrays, ContactValuesFollowTheMaterialsOfBothDisks)
{
    CTaskModel task = DiskRow(2, 1.0);
    task.Settings.CAX2 = task.Settings.CAY2 = 10;
    task.TaskDisks[0].YoungModulus = 1e10;
    task.TaskDisks[1].YoungModulus = 2e10;
    task.TaskDisks[0].FrictionalCoefficient = 0.2;
    task.TaskDisks[1].FrictionalCoefficient = 0.8;
    task.TaskDisks[0].DiskDiskContacts.push_back(ContactWith(1, 3));
    CSolverArrays a = Built(task);
    EXPECT_DOUBLE_EQ(a.ContactNormalStiffness[0], 1e10);
    EXPECT_DOUBLE_EQ(a.ContactShearStiffness[0], 4e9);
    EXPECT_DOUBLE_EQ(a.ContactFriction[0], 0.4);
    EXPECT_EQ(a.ContactState[0], 3);
    EXPECT_EQ(a.ContactOtherDisk[0], 1);

    // Static grade: contacts start closed, locked when the friction exceeds 1.
    task.Settings.CalculationDynamicGrade = 0;
    // Both coefficients are 1.5, so the combined friction is 1.5 as well and passes the limit of
    // 1. The static grade then replaces the recorded state 3 by 2 and drops the recorded shear
    // displacement of 0.5.
    task.TaskDisks[0].FrictionalCoefficient = task.TaskDisks[1].FrictionalCoefficient = 1.5;
    task.TaskDisks[0].DiskDiskContacts[0].ShearDisplacement = 0.5;
    a = Built(task);
    EXPECT_EQ(a.ContactState[0], 2);
    EXPECT_EQ(a.ContactShearDisplacement[0], 0.0);
    // Friction is still 1.5 here and only the grade differs, so the recorded state and shear
    // displacement coming back shows that the reset belongs to grade 0.
    task.Settings.CalculationDynamicGrade = 1;
    a = Built(task);
    EXPECT_EQ(a.ContactState[0], 3);
    EXPECT_EQ(a.ContactShearDisplacement[0], 0.5);
}

// The normal of an edge is its direction turned clockwise, (dy, -dx) over the length, which points
// outward only because the corners run counter-clockwise. Reversing the order would flip the side
// on which a disk counts as inside.
TEST(SolverArrays, AreaEdgesRunCounterClockwiseWithOutwardNormals)
{
    CTaskModel task = DiskRow(1);
    task.Settings.CAX2 = 10, task.Settings.CAY2 = 5;
    const CSolverArrays a = Built(task);
    ASSERT_EQ(a.SolverLines.size(), 4u);
    // Columns are X1, Y1, X2, Y2, NormalX, NormalY and Offset. The offset is minus the dot product
    // of the normal with a point of the edge, so the normal times a point plus the offset is
    // negative inside: for the right edge the point (1, 1) gives 1 - 10 = -9.
    const double expected[4][7] = {
        {0, 0, 10, 0, 0, -1, 0}, {10, 0, 10, 5, 1, 0, -10}, {10, 5, 0, 5, 0, 1, -5}, {0, 5, 0, 0, -1, 0, 0}};
    for (int k = 0; k < 4; ++k)
    {
        const CSolverLine& e = a.SolverLines[k];
        EXPECT_EQ(e.X1, expected[k][0]);
        EXPECT_EQ(e.Y1, expected[k][1]);
        EXPECT_EQ(e.X2, expected[k][2]);
        EXPECT_EQ(e.Y2, expected[k][3]);
        // Adding 0.0 turns a negative zero into a plain zero, so a failure message doesn't print
        // "-0".
        EXPECT_DOUBLE_EQ(e.NormalX + 0.0, expected[k][4]) << k;
        EXPECT_DOUBLE_EQ(e.NormalY + 0.0, expected[k][5]) << k;
        EXPECT_DOUBLE_EQ(e.Offset + 0.0, expected[k][6]) << k;
        EXPECT_EQ(e.YoungModulus, 1e10); // the last disk's, without fixed lines
        EXPECT_EQ(e.FrictionalCoefficient, 0.0);
    }
}

// The expected counts match the area divided by the cell size, rounded up, plus two: 5 / 0.08 =
// 62.5 gives 63 + 2 = 65 rows, and 10 / 0.08 = 125 gives 127 columns.
TEST(SolverArrays, GridAndRunningSettings)
{
    CTaskModel task = DiskRow(2, 0.01);
    task.TaskDisks[1].Radius = 0.03;
    task.Settings.CAX2 = 10, task.Settings.CAY2 = 5;
    task.Settings.TimeStep = 1e-5;
    task.Settings.SaveIntervalTime = 0.01;
    // Something has to be selected for output, otherwise the save interval is not used at all.
    // With a selection it becomes 0.01 / 1e-5 = 1000 steps.
    task.OutputQuantitySet = {"BasicData"};
    CSolverArrays a = Built(task);
    EXPECT_DOUBLE_EQ(a.GridCellSize, 0.08);
    EXPECT_EQ(a.GridRows, 65);
    EXPECT_EQ(a.GridColumns, 127);
    EXPECT_EQ(a.GridCellCount, 65 * 127);
    EXPECT_EQ(a.SaveIntervalSteps, 1000);
    EXPECT_EQ(a.ThreadTuningPeriod, 500);

    // With an empty output set the interval becomes INT_MAX steps, although 0.01 / 1e-3 would give
    // 10.
    task.OutputQuantitySet.clear();
    task.Settings.TimeStep = 1e-3;
    task.Settings.ConvergenceValue = 1.0;
    task.Settings.CalculationDynamicGrade = 0;
    a = Built(task);
    EXPECT_EQ(a.SaveIntervalSteps, INT_MAX);
    EXPECT_DOUBLE_EQ(a.RunningConvergenceValue, 0.9999999);
    EXPECT_EQ(a.ThreadTuningPeriod, 10000);
    // Mode 1 ends the run on a step count, and there the value must stay exactly 1.0. The same 1.0
    // was lowered to 0.9999999 under the mode used before.
    task.Settings.CalSpanContMode = 1;
    a = Built(task);
    EXPECT_EQ(a.RunningConvergenceValue, 1.0);
}

// Each special condition is put on a different disk, so the short lists built from them must pick
// out the right index: only disks that carry a condition get an entry, and the entry remembers its
// disk.
TEST(SolverArrays, ConstraintLoadAndBoundarySets)
{
    CTaskModel task = DiskRow(4);
    task.TaskDisks[2].ConstantPointLoadY = -500;
    task.TaskDisks[1].DisplacementConstraintStiffness = 1e6;
    task.TaskDisks[3].DirectionalityConstraintStiffness = 2e6;
    task.TaskDisks[0].WaveVelocityX = 100;
    task.TaskDisks[0].WaveVelocityY = -40;
    // Disk ids are given out of order, repeated within one history and shared between the two, to
    // exercise the sorting and merging checked at the end.
    task.TimeDependentVelocities = {{.DiskIds = {3, 1}, .Times = {0, 1}, .Values = {0, 1}},
                                    {.DiskIds = {1, 1}, .Times = {0, 1}, .Values = {0, 1}}};
    const CSolverArrays a = Built(task);
    ASSERT_EQ(a.ConstantLoads.size(), 1u);
    EXPECT_EQ(a.ConstantLoads[0].Disk, 2);
    EXPECT_EQ(a.ConstantLoads[0].ForceY, -500);
    ASSERT_EQ(a.PointConstraints.size(), 1u);
    EXPECT_EQ(a.PointConstraints[0].Disk, 1);
    ASSERT_EQ(a.DirectionalConstraints.size(), 1u);
    EXPECT_EQ(a.DirectionalConstraints[0].Disk, 3);
    ASSERT_EQ(a.NonReflectingDisks.size(), 1u);
    // Radius times pi/2 times the default density: 0.02 * 1.5708 * 2200 is about 69.1. Multiplied
    // by the wave velocity of -40 it gives a damping of about -2765, so the sign of the velocity
    // is kept.
    const double q = 0.02 * 1.5707963267948966 * 2200.0;
    EXPECT_DOUBLE_EQ(a.NonReflectingDisks[0].DampingY, -40 * q);
    // Disks 3, 1, 1 and 1 are named by the histories; the index holds each once, in ascending
    // order.
    EXPECT_EQ(a.BoundaryDiskIndex, (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(a.TimeVelocityHistories[1].DiskIds, (std::vector<std::int32_t>{1}));
}

// The stored terms are ready-made factors for a step: 2m/dt for translation, and the same times
// r²/2 for rotation. With m about 69.1 and dt = 1e-3 these are about 138230 and 691, so a changed
// time step needs the arrays built again.
TEST(SolverArrays, ReferencePositionsAndMassTerms)
{
    CTaskModel task = DiskRow(1, 0.1);
    task.TaskDisks[0].InitDisplacementX = 0.25;
    task.Settings.TimeStep = 1e-3;
    const CSolverArrays a = Built(task);
    const double mass = 2200.0 * 3.141592653589793 * 0.01;
    EXPECT_DOUBLE_EQ(a.DiskMass[0], mass);
    EXPECT_DOUBLE_EQ(a.DiskMassTerm[0], 2 * mass / 1e-3);
    EXPECT_DOUBLE_EQ(a.DiskInertiaTerm[0], 2 * mass / 1e-3 * 0.5 * 0.01);
    // The reference position lies before the displacement that the task brings along: 1.0 - 0.25 =
    // 0.75.
    EXPECT_DOUBLE_EQ(a.DiskReferenceX[0], 1.0 - 0.25);
    // Building the arrays does not place the disk in the grid yet; -1 marks that it has no cell.
    EXPECT_EQ(a.DiskCellIndex[0], -1);
}

// Every task a run cannot start from is refused with a message naming the problem.
TEST(CalculationTaskCheck, RefusesWhatTheStepCannotEvaluate)
{
    // One way to damage a valid task, and a piece of the message it must produce. Only the piece
    // is searched for, so the wording around it may change without breaking the test.
    struct CCase
    {
        const char* name;
        void (*spoil)(CTaskModel&);
        const char* phrase;
    };
    const CCase cases[] = {
        {"zero area", [](CTaskModel& t) { t.Settings.CAX2 = t.Settings.CAX1; }, "计算区域"},
        {"inverted area", [](CTaskModel& t) { t.Settings.CAY2 = -1; }, "计算区域"},
        {"no disks", [](CTaskModel& t) { t.TaskDisks.clear(); }, "没有圆盘"},
        {"zero radius", [](CTaskModel& t) { t.TaskDisks[0].Radius = 0; }, "半径"},
        {"zero density", [](CTaskModel& t) { t.TaskDisks[0].Density = 0; }, "密度"},
        {"disk outside", [](CTaskModel& t) { t.TaskDisks[0].X = 11; }, "计算区域之外"},
        {"huge grid", [](CTaskModel& t) { t.Settings.CAX2 = t.Settings.CAY2 = 1e7; }, "网格"},
        {"zero time step", [](CTaskModel& t) { t.Settings.TimeStep = 0; }, "时间步长"},
        {"save below step", [](CTaskModel& t) { t.Settings.SaveIntervalTime = 1e-7; }, "保存时间间隔"},
        {"one-point table",
         [](CTaskModel& t) { t.TimeDependentLoads = {{.DiskIds = {0}, .Times = {0}, .Values = {1}}}; }, "时变荷载 0"},
        {"equal times",
         [](CTaskModel& t) {
             // Two entries share the time 1, so the table has an interval of zero length and no
             // single value at that moment.
             t.TimeDependentVelocities = {{.DiskIds = {0}, .Times = {0, 1, 1}, .Values = {1, 2, 3}}};
         },
         "严格递增"},
        {"history disk missing",
         [](CTaskModel& t) {
             t.TimeDependentVelocities = {{.DiskIds = {7}, .Times = {0, 1}, .Values = {1, 2}}};
         },
         "不存在的圆盘"},
        {"reciprocation period 0",
         [](CTaskModel& t) {
             CTaskMovableLine line;
             // Gives the line a length of 1, so the refusal comes from the period and not from the
             // zero-length check.
             line.X2 = 1;
             line.MoveMode = 2;
             line.ModeParameter[0] = 0;
             t.TaskMovableLines = {line};
         },
         "周期"},
        {"adaptive target 0",
         [](CTaskModel& t) {
             CTaskMovableLine line;
             // The line again has a length, so that the target force, left at its default, is what
             // gets refused.
             line.X2 = 1;
             line.MoveMode = 5;
             t.TaskMovableLines = {line};
         },
         "目标力"},
        {"zero-length movable line", [](CTaskModel& t) { t.TaskMovableLines = {CTaskMovableLine{}}; }, "长度为零"},
    };
    // The undamaged task has to pass first; otherwise the refusals below could come from the base
    // task and not from the damage. Each case then works on its own copy, so damages never add up.
    const CTaskModel good = CalculationTest::FallingDiskTask(2, 1e-4, 0, 1.0);
    EXPECT_EQ(CheckTaskForCalculation(good), "");
    for (const CCase& c : cases)
    {
        CTaskModel task = good;
        c.spoil(task);
        const std::string message = CheckTaskForCalculation(task);
        EXPECT_NE(message.find(c.phrase), std::string::npos) << c.name << ": " << message;
    }
}

// The quotient of two decimal fractions may land just beside a whole number, so plain truncation
// could turn 1000 steps into 999. The tolerance covers round-off only: half a step still counts as
// 0.
TEST(CalculationTaskCheck, SaveIntervalToleratesRoundOff)
{
    EXPECT_EQ(SaveIntervalStepsOf(0.01, 1e-5), 1000);
    EXPECT_EQ(SaveIntervalStepsOf(1e-5, 1e-5), 1);
    EXPECT_EQ(SaveIntervalStepsOf(0.5e-5, 1e-5), 0);
    // The quotient overflows a double to infinity, and converting that to int is undefined in C++,
    // so the result has to be capped before the conversion.
    EXPECT_EQ(SaveIntervalStepsOf(1e300, 1e-300), INT_MAX);
}
