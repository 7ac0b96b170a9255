// vorex_run_task: runs one solver task headless through the exported solver interface and
// reports what the run did and how fast it went.
//
//   vorex_run_task TASK.Sol2 [--threads N] [--steps N] [--process FILE] [--timing] [--energy]
//                  [--solve-local-passes 0|1] [--solve-cluster-disks N]
//
// --threads pins the OpenMP thread count (at most the processor count; the solver's own tuning
// is then held at it); --steps ends the run after exactly N steps (earlier when the task's own
// end comes first); --process names the calculation-process file (default: the task path with
// the extension .VXFP2; never the task itself); --timing prints the solver's per-phase timing
// report on standard error (each phase by name, in milliseconds over the whole run); --energy
// audits the disks', the contact springs' and the bonds' energy after every step against the kinetic
// energy the run started with and the work of the moving lines (see CEnergyAudit). Prints
// the state rows the solver reports and a summary: simulated
// time, steps, wall time, disk-steps per second, the largest speed and the largest overlap at the
// end, disks that left the calculation area, and the files this run wrote. Exit code 0 when the
// run finished without an error row, 1 otherwise, 2 for a bad command line (an unknown option
// among them) or task; --help or -h prints the usage and runs nothing. Unless
// OMP_WAIT_POLICY is set, OpenMP threads wait by a short spin and then sleep.
// --solve-local-passes is a benchmarking option: 0 solves every open-close pass over the whole
// system at once, to compare with the default 1 (later passes solved first near their changes);
// --solve-cluster-disks N (1 to 4) sweeps clusters of up to N strongly coupled disks as one block in
// the preconditioner (default 1, disk by disk).
#include "CSolverPlatform.h"
#include "CVOREXObserverBase.h"
#include "CVOREXSolverBase.h"
#include "PassiveOpenMPWait.h"
#include "VOREXSolverFunctions.h"

#include "CCalculationProcessFileWriter.h"
#include "CDiskCalculation.h"
#include "CDiskDDA.h"
#include "CSmoothDiskDDA.h"
#include "CTaskStreamReader.h"
#include "CTimeStepSequence.h"
#include "EnergyAudit.h"
#include "FileBytes.h"
#include "ToolCommandLine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include <unistd.h>

namespace
{
// Holds the thread count at the requested value; the solver's debug report goes to standard
// error only when asked for.
class CPinnedPlatform : public CSolverPlatform
{
public:
    CPinnedPlatform(int threads, bool timing) : m_threads(threads), m_timing(timing) {}
    void SetDefaultThreadCount(int threads) override
    {
        CSolverPlatform::SetDefaultThreadCount(m_threads > 0 ? m_threads : threads);
    }
    void DebugLine(const std::string& text) override
    {
        if (!m_timing)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        std::cerr << text << '\n';
    }

private:
    int m_threads;
    bool m_timing;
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
    // Runs on the calculation thread after each step: ending here ends the run after exactly
    // stepLimit steps.
    void SendCalculationProgressData(long long finishedSteps, double calculatedTimeSeconds) override
    {
        steps = finishedSteps;
        simulatedSeconds = calculatedTimeSeconds;
        if (stepLimit > 0 && finishedSteps >= stepLimit && solver != nullptr)
            solver->EndCalculation();
    }
    // Keeps the last value of each state row; errors are shown at once.
    void SendTextData(const std::string& key, const std::string& value) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The disk DDA solver reports a failed run under "错误", the enlargement solver under "Error".
        if (key == DiskDDASolver::kCalculationErrorKey || key == SmoothDiskDDASolver::kSmoothErrorKey)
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
    std::string Row(const std::string& key)
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto& [k, value] : rows)
            if (k == key)
                return value;
        return {};
    }

    VOREXInterface::CVOREXSolverBase* solver = nullptr;
    long long stepLimit = 0;
    std::atomic<bool> finished{false};
    std::atomic<bool> failed{false};
    std::atomic<long long> steps{0};
    std::atomic<double> simulatedSeconds{0.0};
    std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> rows;
};

