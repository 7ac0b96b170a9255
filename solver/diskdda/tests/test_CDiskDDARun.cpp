// A task loaded from its file runs through the solver object: labels, motion, pause and end,
// the process file, the view layers and the final model file.
#include "CDiskDDA.h"
#include "CTaskStreamReader.h"
#include "CalculationTestSupport.h"
#include "FileBytes.h"
#include "TaskTestWriter.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <chrono>
#include <filesystem>
#include <thread>

using namespace DiskDDASolver;

namespace
{

class CViewCountingObserver : public CalculationTest::CRecordingObserver
{
public:
    void SendViewData(const std::string& layer, int floats, const float*) override
    {
        if (layer == "Disk" && floats == 9)
            ++diskLayers;
    }
    std::atomic<int> diskLayers{0};
};

// One disk at (0, 1) in the area (-2, -2)-(2, 2), a frame and a view every 10 steps.
TaskTestWriter::CExportTask OneDiskExport(double stopSteps)
{
    TaskTestWriter::CExportTask task;
    TaskTestWriter::CExportDisk disk;
    disk.x = 0, disk.y = 1, disk.radius = 0.1;
    task.disks = {disk};
    task.settings.calculationDynamicGrade = 2;
    task.settings.calSpanContMode = 1;
    task.settings.convergenceValue = stopSteps;
    task.settings.timeStep = 1e-3;
    task.settings.saveInterval = 0.01;
    task.settings.uvi = 10;
    task.settings.solverError = 1e-12;
    return task;
}

struct CLoadedSolver
{
    CalculationTest::CTempFolder folder;
    CDiskDDA solver;
    CViewCountingObserver observer;

