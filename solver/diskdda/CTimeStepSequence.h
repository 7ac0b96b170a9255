// CTimeStepSequence: the preparation of a calculation and the three parts of every time step
// (assemble, solve with the open-close iteration, finish), over the host arrays and the kernel
// state it owns. Runs on the calculation thread only; the run control values are written by the
// caller's thread and read here whole.
#pragma once

#include "CCalculationHooks.h"
#include "CSolverArrays.h"
#include "CVOREXObserverBase.h"
#include "KernelArrays.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace DiskDDASolver
{

// The text row that reports disks outside the calculation area, "N (首次出现于第 S 时步)": sent when
// the count changes, so a user knows the result is not physical.
inline const std::string kEscapedDiskKey = "离开计算区域的圆盘数";

// The text row that reports steps whose solution was taken at a cap rather than converged,
// "方程求解 N 次达到迭代上限，开闭迭代 M 次达到上限": sent when either count changes.
inline const std::string kIterationCapKey = "达到迭代上限";


// Values the window's thread changes while the calculation runs. The state is written before
// the view request (release) and read before it (acquire), so a request is never seen without
// its state.
struct CRunControl
{
    std::atomic<int> State{0}; // 0 idle, 1 running, 2 paused, 3 ended
    std::atomic<int> ViewUpdateRequested{0};
    std::atomic<double> RunningConvergenceValue{0};
    std::atomic<int> RunningUVI{0};
};

// Calls fn on every observer in list order.
using ObserverNotifier =
    std::function<void(const std::function<void(VOREXInterface::CVOREXObserverBase&)>& fn)>;

// Entries of HostPhaseTime (accumulated microseconds).
enum EHostPhase : int
{
    kPhaseHistories = 0,
    kPhaseGridCells = 1,
    kPhaseFixedLineDetection = 2,
    kPhaseMovableLineMotion = 3,
    kPhaseMovableLineDetection = 4,
    kPhaseCollectLineContacts = 5,
    kPhaseClearTerms = 6,
    kPhaseLineContactTerms = 7,
    kPhaseDirectionalSprings = 8,
    kPhasePointSprings = 9,
    kPhaseLoadRamp = 10,
    kPhaseTimeHistoryLoads = 11,
    kPhaseEndOfStepUpdate = 12,
    kPhaseClearLineContactTerms = 13,
    kPhaseCloseOpenLineContacts = 14,
    kPhaseOutput = 15,
    kPhaseKernelAssembly = 16,
    kPhaseDiskUpdate = 17,
    kPhaseWholeRun = 18,
    kHostPhaseCount = 19,
};

// Open-close passes of one step before its solution is taken as it stands.
inline constexpr int kMaxOpenCloseIterations = 1000;

class CTimeStepSequence
{
public:
    // task: the loaded task (its initial point loads are consumed by the first step).
    // hooks: never null while the sequence runs; not owned.
    CTimeStepSequence(CTaskModel& task, CRunControl& control, CCalculationHooks& hooks, ObserverNotifier notify);
    CTimeStepSequence(const CTimeStepSequence&) = delete;
    CTimeStepSequence& operator=(const CTimeStepSequence&) = delete;

    // Builds the arrays, the constant terms and the kernel state, and uploads them. Throws
    // std::runtime_error when the kernel state cannot be made, std::bad_alloc when memory runs out.
    void PrepareCalculation();

    // One whole time step, its stages in their order (CTimeStepSequence.cpp lists them):
    //  1. the first step of a prepared calculation writes the process file's header;
    //  2. host terms: boundary histories, grid cells and line-contact detection, movable lines,
    //     the line-contact list, equation terms (the first step adds the initial point loads),
    //     springs, dashpots, load ramp and time-history loads;
    //  3. upload and kernel assembly (AssembleStepSystem through the hooks);
    //  4. solve with open-close passes over line and disk-disk contacts;
    //  5. disk update, end-of-step constraint and line-contact updates, read-back, step counters,
    //     escaped disks, capped solves, process frame, view export and convergence row.
    // Throws std::runtime_error when the equation solution fails (not finite, not positive definite).
    void RunTimeStep();

    void SendProgress();
    void NotifyCalculationStateLabel(int label);
    void SendText(const std::string& key, const std::string& value);

    // The host timing report: one entry per line with empty separator lines.
    std::vector<std::string> HostTimingReport() const;
    // One line: steps, equation solves and PCG iterations, in total and per step.
    std::string SolveStatisticsLine() const;

    CTaskModel& Task() { return m_task; }
    CRunControl& Control() { return m_control; }

    CSolverArrays Arrays;
    CKernelArrays Kernel;

    int LineContactRedetectFlag = 1;
    int LineContactChanged = 0;
    // Disk-line contact entries collected for the kernels, and their per-entry values.
    std::vector<std::int32_t> LineContactDisk;
    std::vector<double> LineContactDisplacementX, LineContactDisplacementY;
    std::vector<double> LineContactStiffnessUU, LineContactStiffnessUV, LineContactStiffnessVV;
    std::vector<double> LineContactLoadU, LineContactLoadV;
    std::array<float, kHostPhaseCount> HostPhaseTime{};
    // The step counters, changed only by the step's own stages.
    double CurrentTime() const { return m_currentTime; }
    std::int64_t StepCount() const { return m_stepCount; }
    // Steps in a row whose largest displacement increment stayed below the convergence value.
    int ConsecutiveStepCount() const { return m_consecutiveStepCount; }
    // Open-close passes of the last solved step.
    int LastOpenCloseIterations() const { return m_lastOpenCloseIterations; }
    // Equation solves and their PCG iterations since the run was prepared.
    std::int64_t SolveCount() const { return m_solveCount; }
    std::int64_t SolveIterationCount() const { return m_solveIterationCount; }
    // Disks outside the calculation area at the last cell computation (their cells are clamped,
    // so their results are not physical), and the first step that left any outside (0: none yet).
    std::int64_t EscapedDiskCount() const { return m_escapedDiskCount; }
    std::int64_t FirstEscapeStep() const { return m_firstEscapeStep; }
    // Since the run was prepared: solves that stopped at the PCG iteration cap, and steps whose
    // open-close loop stopped at kMaxOpenCloseIterations passes.
    std::int64_t SolveCapStopCount() const { return m_solveCapStops; }
    std::int64_t OpenCloseCapStopCount() const { return m_openCloseCapStops; }
    // Open-close passes of one step at most (kMaxOpenCloseIterations unless set; at least 1).
    void SetOpenCloseIterationLimit(int passes) { m_openCloseLimit = passes > 1 ? passes : 1; }

    std::int32_t LineContactCount() const { return static_cast<std::int32_t>(LineContactDisk.size()); }
    std::int32_t SolverMovableLineCount() const
    {
        return static_cast<std::int32_t>(Arrays.SolverMovableLines.size());
    }

private:
    void RunFirstTimeStep();
    void AssembleTimeStep();
    void SolveTimeStep();
    void FinishTimeStep();
    void AssembleHostTerms(bool firstStep);
    void UploadAndAssemble();
    void SolveOnce();
    void ReportCapStops();

    CTaskModel& m_task;
    CRunControl& m_control;
    CCalculationHooks& m_hooks;
    ObserverNotifier m_notify;
    double m_currentTime = 0;
    std::int64_t m_stepCount = 0;
    int m_consecutiveStepCount = 0;
    int m_lastOpenCloseIterations = 0;
    std::int64_t m_solveCount = 0;
    std::int64_t m_solveIterationCount = 0;
    double m_solveStreamedBytes = 0.0; // bytes the solves' iterations streamed (their own count)
    std::int64_t m_escapedDiskCount = 0;
    std::int64_t m_firstEscapeStep = 0;
    bool m_firstStepDone = false;
    int m_openCloseLimit = kMaxOpenCloseIterations;
    std::int64_t m_solveCapStops = 0;
    std::int64_t m_openCloseCapStops = 0;
    std::int64_t m_reportedCapStops = 0; // their sum when the row was last sent
};

} // namespace DiskDDASolver
