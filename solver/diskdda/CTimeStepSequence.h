// CTimeStepSequence: the step context of a calculation and its one step function. It owns what
// every stage of a step works on (task, host arrays, kernel state, line-contact state, contact and
// bolt work, line-contact entries, step counters) and calls the stages in their fixed order;
// RunTimeStep in CTimeStepSequence.cpp lists them all. Runs on the calculation thread only; the
// run control values are written by the caller's thread and read here whole.
#pragma once

#include "BoltKernels.h"
#include "CSolverArrays.h"
#include "CVOREXObserverBase.h"
#include "DiskLineContactTerms.h"
#include "ContactReach.h"
#include "ContactWork.h"
#include "KernelArrays.h"
#include "LineContactReach.h"
#include "LineContactRecords.h"
#include "RunStates.h"
#include "StepStages.h"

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
// "方程求解 N 次达到迭代上限，开闭迭代 M 次达到上限", followed by the solves that could not meet the
// rule on the work of their residual force ("U 次求解未满足残差功限（解已缩放）", of them "R 次求解中断后由
// 缩放解继续"), the steps with unsettled contacts, the steps made of sub-steps, the steps whose held
// pairs turned faster than the sub-steps' cap follows and the steps left with contacts unseen
// ("K 时步留有未检出接触") once there are any: sent when a count changes.
inline const std::string kIterationCapKey = "达到迭代上限";

using VOREXInterface::ECalculationLabel;
using VOREXInterface::ERunState;

// Values the window's thread changes while the calculation runs. The state is written before
// the view request (release) and read before it (acquire), so a request is never seen without
// its state.
struct CRunControl
{
    std::atomic<ERunState> State{ERunState::Idle};
    std::atomic<int> ViewUpdateRequested{0};
    std::atomic<double> RunningConvergenceValue{0};
    std::atomic<int> RunningUVI{0};
    // The time the run has computed so far, published by the calculation thread after each step
    // for the window's thread (which refuses an end time already passed).
    std::atomic<double> ReachedTime{0};
};

// Calls fn on every observer in list order.
using ObserverNotifier = std::function<void(const std::function<void(VOREXInterface::CVOREXObserverBase&)>& fn)>;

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
// A step's first open-close passes are nearly always followed by another (contacts close and turn
// between sliding and locked as the disks move), so the first kLooseOpenClosePasses of them are
// solved only to kLooseOpenClosePassTolerance of the step's first g·z: enough to tell which
// contacts change. Every later pass is solved to the task's tolerance, and a step never ends on a
// shorter solution: a short pass that changes no contact is solved on from where it stopped (its
// iteration goes on) and checked again. On a settling pile of 10^4 disks two short passes take a
// sixth fewer iterations a step than one, at the same number of passes; short passes until one
// changes nothing take twice the passes (the contacts the short solutions close or free are changed
// back), and a looser first pass closes contacts the step's solution leaves apart.
inline constexpr double kLooseOpenClosePassTolerance = 1e-4;
inline constexpr int kLooseOpenClosePasses = 2;

// A pass decides which contacts close, open, lock or slide on its solution, so a step whose passes
// go on past kTaskTolerancePasses solves the later ones to no looser than kSettlingPassTolerance of
// its first g·z (the solver error the pre-processor starts a task with) whatever the task's: at a
// loose solver error the solutions' own error moves the contact points of a stiff pile further
// than its springs' compression, and the passes flip the same contacts back and forth until their
// change cap leaves them unsettled, each such step followed by sub-steps that flip them again.
// A pile of 300 disks at 1e11 N/m and solver error 1e-4 left 415 of its 1000 steps unsettled and
// took 40.4 solves a step; solved so from the ninth pass on, 42 and 13.1 a step, with 2 % more
// iterations (from the third pass on: as at 1e-8; from the fifth 12.3 a step, from the thirteenth
// 16.3). A task at 1e-8 or tighter solves as before.
inline constexpr int kTaskTolerancePasses = 8;
inline constexpr double kSettlingPassTolerance = 1e-8;

// At a solver error looser than kSettlingPassTolerance the passes up to kTaskTolerancePasses that
// another may follow are short (stopped on g·z alone and solved on to the task's error and the
// work rule only where they change no contact): the first kLooseOpenClosePasses at
// kLooseOpenClosePassTolerance, the later ones at LooseErrorDecisionTolerance. Solved to the task's
// error with the work rule, as before, they cost a stiff pile nearly a tight pass each (the rule
// bounds the work of the residual, not g·z) while deciding on the loose g·z: at 1e11 N/m the
// contacts the passes closed opened again and closed again until the eighth pass, and the tight
// passes after it then took as many passes as a step at the default error, 20 % more iterations
// in all.
double LooseErrorDecisionTolerance(double stiffnessOverInertia);