// Ends a run once the disks' kinetic energy, translational and rotational (a disk's moment of
// inertia m r^2 / 2), falls below Fraction * N * mean mass * g * 0.02 m: the energy of every disk
// lifted two centimetres, scaled down. Checked at the start of every tenth step, on the calculation
// thread, from the results of the step before.
struct CRestWatch
{
    double Fraction = 0.0, Threshold = 0.0, Energy = 0.0, SimulatedSeconds = 0.0, WallSeconds = 0.0;
    long long Step = -1;
    long long TopsEvery = 0; // > 0: print the pile's tops every that many steps (a multiple of 10)
    std::vector<double> Tops;
    std::chrono::steady_clock::time_point Start;

    // One row of the pile's tops: the 99th percentile of the disks' tops (y + r) and the highest
    // top (m), so a disk thrown up out of a resting pile shows as a gap between the two.
    void PrintTops(const DiskDDASolver::CTimeStepSequence& seq, double energy, double threshold)
    {
        const DiskDDASolver::CSolverArrays& a = seq.Arrays;
        const std::size_t n = static_cast<std::size_t>(a.DiskCount);
        Tops.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            Tops[i] = a.DiskY[i] + a.DiskRadius[i];
        const auto p99 = Tops.begin() + static_cast<std::ptrdiff_t>(0.99 * static_cast<double>(n - 1));
        std::nth_element(Tops.begin(), p99, Tops.end());
        const double highest = *std::max_element(p99, Tops.end());
        std::printf("tops: step %lld, %.4g s: 99th percentile %.5g m, highest %.5g m; kinetic energy %.4g J "
                    "(rest bound %.4g J)\n",
                    static_cast<long long>(seq.StepCount()), seq.CurrentTime(), *p99, highest, energy, threshold);
    }

    bool Watch(const DiskDDASolver::CTimeStepSequence& seq)
    {
        const long long steps = seq.StepCount();
        if (Step >= 0 || steps == 0 || steps % 10 != 0)
            return false;
        const DiskDDASolver::CSolverArrays& a = seq.Arrays;
        const std::size_t n = static_cast<std::size_t>(a.DiskCount);
        if (n == 0)
            return false;
        double energy = 0.0, mass = 0.0;
        for (std::size_t i = 0; i < n; ++i)
        {
            const double m = a.DiskMass[i], r = a.DiskRadius[i];
            energy += 0.5 * m * (a.DiskVelocityX[i] * a.DiskVelocityX[i] + a.DiskVelocityY[i] * a.DiskVelocityY[i]) +
                      0.25 * m * r * r * a.DiskAngularVelocity[i] * a.DiskAngularVelocity[i];
            mass += m;
        }
        Threshold = Fraction * mass * 9.81 * 0.02; // N * mean mass = the total mass
        Energy = energy;
        if (TopsEvery > 0 && steps % TopsEvery == 0)
            PrintTops(seq, energy, Threshold);
        if (!(energy < Threshold))
            return false;
        Step = steps;
        SimulatedSeconds = seq.CurrentTime();
        WallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
        return true;
    }
};

const char* const kUsage =
    "usage: vorex_run_task TASK.Sol2 [--threads N] [--steps N] [--process FILE] [--timing] "
    "[--rest-energy F [--tops N]] [--energy] [--solve-local-passes 0|1] [--solve-cluster-disks N]\n"
    "       vorex_run_task --summary MODEL.VXF2\n"
    "  --threads N   OpenMP threads, 1 to the processor count\n"
    "  --steps N     end after exactly N steps (N >= 1)\n"
    "  --rest-energy F  end once the disks' kinetic energy (moving and turning) falls below\n"
    "                F * N * mean mass * 9.81 m/s^2 * 0.02 m (a disk task; checked every 10 steps)\n"
    "  --tops N      with --rest-energy: every N steps (a multiple of 10) print the 99th percentile\n"
    "                of the disks' tops, the highest top and the kinetic energy\n"
    "  --energy      after every step, compare the kinetic energy with the kinetic energy the run\n"
    "                started with, the potential energy the disks released and the work moving\n"
    "                lines did on them; print the largest excess, the largest rise of the total\n"
    "                and the largest rise of the total with the contact springs' and bonds' energy\n"
    "  --process F   calculation-process file (default TASK with .VXFP2), not the task itself\n"
    "  --timing      print the solver's per-phase timing report (milliseconds per phase over the\n"
    "                whole run) on standard error\n"
    "  --solve-local-passes 0|1  benchmarking option: 0 solves every open-close pass over all\n"
    "                the disks at once, 1 (the default) solves later passes first near the contacts\n"
    "                that changed\n"
    "  --solve-cluster-disks N  benchmarking option: the preconditioner sweeps clusters of at most\n"
    "                N (1 to 4) strongly coupled disks as one block; 1 sweeps disk by disk (default 1)\n"
    "  --summary F   print the end state of a final model file (disks, largest speed and overlap)\n"
    "  --help, -h    print this text\n";

