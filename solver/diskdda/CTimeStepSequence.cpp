// The preparation of a calculation and the phases of one time step, in their fixed order.
#include "CTimeStepSequence.h"

#include "CSolverPlatform.h"
#include "DiskEquationTerms.h"
#include "DiskMotion.h"
#include "DoubleToSmartString.h"
#include "HostKernelTransfers.h"
#include "KernelAssembly.h"
#include "KernelSolve.h"
#include "VelocityHistories.h"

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
    return {a.DiskTermUU, a.DiskTermUV, a.DiskTermUR, a.DiskTermVV, a.DiskTermVR, a.DiskTermRR,
            a.DiskTermLoadU, a.DiskTermLoadV, a.DiskTermLoadR};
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
    h.Cracks = {a.CrackX1, a.CrackY1, a.CrackX2, a.CrackY2, a.CrackType, a.DiskCrackStart, a.DiskCrackCount};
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

CTimeStepSequence::CTimeStepSequence(CTaskModel& task, CRunControl& control, CCalculationHooks& hooks,
                                     ObserverNotifier notify)
    : m_task(task), m_control(control), m_hooks(hooks), m_notify(std::move(notify))
{
}

void CTimeStepSequence::PrepareCalculation()
{
    BuildSolverArrays(m_task, Arrays);
    ComputeConstantDiskTerms(m_task, Arrays);
    m_firstStepDone = false;
    m_currentTime = 0;
    m_stepCount = 0;
    m_consecutiveStepCount = 0;
    LineContactRedetectFlag = 1;
    LineContactChanged = 0;
    m_escapedDiskCount = 0;
    m_firstEscapeStep = 0;
    m_solveCount = 0;
    m_solveIterationCount = 0;
    m_solveStreamedBytes = 0.0;
    m_solveCapStops = m_openCloseCapStops = m_reportedCapStops = 0;
    LineContactDisk.clear();
    HostPhaseTime.fill(0.0f);
    m_hooks.PrepareLineContacts(*this);
    if (!AllocateKernelArrays(Kernel, KernelSizesOf(Arrays)))
        throw std::runtime_error("计算数组无法建立：网格或容量无效。");
    Require(SendInitialDataToDevice(Kernel, InitialDataOf(Arrays)), "初始数据");
    m_hooks.PrepareBolts(*this);
    m_control.RunningConvergenceValue.store(Arrays.RunningConvergenceValue, std::memory_order_release);
    m_control.RunningUVI.store(Arrays.RunningUVI, std::memory_order_release);
}

void CTimeStepSequence::AssembleHostTerms(bool firstStep)
{
    CSolverArrays& a = Arrays;
    Timed(HostPhaseTime[kPhaseHistories], [&] { ApplyBoundaryConditionHistories(a, m_currentTime); });
    Require(SendBoundaryDiskValuesToDevice(Kernel, a.BoundaryDiskVelocityX, a.BoundaryDiskVelocityY),
            "边界圆盘速度");
    if (firstStep || LineContactRedetectFlag > 0)
    {
        Timed(HostPhaseTime[kPhaseGridCells], [&] { m_hooks.UpdateDiskGridCells(*this); });
        Timed(HostPhaseTime[kPhaseFixedLineDetection], [&] { m_hooks.DetectFixedLineContacts(*this); });
    }
    if (SolverMovableLineCount() > 0)
    {
        Timed(HostPhaseTime[kPhaseMovableLineMotion], [&] { m_hooks.MoveMovableLines(*this); });
        Timed(HostPhaseTime[kPhaseMovableLineDetection], [&] { m_hooks.DetectMovableLineContacts(*this); });
    }
    Timed(HostPhaseTime[kPhaseCollectLineContacts], [&] {
        if (LineContactRedetectFlag > 0 || SolverMovableLineCount() >= 1)
            m_hooks.CollectLineContacts(*this);
    });
    Timed(HostPhaseTime[kPhaseClearTerms], [&] { ClearDiskEquationTerms(a); });
    if (firstStep)
        Timed(HostPhaseTime[kPhaseOutput], [&] { LoadInitialPointLoads(m_task, a); });
    Timed(HostPhaseTime[kPhaseLineContactTerms], [&] { m_hooks.AssembleDiskLineContacts(*this); });
    Timed(HostPhaseTime[kPhaseDirectionalSprings], [&] { AddDirectionalSpringTerms(a); });
    Timed(HostPhaseTime[kPhasePointSprings], [&] { AddPointSpringTerms(a); });
    AddDashpotForces(a);
    Timed(HostPhaseTime[kPhaseLoadRamp], [&] { AddLoadRampCorrection(a, m_currentTime); });
    Timed(HostPhaseTime[kPhaseTimeHistoryLoads], [&] { AddTimeHistoryLoads(a, m_currentTime); });
}