// From this open-close pass on, a pass that follows one solved to the same bound (and kept by it,
// not scaled to meet the work rule) is solved first near the contacts the pass before changed
// (CKernelArrays::d_SolveLocal), then checked and solved on over the whole system: its start then
// holds the solution everywhere else to that bound. The first kLooseOpenClosePasses passes are
// short and the one after them is the first solved to the task's bound, so the fourth is the first
// whose start holds the rest to its own bound.
inline constexpr int kLocalOpenClosePassFirst = kLooseOpenClosePasses + 2;

// A disk may travel at most this share of the smallest radius in one step: the contact lists are
// searched kSearchDistance = 2 · (smallest radius) around each disk and searched again once a disk
// has travelled the smallest radius, so a step that carries a disk further reaches partners that
// are not listed, whose overlap the next step turns into energy from nowhere. A step whose disks
// would travel further at their speeds is made of equal sub-steps that each keep to the share
// (at most kMaxSubSteps of them).
inline constexpr double kSubStepTravelShare = 1.0;
inline constexpr int kMaxSubSteps = 64;

// A step after one whose open-close passes left disk-disk contacts unsettled (closed from a gap,
// stretched after every change a step allows them) is made of at least this many sub-steps: at
// rock stiffness and long steps such steps come one after another once a pile lies at rest, and a
// 1000-disk pile at kn 1e11 N/m and Δt 2e-3 s then gained tens of kilojoules in a single step;
// made of four sub-steps until its passes settle, it loses energy throughout.
inline constexpr int kUnsettledSubSteps = 4;

// A step whose solution would leave two disks overlapped, or a disk in or past a line, with no
// contact in the step's solve (the contact lists reach only so far) is taken again from its start,
// with the lists rebuilt before each of at least kRepeatSubSteps sub-steps (more when its motion
// asks: each sub-step is to move a disk at most kRepeatTravelShare of the smallest radius, up to
// kMaxRepeatSubSteps). A sub-step may itself be taken again, kMaxRepeatDepth deep at most; the
// deepest sub-steps stand as they come, and a step whose deepest sub-step still leaves contacts
// unseen is counted (UnseenContactStepCount) and said.
inline constexpr int kRepeatSubSteps = 2;
inline constexpr double kRepeatTravelShare = 0.5;
inline constexpr int kMaxRepeatSubSteps = 16;
inline constexpr int kMaxRepeatDepth = 3;

class CRunOutputs;
class CTimeStepSequence;

// Points of a run that a test or a tool may watch; the solver itself watches none. The probe is
// called on the calculation thread when the named thing happens; what it throws ends the run as a
// failing stage would. StepSolved comes in every step and sub-step whose solution stands (not in one
// taken again): the disks' increments are on the host (Arrays.DiskDisplacementIncrement*,
// DiskRotationIncrement), the disks' host state and the line-contact records still as the (sub-)step
// started and as its passes left them.
enum class ERunEvent
{
    StepStarted,                // before the first stage of a step (StepCount(): the steps done)
    StepSolved,                 // a (sub-)step's solution stands, before its update (see above)
    ProcessFileHeader,          // the first step reached the process file's header
    ResultsFetched,             // the host arrays received the whole results
    ProcessFrame,               // a step reached its process frame
    ViewExport,                 // a view export that fetches the view's results itself
    ViewExportOfFetchedResults, // a view export over results fetched for a frame or the end
    FinalModelFile,             // the final model file was put together
};
using RunProbe = std::function<void(ERunEvent, const CTimeStepSequence&)>;
// What a benchmarking tool sets in the kernel arrays of a run once they are made (the switches it
// compares the solver's ways with), before the first step.
using KernelSettings = std::function<void(CKernelArrays&)>;

class CTimeStepSequence
{
public:
    // task: the loaded task (its initial point loads are consumed by the first step).
    // outputs: the process file, view layers and model file of the run; null for a run that
    // writes and shows nothing. Not owned.
    CTimeStepSequence(CTaskModel& task, CRunControl& control, CRunOutputs* outputs, ObserverNotifier notify);
    CTimeStepSequence(const CTimeStepSequence&) = delete;
    CTimeStepSequence& operator=(const CTimeStepSequence&) = delete;

