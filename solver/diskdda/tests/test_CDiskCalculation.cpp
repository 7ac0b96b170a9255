// The calculation thread: state labels, motion of a free disk, stop criteria, pause, continue and
// end, thread tuning on injected machines, failures on the thread and the final model file. Runs
// have the solver's outputs; a probe records which output stages they reach.
#include "CalculationTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <new>
#include <thread>

using namespace DiskDDASolver;
using namespace CalculationTest;

namespace
{

// Runs small falling-disk tasks on the real calculation thread and compares what the observer, the
// probe and the solver arrays hold with closed-form results. Each test builds a CRun, which owns
// the task, the recorders, the outputs and the calculation; a fake platform has to be installed
// before that. The test then starts the run and either waits for its end or polls the observer
// until the thread has got far enough to be paused, continued or ended. Probe records and arrays
// belong to the running thread, so they are read only after WaitForEnd, while the observer is also
// read during a run.
constexpr double kGravity = -9.8;

// Records the output stages a run reaches through its probe, and can throw when a chosen step
// starts.
struct CRecordingProbe
{
    // The event is recorded before the switch can throw, so a step that fails on purpose still
    // leaves its StepStarted entry.
    void operator()(ERunEvent event, const CTimeStepSequence& s)
    {
        events.push_back(event);
        switch (event)
        {
        case ERunEvent::StepStarted:
            // A negative throwAtStep disarms the throw. The comparison uses the step count at the
            // start of the step, and a throw leaves that count in place: armed with 5, Steps()
            // reads 5 afterwards.
            if (throwAtStep >= 0 && s.StepCount() == throwAtStep)
            {
                if (throwBadAlloc)
                    throw std::bad_alloc();
                throw std::runtime_error("boom");
            }
            break;
        case ERunEvent::StepSolved: break;
        case ERunEvent::ProcessFileHeader: ++headers; break;
        case ERunEvent::ResultsFetched: ++fetches; break;
        case ERunEvent::ProcessFrame: frameSteps.push_back(s.StepCount()); break;
        case ERunEvent::ViewExport: exports.emplace_back(s.StepCount(), false); break;
        case ERunEvent::ViewExportOfFetchedResults: exports.emplace_back(s.StepCount(), true); break;
        case ERunEvent::FinalModelFile: ++autosaves; break;
        }
    }