void CTimeStepSequence::UploadAndAssemble()
{
    Require(SendEquationDataToDevice(Kernel, TermsOf(Arrays)), "方程项");
    const std::size_t entries = LineContactDisk.size();
    if (LineContactDisplacementX.size() != entries)
    {
        for (std::vector<double>* v : {&LineContactDisplacementX, &LineContactDisplacementY, &LineContactStiffnessUU,
                                       &LineContactStiffnessUV, &LineContactStiffnessVV, &LineContactLoadU,
                                       &LineContactLoadV})
            v->assign(entries, 0.0);
    }
    if (entries > 0 || Kernel.d_LineContactCount != 0)
        Require(SendLineContactIndicesToDevice(Kernel, LineContactDisk), "线接触");
    Timed(HostPhaseTime[kPhaseKernelAssembly], [&] { m_hooks.AssembleKernelSystem(Kernel); });
}

void CTimeStepSequence::RunTimeStep()
{
    if (!m_firstStepDone)
    {
        m_firstStepDone = true;
        RunFirstTimeStep();
    }
    else
        AssembleTimeStep();
    SolveTimeStep();
    FinishTimeStep();
}

void CTimeStepSequence::RunFirstTimeStep()
{
    Timed(HostPhaseTime[kPhaseOutput], [&] { m_hooks.WriteCalculationProcessFileHeader(*this); });
    AssembleHostTerms(true);
    UploadAndAssemble();
}

void CTimeStepSequence::AssembleTimeStep()
{
    AssembleHostTerms(false);
    UploadAndAssemble();
}

void CTimeStepSequence::SolveOnce()
{
    const CSolveReport report = SolveKernelSystem(Kernel);
    ++m_solveCount;
    m_solveIterationCount += report.Iterations;
    m_solveStreamedBytes += static_cast<double>(report.Iterations) * static_cast<double>(report.BytesPerIteration);
    if (report.Status == ESolveStatus::IterationLimit)
        ++m_solveCapStops;
    if (report.Status == ESolveStatus::NotFinite)
        throw std::runtime_error("方程求解失败：第 " + std::to_string(m_stepCount + 1) + " 时步出现非有限数值。");
    if (report.Status == ESolveStatus::Breakdown)
        throw std::runtime_error("方程求解失败：第 " + std::to_string(m_stepCount + 1) + " 时步的刚度矩阵不正定。");
}

void CTimeStepSequence::SolveTimeStep()
{
    AddDiskEquationData(Kernel);
    Kernel.d_SolveStepReference = 0.0;
    for (m_lastOpenCloseIterations = 1;; ++m_lastOpenCloseIterations)
    {
        SolveOnce();
        if (m_lastOpenCloseIterations == 1)
            Kernel.d_SolveStepReference = std::abs(Kernel.d_LastSolve.InitialProduct);
        LineContactChanged = 0;
        if (LineContactCount() > 0)
        {
            Require(GetLineContactDataFromDevice(Kernel, LineContactDisplacementX, LineContactDisplacementY),
                    "线接触位移");
            Timed(HostPhaseTime[kPhaseClearLineContactTerms], [&] { m_hooks.ClearLineContactTerms(*this); });
            Timed(HostPhaseTime[kPhaseCloseOpenLineContacts], [&] { m_hooks.CloseOpenLineContacts(*this); });
            if (LineContactChanged > 0)
                Require(SendLineContactTermsToDevice(Kernel, LineContactStiffnessUU, LineContactStiffnessUV,
                                                     LineContactStiffnessVV, LineContactLoadU, LineContactLoadV),
                        "线接触刚度");
        }
        m_hooks.CheckDiskContactStates(Kernel);
        // Contacts that keep flipping must not hold the run: the last solution then stands.
        if (m_lastOpenCloseIterations >= m_openCloseLimit)
        {
            ++m_openCloseCapStops;
            return;
        }
        if (LineContactChanged > 0)
        {
            AddLineContactTermsToDisks(Kernel);
            continue;
        }
        if (GetContactStateChangeCountFromDevice(Kernel) >= 1)
            continue;
        return;
    }
}

