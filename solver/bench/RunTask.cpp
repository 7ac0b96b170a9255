// vorex_run_task: runs one solver task headless through the exported solver interface and
// reports how fast it went.
//
//   vorex_run_task TASK.Sol2 [--threads N] [--steps N] [--process FILE]
//
// --threads pins the OpenMP thread count (the solver's own tuning is then held at N);
// --steps ends the run after N steps; --process names the calculation-process file (default:
// the task path with the extension .VXFP2). Prints the state rows the solver reports, the
// per-phase timing report, steps per second and disk-steps per second. Exit code 0 when the
// run finished without an error row, 1 otherwise, 2 for a bad command line or task.
#include "CSolverPlatform.h"
#include "CVOREXObserverBase.h"
#include "CVOREXSolverBase.h"
#include "VOREXSolverFunctions.h"

#include "CDiskDDA.h"
#include "CSmoothDiskDDA.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// Holds the thread count at the requested value and sends the debug log to standard error.
class CPinnedPlatform : public CSolverPlatform
{
public:
    explicit CPinnedPlatform(int threads) : m_threads(threads) {}
    void SetDefaultThreadCount(int threads) override
    {
        CSolverPlatform::SetDefaultThreadCount(m_threads > 0 ? m_threads : threads);
    }
    void DebugLine(const std::string& text) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::cerr << text << '\n';
    }

private:
    int m_threads;
    std::mutex m_mutex;
};

class CRunObserver : public VOREXInterface::CVOREXObserverBase
{
public:
    void SendCalculationStateLabel(int label) override
    {
        if (label == VOREXInterface::LabelFinished)
            finished = true;
    }
    void SendCalculationProgressData(long long finishedSteps, double calculatedTimeSeconds) override
    {
        steps = finishedSteps;
        simulatedSeconds = calculatedTimeSeconds;
    }
    // Keeps the last value of each state row; errors are shown at once.
    void SendTextData(const std::string& key, const std::string& value) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (key == "错误")
        {
            failed = true;
            std::cout << key << ": " << value << std::endl;
        }
        auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row.first == key; });
        if (it == rows.end())
            rows.emplace_back(key, value);
        else
            it->second = value;
    }
    void PrintRows()
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto& [key, value] : rows)
            std::cout << key << ": " << value << '\n';
    }

    std::atomic<bool> finished{false};
    std::atomic<bool> failed{false};
    std::atomic<long long> steps{0};
    std::atomic<double> simulatedSeconds{0.0};
    std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> rows;
};

int Usage()
{
    std::cerr << "usage: vorex_run_task TASK.Sol2 [--threads N] [--steps N] [--process FILE]\n";
    return 2;
}

long long DiskCount(VOREXInterface::CVOREXSolverBase& solver)
{
    // The task table: column count, titles, then rows of (name, value).
    const std::vector<std::string> table = solver.GetTaskInformation();
    for (std::size_t i = 3; i + 1 < table.size(); i += 2)
        if (table[i] == "圆盘数量")
            return std::atoll(table[i + 1].c_str());
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    std::filesystem::path task = argv[1];
    int threads = 0;
    long long stepLimit = 0;
    std::filesystem::path processFile;
    for (int i = 2; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            return Usage();
        if (arg == "--threads")
            threads = std::atoi(argv[++i]);
        else if (arg == "--steps")
            stepLimit = std::atoll(argv[++i]);
        else if (arg == "--process")
            processFile = argv[++i];
        else
            return Usage();
    }
    if (processFile.empty())
        processFile = std::filesystem::path(task).replace_extension(".VXFP2");

    CPinnedPlatform platform(threads);
    SetSolverPlatform(&platform);
    DiskDDASolver::RegisterDiskDDASolver();
    SmoothDiskDDASolver::RegisterSmoothDiskDDASolver();

    std::string message;
    std::unique_ptr<VOREXInterface::CVOREXSolverBase> solver(VOREXInterface::CreatVOREXSolver(task, message));
    if (!solver)
    {
        std::cerr << message << '\n';
        SetSolverPlatform(nullptr);
        return 2;
    }
    const long long disks = DiskCount(*solver);
    std::cout << "task: " << task.string() << ", disks: " << disks << '\n';

    CRunObserver observer;
    solver->AddObserver(&observer);
    const auto start = std::chrono::steady_clock::now();
    solver->StartCalculation(processFile);
    bool endRequested = false;
    while (!observer.finished)
    {
        if (stepLimit > 0 && !endRequested && observer.steps >= stepLimit)
        {
            solver->EndCalculation();
            endRequested = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    solver->RemoveObserver(&observer);
    solver.reset(); // joins the calculation thread
    SetSolverPlatform(nullptr);

    observer.PrintRows();
    const long long steps = observer.steps;
    std::printf("steps: %lld, simulated time: %.6g s, wall time: %.3f s\n", steps, observer.simulatedSeconds.load(),
                seconds);
    if (seconds > 0)
        std::printf("steps per second: %.1f, disk-steps per second: %.4g\n", steps / seconds,
                    static_cast<double>(steps) * static_cast<double>(disks) / seconds);
    std::printf("process file: %s\n", processFile.string().c_str());
    // The final model file is written beside the task, named after it with an autosave mark.
    for (const auto& entry : std::filesystem::directory_iterator(task.has_parent_path() ? task.parent_path() : "."))
    {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".VXF2" && name.rfind(task.stem().string() + " (Autosave_", 0) == 0)
            std::printf("final model file: %s\n", entry.path().string().c_str());
    }
    return observer.failed ? 1 : 0;
}