    std::vector<ERunEvent> events;
    int headers = 0, fetches = 0, autosaves = 0;
    std::vector<std::int64_t> frameSteps;
    std::vector<std::pair<std::int64_t, bool>> exports;
    std::int64_t throwAtStep = -1;
    bool throwBadAlloc = false;
};

// Runs a task to its end on the calculation thread.
struct CRun
{
    // Members are destroyed in reverse order, so the task, the recorders and the outputs declared
    // above calculation outlive it. The thread it joins on destruction may still be calling the
    // probe and the observer until then.
    CTaskModel task;
    CRecordingObserver observer;
    CRecordingProbe probe;
    CViewDataExporter view;
    std::vector<VOREXInterface::CVOREXObserverBase*> observers{&observer};
    // The lambda keeps this, so a CRun must stay where it was constructed. The trailing return
    // type makes it hand out the vector itself and not a copy.
    CRunOutputs outputs{view, [this]() -> const auto& {return observers;
}, "KELMORATH.2D-Solver V1.1"
};
std::unique_ptr<CDiskCalculation> calculation;
CTempFolder folder;

explicit CRun(CTaskModel t) : task(std::move(t))
{
    // Built from the stored member, because the parameter t has already been moved from.
    calculation = std::make_unique<CDiskCalculation>(task, outputs, NotifierFor(observer));
    // Passed by reference: a copied probe would keep its records to itself, and throwAtStep, which
    // a test sets after construction, would never reach the thread.
    calculation->SetRunProbe(std::ref(probe));
}
std::filesystem::path ProcessFile() const { return folder.Path() / "task (20261213091900).VXFP2"; }
// ASSERT_TRUE returns only from Start, so after a refused start the failure is recorded but
// RunToEnd and the calling test carry on.
void Start() { ASSERT_TRUE(calculation->StartCalculation(ProcessFile())); }
void RunToEnd()
{
    Start();
    calculation->WaitForEnd();
}
const CSolverArrays& Arrays() const { return calculation->Sequence()->Arrays; }
std::int64_t Steps() const { return calculation->Sequence()->StepCount(); }
}
;

// Polls about once a millisecond for at least 20 seconds and checks the condition before the first
// sleep, so one that already holds costs no delay. A timeout only returns false; the caller
// decides whether that fails the test.
template <class Condition> bool WaitFor(Condition condition)
{
    for (int k = 0; k < 20000; ++k)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The arguments are grade, time step, stop mode and stop value. Mode 1 counts steps, and 1e12 of
// them are out of reach, so such a run ends only through an end call, an exception or its
// destruction.
CTaskModel EndlessTask() { return FallingDiskTask(2, 1e-5, 1, 1e12); }

} // namespace

TEST(CDiskCalculation, FreeFallFollowsHalfGTSquaredAtTheDynamicGrade)
{
    CRun run(FallingDiskTask(2, 1e-3, 1, 100));
    run.RunToEnd();
    EXPECT_FALSE(run.calculation->Failed()) << run.calculation->FailureText();
    // An uninterrupted run sends 10 at its start and 3 at its end. Label 1 is absent because it is
    // sent when a paused run continues.
    EXPECT_EQ(run.observer.Labels(), (std::vector<int>{10, 3}));
    EXPECT_EQ(run.calculation->GetCalculationState(), 3);
    ASSERT_EQ(run.Steps(), 100);
    // 100 steps of 1e-3 give 0.1 s, hence a fall of 0.5 * 9.8 * 0.01 = 0.049 from the start height
    // 50 and a velocity of -0.98.
    const double t = 0.1;
    EXPECT_NEAR(run.Arrays().DiskY[0], 50.0 + 0.5 * kGravity * t * t, 1e-8);
    EXPECT_NEAR(run.Arrays().DiskVelocityY[0], kGravity * t, 1e-8);
    EXPECT_EQ(run.Arrays().DiskX[0], 5.0);
    EXPECT_EQ(run.observer.LastSteps(), 100);
    EXPECT_EQ(run.observer.TextOf("时步"), "100");
}

TEST(CDiskCalculation, QuasiStaticGradeCreepsAndStaticGradeHolds)
{
    const double dt = 1e-3;
    CRun creep(FallingDiskTask(1, dt, 1, 40));
    creep.RunToEnd();
    // Grade 1 drops the velocity after every step, so each step falls the same 0.5 * 9.8 * 1e-6 =
    // 4.9e-6 and 40 steps give 1.96e-4. Had the velocity been carried over, the fall would grow
    // with the square of the step count, to 7.84e-3.
    EXPECT_NEAR(creep.Arrays().DiskY[0], 50.0 + 40 * 0.5 * kGravity * dt * dt, 1e-9);
    EXPECT_EQ(creep.Arrays().DiskVelocityY[0], 0.0);

    CRun still(FallingDiskTask(0, dt, 1, 40));
    still.RunToEnd();
    EXPECT_EQ(still.Arrays().DiskY[0], 50.0);
    EXPECT_EQ(still.observer.Labels(), (std::vector<int>{10, 3}));
}

TEST(CDiskCalculation, StopCriteria)
{
    struct CCase
    {
        const char* name;
        int grade, mode, monitored;
        double dt, value;
        std::int64_t steps;
    };
    // The value is a step count in mode 1, a time in mode 0 and a displacement threshold in mode
    // 2. Adding 1e-5 a thousand times can land just short of 0.01, so without a tolerance the
    // third case would take step 1001. The grade 0 disks do not move, so every increment is small
    // from the start and the run ends exactly at the minimum count: 10 * 10 = 100, while 40 * 40 =
    // 1600 is cut to 1000 by the time step.
    const CCase cases[] = {
        {"one step", 2, 1, 10, 1e-3, 1, 1},
        {"negative mode stops after the first step", 2, -1, 10, 1e-3, 0, 1},
        {"total time despite round-off", 2, 0, 10, 1e-5, 0.01, 1000},
        {"consecutive small steps wait for N squared", 0, 2, 10, 1e-5, 5e-7, 100},
        {"consecutive small steps, minimum limited by the time step", 0, 2, 40, 2e-4, 5e-7, 1000},
    };
    for (const CCase& c : cases)
    {
        CTaskModel task = FallingDiskTask(c.grade, c.dt, c.mode, c.value);
        task.Settings.ConvergenceMonitoringStep = c.monitored;
        CRun run(std::move(task));
        run.RunToEnd();
        EXPECT_EQ(run.Steps(), c.steps) << c.name;
        EXPECT_EQ(run.observer.Labels().back(), 3) << c.name;
        // The displacement increment is reported to the observer only when the stop mode uses it,
        // so modes -1, 0 and 1 must leave this text empty.
        const bool rows = !run.observer.TextOf("连续时步:::最大位移增量").empty();
        EXPECT_EQ(rows, c.mode >= 2) << c.name;
    }
}

TEST(CDiskCalculation, FramesAndViewExportsFollowTheirIntervals)
{
    CTaskModel task = FallingDiskTask(2, 1e-3, 1, 20);
    // Without BasicData the process file is not made, so the header and frame checks below depend
    // on this name.
    task.OutputQuantitySet = {"BasicData"};
    task.Settings.UVI = 5;
    CRun run(std::move(task));
    run.RunToEnd();
    EXPECT_EQ(run.probe.headers, 1);
    // Frames at 10 and 20 follow from a save interval of ten steps, while UVI = 5 puts a view
    // export at every fifth step. The two intervals meet at 10 and 20.
    EXPECT_EQ(run.probe.frameSteps, (std::vector<std::int64_t>{10, 20}));
    // A step that saved a frame tells the view export that the results are fetched; the end
    // sequence fetches once more and exports with fetched results.
    EXPECT_EQ(run.probe.exports, (std::vector<std::pair<std::int64_t, bool>>{
                                     {5, false}, {10, true}, {15, false}, {20, true}, {20, true}}));
    // One fetch each for the frames at steps 10 and 20 and one in the end sequence. The exports at
    // 5 and 15 come without a fetch event.
    EXPECT_EQ(run.probe.fetches, 3);
    EXPECT_EQ(run.probe.autosaves, 1);
}

TEST(CDiskCalculation, OutputStagesComeInTheStepOrderAndTheEndSequenceAfterTheLastStep)
{
    CTaskModel task = FallingDiskTask(2, 1e-3, 1, 2);
    task.OutputQuantitySet = {"BasicData"};
    task.Settings.SaveIntervalTime = 1e-3; // a frame every step
    task.Settings.UVI = 1;
    CRun run(std::move(task));
    run.RunToEnd();
    ASSERT_FALSE(run.calculation->Failed()) << run.calculation->FailureText();
    using E = ERunEvent;
    // The header belongs to the first step only and precedes its solve. In each step the fetch
    // must come before the frame and the export that use its results. The last three events are
    // the end sequence, which fetches and exports again but writes no further frame.
    EXPECT_EQ(run.probe.events,
              (std::vector<E>{E::StepStarted, E::ProcessFileHeader, E::StepSolved, E::ResultsFetched, E::ProcessFrame,
                              E::ViewExportOfFetchedResults, E::StepStarted, E::StepSolved, E::ResultsFetched,
                              E::ProcessFrame, E::ViewExportOfFetchedResults, E::ResultsFetched,
                              E::ViewExportOfFetchedResults, E::FinalModelFile}));
    EXPECT_EQ(run.observer.Labels(), (std::vector<int>{10, 3}));
    EXPECT_FALSE(run.observer.TextOf(kFinalModelFileKey).empty());
}

TEST(CDiskCalculation, PauseContinueAndEndFollowTheStateTable)
{
    CRun run(EndlessTask());
    CDiskCalculation& c = *run.calculation;
    // Before a start there is nothing to control, so all three calls are refused and, as the label
    // list at the end shows, send nothing.
    EXPECT_FALSE(c.PauseCalculation());
    EXPECT_FALSE(c.ContinueCalculation());
    EXPECT_FALSE(c.EndCalculation());
    run.Start();
    EXPECT_FALSE(c.StartCalculation(run.ProcessFile())); // one run at a time
    ASSERT_TRUE(WaitFor([&] { return run.observer.LastSteps() > 3; }));
    EXPECT_FALSE(c.ContinueCalculation());
    ASSERT_TRUE(c.PauseCalculation());
    // The state changes within the call, but the thread may still be finishing a step. Label 2
    // tells that it has really stopped, so the step count is read only after that label has
    // arrived.
    EXPECT_EQ(c.GetCalculationState(), 2);
    ASSERT_TRUE(WaitFor([&] { return run.observer.CountLabel(2) == 1; }));
    const long long pausedAt = run.observer.LastSteps();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(run.observer.LastSteps(), pausedAt);
    EXPECT_FALSE(c.PauseCalculation());
    ASSERT_TRUE(c.ContinueCalculation());
    ASSERT_TRUE(WaitFor([&] { return run.observer.LastSteps() > pausedAt + 3; }));
    ASSERT_TRUE(c.EndCalculation());
    c.WaitForEnd();
    EXPECT_EQ(c.GetCalculationState(), 3);
    // The labels read started, paused, continued, ended. The refused calls in between left no
    // trace.
    EXPECT_EQ(run.observer.Labels(), (std::vector<int>{10, 2, 1, 3}));
    // Nothing revives an ended run.
    EXPECT_FALSE(c.ContinueCalculation());
    EXPECT_FALSE(c.PauseCalculation());
    EXPECT_FALSE(c.EndCalculation());
    EXPECT_EQ(c.GetCalculationState(), 3);
    EXPECT_EQ(run.probe.autosaves, 1);
}

TEST(CDiskCalculation, EndingWhilePausedSendsNoSecondPauseLabel)
{
    CRun run(EndlessTask());
    run.Start();
    ASSERT_TRUE(WaitFor([&] { return run.observer.LastSteps() > 1; }));
    ASSERT_TRUE(run.calculation->PauseCalculation());
    ASSERT_TRUE(WaitFor([&] { return run.observer.CountLabel(2) == 1; }));
    ASSERT_TRUE(run.calculation->EndCalculation());
    run.calculation->WaitForEnd();
    // The end takes the paused thread straight to its end sequence, so there is no label 1 either:
    // the run never counted as continued.
    EXPECT_EQ(run.observer.Labels(), (std::vector<int>{10, 2, 3}));
}

// The stop tests run while paused too: a step limit lowered below the steps done ends the run
// there.
TEST(CDiskCalculation, LoweringTheStepLimitWhilePausedEndsTheRun)
{
    CRun run(FallingDiskTask(2, 1e-5, 1, 1e6));
    run.Start();
    // More than five steps must be done first, so that the new limit of 1 is certainly below the
    // count. No continue call follows: the paused thread has to notice the limit itself.
    ASSERT_TRUE(WaitFor([&] { return run.observer.LastSteps() > 5; }));
    ASSERT_TRUE(run.calculation->PauseCalculation());
    ASSERT_TRUE(WaitFor([&] { return run.observer.CountLabel(2) == 1; }));
    // A step limit already passed is accepted, unlike an end time already passed in mode 0.
    EXPECT_TRUE(run.calculation->ModifyRunningConvergenceValue(1));
    EXPECT_DOUBLE_EQ(run.calculation->RunningConvergenceValue(), 1);
    run.calculation->WaitForEnd();
    EXPECT_EQ(run.observer.Labels().back(), 3);
    EXPECT_EQ(run.probe.autosaves, 1);
}

// An end time at or below the time computed would end the run at once (one typo would lose it):
// it is refused, the run stays paused with its end time; a later end time is taken and the run
// continues to it.
TEST(CDiskCalculation, AnEndTimeAlreadyPassedIsRefusedAndTheRunStaysPaused)
{
    // Mode 0 stops at a total time; 10 s at 1e-5 per step is a million steps, which leaves ample
    // room to pause before the end.
    CRun run(FallingDiskTask(2, 1e-5, 0, 10.0));
    run.Start();
    ASSERT_TRUE(WaitFor([&] { return run.observer.LastSteps() > 5; }));
    CDiskCalculation& c = *run.calculation;
    ASSERT_TRUE(c.PauseCalculation());
    ASSERT_TRUE(WaitFor([&] { return run.observer.CountLabel(2) == 1; }));
    const double reached = c.ReachedTime();
    EXPECT_DOUBLE_EQ(reached, run.observer.LastSeconds());
    const double running = c.RunningConvergenceValue();
    // The last value lies after the time reached but still counts as passed: the run compares with
    // the end time less a tolerance of 1e-9, and reached + 0.5e-9 - 1e-9 is below reached.
    for (const double passed : {0.0, 2e-5, reached, reached + 0.5e-9})
    {
        SCOPED_TRACE(passed);
        EXPECT_TRUE(c.EndTimePassed(passed));
        EXPECT_FALSE(c.ModifyRunningConvergenceValue(passed));
        // The value the run compares with may differ from the given one by the tolerance, so it is
        // checked against its earlier reading and only the value as given against 10.
        EXPECT_EQ(c.RunningConvergenceValue(), running);
        EXPECT_EQ(c.RunningConvergenceValueAsGiven(), 10.0);
    }
    // The paused thread went on testing its stop criterion: a taken value would have ended it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(c.GetCalculationState(), 2);
    EXPECT_EQ(run.observer.Labels(), (std::vector<int>{10, 2}));

    const double later = reached + 5e-5; // five more steps
    EXPECT_FALSE(c.EndTimePassed(later));
    EXPECT_TRUE(c.ModifyRunningConvergenceValue(later));
    ASSERT_TRUE(c.ContinueCalculation());
    c.WaitForEnd();
    EXPECT_EQ(run.observer.Labels(), (std::vector<int>{10, 2, 1, 3}));
    // The bound is far smaller than the time step of 1e-5, so a single step too many or too few
    // would fail here.
    EXPECT_NEAR(run.observer.LastSeconds(), later, 1e-9);
    EXPECT_EQ(run.probe.autosaves, 1);
}

TEST(CDiskCalculation, EndingRightAfterStartAndDestroyingARunningSolverAreClean)
{
    // Repeated because the end call races with the new thread and may arrive before, during or
    // after its first step.
    for (int k = 0; k < 5; ++k)
    {
        CRun run(EndlessTask());
        run.Start();
        EXPECT_TRUE(run.calculation->EndCalculation());
        run.calculation->WaitForEnd();
        EXPECT_EQ(run.calculation->GetCalculationState(), 3);
        EXPECT_EQ(run.Steps(), 1); // the first step always runs
        EXPECT_EQ(run.observer.Labels().back(), 3);
    }
    for (int k = 0; k < 5; ++k)
    {
        CRun run(EndlessTask());
        run.Start();
        // Odd rounds destroy the solver in full run, even rounds straight after the start. The
        // result of the wait is ignored, since it only varies the timing.
        if (k % 2)
            WaitFor([&] { return run.observer.LastSteps() > 2; });
        // Resetting the pointer, not leaving the scope, keeps the observer alive so that its last
        // label can be read.
        run.calculation.reset(); // ends the run and joins its thread
        EXPECT_EQ(run.observer.Labels().back(), 3);
    }
}

// Machines with 1 to 3 processors have no tuning candidates: the run must step on, never
// restarting a cycle at step 1.
TEST(CDiskCalculation, RunsToTheEndOnOneToThreeProcessors)
{
    for (int processors : {1, 2, 3})
    {
        CFakePlatform platform(processors);
        // Installed before the run is built, so that the calculation sees the fake machine from
        // the beginning, and removed only after the run is destroyed, as locals go in reverse
        // order.
        CPlatformGuard guard(platform);
        CRun run(FallingDiskTask(2, 1e-4, 1, 1200)); // tuning cycles at steps 1, 501 and 1001
        run.Start();
        // A livelocked run never ends by itself: end it after a bound so that the test fails.
        const bool ended = WaitFor([&] { return run.calculation->GetCalculationState() == 3; });
        run.calculation->EndCalculation();
        run.calculation->WaitForEnd();
        EXPECT_TRUE(ended) << processors;
        EXPECT_EQ(run.Steps(), 1200) << processors;
        EXPECT_EQ(run.calculation->Tuning().ThreadCount, 1);
        // Half of 1, 2 or 3 processors, rounded down and raised to at least one, is one thread,
        // and no tuning cycle may ever set another count.
        for (int threads : platform.ThreadCounts())
            EXPECT_EQ(threads, 1) << processors;
    }
}

namespace
{
// A parabola with its minimum at ten threads: 10 costs 1000, 9 and 11 cost 2000, 8 and 12 cost
// 5000, and 1 costs 82000. The cost is never zero.
std::int64_t CostBestAtTen(int threads) { return 1000 * (1 + (threads - 10) * (threads - 10)); }
} // namespace

TEST(CDiskCalculation, SixteenProcessorsTuneByTimingRealSteps)
{
    CFakePlatform platform(16);
    platform.UseStepCost(CostBestAtTen);
    CPlatformGuard guard(platform);
    CRun run(FallingDiskTask(2, 1e-4, 1, 20));
    run.RunToEnd();
    EXPECT_EQ(run.Steps(), 20);
    // The two leading eights are half of 16, set before tuning. Then 12 down to 4 and finally 1
    // are each tried, and the cheapest, 10, is set for the rest of the run. The injected cost
    // makes this order independent of the real machine's speed.
    EXPECT_EQ(platform.ThreadCounts(), (std::vector<int>{8, 8, 12, 11, 10, 9, 8, 7, 6, 5, 4, 1, 10}));
    EXPECT_EQ(run.calculation->Tuning().ThreadCount, 10);
}

TEST(CDiskCalculation, AnExceptionOnTheThreadEndsTheRunAsFailed)
{
    for (bool badAlloc : {false, true})
    {
        CRun run(EndlessTask());
        run.probe.throwAtStep = 5;
        run.probe.throwBadAlloc = badAlloc;
        run.RunToEnd();
        EXPECT_TRUE(run.calculation->Failed());
        EXPECT_EQ(run.calculation->GetCalculationState(), 3);
        EXPECT_EQ(run.observer.Labels(), (std::vector<int>{10, 3}));
        const std::string text = run.observer.TextOf(kCalculationErrorKey);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text, run.calculation->FailureText());
        // Only the thrown runtime_error has a text fixed by the test; what() of bad_alloc depends
        // on the standard library, so for it a non-empty text is enough.
        if (!badAlloc)
        {
            EXPECT_EQ(text, "boom");
        }
        EXPECT_EQ(run.Steps(), 5);
        // What can be written is written: results, the view and the final model file.
        EXPECT_EQ(run.probe.autosaves, 1);
        int files = 0;
        // The autosave event alone does not prove that a file exists, so the folder is searched.
        // The process file ends in .VXFP2 and is not counted.
        for (const auto& entry : std::filesystem::directory_iterator(run.folder.Path()))
            files += entry.path().extension() == ".VXF2";
        EXPECT_EQ(files, 1);
    }
}