void CTimeStepSequence::FinishTimeStep()
{
    CSolverArrays& a = Arrays;
    Timed(HostPhaseTime[kPhaseDiskUpdate], [&] { m_hooks.UpdateDiskPositions(Kernel); });
    Require(GetDisplacementIncrementsFromDevice(Kernel, a.DiskDisplacementIncrementX, a.DiskDisplacementIncrementY,
                                                a.DiskRotationIncrement),
            "位移增量");
    Timed(HostPhaseTime[kPhaseEndOfStepUpdate], [&] {
        AdvanceConstraintDisplacements(a);
        m_hooks.UpdateLineContactsAfterStep(*this);
    });
    CHostDiskUpdate update;
#define VOREX_HOST_DISK_RESULT(T, Name) update.Name = a.Name;
    VOREX_DISK_READBACK_FIELDS(VOREX_HOST_DISK_RESULT)
#undef VOREX_HOST_DISK_RESULT
    Require(GetDiskUpdateDataFromDevice(Kernel, update), "圆盘状态");
    LineContactRedetectFlag = GetRedetectionFlagFromDevice(Kernel);
    m_currentTime += a.TimeStepCopy;
    m_stepCount += 1;
    if (Kernel.d_EscapedDiskCount != m_escapedDiskCount)
    {
        if (m_firstEscapeStep == 0 && Kernel.d_EscapedDiskCount > 0)
            m_firstEscapeStep = m_stepCount;
        m_escapedDiskCount = Kernel.d_EscapedDiskCount;
        SendText(kEscapedDiskKey, std::to_string(m_escapedDiskCount) + " (首次出现于第 " + std::to_string(m_firstEscapeStep) +
                                      " 时步)");
    }
    ReportCapStops();

    Timed(HostPhaseTime[kPhaseOutput], [&] {
        bool fetched = false;
        if (m_stepCount % a.SaveIntervalSteps == 0)
        {
            m_hooks.FetchResultsFromDevice(*this);
            m_hooks.WriteCalculationProcessFrame(*this);
            fetched = true;
        }
        const int interval = m_control.RunningUVI.load(std::memory_order_acquire);
        if (interval > 0 && m_stepCount % interval == 0)
            m_hooks.ExportViewData(*this, fetched);
        if (a.StopModeCopy >= 2)
        {
            const double largest = std::sqrt(GetMaxDisplacementIncrementFromDevice(Kernel));
            if (m_control.RunningConvergenceValue.load(std::memory_order_acquire) > largest)
                ++m_consecutiveStepCount;
            else
                m_consecutiveStepCount = 0;
            SendText("连续时步:::最大位移增量", VOREXInterface::DoubleToSmartString(m_consecutiveStepCount) + " ::: " +
                                                    VOREXInterface::DoubleToSmartString(largest, 3));
        }
        SendProgress();
        const int state = m_control.State.load(std::memory_order_acquire);
        if (m_control.ViewUpdateRequested.load(std::memory_order_acquire) == 1)
        {
            m_control.ViewUpdateRequested.store(0, std::memory_order_release);
            if (state == 2)
            {
                m_hooks.ExportViewData(*this, false);
                NotifyCalculationStateLabel(2);
            }
            else if (state == 1)
                m_hooks.ExportViewData(*this, false);
        }
    });
}

void CTimeStepSequence::ReportCapStops()
{
    const std::int64_t total = m_solveCapStops + m_openCloseCapStops;
    if (total == m_reportedCapStops)
        return;
    m_reportedCapStops = total;
    SendText(kIterationCapKey, "方程求解 " + std::to_string(m_solveCapStops) + " 次达到迭代上限，开闭迭代 " +
                                   std::to_string(m_openCloseCapStops) + " 次达到上限");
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

void CTimeStepSequence::NotifyCalculationStateLabel(int label)
{
    m_notify([label](VOREXInterface::CVOREXObserverBase& o) { o.SendCalculationStateLabel(label); });
}

void CTimeStepSequence::SendText(const std::string& key, const std::string& value)
{
    m_notify([&](VOREXInterface::CVOREXObserverBase& o) { o.SendTextData(key, value); });
}

std::string CTimeStepSequence::SolveStatisticsLine() const
{
    const double steps = m_stepCount > 0 ? static_cast<double>(m_stepCount) : 1.0;
    char text[384];
    std::snprintf(text, sizeof text,
                  "Solve statistics: %lld steps, %lld solves (%.3g per step), %lld PCG iterations (%.4g per step, "
                  "%.4g per solve, %.4g bytes per disk per iteration), %lld solves at the iteration cap, %lld steps "
                  "at the open-close cap",
                  static_cast<long long>(m_stepCount), static_cast<long long>(m_solveCount), m_solveCount / steps,
                  static_cast<long long>(m_solveIterationCount), m_solveIterationCount / steps,
                  m_solveCount > 0 ? static_cast<double>(m_solveIterationCount) / m_solveCount : 0.0,
                  m_solveIterationCount > 0 && Kernel.d_DiskCount > 0
                      ? m_solveStreamedBytes / static_cast<double>(m_solveIterationCount) / Kernel.d_DiskCount
                      : 0.0,
                  static_cast<long long>(m_solveCapStops), static_cast<long long>(m_openCloseCapStops));
    return text;
}

std::vector<std::string> CTimeStepSequence::HostTimingReport() const
{
    const auto entry = [this](int k) {
        char text[64];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(HostPhaseTime[static_cast<std::size_t>(k)]));
        return std::string(text);
    };
    std::vector<std::string> lines{""};
    for (int k = 0; k <= 15; ++k)
        lines.push_back(entry(k));
    lines.push_back("");
    lines.push_back(entry(16));
    lines.push_back(entry(17));
    lines.push_back("");
    lines.push_back(entry(18));
    return lines;
}

} // namespace DiskDDASolver