int Usage(std::string_view problem) { return BenchTools::RefuseCommandLine("vorex_run_task", problem, kUsage); }

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error))
        return true;
    return std::filesystem::weakly_canonical(a, error) == std::filesystem::weakly_canonical(b, error);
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

struct CEndState
{
    bool Read = false;
    long long Disks = 0;
    double LargestSpeed = 0;   // m/s
    double LargestOverlap = 0; // m, between two disks or a disk and a fixed line
    // The floor is the lowest horizontal fixed line. The pile's height is the 99th percentile of the
    // disks' tops above it; the floor's contact force is its stiffness times these overlaps.
    bool HasFloor = false;
    double PileHeight = 0;          // m
    double LargestFloorOverlap = 0; // m
    double FloorOverlapSum = 0;     // m, over every disk touching the floor
};

// The end state from the final model file: the disks' velocities, and their overlaps found through
// a uniform grid of cells as large as the largest disk's diameter (linear in the disks).
CEndState ReadEndState(const std::filesystem::path& modelFile)
{
    CEndState end;
    std::vector<char> bytes;
    std::string error;
    if (modelFile.empty() || !ReadFileBytes(modelFile, bytes, error))
        return end;
    CDataStream stream;
    stream.Assign(std::move(bytes));
    DiskDDASolver::CTaskModel model;
    if (DiskDDASolver::ReadTaskStream(stream, DiskDDASolver::ETaskLayout::ModelFile, "KELMORATH.2D-Solver V1.1",
                                      model) != "Success")
        return end;
    end.Read = true;
    const auto& disks = model.TaskDisks;
    end.Disks = static_cast<long long>(disks.size());
    double largestRadius = 0;
    for (const auto& d : disks)
    {
        end.LargestSpeed = std::max(end.LargestSpeed, std::hypot(d.InitVelocityX, d.InitVelocityY));
        largestRadius = std::max(largestRadius, d.Radius);
    }
    if (disks.empty() || !(largestRadius > 0))
        return end;
    const double cell = 2 * largestRadius;
    const auto key = [&](long long cx, long long cy) { return cx * 1000003LL + cy; };
    std::unordered_map<long long, std::vector<std::size_t>> cells;
    for (std::size_t i = 0; i < disks.size(); ++i)
        cells[key(std::llround(std::floor(disks[i].X / cell)), std::llround(std::floor(disks[i].Y / cell)))].push_back(
            i);
    for (std::size_t i = 0; i < disks.size(); ++i)
    {
        const long long cx = std::llround(std::floor(disks[i].X / cell)),
                        cy = std::llround(std::floor(disks[i].Y / cell));
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy)
            {
                const auto it = cells.find(key(cx + dx, cy + dy));
                if (it == cells.end())
                    continue;
                for (std::size_t j : it->second)
                    if (j > i)
                        end.LargestOverlap = std::max(end.LargestOverlap,
                                                      disks[i].Radius + disks[j].Radius -
                                                          std::hypot(disks[j].X - disks[i].X, disks[j].Y - disks[i].Y));
            }
    }
    double floorY = 0;
    for (const auto& line : model.TaskFixedLines)
        if (line.Y1 == line.Y2 && line.X1 != line.X2 && (!end.HasFloor || line.Y1 < floorY))
            end.HasFloor = true, floorY = line.Y1;
    if (end.HasFloor)
    {
        std::vector<double> tops;
        tops.reserve(disks.size());
        for (const auto& d : disks)
        {
            tops.push_back(d.Y + d.Radius - floorY);
            const double overlap = d.Radius - (d.Y - floorY);
            if (overlap > 0)
            {
                end.FloorOverlapSum += overlap;
                end.LargestFloorOverlap = std::max(end.LargestFloorOverlap, overlap);
            }
        }
        const auto rank = static_cast<std::ptrdiff_t>(0.99 * static_cast<double>(tops.size() - 1));
        std::nth_element(tops.begin(), tops.begin() + rank, tops.end());
        end.PileHeight = tops[static_cast<std::size_t>(rank)];
    }
    for (const auto& line : model.TaskFixedLines)
    {
        const double lx = line.X2 - line.X1, ly = line.Y2 - line.Y1, length2 = lx * lx + ly * ly;
        if (!(length2 > 0))
            continue;
        for (const auto& d : disks)
        {
            const double t = std::clamp(((d.X - line.X1) * lx + (d.Y - line.Y1) * ly) / length2, 0.0, 1.0);
            end.LargestOverlap =
                std::max(end.LargestOverlap, d.Radius - std::hypot(d.X - line.X1 - t * lx, d.Y - line.Y1 - t * ly));
        }
    }
    return end;
}
} // namespace

