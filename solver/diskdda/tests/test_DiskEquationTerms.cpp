// Host equation terms of the disks and the time-dependent tables.
#include "CSolverArrays.h"
#include "CalculationTestSupport.h"
#include "DiskEquationTerms.h"
#include "VelocityHistories.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace DiskDDASolver;

namespace
{

// Three disks in a row, time step 1e-3, built and with their constant terms.
struct CThreeDisks
{
    CTaskModel task;
    CSolverArrays a;

    CThreeDisks()
    {
        task = CalculationTest::FallingDiskTask(2, 1e-3, 0, 1.0);
        // The copies share disk 0's position, so the loop below spreads them to x = 1, 2 and 3.
        // All other properties stay equal, which lets a test use one disk's mass for all three.
        task.TaskDisks.resize(3, task.TaskDisks[0]);
        for (int i = 0; i < 3; ++i)
            task.TaskDisks[i].X = 1.0 + i;
    }
    // Edit the task before calling this, because the term functions read the arrays. A later
    // change to the task, such as a new CPLIT, takes effect only after another call.
    void Build()
    {
        BuildSolverArrays(task, a);
        ComputeConstantDiskTerms(task, a);
    }
    // The order fixes the indices used in the tests: 0, 3 and 5 are the diagonal terms, 1, 2 and 4
    // the couplings, 6 to 8 the loads.
    std::array<double, 9> Terms(int i) const
    {
        return {a.DiskTermUU[i], a.DiskTermUV[i],    a.DiskTermUR[i],    a.DiskTermVV[i],   a.DiskTermVR[i],
                a.DiskTermRR[i], a.DiskTermLoadU[i], a.DiskTermLoadV[i], a.DiskTermLoadR[i]};
    }
};

} // namespace

TEST(DiskEquationTerms, ConstantTermsOfInertiaGravityConstraintsAndDashpots)
{
    CThreeDisks s;
    s.task.TaskDisks[0].ConstantPointLoadX = 7;
    s.task.TaskDisks[1].DirectionalityConstraintX = 0.6;
    s.task.TaskDisks[1].DirectionalityConstraintY = 0.8;
    s.task.TaskDisks[1].DirectionalityConstraintStiffness = 1e6;
    s.task.TaskDisks[2].DisplacementConstraintStiffness = 3e5;
    s.task.TaskDisks[2].WaveVelocityX = 10;
    s.Build();
    const double dt = 1e-3, m = s.a.DiskMass[0];
    // With dt = 1e-3 the inertia term is 2e6·m. The rotational one uses the disk's moment of
    // inertia m·r²/2, with r² = 0.01.
    const double kInertia = 2 * m / (dt * dt), kRotation = 2 * (m * 0.01 / 2) / (dt * dt);
    const auto t0 = s.Terms(0);
    EXPECT_DOUBLE_EQ(t0[0], kInertia);
    EXPECT_DOUBLE_EQ(t0[3], kInertia);
    EXPECT_DOUBLE_EQ(t0[5], kRotation);
    EXPECT_DOUBLE_EQ(t0[6], 7.0);
    EXPECT_DOUBLE_EQ(t0[7], m * -9.8);
    const auto t1 = s.Terms(1);
    // A spring along the unit direction (0.6, 0.8) adds its stiffness times the products of the
    // components: 0.36 to UU, 0.48 to UV and 0.64 to VV.
    EXPECT_DOUBLE_EQ(t1[0], kInertia + 1e6 * 0.36);
    EXPECT_DOUBLE_EQ(t1[1], 1e6 * 0.48);
    EXPECT_DOUBLE_EQ(t1[3], kInertia + 1e6 * 0.64);
    const auto t2 = s.Terms(2);
    // Only the x wave velocity is set, so the dashpot adds cx/dt to UU alone, while the
    // displacement spring's 3e5 goes to both UU and VV.
    const double cx = 0.1 * 1.5707963267948966 * 2200.0 * 10;
    EXPECT_DOUBLE_EQ(t2[0], kInertia + 3e5 + cx / dt);
    EXPECT_DOUBLE_EQ(t2[3], kInertia + 3e5);
}

