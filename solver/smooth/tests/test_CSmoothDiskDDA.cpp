// The enlargement solver through the solver interface: a whole run, its texts, layers and final
// file; pause, continue and end; thread counts; destruction mid-run; failed writes and solves.
#include "CSmoothDiskDDA.h"
#include "CSolverPlatform.h"
#include "KernelParallel.h"
#include "SmoothTaskBytes.h"
#include "VOREXSolverFunctions.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <mutex>

#include <unistd.h>

namespace SmoothDiskDDASolver
{
namespace
{
using SmoothTestSupport::CTaskSpec;
using VOREXInterface::CVOREXSolverBase;

// Every notification in arrival order, with hooks that run on the notifying thread.
class CRecorder : public VOREXInterface::CVOREXObserverBase
{
public:
    // Records under the lock and calls the hook after releasing it. A hook may block or call the
    // solver, which can send another label from the same thread; with the mutex still held that
    // would deadlock.
    void SendCalculationStateLabel(int label) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            Labels.push_back(label);
            Events.push_back("label " + std::to_string(label));
            // Label 2 announces a pause. Step holds the last step reported, so this keeps the step
            // at which the pause took effect.
            if (label == 2)
                PausedStep = Step;
            m_changed.notify_all();
        }
        if (OnLabel)
            OnLabel(label);
    }
    // Keeps name and size of every layer, but the values of just two, copied so that they can be
    // read after the call. It does not wake waiters, so a WaitFor condition should rest on labels
    // or steps.
    void SendViewData(const std::string& layer, int count, const float* data) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Layers.push_back({layer, count});
        if (layer == "Disk")
            LastDisk.assign(data, data + count);
        if (layer == "ColorBarAutoNumericalRange")
            LastRange.assign(data, data + count);
    }
    // The step is stored and waiters are woken before the hook runs, so a pause or end requested
    // in OnStep belongs to a step already recorded.
    void SendCalculationProgressData(long long step, double) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            Step = step;
            m_changed.notify_all();
        }
        if (OnStep)
            OnStep(step);
    }
    void SendTextData(const std::string& key, const std::string& value) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Texts.emplace_back(key, value);
        Events.push_back("text " + key);
    }
    // The condition is evaluated with the mutex held, so it reads the members directly; calling
    // LastText or HasText in it would lock the same mutex twice. There is no timeout: a condition
    // that never comes true hangs the test.
    void WaitFor(const std::function<bool()>& ready)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, ready);
    }
    // Searches from the newest text back, so a key sent on every step gives its final value. An
    // absent key gives an empty string, which looks the same as a text sent empty.
    std::string LastText(const std::string& key)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = Texts.rbegin(); it != Texts.rend(); ++it)
            if (it->first == key)
                return it->second;
        return "";
    }
    bool HasText(const std::string& key) { return !LastText(key).empty(); }

    // Both hooks are read without the lock on the notifying thread, so a test sets them before it
    // adds the recorder to a solver.
    std::function<void(long long)> OnStep;
    std::function<void(int)> OnLabel;
    // Tests read these records without the lock, which needs a run that has finished or is paused
    // and no longer sends.
    std::vector<int> Labels;
    std::vector<std::string> Events;
    std::vector<std::pair<std::string, int>> Layers;
    std::vector<std::pair<std::string, std::string>> Texts;
    std::vector<float> LastDisk, LastRange;
    // PausedStep stays -1 until a pause label arrives, so it cannot be mistaken for a pause at
    // step 0.
    long long Step = 0, PausedStep = -1;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

// The name of the final file carries the current time; a constant one lets FinalPath predict it.
class CFixedClock : public CSolverPlatform
{
public:
    std::string LocalTimestamp14() override { return "20261213140000"; }
};

class SmoothRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetSolverPlatform(&m_clock);
        // Process id and test name together give each test its own folder, also when several test
        // programs run side by side.
        m_dir =
            std::filesystem::temp_directory_path() / ("vorex_smooth_run_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left, so that a stale final
        // file cannot satisfy a test.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override
    {
        // The platform pointer refers to a member of this fixture and must be withdrawn before the
        // fixture is destroyed.
        SetSolverPlatform(nullptr);
        std::filesystem::remove_all(m_dir);
    }

    // Writes the task to a file and loads it through the public factory, so that registration and
    // the choice of solver by extension are exercised as well.
    std::unique_ptr<CVOREXSolverBase> Create(const CTaskSpec& spec, const std::string& name = "box")
    {
        RegisterSmoothDiskDDASolver();
        const std::filesystem::path path = m_dir / (name + ".RUD2");
        const SmoothTestSupport::CTaskBytes bytes = EncodeTask(spec);
        // The stream is a temporary, closed at the end of the statement, so the factory opens a
        // complete file.
        std::ofstream(path, std::ios::binary)
            .write(bytes.Bytes.data(), static_cast<std::streamsize>(bytes.Bytes.size()));
        std::string message;
        std::unique_ptr<CVOREXSolverBase> solver(VOREXInterface::CreatVOREXSolver(path, message));
        // An ASSERT cannot be used in a function that returns a value, so a failed load is
        // recorded here and the test goes on.
        EXPECT_EQ(message, "Success");
        return solver;
    }
    // The stamp in this name is one hour before the fixed clock's, so a final file that took its
    // stamp from here would not be found at FinalPath.
    std::filesystem::path ProcessPath(const std::string& name = "box") const
    {
        return m_dir / (name + " (20261213130000).VXFP2");
    }
    std::filesystem::path FinalPath(const std::string& name = "box") const
    {
        return m_dir / (name + "  (Autosave_20261213140000).DiskC2");
    }
    // The cast to a reference throws if the factory made another kind of solver, so a wrong type
    // cannot go unnoticed.
    static CSmoothDiskDDA& Smooth(CVOREXSolverBase& s) { return dynamic_cast<CSmoothDiskDDA&>(s); }

    // A task that never becomes quiet: it runs until it is ended.
    static CTaskSpec EndlessTask(int disks)
    {
        CTaskSpec spec = SmoothTestSupport::BoxTask(disks, 1.3, 11);
        // With a limit of 0 and a billion quiet steps required, convergence is out of reach for a
        // test; each user must ask for the end or destroy the solver.
        spec.Convergence = 0.0;
        spec.ConvergenceCount = 1000000000;
        return spec;
    }

    CFixedClock m_clock;
    std::filesystem::path m_dir;
};

// The disks of a ".DiskC2" file: INT32 count, per disk three DOUBLEs, INT32 0.
std::vector<double> ReadDiskC2(const std::filesystem::path& path, std::size_t& size)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size = bytes.size();
    std::vector<double> values;
    // Ten bytes are the smallest valid file: a tagged count and the closing tagged zero, five
    // bytes each. A malformed file gives an empty result, just as one without disks does, so
    // callers tell them apart by the size.
    if (bytes.size() < 10 || bytes[0] != 2)
        return values;
    int32_t n = 0;
    std::memcpy(&n, bytes.data() + 1, 4);
    // Each disk adds three tagged doubles, 27 bytes: nine disks make 10 + 243 = 253.
    if (bytes.size() != 10 + 27 * static_cast<std::size_t>(n))
        return values;
    for (int32_t i = 0; i < 3 * n; ++i)
    {
        // Value i has its tag at 5 + 9i and its payload one byte later; the first tag is at 5 and
        // its double at 6 to 13. Disk k then occupies results 3k, 3k + 1 and 3k + 2, as x, y and
        // radius.
        EXPECT_EQ(bytes[5 + 9 * i], 5);
        double v;
        // Copied bytewise because the payload offsets are not aligned for a double.
        std::memcpy(&v, bytes.data() + 6 + 9 * i, 8);
        values.push_back(v);
    }
    EXPECT_EQ(bytes[5 + 27 * n], 2);
    return values;
}