static void PrintEndState(const CEndState& end)
{
    std::printf("  at the end: largest speed %.3g m/s, largest overlap %.3g m\n", end.LargestSpeed,
                std::max(0.0, end.LargestOverlap));
    if (end.HasFloor)
        std::printf("  pile: height %.5g m (99th percentile of the disks' tops), floor overlap largest %.4g m, "
                    "sum %.5g m\n",
                    end.PileHeight, end.LargestFloorOverlap, end.FloorOverlapSum);
}

// The end state of a final model file another run wrote (the solver program, for example).
int PrintModelSummary(const std::filesystem::path& modelFile)
{
    const CEndState end = ReadEndState(modelFile.string());
    if (!end.Read)
    {
        std::cerr << "vorex_run_task: cannot read the model file " << modelFile.string() << '\n';
        return 1;
    }
    std::printf("  disks: %lld\n", end.Disks);
    PrintEndState(end);
    return 0;
}

// The last change of a file (the earliest time when it has none).
static std::filesystem::file_time_type ModifiedTime(const std::filesystem::path& file)
{
    std::error_code error;
    const auto time = std::filesystem::last_write_time(file, error);
    return error ? std::filesystem::file_time_type::min() : time;
}

struct CRunOptions
{
    std::filesystem::path Task;
    int Threads = 0;
    long long StepLimit = 0;
    bool Timing = false;
    double RestEnergy = 0.0;
    long long TopsEvery = 0;
    bool Energy = false;
    int SolveClusterDisks = 0; // 0: the solver's own
    int SolveLocalPasses = 1;
    std::filesystem::path ProcessFile;
};

