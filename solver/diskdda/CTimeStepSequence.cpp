// The preparation of a calculation and its one step function, which lists every stage of a time
// step in order, with the stages themselves.
#include "CTimeStepSequence.h"

#include "BoltPreparation.h"
#include "BoltSegmentation.h"
#include "CRunOutputs.h"
#include "CSolverPlatform.h"
#include "ContactOpenClose.h"
#include "ContactReach.h"
#include "DiskEquationTerms.h"
#include "DiskLineContactTerms.h"
#include "DiskMotion.h"
#include "DoubleToSmartString.h"
#include "HeldPairTurn.h"
#include "HostKernelTransfers.h"
#include "KernelAssembly.h"
#include "KernelGrid.h"
#include "KernelSolve.h"
#include "KernelTiming.h"
#include "LineContactGrid.h"
#include "LineContactLists.h"
#include "LineContactPreparation.h"
#include "LineContactReach.h"
#include "LineContactStepUpdate.h"
#include "MovableLineContactDetection.h"
#include "MovableLineMotion.h"
#include "PairChord.h"
#include "ProcessOutputAdapters.h"
#include "VelocityHistories.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace DiskDDASolver
{
namespace
{

// Adds the wall time of fn, in whole microseconds, to one host phase entry.
template <class Fn> void Timed(float& entry, Fn&& fn)
{
    const std::int64_t start = SolverPlatform().NowNs();
    fn();
    entry += static_cast<float>((SolverPlatform().NowNs() - start) / 1000);
}

void Require(bool done, const char* what)
{
    if (!done)
        throw std::runtime_error(std::string("内部数据传输失败：") + what);
}

CHostEquationTerms TermsOf(const CSolverArrays& a)
{
    CHostEquationTerms t;
#define VOREX_HOST_TERM_VIEW(Host, Kernel) t.DiskTerm##Host = a.DiskTerm##Host;
    VOREX_EQUATION_TERMS(VOREX_HOST_TERM_VIEW)
#undef VOREX_HOST_TERM_VIEW
    return t;
}

CHostInitialData InitialDataOf(const CSolverArrays& a)
{
    CHostInitialData h;
#define VOREX_HOST_DISK_VIEW(T, Name) h.Disks.Name = a.Name;
    VOREX_DISK_UPLOAD_FIELDS(VOREX_HOST_DISK_VIEW)
#undef VOREX_HOST_DISK_VIEW
    h.BoundaryDiskIndex = a.BoundaryDiskIndex;
#define VOREX_HOST_BOND_VIEW(T, Name) h.Bonds.Name = a.Name;
    VOREX_BOND_SLOT_UPLOAD_FIELDS(VOREX_HOST_BOND_VIEW)
    VOREX_BOND_LIST_FIELDS(VOREX_HOST_BOND_VIEW)
#undef VOREX_HOST_BOND_VIEW
#define VOREX_HOST_CONTACT_VIEW(T, Name) h.Contacts.Name = a.Name;
    VOREX_CONTACT_SLOT_UPLOAD_FIELDS(VOREX_HOST_CONTACT_VIEW)
    VOREX_CONTACT_LIST_UPLOAD_FIELDS(VOREX_HOST_CONTACT_VIEW)
#undef VOREX_HOST_CONTACT_VIEW
    h.ConstantTerms = TermsOf(a);
#define VOREX_HOST_CRACK_VIEW(T, Name) h.Cracks.Name = a.Name;
    VOREX_CRACK_SLOT_FIELDS(VOREX_HOST_CRACK_VIEW)
    VOREX_CRACK_LIST_FIELDS(VOREX_HOST_CRACK_VIEW)
#undef VOREX_HOST_CRACK_VIEW
    return h;
}

CKernelSizes KernelSizesOf(const CSolverArrays& a)
{
    CKernelSizes z;
    z.DiskCount = a.DiskCount;
    z.BoundaryDiskCount = a.BoundaryDiskCount;
    z.GridOriginX = a.GridOriginX;
    z.GridOriginY = a.GridOriginY;
    z.GridCellSize = a.GridCellSize;
    z.GridRows = a.GridRows;
    z.GridColumns = a.GridColumns;
    z.GridCellCount = a.GridCellCount;
    z.BondCapacity = a.BondCapacity;
    z.ContactCapacity = a.ContactCapacity;
    z.MicroCrackCapacity = a.MicroCrackCapacity;
    z.SolverTolerance = a.SolverErrorCopy;
    z.RedetectDistance = a.MinRadiusCopy;
    z.TimeStep = a.TimeStepCopy;
    z.DynamicLevel = a.DynamicGradeCopy;
    z.StopMode = a.StopModeCopy;
    return z;
}

} // namespace

CTimeStepSequence::CTimeStepSequence(CTaskModel& task, CRunControl& control, CRunOutputs* outputs,
                                     ObserverNotifier notify)
    : m_task(task), m_control(control), m_outputs(outputs), m_notify(std::move(notify))
{
}

void CTimeStepSequence::SendStartupStage(EStartupStage stage)
{
    static const char* const names[] = {"检查任务",     "建立求解数组",      "计算圆盘常量项", "准备线接触",
                                        "分配计算数组", "传递初始数据",      "准备锚杆",       "建立接触网格",
                                        "准备接触数据", "写入计算过程文件头"};
    constexpr int count = static_cast<int>(sizeof names / sizeof names[0]);
    const int k = static_cast<int>(stage);
    SendText(VOREXInterface::kStartupProgressKey, VOREXInterface::StartupProgressText(k + 1, count, names[k]));
}

void CTimeStepSequence::PrepareCalculation()
{
    SendStartupStage(EStartupStage::SolverArrays);
    BuildSolverArrays(m_task, Arrays);
    SendStartupStage(EStartupStage::ConstantTerms);
    ComputeConstantDiskTerms(m_task, Arrays);
    m_firstStepDone = false;
    m_currentTime = 0;
    m_stepCount = 0;
    m_control.ReachedTime.store(0.0, std::memory_order_release);
    m_consecutiveStepCount = 0;
    LineContactRedetectFlag = 1;
    LineContactChanged = 0;
    m_escapedDiskCount = 0;
    m_firstEscapeStep = 0;
    m_solveCount = 0;
    m_solveIterationCount = 0;
    m_passSolves.fill(0);
    m_passIterations.fill(0);
    m_passLeftOut.fill(0);
    m_mostOpenCloseIterations = 0;
    m_solveStreamedBytes = 0.0;
    m_localSolves = m_localIterations = 0;
    m_localRowIterations = m_localStreamedBytes = 0.0;
    m_solveCapStops = m_openCloseCapStops = m_reportedCapStops = 0;
    m_workRuleUnmet = m_recoveredSolves = m_scaledNearBudget = m_workChecks = 0;
    m_unsettledSteps = 0;
    m_stepUnsettled = false;
    m_subSteppedSteps = m_subSteps = m_turnCapSteps = 0;
    m_repeatedSteps = m_repeatSubSteps = m_repeatsFromSolvedContacts = 0;
    m_unseenContactSteps = 0;
    m_stepLeftUnseen = false;
    m_rebuildListsEachStep = false;
    m_diskStepStarts = CStepStarts{};
    LineContactDisk.clear();
    HostPhaseTime.fill(0.0f);
    SendStartupStage(EStartupStage::LineContacts);
    PrepareLineContacts(m_task, Arrays, m_lineContacts);
    SendStartupStage(EStartupStage::KernelArrays);
    if (!AllocateKernelArrays(Kernel, KernelSizesOf(Arrays)))
        throw std::runtime_error("计算数组无法建立：网格或容量无效。");
    if (m_kernelSettings)
        m_kernelSettings(Kernel);
    SendStartupStage(EStartupStage::InitialData);
    Require(SendInitialDataToDevice(Kernel, InitialDataOf(Arrays)), "初始数据");
    SendStartupStage(EStartupStage::Bolts);
    // Degenerate bolts would divide by zero in the segmentation and the tension law.
    const std::string bolts = CheckTaskBolts(m_task);
    if (bolts != "Success")
        throw std::runtime_error(bolts);
    if (!PrepareBolts(m_task, Arrays, Kernel))
        throw std::runtime_error("锚杆数据传递失败。");
    m_control.RunningConvergenceValue.store(Arrays.RunningConvergenceValue, std::memory_order_release);
    m_control.RunningUVI.store(Arrays.RunningUVI, std::memory_order_release);
}

void CTimeStepSequence::PrepareKernelStages()
{
    SendStartupStage(EStartupStage::KernelGrid);
    BuildKernelGrid(Kernel);
    if (!JointSideCodesValid(Kernel))
        throw std::runtime_error("节理侧编号 1 无法与未定侧 -1 区分，任务不能计算。");
    SendStartupStage(EStartupStage::ContactWork);
    PrepareContactWork(Kernel, m_contactWork);
    // A movable line can carry a disk past the list's reach at any speed of the disks: such a task
    // keeps every step's contacts.
    m_contactWork.StepCopyRule = SolverMovableLineCount() > 0 ? EStepContactCopy::Always
                                                               : EStepContactCopy::WhereTheStepMayPassTheReach;
}

// One whole time step. Every stage is listed here in its order; each returns at once when it has
// nothing to do in this step (its condition is the first thing it checks).
void CTimeStepSequence::RunTimeStep()
{
    const bool first = BeginStep();
    WriteProcessFileHeader(first); // first step only
    const int parts = SubStepsOfStep();
    m_stepUnsettled = false; // set by any (sub-)step's passes that leave contacts unsettled
    m_stepLeftUnseen = false;
    if (Kernel.d_DynamicLevel != 0)
        KeepStepStarts(Kernel, m_diskStepStarts);
    if (parts > 1)
        RunSubSteps(first, parts);
    else
        RunStepStages(first);
    if (m_stepUnsettled)
        ++m_unsettledSteps;
    if (m_stepLeftUnseen)
        ++m_unseenContactSteps;
    AdvanceStepCounters();
    ReportEscapedDisks(); // when the count changed
    ReportCapStops();     // when a count changed
    // Outputs: process frame, view export at its interval, convergence row, progress, a pause's or
    // the window's view request.
    WriteOutputs();
}

// The stages of one step of length Arrays.TimeStepCopy from m_currentTime, from the loads to the
// disks' new state. A step whose solution leaves the reach of its contacts is taken again from its
// start in sub-steps (RepeatStep), `depth` levels down at most kMaxRepeatDepth (SetRepeatDepthLimit).
void CTimeStepSequence::RunStepStages(bool first, int depth)
{
    // Inside a step taken again every (sub-)step rebuilds its lists where the disks stand.
    if (m_rebuildListsEachStep)
    {
        RequestListRebuild(Kernel);
        FetchDiskState(); // the disks' cells and the re-detection flag to the host
    }
    // What the line-contact stages change before the update, should the step be taken again.
    if (Kernel.d_DynamicLevel != 0)
        SaveLineContactStep(Arrays, m_lineContacts, m_lineContactsAtStepStart);
    // Host terms of the step.
    ApplyBoundaryHistories();       // prescribed velocities to the kernels
    UpdateDiskGridCells(first);     // first step or re-detection
    DetectFixedLineContacts(first); // first step or re-detection
    MoveMovableLines();             // movable lines only
    DetectMovableLineContacts();    // movable lines only
    CollectLineContacts();          // re-detection or movable lines
    ClearEquationTerms();
    AddInitialPointLoads(first); // first step only
    AssembleDiskLineContacts();
    AddDirectionalSprings();
    AddPointSprings();
    AddLoadRamp();
    AddTimeHistoryLoads();
    // Kernel system: upload, disk-disk contacts, bonds and bolts (StepStages.h).
    UploadEquationTerms();
    UploadLineContacts();
    AssembleKernelSystem();
    // Solve with open-close passes over line and disk-disk contacts.
    SolveTimeStep();
    // A solution that meets disks or lines outside the contacts it was solved with is not kept; at
    // the deepest level it stands, and the step is counted and said (ReportCapStops).
    if (StepLeavesContactReach())
    {
        if (depth < m_repeatDepthLimit)
        {
            RepeatStep(first, depth);
            return;
        }
        m_stepLeftUnseen = true;
    }
    // Update and read back.
    UpdateDisks();     // contacts, bonds, bolts and disks (StepStages.h)
    UpdateAfterStep(); // constraint displacements, line contacts
    FetchDiskState();
}

// Whether the step's solution, before the update, leaves two disks overlapped or a disk in or past
// a line with no contact in the solve, or lets disks through each other or through a line that held
// them. Nothing the run keeps is changed. While no disk passes the re-detection distance the lists
// reach every disk-disk and disk-fixed-line meeting, so those are looked for only then; listed pairs
// that pass each other, the disks holding fixed-line records, and a movable line, which moves every
// step, are looked at in every step.
bool CTimeStepSequence::StepLeavesContactReach()
{
    if (Kernel.d_DynamicLevel == 0)
        return false;
    const CStepTravel travel = MeasureStepTravel(Kernel);
    const bool passes = travel.PassesListReach;
    if (passes && CountUnlistedOverlaps(Kernel) > 0)
        return true;
    if (CountPairsPassingEachOther(Kernel, travel, m_diskStepStarts) > 0)
        return true;
    if (FixedLineRecordPassed(Arrays, m_lineContacts, LineContactDisk, LineContactDisplacementX,
                              LineContactDisplacementY))
        return true;
    const bool movableLines = SolverMovableLineCount() > 0;
    if (!passes && !movableLines)
        return false;
    CSolverArrays& a = Arrays;
    Require(GetDisplacementIncrementsFromDevice(Kernel, a.DiskDisplacementIncrementX, a.DiskDisplacementIncrementY,
                                                a.DiskRotationIncrement),
            "位移增量");
    if (passes && FixedLineContactUnseen(a, m_lineContacts, Kernel))
        return true;
    return movableLines && MovableLineContactUnseen(a, m_lineContacts);
}

// Takes the step again from its start: the contacts and line records as the step found them, then
// equal sub-steps that each rebuild the lists where the disks stand and are to move a disk at most
// kRepeatTravelShare of the smallest radius at the motion the discarded solution had.
void CTimeStepSequence::RepeatStep(bool first, int depth)
{
    double travel = std::sqrt(ComputeMaxDisplacementIncrementSquared(Kernel));
    for (const CSolverMovableLine& line : Arrays.SolverMovableLines)
        travel = std::max({travel, std::hypot(line.StepMotionX1, line.StepMotionY1),
                           std::hypot(line.StepMotionX2, line.StepMotionY2)});
    if (m_contactWork.StepCopyKept)
        RestoreContactStepState(Kernel, m_contactWork);
    else
    {
        RestoreFrictionStart(Kernel);
        ++m_repeatsFromSolvedContacts;
    }
    RestoreLineContactStep(Arrays, m_lineContacts, m_lineContactsAtStepStart);
    // The discarded first step took the initial point loads: its first sub-step takes them again.
    if (first)
        for (std::size_t i = 0; i < m_initialPointLoadX.size(); ++i)
        {
            m_task.TaskDisks[i].InitPointLoadX = m_initialPointLoadX[i];
            m_task.TaskDisks[i].InitPointLoadY = m_initialPointLoadY[i];
        }
    const double reach = kRepeatTravelShare * Arrays.MinRadiusCopy;
    int parts = kRepeatSubSteps;
    if (reach > 0.0 && travel > reach * parts)
        parts = travel < reach * kMaxRepeatSubSteps ? static_cast<int>(std::ceil(travel / reach)) : kMaxRepeatSubSteps;
    const double step = Arrays.TimeStepCopy;
    const double start = m_currentTime;
    const double part = step / parts;
    const bool rebuilding = m_rebuildListsEachStep;
    m_rebuildListsEachStep = true;
    // Each sub-step keeps its contacts, should it be taken again in turn.
    const EStepContactCopy copyRule = m_contactWork.StepCopyRule;
    if (copyRule != EStepContactCopy::Never)
        m_contactWork.StepCopyRule = EStepContactCopy::Always;
    SetStepLength(part);
    for (int j = 0; j < parts; ++j)
    {
        m_currentTime = start + part * j;
        RunStepStages(first && j == 0, depth + 1);
    }
    m_currentTime = start;
    SetStepLength(step);
    m_rebuildListsEachStep = rebuilding;
    m_contactWork.StepCopyRule = copyRule;
    ++m_repeatedSteps;
    m_repeatSubSteps += parts;
}

// Sub-steps the step needs so that no disk travels more than kSubStepTravelShare of the smallest
// radius in one of them, at the disks' speeds at the start of the step, and at least
// kUnsettledSubSteps after a step whose passes left contacts unsettled (1: the step as it is);
// more when a held pair turns faster than one step's terms follow (HeldPairTurn.h).
// A step whose held pairs would need more than kMaxSubSteps is counted (TurnCapStepCount).
int CTimeStepSequence::SubStepsOfStep()
{
    if (Kernel.d_DynamicLevel <= 1 || !(Arrays.MinRadiusCopy > 0.0))
        return 1;
    const int travelParts = SubStepsOfTravel();
    const double turnParts = HeldPairTurnSubSteps(Kernel);
    if (!(turnParts > 1.0))
        return travelParts;
    if (turnParts > kMaxSubSteps)
        ++m_turnCapSteps;
    return std::max(travelParts, turnParts < kMaxSubSteps ? static_cast<int>(std::ceil(turnParts)) : kMaxSubSteps);
}

int CTimeStepSequence::SubStepsOfTravel() const
{
    const int least = m_stepUnsettled ? kUnsettledSubSteps : 1;
    // The last motion's largest speed (the velocities of the disks that move by the solution),
    // or all the disks' before the first.
    const double speed = Kernel.d_MaxSpeedSquared >= 0.0 ? Kernel.d_MaxSpeedSquared : MaxDiskSpeedSquared(Kernel);
    const double travel = std::sqrt(speed) * Arrays.TimeStepCopy;
    const double reach = kSubStepTravelShare * Arrays.MinRadiusCopy;
    if (!(travel > reach))
        return least;
    if (!(travel < reach * kMaxSubSteps))
        return kMaxSubSteps;
    return std::max(least, static_cast<int>(std::ceil(travel / reach)));
}

// The step as `parts` equal sub-steps that sum to the task's step; the counters, the outputs and
// the step's length after it are the task's.
void CTimeStepSequence::RunSubSteps(bool first, int parts)
{
    const double step = Arrays.TimeStepCopy;
    const double start = m_currentTime;
    const double part = step / parts;
    SetStepLength(part);
    for (int j = 0; j < parts; ++j)
    {
        m_currentTime = start + part * j;
        RunStepStages(first && j == 0);
    }
    m_currentTime = start;
    SetStepLength(step);
    ++m_subSteppedSteps;
    m_subSteps += parts;
}

// Gives every term that holds the step's length the length dt: the disks' inertia terms, the
// constant terms of the system (inertia, constraints, non-reflecting dashpots) and the kernels' step.
void CTimeStepSequence::SetStepLength(double dt)
{
    Arrays.TimeStepCopy = dt;
    Kernel.d_TimeStep = dt;
    SetDiskInertiaTerms(Arrays);
    // The host's term arrays are free between steps (every step clears them before use).
    ComputeConstantDiskTerms(m_task, Arrays);
    Require(SendStepLengthTermsToDevice(Kernel, Arrays.DiskMassTerm, Arrays.DiskInertiaTerm, TermsOf(Arrays)),
            "时步长度");
}

bool CTimeStepSequence::BeginStep()
{
    Probe(ERunEvent::StepStarted);
    const bool first = !m_firstStepDone;
    m_firstStepDone = true;
    return first;
}

void CTimeStepSequence::WriteProcessFileHeader(bool firstStep)
{
    if (!firstStep)
        return;
    Timed(HostPhaseTime[kPhaseOutput], [&] {
        SendStartupStage(EStartupStage::ProcessFileHeader);
        if (m_outputs)
            m_outputs->WriteProcessFileHeader(*this);
        Probe(ERunEvent::ProcessFileHeader);
    });
}

void CTimeStepSequence::ApplyBoundaryHistories()
{
    Timed(HostPhaseTime[kPhaseHistories], [&] { ApplyBoundaryConditionHistories(Arrays, m_currentTime); });
    Require(SendBoundaryDiskValuesToDevice(Kernel, Arrays.BoundaryDiskVelocityX, Arrays.BoundaryDiskVelocityY),
            "边界圆盘速度");
}

void CTimeStepSequence::UpdateDiskGridCells(bool firstStep)
{
    if (!firstStep && LineContactRedetectFlag <= 0)
        return;
    Timed(HostPhaseTime[kPhaseGridCells], [&] { DiskDDASolver::UpdateDiskGridCells(Arrays, m_lineContacts); });
}

void CTimeStepSequence::DetectFixedLineContacts(bool firstStep)
{
    if (!firstStep && LineContactRedetectFlag <= 0)
        return;
    Timed(HostPhaseTime[kPhaseFixedLineDetection],
          [&] { DiskDDASolver::DetectFixedLineContacts(Arrays, m_lineContacts); });
}

void CTimeStepSequence::MoveMovableLines()
{
    if (SolverMovableLineCount() <= 0)
        return;
    Timed(HostPhaseTime[kPhaseMovableLineMotion], [&] {
        DiskDDASolver::MoveMovableLines(Arrays, m_lineContacts, m_currentTime);
        IndexMovableLineCells(Arrays, m_lineContacts);
    });
}

void CTimeStepSequence::DetectMovableLineContacts()
{
    if (SolverMovableLineCount() <= 0)
        return;
    Timed(HostPhaseTime[kPhaseMovableLineDetection],
          [&] { DiskDDASolver::DetectMovableLineContacts(Arrays, m_lineContacts); });
}

void CTimeStepSequence::CollectLineContacts()
{
    Timed(HostPhaseTime[kPhaseCollectLineContacts], [&] {
        if (LineContactRedetectFlag <= 0 && SolverMovableLineCount() < 1)
            return;
        DiskDDASolver::CollectLineContacts(Arrays, m_lineContacts, LineContactRedetectFlag > 0, LineContactDisk);
        CountMovableLineContacts(Arrays, m_lineContacts);
    });
}

void CTimeStepSequence::ClearEquationTerms()
{
    Timed(HostPhaseTime[kPhaseClearTerms], [&] { ClearDiskEquationTerms(Arrays); });
}

void CTimeStepSequence::AddInitialPointLoads(bool firstStep)
{
    if (!firstStep)
        return;
    Timed(HostPhaseTime[kPhaseOutput], [&] {
        const std::size_t n = static_cast<std::size_t>(Arrays.DiskCount);
        m_initialPointLoadX.resize(n);
        m_initialPointLoadY.resize(n);
        for (std::size_t i = 0; i < n; ++i)
        {
            m_initialPointLoadX[i] = m_task.TaskDisks[i].InitPointLoadX;
            m_initialPointLoadY[i] = m_task.TaskDisks[i].InitPointLoadY;
        }
        LoadInitialPointLoads(m_task, Arrays);
    });
}

void CTimeStepSequence::AssembleDiskLineContacts()
{
    Timed(HostPhaseTime[kPhaseLineContactTerms],
          [&] { DiskDDASolver::AssembleDiskLineContacts(Arrays, m_lineContacts); });
}

void CTimeStepSequence::AddDirectionalSprings()
{
    Timed(HostPhaseTime[kPhaseDirectionalSprings], [&] { AddDirectionalSpringTerms(Arrays); });
}

void CTimeStepSequence::AddPointSprings()
{
    Timed(HostPhaseTime[kPhasePointSprings], [&] { AddPointSpringTerms(Arrays); });
}

void CTimeStepSequence::AddLoadRamp()
{
    Timed(HostPhaseTime[kPhaseLoadRamp], [&] { AddLoadRampCorrection(Arrays, m_currentTime); });
}

void CTimeStepSequence::AddTimeHistoryLoads()
{
    Timed(HostPhaseTime[kPhaseTimeHistoryLoads], [&] { DiskDDASolver::AddTimeHistoryLoads(Arrays, m_currentTime); });
}

void CTimeStepSequence::UploadEquationTerms()
{
    // No copy: the host's term arrays change places with the kernel's step arrays.
    CHostEquationTermArrays terms;
#define VOREX_HOST_TERM_ARRAY(Host, Kernel) terms.DiskTerm##Host = &Arrays.DiskTerm##Host;
    VOREX_EQUATION_TERMS(VOREX_HOST_TERM_ARRAY)
#undef VOREX_HOST_TERM_ARRAY
    Require(ExchangeEquationDataWithDevice(Kernel, terms), "方程项");
}

void CTimeStepSequence::UploadLineContacts()
{
    const std::size_t entries = LineContactDisk.size();
    if (LineContactDisplacementX.size() != entries)
    {
#define VOREX_SIZE_LINE_CONTACT_VALUES(T, Name) Name.assign(entries, T{});
        VOREX_LINE_CONTACT_VALUE_FIELDS(VOREX_SIZE_LINE_CONTACT_VALUES)
#undef VOREX_SIZE_LINE_CONTACT_VALUES
    }
    if (entries > 0 || Kernel.d_LineContactCount != 0)
        Require(SendLineContactIndicesToDevice(Kernel, LineContactDisk), "线接触");
}

void CTimeStepSequence::AssembleKernelSystem()
{
    Timed(HostPhaseTime[kPhaseKernelAssembly], [&] { AssembleStepSystem(KernelStep()); });
}

void CTimeStepSequence::SolveOnce()
{
    const CSolveReport report = SolveKernelSystem(Kernel);
    ++m_solveCount;
    m_solveIterationCount += report.Iterations;
    const size_t passSlot = static_cast<size_t>(std::clamp(m_lastOpenCloseIterations, 1, kPassStatisticsSlots) - 1);
    ++m_passSolves[passSlot];
    m_passIterations[passSlot] += report.Iterations;
    m_passLeftOut[passSlot] += report.Entries - report.InnerEntries;
    m_solveStreamedBytes += static_cast<double>(report.Iterations) * static_cast<double>(report.BytesPerIteration);
    if (report.LocalRows > 0)
    {
        ++m_localSolves;
        m_localIterations += report.LocalIterations;
        m_localRowIterations += static_cast<double>(report.LocalIterations) * static_cast<double>(report.LocalRows);
        m_localStreamedBytes +=
            static_cast<double>(report.LocalIterations) * static_cast<double>(report.LocalBytesPerIteration);
    }
    m_workChecks += report.WorkChecks;
    if (report.ScaledNearBudget)
        ++m_scaledNearBudget;
    if (report.Status == ESolveStatus::IterationLimit)
        ++m_solveCapStops;
    // An exit that could not meet the rule on the work of the residual force goes on from its
    // solution scaled to do no work, counted and said; so does a breakdown after the first iteration
    // whose last solution was finite.
    if (report.WorkRuleUnmet)
        ++m_workRuleUnmet;
    if (report.Recovered)
    {
        ++m_recoveredSolves;
        return;
    }
    if (report.Status == ESolveStatus::NotFinite)
        throw std::runtime_error("方程求解失败：第 " + std::to_string(m_stepCount + 1) + " 时步出现非有限数值。");
    if (report.Status == ESolveStatus::Breakdown)
        throw std::runtime_error("方程求解失败：第 " + std::to_string(m_stepCount + 1) + " 时步的刚度矩阵不正定。");
}

// The g·z a short pass decides contacts on: the loose passes' tolerance, divided by how far the
// contacts' springs outweigh the disks' inertia over the step, since g·z through the block-local
// preconditioner understates the error of the contacts' gaps by up to that factor (a frictionless
// pile at 1e11 N/m and Δt 5e-4 s, about 8e3: 1.2e-8; a pile at 1e8 N/m and 2e-3 s, about 150:
// 7e-7); never tighter than kSettlingPassTolerance.
double LooseErrorDecisionTolerance(double stiffnessOverInertia)
{
    return std::clamp(kLooseOpenClosePassTolerance / std::max(1.0, stiffnessOverInertia), kSettlingPassTolerance,
                      kLooseOpenClosePassTolerance);
}

void CTimeStepSequence::SolveTimeStep()
{
    AddDiskEquationData(Kernel);
    Kernel.d_SolveStepReference = 0.0;
    Kernel.d_SolveStepEnergyReference = 0.0;
    // The step's first solve lays out the compact rows of the new assembly; the open-close passes
    // after it change only the rows of the contacts they close, diagonal blocks and loads.
    Kernel.d_SolveReuseRows = 0;
    struct CEndOfPasses
    {
        DiskDDASolver::CKernelArrays& Kernel;
        double Tolerance; // the task's, which passes past kTaskTolerancePasses may tighten
        ~CEndOfPasses()
        {
            Kernel.d_SolveReuseRows = 0;
            Kernel.d_SolvePassTolerance = 0.0;
            Kernel.d_SolveResume = 0;
            Kernel.d_SolveTolerance = Tolerance;
            Kernel.m_OpenClosePass = 0;
        }
    } endOfPasses{Kernel, Kernel.d_SolveTolerance};
    const double taskTolerance = endOfPasses.Tolerance;
    const bool dynamic = Kernel.d_TimeStep > 0.0;
    const double decision = dynamic && taskTolerance > kSettlingPassTolerance
                                ? LooseErrorDecisionTolerance(ContactStiffnessOverInertia(Kernel))
                                : 0.0;
    Kernel.m_ChordOnlyPasses = 0;
    double lastStop = 0.0; // the bound the last pass was solved to, where it kept its solution
    for (m_lastOpenCloseIterations = 1;; ++m_lastOpenCloseIterations)
    {
        m_mostOpenCloseIterations = std::max(m_mostOpenCloseIterations, m_lastOpenCloseIterations);
        const int pass = m_lastOpenCloseIterations;
        // Passes that go on deciding contacts decide them on solutions no looser than
        // kSettlingPassTolerance.
        if (pass > kTaskTolerancePasses && dynamic)
            Kernel.d_SolveTolerance = std::min(taskTolerance, kSettlingPassTolerance);
        // Only a pass that another may follow stops short of the task's tolerance.
        const bool another = Kernel.d_SolveResume == 0 && pass < m_openCloseLimit;
        Kernel.d_SolvePassTolerance = another && pass <= kLooseOpenClosePasses ? kLooseOpenClosePassTolerance : 0.0;
        if (decision > 0.0 && another && pass <= kTaskTolerancePasses)
        {
            const double stop = pass <= kLooseOpenClosePasses ? kLooseOpenClosePassTolerance : decision;
            Kernel.d_SolveTolerance = std::min(taskTolerance, stop);
            Kernel.d_SolvePassTolerance = stop;
        }
        else if (decision > 0.0 && pass <= kTaskTolerancePasses)
            Kernel.d_SolveTolerance = taskTolerance;
        const double stop = std::max(Kernel.d_SolvePassTolerance, Kernel.d_SolveTolerance);
        Kernel.d_SolveLocal = pass >= kLocalOpenClosePassFirst && Kernel.d_SolveResume == 0 && stop == lastStop;
        SolveOnce();
        const CSolveReport& solved = Kernel.d_LastSolve;
        lastStop = solved.Status == ESolveStatus::Converged && !solved.WorkRuleUnmet ? stop : 0.0;
        Kernel.m_OpenClosePass = pass;
        if (m_lastOpenCloseIterations == 1)
        {
            Kernel.d_SolveStepReference = std::abs(Kernel.d_LastSolve.InitialProduct);
            Kernel.d_SolveStepEnergyReference = Kernel.d_LastSolve.StartEnergy > 0.0 ? Kernel.d_LastSolve.StartEnergy
                                                                                   : Kernel.d_LastSolve.EnergyDrop;
            Kernel.d_SolveReuseRows = 1;
        }
        LineContactChanged = 0;
        if (LineContactCount() > 0)
        {
            Require(GetLineContactDataFromDevice(Kernel, LineContactDisplacementX, LineContactDisplacementY,
                                                 LineContactDisplacementR),
                    "线接触位移");
            Timed(HostPhaseTime[kPhaseClearLineContactTerms], [&] { ClearLineContactTerms(); });
            Timed(HostPhaseTime[kPhaseCloseOpenLineContacts], [&] { CloseOpenLineContacts(); });
            if (LineContactChanged > 0)
            {
                // A line contact's change moves the solution: the held pairs' secants follow it.
                Kernel.m_ChordOnlyPasses = 0;
                Require(SendLineContactTermsToDevice(Kernel, {LineContactStiffnessUU, LineContactStiffnessUV,
                                                              LineContactStiffnessUR, LineContactStiffnessVV,
                                                              LineContactStiffnessVR, LineContactStiffnessRR,
                                                              LineContactLoadU, LineContactLoadV, LineContactLoadR}),
                        "线接触刚度");
            }
        }
        Kernel.m_LastOpenClosePass = m_lastOpenCloseIterations >= m_openCloseLimit ? 1 : 0;
        CheckDiskContactStates();
        // Contacts that keep flipping must not hold the run: the last solution then stands.
        if (m_lastOpenCloseIterations >= m_openCloseLimit)
        {
            ++m_openCloseCapStops;
            CountUnsettledContacts();
            return;
        }
        if (LineContactChanged > 0)
        {
            AddLineContactTermsToDisks(Kernel);
            continue;
        }
        if (GetContactStateChangeCountFromDevice(Kernel) >= 1)
            continue;
        // No contact changed on a solution that stopped short: it is solved on from where it stopped
        // (its iteration goes on) and checked again.
        if (Kernel.d_LastSolve.LooseStop)
        {
            Kernel.d_SolveResume = 1;
            continue;
        }
        CountUnsettledContacts();
        return;
    }
}

void CTimeStepSequence::CountUnsettledContacts()
{
    if (Kernel.d_UnsettledContactCount > 0)
        m_stepUnsettled = true;
}

CLineContactEntryTerms CTimeStepSequence::LineContactTerms()
{
    return {LineContactStiffnessUU, LineContactStiffnessUV, LineContactStiffnessUR,
            LineContactStiffnessVV, LineContactStiffnessVR, LineContactStiffnessRR,
            LineContactLoadU,       LineContactLoadV,       LineContactLoadR};
}

void CTimeStepSequence::ClearLineContactTerms() { DiskDDASolver::ClearLineContactTerms(LineContactTerms()); }

void CTimeStepSequence::CloseOpenLineContacts()
{
    if (DiskDDASolver::CloseOpenLineContacts(
            Arrays, m_lineContacts, LineContactDisk,
            {LineContactDisplacementX, LineContactDisplacementY, LineContactDisplacementR}, LineContactTerms(),
            PassesOnlyLock(Kernel)))
        LineContactChanged = 1;
}

void CTimeStepSequence::CheckDiskContactStates() { DiskDDASolver::CheckDiskContactStates(Kernel, m_contactWork); }

void CTimeStepSequence::UpdateDisks()
{
    Timed(HostPhaseTime[kPhaseDiskUpdate], [&] { UpdateStepDisks(KernelStep()); });
}

void CTimeStepSequence::UpdateAfterStep()
{
    CSolverArrays& a = Arrays;
    Require(GetDisplacementIncrementsFromDevice(Kernel, a.DiskDisplacementIncrementX, a.DiskDisplacementIncrementY,
                                                a.DiskRotationIncrement),
            "位移增量");
    Probe(ERunEvent::StepSolved);
    Timed(HostPhaseTime[kPhaseEndOfStepUpdate], [&] {
        AdvanceConstraintDisplacements(a);
        UpdateLineContactsAfterStep(a, m_lineContacts, LineContactDisk);
    });
}

void CTimeStepSequence::FetchDiskState()
{
    CHostDiskUpdate update;
#define VOREX_HOST_DISK_RESULT(T, Name) update.Name = Arrays.Name;
    VOREX_DISK_READBACK_FIELDS(VOREX_HOST_DISK_RESULT)
#undef VOREX_HOST_DISK_RESULT
    Require(GetDiskUpdateDataFromDevice(Kernel, update), "圆盘状态");
    LineContactRedetectFlag = GetRedetectionFlagFromDevice(Kernel);
}

void CTimeStepSequence::AdvanceStepCounters()
{
    m_currentTime += Arrays.TimeStepCopy;
    m_stepCount += 1;
    m_control.ReachedTime.store(m_currentTime, std::memory_order_release);
}

void CTimeStepSequence::ReportEscapedDisks()
{
    if (Kernel.d_EscapedDiskCount == m_escapedDiskCount)
        return;
    if (m_firstEscapeStep == 0 && Kernel.d_EscapedDiskCount > 0)
        m_firstEscapeStep = m_stepCount;
    m_escapedDiskCount = Kernel.d_EscapedDiskCount;
    SendText(kEscapedDiskKey,
             std::to_string(m_escapedDiskCount) + " (首次出现于第 " + std::to_string(m_firstEscapeStep) + " 时步)");
}

void CTimeStepSequence::WriteOutputs()
{
    Timed(HostPhaseTime[kPhaseOutput], [&] {
        const bool fetched = WriteProcessFrame();
        ExportViewAtInterval(fetched);
        ReportConvergence();
        SendProgress();
        AnswerViewRequest();
    });
}

bool CTimeStepSequence::WriteProcessFrame()
{
    if (m_stepCount % Arrays.SaveIntervalSteps != 0)
        return false;
    FetchResults();
    if (m_outputs)
        m_outputs->WriteProcessFrame(*this);
    Probe(ERunEvent::ProcessFrame);
    return true;
}

void CTimeStepSequence::ExportViewAtInterval(bool resultsFetched)
{
    const int interval = m_control.RunningUVI.load(std::memory_order_acquire);
    if (interval > 0 && m_stepCount % interval == 0)
        ExportViewData(resultsFetched);
}

void CTimeStepSequence::ReportConvergence()
{
    if (Arrays.StopModeCopy < 2)
        return;
    const double largest = std::sqrt(GetMaxDisplacementIncrementFromDevice(Kernel));
    if (m_control.RunningConvergenceValue.load(std::memory_order_acquire) > largest)
        ++m_consecutiveStepCount;
    else
        m_consecutiveStepCount = 0;
    SendText("连续时步:::最大位移增量", VOREXInterface::DoubleToSmartString(m_consecutiveStepCount) +
                                            " ::: " + VOREXInterface::DoubleToSmartString(largest, 3));
}

void CTimeStepSequence::AnswerViewRequest()
{
    const ERunState state = m_control.State.load(std::memory_order_acquire);
    if (m_control.ViewUpdateRequested.load(std::memory_order_acquire) != 1)
        return;
    m_control.ViewUpdateRequested.store(0, std::memory_order_release);
    if (state == ERunState::Paused)
    {
        ExportViewData(false);
        NotifyCalculationStateLabel(ECalculationLabel::Paused);
    }
    else if (state == ERunState::Running)
        ExportViewData(false);
}

void CTimeStepSequence::FetchResults()
{
    if (!FetchResultsFromDevice(Kernel, Arrays))
        throw std::runtime_error("计算结果读取失败。");
    Probe(ERunEvent::ResultsFetched);
}

void CTimeStepSequence::ExportViewData(bool resultsFetched)
{
    if (m_outputs)
        m_outputs->ExportViewData(*this, resultsFetched);
    Probe(resultsFetched ? ERunEvent::ViewExportOfFetchedResults : ERunEvent::ViewExport);
}

void CTimeStepSequence::UpdateTaskModelFromResults()
{
    if (m_outputs)
        m_outputs->UpdateTaskModelFromResults(*this);
}

void CTimeStepSequence::FinishProcessFile(bool keep)
{
    if (m_outputs)
        m_outputs->FinishProcessFile(*this, keep);
}

void CTimeStepSequence::ReportCapStops()
{
    const std::int64_t total = m_solveCapStops + m_openCloseCapStops + m_unsettledSteps + m_subSteppedSteps +
                               m_unseenContactSteps + m_turnCapSteps + m_workRuleUnmet + m_recoveredSolves;
    if (total == m_reportedCapStops)
        return;
    m_reportedCapStops = total;
    std::string text = "方程求解 " + std::to_string(m_solveCapStops) + " 次达到迭代上限，开闭迭代 " +
                       std::to_string(m_openCloseCapStops) + " 次达到上限";
    if (m_workRuleUnmet > 0)
        text += "，" + std::to_string(m_workRuleUnmet) + " 次求解未满足残差功限（解已缩放）";
    if (m_recoveredSolves > 0)
        text += "，" + std::to_string(m_recoveredSolves) + " 次求解中断后由缩放解继续";
    if (m_unsettledSteps > 0)
        text += "，" + std::to_string(m_unsettledSteps) + " 时步留有未稳定接触";
    if (m_subSteppedSteps > 0)
        text += "，" + std::to_string(m_subSteppedSteps) + " 时步分为 " + std::to_string(m_subSteps) + " 个子步";
    if (m_turnCapSteps > 0)
        text +=
            "，" + std::to_string(m_turnCapSteps) + " 时步的颗粒对转动所需子步超过上限 " + std::to_string(kMaxSubSteps);
    if (m_unseenContactSteps > 0)
        text += "，" + std::to_string(m_unseenContactSteps) + " 时步留有未检出接触";
    SendText(kIterationCapKey, text);
}

void CTimeStepSequence::SendProgress()
{
    const long long steps = m_stepCount;
    const double time = m_currentTime;
    const std::string stepText = std::to_string(steps);
    const std::string timeText = VOREXInterface::DoubleToSmartString(time);
    m_notify([&](VOREXInterface::CVOREXObserverBase& o) {
        o.SendCalculationProgressData(steps, time);
        o.SendTextData("时步", stepText);
        o.SendTextData("时间(s)", timeText);
    });
}

void CTimeStepSequence::NotifyCalculationStateLabel(ECalculationLabel label)
{
    m_notify([label](VOREXInterface::CVOREXObserverBase& o) { o.SendCalculationStateLabel(static_cast<int>(label)); });
}

void CTimeStepSequence::SendText(const std::string& key, const std::string& value)
{
    m_notify([&](VOREXInterface::CVOREXObserverBase& o) { o.SendTextData(key, value); });
}

std::string CTimeStepSequence::SolveStatisticsLine() const
{
    const double steps = m_stepCount > 0 ? static_cast<double>(m_stepCount) : 1.0;
    char text[512];
    std::snprintf(text, sizeof text,
                  "Solve statistics: %lld steps, %lld solves (%.3g per step), %lld PCG iterations (%.4g per step, "
                  "%.4g per solve, %.4g bytes per disk per iteration), %lld solves at the iteration cap, %lld steps "
                  "at the open-close cap, %lld steps with unsettled contacts, %lld steps in %lld sub-steps, %lld "
                  "steps whose held pairs turned faster than their sub-steps follow, %d open-close passes in the "
                  "(sub-)step that took the most",
                  static_cast<long long>(m_stepCount), static_cast<long long>(m_solveCount), m_solveCount / steps,
                  static_cast<long long>(m_solveIterationCount), m_solveIterationCount / steps,
                  m_solveCount > 0 ? static_cast<double>(m_solveIterationCount) / m_solveCount : 0.0,
                  m_solveIterationCount > 0 && Kernel.d_DiskCount > 0
                      ? m_solveStreamedBytes / static_cast<double>(m_solveIterationCount) / Kernel.d_DiskCount
                      : 0.0,
                  static_cast<long long>(m_solveCapStops), static_cast<long long>(m_openCloseCapStops),
                  static_cast<long long>(m_unsettledSteps), static_cast<long long>(m_subSteppedSteps),
                  static_cast<long long>(m_subSteps), static_cast<long long>(m_turnCapSteps),
                  m_mostOpenCloseIterations);
    std::string line = text;
    line += "; solves and PCG iterations by open-close pass:";
    for (int k = 0; k < kPassStatisticsSlots; ++k)
    {
        std::snprintf(text, sizeof text, "%s %d%s %lld / %lld", k == 0 ? "" : ",", k + 1,
                      k + 1 == kPassStatisticsSlots ? " and later" : "", static_cast<long long>(m_passSolves[k]),
                      static_cast<long long>(m_passIterations[k]));
        line += text;
    }
    std::snprintf(text, sizeof text,
                  "; %lld later passes solved first near their changes, in %lld iterations there over %.4g rows "
                  "on average (%.4g iterations of all rows, %.4g bytes a step)",
                  static_cast<long long>(m_localSolves), static_cast<long long>(m_localIterations),
                  m_localIterations > 0 ? m_localRowIterations / static_cast<double>(m_localIterations) : 0.0,
                  Kernel.d_DiskCount > 0 ? m_localRowIterations / static_cast<double>(Kernel.d_DiskCount) : 0.0,
                  m_localStreamedBytes / steps);
    line += text;
    line += "; entries the preconditioner left out, summed over the solves, by open-close pass:";
    for (int k = 0; k < kPassStatisticsSlots; ++k)
    {
        std::snprintf(text, sizeof text, "%s %lld", k == 0 ? "" : ",", static_cast<long long>(m_passLeftOut[k]));
        line += text;
    }
    return line;
}

std::string CTimeStepSequence::RepeatedStepsLine() const
{
    return "Steps taken again (their solution left disks overlapped, or in or past a line, outside the contacts "
           "of their solve): " +
           std::to_string(m_repeatedSteps) + " (steps and sub-steps), taken again in " +
           std::to_string(m_repeatSubSteps) + " sub-steps, " + std::to_string(m_repeatsFromSolvedContacts) +
           " of them from the contacts their first solve left; " + std::to_string(m_unseenContactSteps) +
           " steps still left with contacts unseen after the deepest level of taking them again";
}

std::string CTimeStepSequence::WorkRuleLine() const
{
    return "Work of the solve's residual force: " + std::to_string(m_workChecks) + " checks on the residual, " +
           std::to_string(m_scaledNearBudget) + " solves met its budget by a scaling of their solution near it, " +
           std::to_string(m_workRuleUnmet) +
           " solves ended short of it (at the cap, an emptied direction, the round-off floor or a breakdown) and "
           "went on from their solution scaled to do no work, " +
           std::to_string(m_recoveredSolves) + " of them breakdowns";
}

std::vector<std::string> CTimeStepSequence::HostTimingReport() const
{
    static const char* const names[kHostPhaseCount] = {
        "host: boundary-condition histories",
        "host: disk grid cells of the line contacts",
        "host: fixed-line contact detection",
        "host: movable-line motion",
        "host: movable-line contact detection",
        "host: line-contact collection",
        "host: disk equation terms cleared",
        "host: line-contact terms",
        "host: directional constraint springs",
        "host: point constraint springs",
        "host: load ramp correction",
        "host: time-dependent loads",
        "host: end-of-step constraints and line contacts",
        "host: line-contact terms cleared (open-close)",
        "host: line-contact open-close check",
        "host: output (process file, view, progress)",
        "kernel system assembly (all its kernel phases)",
        "kernel disk update (all its kernel phases)",
        "whole run (first step to the end)",
    };
    std::vector<std::string> lines{"Host phase times of the calculation (milliseconds, whole run):"};
    for (int k = 0; k < kHostPhaseCount; ++k)
        lines.push_back(TimingReportLine(names[k], HostPhaseTime[static_cast<std::size_t>(k)]));
    return lines;
}

} // namespace DiskDDASolver