TEST_F(SmoothRun, AFiveHundredDiskBoxIsGrownAndWritten)
{
    CTaskSpec spec = SmoothTestSupport::BoxTask(500, 1.3, 3);
    // Setting 0 leaves out the growth of floating disks after convergence, so the final radii are
    // the loaded ones times the factor and can be checked one by one.
    spec.Special = 0;
    spec.ConvergenceCount = 5;
    spec.Convergence = 1e-4;
    std::unique_ptr<CVOREXSolverBase> solver = Create(spec);
    ASSERT_TRUE(solver);
    EXPECT_EQ(VOREXInterface::GetSupportedFileFormatForVOREXSolver().front(), ".RUD2");
    CRecorder recorder;
    solver->AddObserver(&recorder);
    solver->StartCalculation(ProcessPath());
    // Returns when the run is over; from here on the recorder can be read without its lock.
    Smooth(*solver).WaitForCalculation();

    // 10 marks the start and 3 the end; a run without a pause sends nothing between them.
    EXPECT_EQ(recorder.Labels, (std::vector<int>{10, 3}));
    EXPECT_EQ(solver->GetCalculationState(), 3);
    const CSmoothDiskDDA& s = Smooth(*solver);
    // The schedule covers the enlargement alone. The quiet steps needed for convergence come on
    // top, so the total must be larger.
    EXPECT_GT(s.StepCount(), s.Schedule().Steps);
    EXPECT_EQ(recorder.LastText("时步"), std::to_string(s.StepCount()));
    // Finding the text at position 0 means it begins with the count of quiet steps, which ends at
    // the required 5.
    EXPECT_EQ(recorder.LastText("连续时步:::最大位移增量").rfind("5 ::: ", 0), 0u);
    EXPECT_NE(recorder.LastText("Rmin ::: Rmax").find(" ::: "), std::string::npos);
    EXPECT_TRUE(recorder.HasText("密实度"));
    EXPECT_FALSE(recorder.HasText("Error"));
    EXPECT_FALSE(recorder.HasText(kEscapedDisksKey));
    EXPECT_EQ(recorder.LastText(kFinalFileKey), FinalPath().string());

    const double width = spec.XMax;
    for (int i = 0; i < 500; ++i)
    {
        // The bound is relative to the loaded radius, leaving room for rounding but not for a
        // missed growth step.
        EXPECT_NEAR(s.DiskR()[i], 1.3 * spec.Disks[i].r, 1e-12 * spec.Disks[i].r) << i;
        EXPECT_TRUE(s.DiskX()[i] > 0 && s.DiskX()[i] < width && s.DiskY()[i] > 0 && s.DiskY()[i] < width) << i;
    }
    std::size_t size = 0;
    const std::vector<double> file = ReadDiskC2(FinalPath(), size);
    EXPECT_EQ(size, 5u + 27u * 500u + 5u);
    ASSERT_EQ(file.size(), 1500u);
    for (int i = 0; i < 500; ++i)
    {
        // Exact equality is right here: the file holds the doubles bit for bit, with no conversion
        // to text or float.
        EXPECT_EQ(file[3 * i], s.DiskX()[i]);
        EXPECT_EQ(file[3 * i + 2], s.DiskR()[i]);
    }
    // The last "Disk" layer shows the final disks.
    ASSERT_EQ(recorder.LastDisk.size(), 9u * 500u);
    // A disk takes nine floats in this layer, so disk 7 starts at 63. Offset 2 is the radius and
    // offset 5 the x displacement from the loaded position, not from the previous step.
    EXPECT_EQ(recorder.LastDisk[9 * 7 + 2], static_cast<float>(s.DiskR()[7]));
    EXPECT_EQ(recorder.LastDisk[9 * 7 + 5], static_cast<float>(s.DiskX()[7] - spec.Disks[7].x));
}

TEST_F(SmoothRun, FloatingDisksGrowAfterConvergenceWithSpecialSettingOne)
{
    // The same box is run with and without floating growth, so the setting is the one cause of a
    // difference in the results.
    for (int special : {0, 1})
    {
        CTaskSpec spec = SmoothTestSupport::BoxTask(60, 1.2, 5);
        spec.Special = special;
        spec.ConvergenceCount = 3;
        spec.Convergence = 1e-4;
        std::unique_ptr<CVOREXSolverBase> solver = Create(spec, "floating" + std::to_string(special));
        CRecorder recorder;
        solver->AddObserver(&recorder);
        solver->StartCalculation(ProcessPath("floating" + std::to_string(special)));
        Smooth(*solver).WaitForCalculation();
        const CSmoothDiskDDA& s = Smooth(*solver);
        // Area of all disks after scaling by 1.2 alone; divided by the area of the region it is
        // the solid fraction to expect without floating growth.
        double grownArea = 0.0;
        for (const auto& d : spec.Disks)
            grownArea += kPi * (1.2 * d.r) * (1.2 * d.r);
        const double target = grownArea / spec.Area;
        // "密实度" comes on every enlargement step and, with floating growth, after each pass that grew.
        const long long densityTexts = std::count_if(recorder.Texts.begin(), recorder.Texts.end(),
                                                     [](const auto& t) { return t.first == "密实度"; });
        if (special == 1)
        {
            // The margin of 1e-6 is far above the 1e-12 allowed for rounding in the other case, so
            // passing means real growth.
            EXPECT_GT(s.SolidFraction(), target + 1e-6);
            EXPECT_GT(densityTexts, s.Schedule().Steps);
        }
        else
        {
            EXPECT_NEAR(s.SolidFraction(), target, 1e-12);
            EXPECT_EQ(densityTexts, s.Schedule().Steps);
        }
        // In both cases the run ends as soon as the required number of quiet steps is reached.
        EXPECT_EQ(s.QuietCount(), 3);
    }
}