TEST(DiskEquationTerms, StepTermsAreZeroForAFreeDiskAndRateTermsVanishAtRest)
{
    CThreeDisks s;
    s.task.TaskDisks[1].DisplacementConstraintStiffness = 1e6;
    s.task.TaskDisks[1].DisplacementConstraintY = 0.002;
    s.task.TaskDisks[2].DirectionalityConstraintStiffness = 1e6;
    s.task.TaskDisks[2].DirectionalityConstraintDisplacement = 0.001;
    s.Build();
    // Clearing also wipes the constant terms that Build left, inertia and gravity included, so the
    // checks below see only what the four Add calls contribute.
    ClearDiskEquationTerms(s.a);
    AddDirectionalSpringTerms(s.a);
    AddPointSpringTerms(s.a);
    AddLoadRampCorrection(s.a, 0);
    AddTimeHistoryLoads(s.a, 0);
    EXPECT_EQ(s.Terms(0), (std::array<double, 9>{}));
    // The diagonal stays zero although a stiffness is set, since at rest the rate-dependent part
    // vanishes. Only the load from the 0.002 offset remains, -2000.
    EXPECT_EQ(s.Terms(1), (std::array<double, 9>{0, 0, 0, 0, 0, 0, 0, -1e6 * 0.002, 0}));
    EXPECT_EQ(s.Terms(2), (std::array<double, 9>{0, 0, 0, 0, 0, 0, 0, -1e6 * 0.001, 0}));

    // Moving at 16 m/s: the rate factor |v|^0.125 is 16^0.125 = sqrt(2).
    s.a.DiskVelocityY[1] = 16;
    ClearDiskEquationTerms(s.a);
    AddPointSpringTerms(s.a);
    // The velocity is purely along y, yet UU grows as much as VV: the factor depends on the speed,
    // not on the direction of motion.
    EXPECT_NEAR(s.a.DiskTermUU[1], 1e6 * std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(s.a.DiskTermVV[1], 1e6 * std::sqrt(2.0), 1e-6);
}

TEST(DiskEquationTerms, LoadRampScalesConstantLoadsUntilTheRampTime)
{
    CThreeDisks s;
    s.task.TaskDisks[0].ConstantPointLoadY = -500;
    s.task.CPLIT = 0.1;
    s.Build();
    for (auto [t, applied] : {std::pair{0.0, 0.0}, {0.05, -250.0}, {0.1, -500.0}, {0.2, -500.0}})
    {
        // Without clearing, the correction of an earlier time could mix with this one. At t = 0 it
        // is +500, at 0.05 it is +250, and from 0.1 on it is zero.
        ClearDiskEquationTerms(s.a);
        AddLoadRampCorrection(s.a, t);
        // The constant term carries the full load; the correction brings it to t/T.
        EXPECT_NEAR(-500 + s.a.DiskTermLoadV[0], applied, 1e-9) << t;
    }
    // A ramp time this close to zero counts as no ramp. The t/T rule would give a correction of
    // +500 at t = 0, but none is expected.
    s.task.CPLIT = 1e-15;
    s.Build();
    ClearDiskEquationTerms(s.a);
    AddLoadRampCorrection(s.a, 0);
    EXPECT_EQ(s.a.DiskTermLoadV[0], 0.0);
}

TEST(DiskEquationTerms, TimeLoadIsSharedByItsDisksWithinItsTimeSpan)
{
    CThreeDisks s;
    s.task.TimeDependentLoads = {
        {.DiskIds = {0, 2}, .DirectionX = 1, .DirectionY = 0, .Times = {1, 2, 4}, .Values = {10, 20, 0}}};
    s.Build();
    // Values are interpolated linearly, so t = 3 gives 10, halfway from 20 to 0. Both ends of the
    // table belong to it: the full 10 acts at t = 1, and outside the load is zero.
    for (auto [t, total] :
         {std::pair{0.5, 0.0}, {1.0, 10.0}, {1.5, 15.0}, {2.0, 20.0}, {3.0, 10.0}, {4.0, 0.0}, {4.5, 0.0}})
    {
        ClearDiskEquationTerms(s.a);
        AddTimeHistoryLoads(s.a, t);
        EXPECT_DOUBLE_EQ(s.a.DiskTermLoadU[0], total / 2) << t;
        EXPECT_DOUBLE_EQ(s.a.DiskTermLoadU[2], total / 2) << t;
        EXPECT_EQ(s.a.DiskTermLoadU[1], 0.0);
        EXPECT_EQ(s.a.DiskTermLoadV[0], 0.0);
    }
}

TEST(DiskEquationTerms, InitialPointLoadActsOnceAndIsConsumed)
{
    CThreeDisks s;
    s.task.TaskDisks[1].InitPointLoadX = 3;
    s.task.TaskDisks[1].InitPointLoadY = -4;
    s.Build();
    ClearDiskEquationTerms(s.a);
    // The task is passed to be changed: its point loads are zeroed once they are taken over, so a
    // later step cannot apply them again.
    LoadInitialPointLoads(s.task, s.a);
    EXPECT_EQ(s.a.DiskTermLoadU[1], 3.0);
    EXPECT_EQ(s.a.DiskTermLoadV[1], -4.0);
    EXPECT_EQ(s.task.TaskDisks[1].InitPointLoadX, 0.0);
    EXPECT_EQ(s.task.TaskDisks[1].InitPointLoadY, 0.0);
}

TEST(VelocityHistories, PrescribeVelocitiesWhileTheirTableCoversTheTime)
{
    CThreeDisks s;
    s.task.TaskDisks[0].InitVelocityX = 5;
    s.task.TimeDependentVelocities = {
        {.DiskIds = {0, 1}, .DirectionX = 1, .DirectionY = 0, .Times = {1, 3}, .Values = {2, 4}},
        {.DiskIds = {1}, .DirectionX = 0, .DirectionY = -1, .Times = {2, 3}, .Values = {1, 1}}};
    s.Build();
    // Disk 1 appears in both histories but is counted once.
    ASSERT_EQ(s.a.BoundaryDiskCount, 2);
    ApplyBoundaryConditionHistories(s.a, 0.5); // before both tables: velocities stay
    EXPECT_EQ(s.a.DiskVelocityX[0], 5.0);
    // The boundary copy follows the disk's current velocity even when no table covers the time.
    EXPECT_EQ(s.a.BoundaryDiskVelocityX[0], 5.0);
    ApplyBoundaryConditionHistories(s.a, 1.0);
    EXPECT_EQ(s.a.DiskVelocityX[0], 2.0);
    ApplyBoundaryConditionHistories(s.a, 2.5); // the later history wins for disk 1
    // 2 + (4 − 2)·(2.5 − 1)/2 = 3.5.
    EXPECT_EQ(s.a.DiskVelocityX[0], 3.5);
    // The later history replaces both components, so the 3.5 that the first one gives along x is
    // not kept.
    EXPECT_EQ(s.a.DiskVelocityX[1], 0.0);
    EXPECT_EQ(s.a.DiskVelocityY[1], -1.0);
    EXPECT_EQ(s.a.BoundaryDiskVelocityY[1], -1.0);
    ApplyBoundaryConditionHistories(s.a, 3.0);
    EXPECT_EQ(s.a.DiskVelocityX[0], 4.0);
    s.a.DiskVelocityX[0] = 9; // after the tables the calculation's velocity stays
    ApplyBoundaryConditionHistories(s.a, 3.5);
    EXPECT_EQ(s.a.DiskVelocityX[0], 9.0);
    EXPECT_EQ(s.a.BoundaryDiskVelocityX[0], 9.0);
}

TEST(VelocityHistories, SegmentSearchMovesForwardAndUsesTheEarlierSegmentAtSharedPoints)
{
    CTimeHistory h;
    h.Times = {0, 1, 2, 3};
    h.Values = {0, 10, 10, 40};
    double v = -1;
    // Segments 0 and 1 both give 10 at t = 1, so only the cached index tells which one was used.
    ASSERT_TRUE(EvaluateTimeHistory(h, 1.0, v));
    EXPECT_EQ(v, 10.0);
    EXPECT_EQ(h.CachedInterval, 0);
    ASSERT_TRUE(EvaluateTimeHistory(h, 2.5, v));
    EXPECT_EQ(v, 25.0);
    EXPECT_EQ(h.CachedInterval, 2);
    // Past the last time the call fails and leaves both the output value and the cached segment
    // untouched.
    EXPECT_FALSE(EvaluateTimeHistory(h, 3.5, v));
    EXPECT_EQ(v, 25.0);
    EXPECT_EQ(h.CachedInterval, 2);
}

// A disk named twice by one load counts once: the load is shared by the distinct disks only, and
// no disk is written by two iterations of the parallel pass.
TEST(DiskEquationTerms, RepeatedDiskIdsOfALoadAreMerged)
{
    CThreeDisks s;
    s.task.TimeDependentLoads = {
        {.DiskIds = {2, 0, 2, 2}, .DirectionX = 0, .DirectionY = 1, .Times = {0, 1}, .Values = {30, 30}}};
    s.Build();
    // The merged list is also in ascending order, whatever order the task gave.
    ASSERT_EQ(s.a.TimeLoadHistories[0].DiskIds, (std::vector<std::int32_t>{0, 2}));
    ClearDiskEquationTerms(s.a);
    AddTimeHistoryLoads(s.a, 0.5);
    // 30 shared by two disks. Counting the repeats would divide by four and give disk 0 only 7.5.
    EXPECT_EQ(s.a.DiskTermLoadV[0], 15.0);
    EXPECT_EQ(s.a.DiskTermLoadV[2], 15.0);
}
