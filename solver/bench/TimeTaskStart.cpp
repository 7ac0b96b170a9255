// vorex_time_task_start: how long a task takes to load and to start, as the solver window meets it.
//
//   vorex_time_task_start TASK.Sol2|TASK.RUD2 [--threads N]
//
// Prints, in milliseconds: the load through the solver factory (what the window's "读取计算任务"
// waits for), the export of all view layers that follows it (with a copy of every layer, as the
// window's observer bridge makes), then for the start: each start-up stage the solver reports
// ("启动进度"), the started label (when the window shows the start time) and the first finished
// step. The run is then ended and its files are removed. Run it a few times and take the median:
// the first run after writing a big task also pays for reading it from disk. --help or -h prints
// the usage; a bad command line (an unknown option among them) is refused with exit code 2.
#include "CDiskDDA.h"
#include "CSmoothDiskDDA.h"
#include "CVOREXObserverBase.h"
#include "CVOREXSolverBase.h"
#include "PassiveOpenMPWait.h"
#include "RunStates.h"
#include "ToolCommandLine.h"
#include "VOREXSolverFunctions.h"

#include <omp.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

const char* const kUsage = "usage: vorex_time_task_start TASK.Sol2|TASK.RUD2 [--threads N]\n";

double Ms(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Records when each notification arrives; copies the view layers as the window's bridge does.
class CTimingObserver : public VOREXInterface::CVOREXObserverBase
{
public:
    explicit CTimingObserver(Clock::time_point start) : m_start(start) {}

    void SendCalculationStateLabel(int label) override
    {
        Record("label " + std::to_string(label));
        std::lock_guard lock(m_mutex);
        if (label == VOREXInterface::LabelStarted)
            m_started = true;
        if (label == VOREXInterface::LabelFinished)
            m_finished = true;
        m_changed.notify_all();
    }
    void SendViewData(const std::string& layerName, int floatCount, const float* floats) override
    {
        m_copy.assign(floats, floats + (floatCount > 0 ? floatCount : 0));
        (void)layerName;
    }
    void SendCalculationProgressData(long long finishedSteps, double) override
    {
        std::lock_guard lock(m_mutex);
        if (!m_stepped)
            Append("first step " + std::to_string(finishedSteps));
        m_stepped = true;
        m_changed.notify_all();
    }
    void SendTextData(const std::string& key, const std::string& value) override
    {
        if (key == "启动进度")
            Record("  " + value);
    }

    void Restart(Clock::time_point start)
    {
        std::lock_guard lock(m_mutex);
        m_start = start;
        m_rows.clear();
    }
    // Waits for the first step (or the end of a run that took none).
    void WaitForFirstStep()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_stepped || m_finished; });
    }
    void WaitForFinish()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_finished; });
    }
    std::vector<std::string> Rows()
    {
        std::lock_guard lock(m_mutex);
        return m_rows;
    }

private:
    void Record(const std::string& what)
    {
        std::lock_guard lock(m_mutex);
        Append(what);
    }
    void Append(const std::string& what)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%10.1f ms  ", Ms(m_start, Clock::now()));
        m_rows.push_back(text + what);
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    Clock::time_point m_start;
    std::vector<std::string> m_rows;
    std::vector<float> m_copy;
    bool m_started = false, m_stepped = false, m_finished = false;
};

} // namespace

int main(int argc, char** argv)
{
    RestartWithPassiveOpenMPWaitUnlessChosen(argv);
    if (const int asked = BenchTools::UsageIfAsked(argc, argv, kUsage); asked >= 0)
        return asked;
    const auto refuse = [](std::string_view problem) {
        return BenchTools::RefuseCommandLine("vorex_time_task_start", problem, kUsage);
    };
    if (argc < 2)
        return refuse({});
    if (BenchTools::IsOption(argv[1]))
        return refuse("unknown option " + std::string(argv[1]) + " (the first argument is the task)");
    for (int i = 2; i < argc; ++i)
    {
        int threads = 0;
        if (std::string_view(argv[i]) != "--threads")
            return refuse((BenchTools::IsOption(argv[i]) ? "unknown option " : "unknown argument ") +
                          std::string(argv[i]));
        if (i + 1 >= argc || !BenchTools::ParseValue(argv[++i], threads) || threads < 1)
            return refuse("--threads needs a whole number of at least 1");
        omp_set_num_threads(threads);
    }
    DiskDDASolver::RegisterDiskDDASolver();
    SmoothDiskDDASolver::RegisterSmoothDiskDDASolver();
    const std::filesystem::path task = argv[1];

    Clock::time_point start = Clock::now();
    std::string message;
    std::unique_ptr<VOREXInterface::CVOREXSolverBase> solver(VOREXInterface::CreatVOREXSolver(task, message));
    const double load = Ms(start, Clock::now());
    if (!solver)
    {
        std::fprintf(stderr, "not loaded: %s\n", message.c_str());
        return 1;
    }
    CTimingObserver observer(start);
    solver->AddObserver(&observer);
    start = Clock::now();
    solver->UpdateViewImmediately(-1);
    const double view = Ms(start, Clock::now());
    std::printf("%s\n  load (factory, read and check)   %10.1f ms\n  view layers, exported and copied %10.1f ms\n",
                task.string().c_str(), load, view);

    std::filesystem::path process = task;
    process.replace_extension();
    process += " (00000000000000).VXFP2"; // the window's name with a start time of zeros
    start = Clock::now();
    observer.Restart(start);
    solver->StartCalculation(process);
    observer.WaitForFirstStep();
    solver->EndCalculation();
    observer.WaitForFinish();
    std::printf("  start (from StartCalculation):\n");
    for (const std::string& row : observer.Rows())
        std::printf("  %s\n", row.c_str());
    solver.reset();
    // The run's files: the process file and the final file beside the task.
    const std::string stem = task.stem().string();
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(task.parent_path().empty() ? "." : task.parent_path()))
    {
        const std::string name = entry.path().filename().string();
        if (name.rfind(stem + " ", 0) == 0 &&
            (name.find("(00000000000000)") != std::string::npos || name.find("(Autosave_") != std::string::npos))
            std::filesystem::remove(entry.path(), ignored);
    }
    return 0;
}