TEST_F(SmoothRun, ViewLayersOfALoadedTask)
{
    CTaskSpec spec = SmoothTestSupport::BoxTask(9, 1.3, 3);
    std::unique_ptr<CVOREXSolverBase> solver = Create(spec);
    CRecorder recorder;
    solver->AddObserver(&recorder);
    // No run has been started: the layers must come from the loaded task alone, on this call.
    solver->UpdateViewImmediately(-1);
    // Nine disks of nine floats give 81, and four lines of six floats give 24. The comparison also
    // fixes the order in which the layers are sent.
    EXPECT_EQ(recorder.Layers,
              (std::vector<std::pair<std::string, int>>{
                  {"ColorBarAutoNumericalRange", 12}, {"Disk", 81}, {"CalculationArea", 24}, {"FixedLine", 24}}));
    EXPECT_EQ(recorder.LastRange, std::vector<float>(12, 0.0f));
    // Displacements are zero before any step has moved a disk. Index 9 is the x of the second
    // disk, the first value of its record.
    EXPECT_EQ(recorder.LastDisk[5], 0.0f);
    EXPECT_EQ(recorder.LastDisk[6], 0.0f);
    EXPECT_EQ(recorder.LastDisk[9], static_cast<float>(spec.Disks[1].x));
    solver->UpdateViewImmediately(0);
    EXPECT_EQ(solver->GetUpdateViewInterval(), 0);
}

TEST_F(SmoothRun, ATaskWithoutDisksWritesAnEmptyFile)
{
    CTaskSpec spec = SmoothTestSupport::BoxTask(4, 1.3, 3);
    // The walls, extent and area stay as they were, so the task is valid and merely has nothing to
    // enlarge.
    spec.Disks.clear();
    std::unique_ptr<CVOREXSolverBase> solver = Create(spec);
    ASSERT_TRUE(solver);
    CRecorder recorder;
    solver->AddObserver(&recorder);
    solver->UpdateViewImmediately(-1);
    // With no disks there is no smallest or largest value to take, and the range must come out as
    // zeros.
    EXPECT_EQ(recorder.LastRange, std::vector<float>(12, 0.0f));
    solver->StartCalculation(ProcessPath());
    Smooth(*solver).WaitForCalculation();
    EXPECT_EQ(recorder.Labels, (std::vector<int>{10, 3}));
    std::size_t size = 0;
    ReadDiskC2(FinalPath(), size);
    // The reader helper gives an empty result for this file in any case; the size shows that both
    // integers were written.
    EXPECT_EQ(size, 10u);
}

TEST_F(SmoothRun, NoQuietStepsNeededWritesTheLoadedDisks)
{
    CTaskSpec spec = SmoothTestSupport::BoxTask(9, 1.3, 3);
    // Zero required quiet steps are already met before the first step, so the run goes straight
    // from its start to the final file.
    spec.ConvergenceCount = 0;
    std::unique_ptr<CVOREXSolverBase> solver = Create(spec);
    CRecorder recorder;
    solver->AddObserver(&recorder);
    solver->StartCalculation(ProcessPath());
    Smooth(*solver).WaitForCalculation();
    EXPECT_EQ(recorder.Labels, (std::vector<int>{10, 3}));
    EXPECT_EQ(Smooth(*solver).StepCount(), 0);
    std::size_t size = 0;
    const std::vector<double> file = ReadDiskC2(FinalPath(), size);
    ASSERT_EQ(file.size(), 27u);
    // Index 3 is the x of the second disk; it must equal the loaded value exactly, since nothing
    // has moved.
    EXPECT_EQ(file[3], spec.Disks[1].x);
}