    // Builds the arrays, the constant terms, the line-contact state and the kernel state, uploads
    // them and prepares the bolts. Throws std::runtime_error when the kernel state cannot be made
    // or the bolts are refused, std::bad_alloc when memory runs out.
    void PrepareCalculation();
    // After PrepareCalculation: the kernel grid and the disk-disk contact work. Throws
    // std::runtime_error when the joint side codes cannot be told apart.
    void PrepareKernelStages();

    // One whole time step: every stage in its fixed order (the list is the function's body in
    // CTimeStepSequence.cpp); a stage with nothing to do in this step returns at once. Throws
    // std::runtime_error when the equation solution fails (not finite, not positive definite).
    void RunTimeStep();

    // Outputs outside the steps: the end of a run and a paused run's view request.
    void FetchResults();
    void ExportViewData(bool resultsFetched);
    void UpdateTaskModelFromResults();
    void FinishProcessFile(bool keep);
    // The probe of this run (empty: none), and the call that reports one event to it.
    void SetProbe(RunProbe probe) { m_probe = std::move(probe); }
    // The settings PrepareCalculation applies to the kernel arrays it makes (empty: none).
    void SetKernelSettings(KernelSettings settings) { m_kernelSettings = std::move(settings); }
    void Probe(ERunEvent event) const
    {
        if (m_probe)
            m_probe(event, *this);
    }

    void SendProgress();
    // The stages of a run's start, reported to the observers as they begin (kStartupProgressKey).
    enum class EStartupStage
    {
        TaskCheck,
        SolverArrays,
        ConstantTerms,
        LineContacts,
        KernelArrays,
        InitialData,
        Bolts,
        KernelGrid,
        ContactWork,
        ProcessFileHeader, // the first step, after the started label
    };
    void SendStartupStage(EStartupStage stage);
    void NotifyCalculationStateLabel(ECalculationLabel label);
    void SendText(const std::string& key, const std::string& value);

    // The host timing report: a title line, then one line per host phase with its name and its
    // time over the run in milliseconds; the two kernel lines hold the kernel phases of the
    // kernel report, the last line the whole run.
    std::vector<std::string> HostTimingReport() const;
    // One line: steps, equation solves and PCG iterations, in total and per step.
    std::string SolveStatisticsLine() const;
    // One line: the steps taken again (RepeatedStepCount) and their sub-steps.
    std::string RepeatedStepsLine() const;
    // One line: the solve's rule on the work of its residual force (WorkCheckCount and the counts
    // beside it).
    std::string WorkRuleLine() const;

    CTaskModel& Task() { return m_task; }
    CRunControl& Control() { return m_control; }

    CSolverArrays Arrays;
    CKernelArrays Kernel;
    const CLineContactState& LineContacts() const { return m_lineContacts; }
    CLineContactState& LineContacts() { return m_lineContacts; }