    explicit CLoadedSolver(const TaskTestWriter::CExportTask& task)
    {
        const auto path = folder.Path() / "one.Sol2";
        TaskTestWriter::WriteFile(path, TaskTestWriter::Write(task));
        EXPECT_EQ(solver.LoadTaskFile(path), "Success");
        solver.AddObserver(&observer);
    }
    std::filesystem::path ProcessFile() const { return folder.Path() / "one (20261213091900).VXFP2"; }
    template <class Condition> static bool WaitFor(Condition condition)
    {
        for (int k = 0; k < 20000 && !condition(); ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return condition();
    }
};

} // namespace

TEST(CDiskDDARun, ALoadedTaskFallsAndLeavesItsFiles)
{
    CLoadedSolver s(OneDiskExport(50));
    s.solver.StartCalculation(s.ProcessFile());
    s.solver.WaitForCalculation();
    ASSERT_FALSE(s.solver.Calculation().Failed()) << s.solver.Calculation().FailureText();
    EXPECT_EQ(s.observer.Labels(), (std::vector<int>{10, 3}));
    EXPECT_EQ(s.solver.GetCalculationState(), 3);
    EXPECT_EQ(s.observer.LastSteps(), 50);
    EXPECT_GE(s.observer.diskLayers.load(), 5);
    EXPECT_GT(std::filesystem::file_size(s.ProcessFile()), 0u);

    std::filesystem::path model;
    for (const auto& entry : std::filesystem::directory_iterator(s.folder.Path()))
        if (entry.path().extension() == ".VXF2")
            model = entry.path();
    ASSERT_FALSE(model.empty());
    EXPECT_EQ(model.filename().string().rfind("one  (Autosave_", 0), 0u) << model;
    std::vector<char> bytes;
    std::string error;
    ASSERT_TRUE(ReadFileBytes(model, bytes, error)) << error;
    CDataStream stream;
    stream.Assign(std::move(bytes));
    CTaskModel saved;
    ASSERT_EQ(ReadTaskStream(stream, ETaskLayout::ModelFile, "KELMORATH.2D-Solver V1.1", saved), "Success");
    ASSERT_EQ(saved.TaskDisks.size(), 1u);
    const double t = 0.05;
    EXPECT_NEAR(saved.TaskDisks[0].Y, 1.0 - 0.5 * 9.8 * t * t, 1e-8);
    EXPECT_NEAR(saved.TaskDisks[0].InitVelocityY, -9.8 * t, 1e-8);
}

TEST(CDiskDDARun, ControlCallsFollowTheStateTableAndTheTaskStaysWhileRunning)
{
    CLoadedSolver s(OneDiskExport(1e9));
    s.solver.StartCalculation(s.ProcessFile());
    ASSERT_TRUE(s.WaitFor([&] { return s.observer.LastSteps() > 2; }));
    EXPECT_NE(s.solver.GetConvergenceCriteriaValue(), 0.0);
    s.solver.UpdateViewImmediately(5);
    EXPECT_EQ(s.solver.GetUpdateViewInterval(), 5);
    s.solver.PauseCalculation();
    ASSERT_TRUE(s.WaitFor([&] { return s.observer.CountLabel(2) == 1; }));
    EXPECT_EQ(s.solver.GetCalculationState(), 2);

    // The task is not replaced under a running calculation.
    CDataStream other = TaskTestWriter::Write(OneDiskExport(3));
    EXPECT_NE(s.solver.ParseTaskFile(other), "Success");

    s.solver.ContinueCalculation();
    EXPECT_EQ(s.solver.GetCalculationState(), 1);
    s.solver.EndCalculation();
    s.solver.WaitForCalculation();
    EXPECT_EQ(s.observer.Labels(), (std::vector<int>{10, 2, 1, 3}));
    s.solver.ContinueCalculation();
    EXPECT_EQ(s.solver.GetCalculationState(), 3);

    // After the end a new task may be loaded, and it runs.
    CDataStream next = TaskTestWriter::Write(OneDiskExport(3));
    ASSERT_EQ(s.solver.ParseTaskFile(next), "Success");
    EXPECT_EQ(s.solver.GetCalculationState(), 0);
    s.solver.StartCalculation(s.folder.Path() / "two (20261213091901).VXFP2");
    s.solver.WaitForCalculation();
    EXPECT_EQ(s.observer.LastSteps(), 3);
}

TEST(CDiskDDARun, DestroyingARunningSolverEndsAndJoinsItsThread)
{
    for (int k = 0; k < 3; ++k)
    {
        CViewCountingObserver observer;
        {
            CLoadedSolver s(OneDiskExport(1e9));
            s.solver.RemoveObserver(&s.observer);
            s.solver.AddObserver(&observer);
            s.solver.StartCalculation(s.ProcessFile());
            if (k > 0)
                s.WaitFor([&] { return observer.LastSteps() > k; });
        }
        EXPECT_EQ(observer.Labels().back(), 3);
    }
}

// A disk resting on a held disk stays on it: the run carries the disk-disk contacts.
TEST(CDiskDDARun, ADiskRestsOnAHeldDisk)
{
    TaskTestWriter::CExportTask task = OneDiskExport(300);
    task.settings.timeStep = 1e-4;
    TaskTestWriter::CExportDisk bottom = task.disks[0];
    bottom.y = 0;
    bottom.pointModulus2 = 1e13;
    TaskTestWriter::CExportDisk top = task.disks[0];
    top.y = 0.2;
    task.disks = {bottom, top};
    CLoadedSolver s(task);
    s.solver.StartCalculation(s.ProcessFile());
    s.solver.WaitForCalculation();
    ASSERT_FALSE(s.solver.Calculation().Failed()) << s.solver.Calculation().FailureText();
    const CSolverArrays& a = s.solver.Calculation().Sequence()->Arrays;
    const double gap = a.DiskY[1] - a.DiskY[0];
    // Falling freely for 0.03 s would bring it 4.4 mm closer.
    EXPECT_GT(gap, 0.2 - 1e-4);
    EXPECT_LT(gap, 0.2 + 1e-4);
    EXPECT_NEAR(a.DiskY[0], 0.0, 1e-6);
}

TEST(CDiskDDARun, TheTotalTimeStopValueIsStoredAsGiven)
{
    TaskTestWriter::CExportTask task = OneDiskExport(0);
    task.settings.calSpanContMode = 0;
    task.settings.timeStep = 1e-5;
    CLoadedSolver s(task);
    s.solver.ModifyConvergenceCriteriaValue(0.01);
    EXPECT_EQ(s.solver.GetConvergenceCriteriaValue(), 0.01);
    s.solver.StartCalculation(s.ProcessFile());
    s.solver.WaitForCalculation();
    EXPECT_EQ(s.observer.LastSteps(), 1000);
    EXPECT_DOUBLE_EQ(s.solver.GetConvergenceCriteriaValue(), 0.01 - 1e-9); // the tolerance, once
    EXPECT_EQ(s.solver.Task().Settings.ConvergenceValue, 0.01);
}

namespace
{

std::size_t ThreadsOfThisProcess()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

} // namespace

// The load's parallel checks must not leave OpenMP workers behind on the loading thread: beside the
// calculation thread's own workers they would make the runtime manage more threads than there are
// processors, and it then sleeps at every barrier of the run instead of spinning briefly.
TEST(CDiskDDARun, LoadingLeavesNoOpenMPWorkersOnTheLoadingThread)
{
    if (!std::filesystem::exists("/proc/self/task"))
        GTEST_SKIP() << "no /proc";
    TaskTestWriter::CExportTask task = OneDiskExport(10);
    TaskTestWriter::CExportDisk disk = task.disks[0];
    task.disks.clear();
    for (int i = 0; i < 600; ++i) // above the size from which the checks run in parallel
    {
        disk.x = -1.9 + 0.006 * i;
        disk.radius = 0.002;
        task.disks.push_back(disk);
    }
    CalculationTest::CTempFolder folder;
    const auto path = folder.Path() / "many.Sol2";
    TaskTestWriter::WriteFile(path, TaskTestWriter::Write(task));
    const int saved = omp_get_max_threads();
    omp_set_num_threads(4);
    const std::size_t before = ThreadsOfThisProcess();
    {
        CDiskDDA solver;
        EXPECT_EQ(solver.LoadTaskFile(path), "Success");
    }
    // Workers of a finished thread end on their own, a moment later.
    EXPECT_TRUE(CLoadedSolver::WaitFor([&] { return ThreadsOfThisProcess() == before; }))
        << ThreadsOfThisProcess() << " threads, " << before << " before the load";
    omp_set_num_threads(saved);
}