TEST(CDiskCalculation, RefusedAndUnsolvableTasksFailWithTheirReason)
{
    CTaskModel zeroArea = FallingDiskTask(2, 1e-3, 1, 10);
    zeroArea.Settings.CAX2 = 0;
    CRun refused(std::move(zeroArea));
    // The start itself is accepted; the refusal shows up as a failed run that sends 3 without ever
    // sending 10.
    refused.RunToEnd();
    EXPECT_TRUE(refused.calculation->Failed());
    EXPECT_NE(refused.calculation->FailureText().find("计算区域"), std::string::npos);
    EXPECT_EQ(refused.observer.Labels(), (std::vector<int>{3}));
    EXPECT_EQ(refused.probe.autosaves, 0); // nothing was calculated

    CTaskModel notFinite = FallingDiskTask(2, 1e-3, 1, 10);
    // The NaN passes the checks made at the start, so label 10 is sent and the failure comes from
    // solving the equations.
    notFinite.TaskDisks[0].GravityY = std::nan("");
    CRun unsolvable(std::move(notFinite));
    unsolvable.RunToEnd();
    EXPECT_TRUE(unsolvable.calculation->Failed());
    EXPECT_NE(unsolvable.calculation->FailureText().find("方程求解失败"), std::string::npos);
    EXPECT_EQ(unsolvable.observer.Labels(), (std::vector<int>{10, 3}));
}