// Reads the command line of a run into o. Returns -1 when it is sound, else the exit code of the
// refusal (its message already printed).
static int ParseRunOptions(int argc, char** argv, CRunOptions& o)
{
    o.Task = argv[1];
    for (int i = 2; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        if (arg == "--timing" || arg == "--energy")
        {
            (arg == "--timing" ? o.Timing : o.Energy) = true;
            continue;
        }
        if (arg != "--threads" && arg != "--steps" && arg != "--process" && arg != "--rest-energy" && arg != "--tops" &&
            arg != "--solve-local-passes" && arg != "--solve-cluster-disks")
            return Usage((BenchTools::IsOption(arg) ? "unknown option " : "unknown argument ") + std::string(arg));
        if (i + 1 >= argc)
            return Usage(std::string(arg) + " needs a value");
        const std::string_view value = argv[++i];
        if (arg == "--threads")
        {
            if (!BenchTools::ParseValue(value, o.Threads) || o.Threads < 1)
                return Usage("--threads needs a whole number of at least 1, not \"" + std::string(value) + "\"");
        }
        else if (arg == "--steps")
        {
            if (!BenchTools::ParseValue(value, o.StepLimit) || o.StepLimit < 1)
                return Usage("--steps needs a whole number of at least 1, not \"" + std::string(value) + "\"");
        }
        else if (arg == "--rest-energy")
        {
            if (!BenchTools::ParseValue(value, o.RestEnergy) || !(o.RestEnergy > 0) || !std::isfinite(o.RestEnergy))
                return Usage("--rest-energy needs a positive number, not \"" + std::string(value) + "\"");
        }
        else if (arg == "--solve-local-passes")
        {
            if (value != "0" && value != "1")
                return Usage("--solve-local-passes needs 0 or 1, not \"" + std::string(value) + "\"");
            o.SolveLocalPasses = value == "1" ? 1 : 0;
        }
        else if (arg == "--tops")
        {
            if (!BenchTools::ParseValue(value, o.TopsEvery) || o.TopsEvery < 10 || o.TopsEvery % 10 != 0)
                return Usage("--tops needs a multiple of 10, not \"" + std::string(value) + "\"");
        }
        else if (arg == "--solve-cluster-disks")
        {
            if (!BenchTools::ParseValue(value, o.SolveClusterDisks) || o.SolveClusterDisks < 1 ||
                o.SolveClusterDisks > 4)
                return Usage("--solve-cluster-disks needs a whole number from 1 to 4, not \"" + std::string(value) +
                             "\"");
        }
        else if (value.empty())
            return Usage("--process needs a file name");
        else
            o.ProcessFile = std::filesystem::path(value);
    }
    if (o.ProcessFile.empty())
        o.ProcessFile = std::filesystem::path(o.Task).replace_extension(".VXFP2");
    if (SameFile(o.ProcessFile, o.Task))
        return Usage("the process file must not be the task file: " + o.ProcessFile.string());
    std::error_code status;
    if (std::filesystem::is_directory(o.ProcessFile, status))
        return Usage("the process file names a folder: " + o.ProcessFile.string());
    return -1;
}

// The state rows and the summary of a finished run (seconds of wall time, disks of the task).
static void PrintRunSummary(CRunObserver& observer, const CRestWatch& rest, double restEnergy, double seconds,
                            long long disks, const std::filesystem::path& processFile,
                            std::filesystem::file_time_type processBefore)
{
    std::error_code status;
    observer.PrintRows();
    const long long steps = observer.steps;
    std::printf("\nsummary\n");
    std::printf("  simulated time: %.6g s in %lld steps\n", observer.simulatedSeconds.load(), steps);
    std::printf("  wall time: %.3f s", seconds);
    if (seconds > 0)
        std::printf(", %.1f steps per second, %.4g disk-steps per second", steps / seconds,
                    static_cast<double>(steps) * static_cast<double>(disks) / seconds);
    std::printf("\n");
    if (rest.Step >= 0)
        std::printf("  at rest: kinetic energy %.4g J below %.4g J at step %lld (%.6g s simulated) after %.3f s of "
                    "wall time\n",
                    rest.Energy, rest.Threshold, rest.Step, rest.SimulatedSeconds, rest.WallSeconds);
    else if (restEnergy > 0)
        std::printf("  at rest: not reached (kinetic energy %.4g J, bound %.4g J)\n", rest.Energy, rest.Threshold);
    const std::string modelFile = observer.Row(DiskDDASolver::kFinalModelFileKey);
    const std::string diskFile = observer.Row(SmoothDiskDDASolver::kFinalFileKey);
    const CEndState end = ReadEndState(modelFile);
    if (end.Read)
        PrintEndState(end);
    const std::string escaped = observer.Row(DiskDDASolver::kEscapedDiskKey);
    if (!escaped.empty())
        std::printf("  disks outside the calculation area: %s; their results are not physical\n", escaped.c_str());
    const std::filesystem::path working = DiskDDASolver::CCalculationProcessFileWriter::WorkingPath(processFile);
    if (std::filesystem::exists(processFile, status) && !std::filesystem::is_regular_file(processFile, status))
        std::printf("  process file: %s (not a regular file)\n", processFile.string().c_str());
    else if (std::filesystem::is_regular_file(processFile, status) && ModifiedTime(processFile) != processBefore)
        std::printf("  process file: %s\n", processFile.string().c_str());
    else if (std::filesystem::is_regular_file(working, status))
        std::printf("  process file: not put in place; this run's records are in %s\n", working.string().c_str());
    else
        std::printf("  process file: not written\n");
    if (!diskFile.empty())
        std::printf("  final disk file: %s\n", diskFile.c_str());
    else
        std::printf("  final model file: %s\n", modelFile.empty() ? "not written" : modelFile.c_str());
}