    int LineContactRedetectFlag = 1;
    int LineContactChanged = 0;
    // Disk-line contact entries collected for the kernels, and their per-entry values
    // (KernelFields.h).
    std::vector<std::int32_t> LineContactDisk;
#define VOREX_HOST_LINE_CONTACT_VALUES(T, Name) std::vector<T> Name;
    VOREX_LINE_CONTACT_VALUE_FIELDS(VOREX_HOST_LINE_CONTACT_VALUES)
#undef VOREX_HOST_LINE_CONTACT_VALUES
    std::array<float, kHostPhaseCount> HostPhaseTime{};
    // The step counters, changed only by the step's own stages.
    double CurrentTime() const { return m_currentTime; }
    std::int64_t StepCount() const { return m_stepCount; }
    // Steps in a row whose largest displacement increment stayed below the convergence value.
    int ConsecutiveStepCount() const { return m_consecutiveStepCount; }
    // Open-close passes of the last solved step.
    int LastOpenCloseIterations() const { return m_lastOpenCloseIterations; }
    // The most open-close passes any step or sub-step of the run took.
    int MostOpenCloseIterations() const { return m_mostOpenCloseIterations; }
    // Equation solves and their PCG iterations since the run was prepared.
    std::int64_t SolveCount() const { return m_solveCount; }
    std::int64_t SolveIterationCount() const { return m_solveIterationCount; }
    // Open-close passes solved first near the contacts the pass before changed, and their
    // iterations there.
    std::int64_t LocalSolveCount() const { return m_localSolves; }
    std::int64_t LocalIterationCount() const { return m_localIterations; }
    // Disks outside the calculation area at the last cell computation (their cells are clamped,
    // so their results are not physical), and the first step that left any outside (0: none yet).
    std::int64_t EscapedDiskCount() const { return m_escapedDiskCount; }
    std::int64_t FirstEscapeStep() const { return m_firstEscapeStep; }
    // Since the run was prepared: solves that stopped at the PCG iteration cap, and steps whose
    // open-close loop stopped at kMaxOpenCloseIterations passes.
    std::int64_t SolveCapStopCount() const { return m_solveCapStops; }
    // Since the run was prepared: solves whose exit could not meet the rule on the work of their
    // residual force (CSolveReport::WorkRuleUnmet: at the cap, an emptied direction, the round-off
    // floor or a breakdown, the work still above its budget) and went on from their solution scaled
    // to do no work; of them, the breakdowns after the first iteration the step went on from
    // (Recovered); solves that met the budget by that scaling near it (ScaledNearBudget); and the
    // checks of the work on the residual itself. The first two are said in the cap row.
    std::int64_t WorkRuleUnmetCount() const { return m_workRuleUnmet; }
    std::int64_t RecoveredSolveCount() const { return m_recoveredSolves; }
    std::int64_t ScaledNearBudgetCount() const { return m_scaledNearBudget; }
    std::int64_t WorkCheckCount() const { return m_workChecks; }
    std::int64_t OpenCloseCapStopCount() const { return m_openCloseCapStops; }
    // Steps whose open-close passes (in any of their sub-steps) ended with disk-disk contacts
    // unsettled: closed from a gap and left stretched after every change a step allows them
    // (d_UnsettledContactCount). The step after such a step is made of kUnsettledSubSteps.
    std::int64_t UnsettledStepCount() const { return m_unsettledSteps; }
    // Steps made of sub-steps (kSubStepTravelShare), and their sub-steps in all.
    std::int64_t SubSteppedStepCount() const { return m_subSteppedSteps; }
    std::int64_t SubStepCount() const { return m_subSteps; }
    // Steps whose held pairs turned so fast that they would need more than kMaxSubSteps sub-steps
    // to turn at most kHeldPairTurnLimit in each (HeldPairTurn.h): they turn further in each. Said in
    // the cap row (kIterationCapKey) and the solve statistics.
    std::int64_t TurnCapStepCount() const { return m_turnCapSteps; }
    // Steps (or sub-steps) taken again because their solution left disks overlapped, or in or past
    // a line, outside the contacts of their solve (kRepeatSubSteps), and the sub-steps they were
    // taken again in.
    std::int64_t RepeatedStepCount() const { return m_repeatedSteps; }
    std::int64_t RepeatSubStepCount() const { return m_repeatSubSteps; }
    // Of those, the ones whose step had not kept its contacts (EStepContactCopy): taken again from
    // the contacts their first solve left.
    std::int64_t RepeatFromSolvedContactsCount() const { return m_repeatsFromSolvedContacts; }
    // Steps in which a sub-step taken again kMaxRepeatDepth levels deep still left disks overlapped,
    // or in or past a line, outside the contacts of its solve: its solution stood. Said in the cap
    // row (kIterationCapKey) and the timing report's line of the steps taken again.
    std::int64_t UnseenContactStepCount() const { return m_unseenContactSteps; }
    // Which steps keep their contacts for a step taken again (set when the calculation is prepared).
    void SetStepContactCopy(EStepContactCopy rule) { m_contactWork.StepCopyRule = rule; }
    // Levels of taking a step again at most (kMaxRepeatDepth unless set; 0: none, every step is the
    // deepest).
    void SetRepeatDepthLimit(int levels) { m_repeatDepthLimit = levels > 0 ? levels : 0; }
    // Open-close passes of one step at most (kMaxOpenCloseIterations unless set; at least 1).
    void SetOpenCloseIterationLimit(int passes) { m_openCloseLimit = passes > 1 ? passes : 1; }

