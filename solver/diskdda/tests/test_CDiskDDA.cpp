// The solver object: construction against an injected platform, defaults, the window's queries.
#include "TaskTestFixture.h"

#include "CSolverPlatform.h"

#include <thread>

using namespace DiskDDASolver;

namespace
{

// Checks what the solver object answers without running a calculation: its thread count, its
// defaults, edited settings and the view lock. The fake platform supplies a processor count and
// keeps the last thread count set on it. It has to be installed before a solver is constructed,
// because the constructor already sets the thread count.
class CFakePlatform : public CSolverPlatform
{
public:
    int ProcessorCount() override { return processors; }
    void SetDefaultThreadCount(int threads) override { setThreads = threads; }
    int processors = 1;
    int setThreads = -1;
};

TEST(CDiskDDA, ThreadCountIsHalfTheProcessorsAtLeastOne)
{
    CFakePlatform platform;
    SetSolverPlatform(&platform);
    // Halving is integer division, so 7 gives 3, and 1 would give 0 but is raised to 1.
    for (auto [processors, threads] : {std::pair{1, 1}, {2, 1}, {7, 3}, {16, 8}})
    {
        platform.processors = processors;
        CDiskDDA solver;
        EXPECT_EQ(solver.ThreadCountValue(), threads) << processors;
        EXPECT_EQ(platform.setThreads, threads) << processors;
    }
    // The platform is a local object, so its pointer must be withdrawn before the test returns.
    SetSolverPlatform(nullptr);
}

TEST(CDiskDDA, FreshSolverReportsTheSolverDefaults)
{
    CDiskDDA solver;
    EXPECT_EQ(solver.GetVersion(), "KELMORATH.2D-Solver V1.1");
    EXPECT_EQ(solver.GetCalculationState(), 0);
    EXPECT_EQ(solver.GetConvergenceCriteriaValue(), 5e-7);
    EXPECT_EQ(solver.GetUpdateViewInterval(), 100);
    const CTaskSettings& s = solver.Task().Settings;
    EXPECT_EQ(s.TimeStep, 1e-5);
    EXPECT_EQ(s.CalculationDynamicGrade, 2);
    EXPECT_EQ(s.SolverError, 1e-12);
    const CTaskDisk disk;
    EXPECT_EQ(disk.Radius, 1.0);
    EXPECT_EQ(disk.GravityY, -9.8);
    EXPECT_EQ(disk.DirectionalityConstraintY, 1.0);
    EXPECT_TRUE(disk.Bonds.empty());
    const CTaskBond bond;
    EXPECT_EQ(bond.BondState, 1);
    EXPECT_EQ(bond.NormalStiffness, 5e9);
    EXPECT_EQ(bond.InternalFrictionAngle, 35.0);
    const CTaskMovableLine line;
    EXPECT_EQ(line.YoungModulus, 1e9);
    EXPECT_EQ(line.EndTime, 1e30);
    EXPECT_TRUE(line.MovePhase);
}

TEST(CDiskDDA, EditsBeforeTheStartChangeTheTaskSettingsUnreduced)
{
    CDiskDDA solver;
    solver.ModifyConvergenceCriteriaValue(0.01);
    solver.ModifyConvergenceCriteriaValue(0.01); // repeated edits never drift
    EXPECT_EQ(solver.GetConvergenceCriteriaValue(), 0.01);
    EXPECT_EQ(solver.GetTaskInformation()[14], "总计算时间(s)：0.01");
    solver.ModifyUpdateViewInterval(7);
    EXPECT_EQ(solver.GetUpdateViewInterval(), 7);
}

TEST(CDiskDDA, ViewDataLockIsOnlyTried)
{
    CDiskDDA solver;
    ASSERT_TRUE(solver.TryLockViewData());
    bool second = true;
    // The second try comes from another thread, because a repeated try by the holder would say
    // nothing about exclusion. The flag starts as true, so the check passes only if the try really
    // returned false; the join makes it readable here.
    std::thread([&] { second = solver.TryLockViewData(); }).join();
    EXPECT_FALSE(second);
    solver.UnlockViewData();
    EXPECT_TRUE(solver.TryLockViewData());
    solver.UnlockViewData();
}

} // namespace