TEST_F(SmoothRun, PauseContinueAndEnd)
{
    std::unique_ptr<CVOREXSolverBase> solver = Create(EndlessTask(30));
    CRecorder recorder;
    CVOREXSolverBase* s = solver.get();
    // The hook runs on the notifying thread and holds a plain pointer, so the solver must outlive
    // the run. The recorder is declared after the solver and destroyed before it, which is why the
    // test waits for the end before leaving.
    recorder.OnStep = [s](long long step) {
        if (step == 5)
            s->PauseCalculation(); // the request is met at the end of this step
        if (step == 9)
            s->EndCalculation();
    };
    solver->AddObserver(&recorder);
    solver->StartCalculation(ProcessPath());
    // Two labels mean that the start and the pause have both arrived; from then on the run stands
    // still and its records can be read.
    recorder.WaitFor([&] { return recorder.Labels.size() == 2; });
    EXPECT_EQ(recorder.Labels.back(), 2);
    EXPECT_EQ(recorder.PausedStep, 5);
    EXPECT_EQ(solver->GetCalculationState(), 2);
    // A paused run refuses a new task and a second start.
    EXPECT_EQ(solver->LoadTaskFile(m_dir / "box.RUD2"), "计算正在进行，不能载入新的任务。");
    // A second start must change nothing: the state stays paused, and the full list of labels
    // below contains a single 10.
    solver->StartCalculation(ProcessPath());
    EXPECT_EQ(solver->GetCalculationState(), 2);
    solver->ContinueCalculation();
    EXPECT_EQ(recorder.Labels.back(), 1); // at once, on this thread
    Smooth(*solver).WaitForCalculation();
    EXPECT_EQ(recorder.Labels, (std::vector<int>{10, 2, 1, 3}));
    // The pause neither loses nor repeats a step: the end asked for at step 9 leaves the count at
    // 9.
    EXPECT_EQ(Smooth(*solver).StepCount(), 9);
    // After the run a new task may be loaded.
    EXPECT_EQ(solver->LoadTaskFile(m_dir / "box.RUD2"), "Success");
    EXPECT_EQ(solver->GetCalculationState(), 0);
}

TEST_F(SmoothRun, EndingWhilePausedKeepsThePausedDisks)
{
    std::unique_ptr<CVOREXSolverBase> solver = Create(EndlessTask(30));
    CRecorder recorder;
    CVOREXSolverBase* s = solver.get();
    recorder.OnStep = [s](long long step) {
        if (step == 4)
            s->PauseCalculation();
    };
    solver->AddObserver(&recorder);
    solver->StartCalculation(ProcessPath());
    recorder.WaitFor([&] { return recorder.Labels.size() == 2; });
    // Copied while the run is paused, before the end can cause another "Disk" layer to replace it.
    const std::vector<float> paused = recorder.LastDisk;
    solver->EndCalculation();
    Smooth(*solver).WaitForCalculation();
    EXPECT_EQ(recorder.Labels, (std::vector<int>{10, 2, 3}));
    // Ending must release the paused run without another step, so the count stays at the step of
    // the pause.
    EXPECT_EQ(Smooth(*solver).StepCount(), 4);
    std::size_t size = 0;
    const std::vector<double> file = ReadDiskC2(FinalPath(), size);
    ASSERT_EQ(file.size(), 90u);
    ASSERT_EQ(paused.size(), 270u);
    for (int i = 0; i < 30; ++i)
    {
        // The layer holds floats and the file doubles, so the file's value is narrowed before an
        // exact comparison. Records are nine floats there and three doubles here.
        EXPECT_EQ(static_cast<float>(file[3 * i]), paused[9 * i]);
        EXPECT_EQ(static_cast<float>(file[3 * i + 1]), paused[9 * i + 1]);
    }
}

TEST_F(SmoothRun, APauseWithdrawnWithinTheStepSendsNoPausedLabel)
{
    std::unique_ptr<CVOREXSolverBase> solver = Create(EndlessTask(20));
    CRecorder recorder;
    CVOREXSolverBase* s = solver.get();
    recorder.OnStep = [s](long long step) {
        if (step == 3)
        {
            // Both calls come within one notification, before the run acts on pause requests at
            // the end of the step. The withdrawal still sends label 1, but label 2 must never
            // appear.
            s->PauseCalculation();
            s->ContinueCalculation();
        }
        if (step == 6)
            s->EndCalculation();
    };
    solver->AddObserver(&recorder);
    solver->StartCalculation(ProcessPath());
    Smooth(*solver).WaitForCalculation();
    EXPECT_EQ(recorder.Labels, (std::vector<int>{10, 1, 3}));
}