    std::int32_t LineContactCount() const { return static_cast<std::int32_t>(LineContactDisk.size()); }
    std::int32_t SolverMovableLineCount() const { return static_cast<std::int32_t>(Arrays.SolverMovableLines.size()); }

private:
    // The stages of a step, in the order RunTimeStep calls them.
    bool BeginStep();
    void WriteProcessFileHeader(bool firstStep);
    int SubStepsOfStep();
    int SubStepsOfTravel() const;
    void RunSubSteps(bool firstStep, int parts);
    void SetStepLength(double dt);
    void RunStepStages(bool firstStep, int depth = 0);
    bool StepLeavesContactReach();
    void RepeatStep(bool firstStep, int depth);
    void ApplyBoundaryHistories();
    void UpdateDiskGridCells(bool firstStep);
    void DetectFixedLineContacts(bool firstStep);
    void MoveMovableLines();
    void DetectMovableLineContacts();
    void CollectLineContacts();
    void ClearEquationTerms();
    void AddInitialPointLoads(bool firstStep);
    void AssembleDiskLineContacts();
    void AddDirectionalSprings();
    void AddPointSprings();
    void AddLoadRamp();
    void AddTimeHistoryLoads();
    void UploadEquationTerms();
    void UploadLineContacts();
    void AssembleKernelSystem();
    void SolveTimeStep();
    void SolveOnce();
    CLineContactEntryTerms LineContactTerms();
    void ClearLineContactTerms();
    void CloseOpenLineContacts();
    void CheckDiskContactStates();
    void CountUnsettledContacts();
    void UpdateDisks();
    void UpdateAfterStep();
    void FetchDiskState();
    void AdvanceStepCounters();
    void ReportEscapedDisks();
    void ReportCapStops();
    void WriteOutputs();
    bool WriteProcessFrame();
    void ExportViewAtInterval(bool resultsFetched);
    void ReportConvergence();
    void AnswerViewRequest();
    CKernelStep KernelStep() { return {Kernel, &m_contactWork, &m_boltWork}; }

    CTaskModel& m_task;
    CRunControl& m_control;
    CRunOutputs* m_outputs;
    ObserverNotifier m_notify;
    RunProbe m_probe;
    KernelSettings m_kernelSettings;
    CLineContactState m_lineContacts;
    CContactWork m_contactWork;
    CBoltWork m_boltWork;
    double m_currentTime = 0;
    std::int64_t m_stepCount = 0;
    int m_consecutiveStepCount = 0;
    int m_lastOpenCloseIterations = 0;
    int m_mostOpenCloseIterations = 0;
    std::int64_t m_solveCount = 0;
    std::int64_t m_solveIterationCount = 0;
    // Solves and their PCG iterations by open-close pass of their step (the last slot: that pass and
    // every later one), for the statistics line.
    static constexpr int kPassStatisticsSlots = 6;
    std::array<std::int64_t, kPassStatisticsSlots> m_passSolves{}, m_passIterations{};
    // The off-diagonal entries the preconditioner left out of those solves, by pass (summed).
    std::array<std::int64_t, kPassStatisticsSlots> m_passLeftOut{};
    double m_solveStreamedBytes = 0.0; // bytes the solves' iterations streamed (their own count)
    // Passes solved first near their changes: their count, their iterations there, those iterations
    // times the rows they solved, and the bytes they streamed.
    std::int64_t m_localSolves = 0, m_localIterations = 0;
    double m_localRowIterations = 0.0, m_localStreamedBytes = 0.0;
    std::int64_t m_escapedDiskCount = 0;
    std::int64_t m_firstEscapeStep = 0;
    bool m_firstStepDone = false;
    int m_openCloseLimit = kMaxOpenCloseIterations;
    int m_repeatDepthLimit = kMaxRepeatDepth;
    std::int64_t m_solveCapStops = 0;
    std::int64_t m_workRuleUnmet = 0, m_recoveredSolves = 0, m_scaledNearBudget = 0, m_workChecks = 0;
    std::int64_t m_openCloseCapStops = 0;
    std::int64_t m_unsettledSteps = 0;
    bool m_stepUnsettled = false; // the last step's passes left contacts unsettled
    std::int64_t m_subSteppedSteps = 0;
    std::int64_t m_subSteps = 0;
    std::int64_t m_turnCapSteps = 0;
    std::int64_t m_repeatedSteps = 0;
    std::int64_t m_repeatSubSteps = 0;
    std::int64_t m_repeatsFromSolvedContacts = 0;
    std::int64_t m_unseenContactSteps = 0;
    bool m_stepLeftUnseen = false;       // a deepest (sub-)step of this step left contacts unseen
    bool m_rebuildListsEachStep = false; // inside a step taken again
    CLineContactStepCopy m_lineContactsAtStepStart;
    CStepStarts m_diskStepStarts; // the disks where this step and the step before started
    // The task's initial point loads as the first step took them (it clears them in the task), for
    // a first step taken again.
    std::vector<double> m_initialPointLoadX, m_initialPointLoadY;
    std::int64_t m_reportedCapStops = 0; // the sum of the four when the row was last sent
};

} // namespace DiskDDASolver