int main(int argc, char** argv)
{
    RestartWithPassiveOpenMPWaitUnlessChosen(argv);
    if (const int asked = BenchTools::UsageIfAsked(argc, argv, kUsage); asked >= 0)
        return asked;
    if (argc < 2)
        return Usage({});
    if (std::string_view(argv[1]) == "--summary")
    {
        if (argc != 3 || BenchTools::IsOption(argv[2]))
            return Usage("--summary needs one model file");
        return PrintModelSummary(argv[2]);
    }
    if (BenchTools::IsOption(argv[1]))
        return Usage("unknown option " + std::string(argv[1]) + " (the first argument is the task)");
    CRunOptions o;
    if (const int refused = ParseRunOptions(argc, argv, o); refused >= 0)
        return refused;
    if (o.TopsEvery > 0 && !(o.RestEnergy > 0))
        return Usage("--tops needs --rest-energy");
    const std::filesystem::path& task = o.Task;
    const std::filesystem::path& processFile = o.ProcessFile;
    const double restEnergy = o.RestEnergy;
    int threads = o.Threads;
    const int processors = std::max(1u, std::thread::hardware_concurrency());
    if (threads > processors)
    {
        std::cerr << "vorex_run_task: --threads " << threads << " capped at the processor count " << processors << '\n';
        threads = processors;
    }

    CPinnedPlatform platform(threads, o.Timing);
    SetSolverPlatform(&platform);
    // The enlargement solver runs with at most the count of the thread that starts it.
    if (threads > 0)
        platform.SetDefaultThreadCount(threads);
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
    observer.solver = solver.get();
    observer.stepLimit = o.StepLimit;
    solver->AddObserver(&observer);
    const auto processBefore = ModifiedTime(processFile);
    const auto start = std::chrono::steady_clock::now();
    CRestWatch rest;
    DiskDDASolver::CEnergyAudit audit;
    if (auto* dda = dynamic_cast<DiskDDASolver::CDiskDDA*>(solver.get()))
        dda->SetKernelSettings([local = o.SolveLocalPasses, clusters = o.SolveClusterDisks](DiskDDASolver::CKernelArrays& kernel) {
            kernel.d_SolveLocalPasses = local;
            if (clusters > 0)
                kernel.d_SolveClusterDisks = clusters;
        });
    if (restEnergy > 0 || o.Energy)
    {
        auto* dda = dynamic_cast<DiskDDASolver::CDiskDDA*>(solver.get());
        if (dda == nullptr)
            return Usage("--rest-energy and --energy need a disk DDA task (.Sol2)");
        rest.Fraction = restEnergy;
        rest.TopsEvery = o.TopsEvery;
        rest.Start = start;
        if (o.Energy)
            audit.Task = &dda->Task();
        dda->SetRunProbe([&rest, &audit, &solver](
                             DiskDDASolver::ERunEvent event, const DiskDDASolver::CTimeStepSequence& seq) {
            if (audit.Task != nullptr)
                audit.Watch(event, seq);
            if (event != DiskDDASolver::ERunEvent::StepStarted)
                return;
            if (rest.Fraction > 0 && rest.Watch(seq))
                solver->EndCalculation();
        });
    }
    solver->StartCalculation(processFile);
    while (!observer.finished)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    solver->RemoveObserver(&observer);
    solver.reset(); // joins the calculation thread
    SetSolverPlatform(nullptr);

    PrintRunSummary(observer, rest, restEnergy, seconds, disks, processFile, processBefore);
    audit.Print();
    return observer.failed ? 1 : 0;
}