// Run at fixed counts: a tuned run starts on one thread and keeps it where teams do not pay. The
// model is large enough that even the solve, whose team is the smallest of a step's loops (a thread
// per four blocks of disks), forms a team of eight.
TEST_F(SmoothRun, OneAndEightThreadsAgreeAfterFiftySteps)
{
    // Eight threads times four blocks each: the size at which the solve can occupy the whole team.
    constexpr int kDisks = 8 * 4 * static_cast<int>(DiskDDASolver::kReductionBlock);
    std::vector<std::vector<double>> results;
    for (int threads : {1, 8})
    {
        std::unique_ptr<CVOREXSolverBase> solver = Create(EndlessTask(kDisks), "threads" + std::to_string(threads));
        // Fixed before the start so that the run holds this count from its first step.
        Smooth(*solver).FixThreadCount(threads);
        CRecorder recorder;
        CVOREXSolverBase* s = solver.get();
        recorder.OnStep = [s](long long step) {
            if (step == 50)
                s->EndCalculation();
        };
        solver->AddObserver(&recorder);
        solver->StartCalculation(ProcessPath("threads" + std::to_string(threads)));
        Smooth(*solver).WaitForCalculation();
        EXPECT_EQ(Smooth(*solver).StepCount(), 50);
        EXPECT_EQ(Smooth(*solver).LastThreadCount(), threads);
        // The thread count alone does not show that the work was shared; the largest team seen in
        // the solve does. Without this check, two runs on one thread would agree trivially.
        EXPECT_EQ(Smooth(*solver).LastProfile().LargestSolveTeam, threads) << "the team did not form";
        // Joins x, y and radius into one vector per run, so a single loop compares the whole final
        // state.
        std::vector<double> v = Smooth(*solver).DiskX();
        v.insert(v.end(), Smooth(*solver).DiskY().begin(), Smooth(*solver).DiskY().end());
        v.insert(v.end(), Smooth(*solver).DiskR().begin(), Smooth(*solver).DiskR().end());
        results.push_back(v);
    }
    ASSERT_EQ(results[0].size(), results[1].size());
    // The relative part scales with the value, and the absolute part covers values near zero. For
    // a coordinate of 0.01 the runs may differ by 1.1e-14.
    for (std::size_t i = 0; i < results[0].size(); ++i)
        EXPECT_NEAR(results[0][i], results[1][i], 1e-12 * std::fabs(results[0][i]) + 1e-15) << i;

    // A tuned run never uses more threads than the thread that started it had.
    const int saved = omp_get_max_threads();
    // Set on the thread that will start the run, since its limit is the one the run must respect.
    omp_set_num_threads(2);
    std::unique_ptr<CVOREXSolverBase> solver = Create(EndlessTask(300), "tuned");
    CVOREXSolverBase* s = solver.get();
    CRecorder recorder;
    recorder.OnStep = [s](long long step) {
        if (step == 60)
            s->EndCalculation();
    };
    solver->AddObserver(&recorder);
    solver->StartCalculation(ProcessPath("tuned"));
    Smooth(*solver).WaitForCalculation();
    // Restored after the run so that later tests in this process keep their own thread count.
    omp_set_num_threads(saved);
    EXPECT_GE(Smooth(*solver).LastThreadCount(), 1);
    EXPECT_LE(Smooth(*solver).LastThreadCount(), 2);
}