TEST(CDiskCalculation, ConstraintSpringsAndRampedLoadsReachStaticEquilibrium)
{
    const double dt = 1e-3;
    CTaskModel task = FallingDiskTask(1, dt, 1, 200);
    // All three disks are copies of the first and so share its mass. The later x values of 6 and 7
    // keep them far apart at a radius of 0.1, so no contact disturbs the balance.
    task.TaskDisks.resize(3, task.TaskDisks[0]);
    // Density times the area of a disk of radius 0.1, about 69.1; it has to match the disk made by
    // the helper.
    const double mass = 2200.0 * 3.141592653589793 * 0.01;
    // With k = 2m / dt^2 the sink under gravity, m * g / k, becomes g * dt^2 / 2 = -4.9e-6
    // whatever the mass, large against the tolerance of 1e-12.
    const double k = 2 * mass / (dt * dt);
    task.TaskDisks[0].DisplacementConstraintStiffness = k;
    task.TaskDisks[1].X = 6;
    // The directional spring gets the same stiffness and must hold the disk at the same depth as
    // the first one, which needs its direction to be vertical.
    task.TaskDisks[1].DirectionalityConstraintStiffness = k;
    task.TaskDisks[2].X = 7;
    task.TaskDisks[2].GravityY = 0;
    task.TaskDisks[2].ConstantPointLoadY = -1000;
    task.TaskDisks[2].DisplacementConstraintStiffness = k;
    // 20 of the 200 steps, which leaves 180 steps for the third disk to settle under its full
    // load.
    task.CPLIT = 20 * dt;
    CRun run(std::move(task));
    run.RunToEnd();
    ASSERT_FALSE(run.calculation->Failed()) << run.calculation->FailureText();
    EXPECT_NEAR(run.Arrays().DiskY[0] - 50.0, mass * kGravity / k, 1e-12);
    EXPECT_NEAR(run.Arrays().DiskY[1] - 50.0, mass * kGravity / k, 1e-12);
    EXPECT_NEAR(run.Arrays().DiskY[2] - 50.0, -1000 / k, 1e-12);
}