TEST_F(SmoothRun, DestroyingMidRunOrPausedAndEndingRightAfterStartAreClean)
{
    {
        std::unique_ptr<CVOREXSolverBase> solver = Create(EndlessTask(50));
        CRecorder recorder;
        solver->AddObserver(&recorder);
        solver->StartCalculation(ProcessPath());
        // Waits until steps are known to have been taken, so that the solver is destroyed in the
        // middle of its work.
        recorder.WaitFor([&] { return recorder.Step >= 3; });
        // Reset by hand because the recorder, declared later, would otherwise be destroyed first
        // while the run was still sending to it. The end label arrives during this call.
        solver.reset(); // ends the run and joins its thread
        EXPECT_EQ(recorder.Labels.back(), 3);
    }
    {
        std::unique_ptr<CVOREXSolverBase> solver = Create(EndlessTask(50));
        CRecorder recorder;
        CVOREXSolverBase* s = solver.get();
        recorder.OnStep = [s](long long step) {
            if (step == 2)
                s->PauseCalculation();
        };
        solver->AddObserver(&recorder);
        solver->StartCalculation(ProcessPath());
        recorder.WaitFor([&] { return recorder.Labels.size() == 2; });
        // The run is asleep in its pause, so destruction has to wake it before joining. The labels
        // show that it ends directly, with no continue label in between.
        solver.reset();
        EXPECT_EQ(recorder.Labels, (std::vector<int>{10, 2, 3}));
    }
    {
        // The run is held at its start label until the end is asked for, so the end comes before
        // the first step however the threads are scheduled.
        std::unique_ptr<CVOREXSolverBase> solver = Create(EndlessTask(50));
        CRecorder recorder;
        std::promise<void> endAsked;
        // A shared future can be copied, which std::function requires of the lambda that captures
        // it; a plain future can only be moved.
        std::shared_future<void> asked = endAsked.get_future().share();
        recorder.OnLabel = [asked](int label) {
            if (label == 10)
                asked.wait();
        };
        solver->AddObserver(&recorder);
        solver->StartCalculation(ProcessPath());
        // The end must be asked for before the promise is set. In the other order the run could
        // leave its start label and take steps first.
        solver->EndCalculation();
        endAsked.set_value();
        Smooth(*solver).WaitForCalculation();
        EXPECT_EQ(recorder.Labels, (std::vector<int>{10, 3}));
        EXPECT_EQ(Smooth(*solver).StepCount(), 0);
        // A run ended before its first step still writes its final file.
        EXPECT_TRUE(std::filesystem::exists(FinalPath()));
    }
}

TEST_F(SmoothRun, AFinalFileThatCannotBeWrittenIsReportedBeforeTheEnd)
{
    CTaskSpec spec = SmoothTestSupport::BoxTask(9, 1.3, 3);
    // No steps are needed, so the run reaches the writing of the file at once.
    spec.ConvergenceCount = 0;
    std::unique_ptr<CVOREXSolverBase> solver = Create(spec);
    CRecorder recorder;
    solver->AddObserver(&recorder);
    // The final file belongs in the folder of the process file; as that folder does not exist,
    // opening it for writing fails.
    const std::filesystem::path missing = m_dir / "no such folder" / "box (20261213130000).VXFP2";
    solver->StartCalculation(missing);
    Smooth(*solver).WaitForCalculation();
    const std::string error = recorder.LastText("Error");
    // The message must contain the full path that was tried, not just say that writing failed.
    EXPECT_NE(error.find((m_dir / "no such folder" / "box  (Autosave_20261213140000).DiskC2").string()),
              std::string::npos)
        << error;
    // Stops the test before back() is called on a list that might be empty.
    ASSERT_GE(recorder.Events.size(), 2u);
    // As the end label is the last event, the error text found below must have come before it; an
    // observer that stops listening at label 3 still gets the reason.
    EXPECT_EQ(recorder.Events.back(), "label 3");
    EXPECT_NE(std::find(recorder.Events.begin(), recorder.Events.end(), "text Error"), recorder.Events.end());
    EXPECT_FALSE(recorder.HasText(kFinalFileKey));
}

TEST_F(SmoothRun, ANonFiniteSolveEndsTheRunAndKeepsTheLastGoodDisks)
{
    CTaskSpec spec = SmoothTestSupport::BoxTask(9, 1.3, 3);
    spec.TimeStep = 1e-300; // masses overflow to infinity: the first solve cannot be finite
    std::unique_ptr<CVOREXSolverBase> solver = Create(spec);
    CRecorder recorder;
    solver->AddObserver(&recorder);
    solver->StartCalculation(ProcessPath());
    Smooth(*solver).WaitForCalculation();
    // The failed run ends with the same labels as a normal one, so this text is what tells them
    // apart.
    EXPECT_NE(recorder.LastText("Error").find("时步方程求解失败"), std::string::npos);
    EXPECT_EQ(recorder.Labels, (std::vector<int>{10, 3}));
    std::size_t size = 0;
    const std::vector<double> file = ReadDiskC2(FinalPath(), size);
    // A final file is still written, with three values for each of the nine disks. The y values
    // must equal the loaded ones exactly, which shows that nothing from the failed solve reached
    // the positions.
    ASSERT_EQ(file.size(), 27u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(file[3 * i + 1], spec.Disks[i].y);
}

} // namespace
} // namespace SmoothDiskDDASolver
