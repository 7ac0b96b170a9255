// CSmoothDiskDDA: task loading, run control and the calculation thread.
#include "CSmoothDiskDDA.h"

#include "AutosaveFilePath.h"
#include "CDataStream.h"
#include "CSolverFactory.h"
#include "CSolverPlatform.h"
#include "DoubleToSmartString.h"
#include "SmoothContactSearch.h"
#include "SmoothLineContacts.h"
#include "SmoothStepSolve.h"
#include "SmoothTaskReader.h"
#include "SmoothTolerances.h"

#include <omp.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <limits>
#include <sstream>

namespace SmoothDiskDDASolver
{
namespace
{
using VOREXInterface::DoubleToSmartString;

const std::string kCalculationRunning = "计算正在进行，不能载入新的任务。";
const std::string kGridTooLarge = "文件读取失败：接触网格过大（圆盘太小或区域范围太大）。";
const std::string kLinePairsTooMany = "文件读取失败：固定线与网格的配对过多。";
// Steps between thread-count tuning cycles: the first cycles come soon and then ever later, since
// a step's cost changes most while the disks first meet (from one CG iteration a step to ten and
// more); from then on every kThreadTuningPeriod steps. Timed steps per candidate count: their
// mean time without their contact searches decides. The mean, since on a busy machine a team's
// steps are now and then held up for milliseconds at a barrier, waiting for a thread that another
// program's work has put aside, and that cost is the team's; without the searches, since a step
// that searched the contacts again costs several plain steps, and one candidate's steps may hold
// one while another's hold none.
constexpr int kFirstThreadTuningPeriod = 50;
constexpr int kThreadTuningPeriod = 1000;
constexpr int kTimedStepsPerCandidate = 4;
// A team must beat fewer threads by this fraction of a step to be kept.
constexpr float kFewerThreadsMargin = 0.1f;
// A team that a cycle chose runs on probation in windows of this many steps: when a window's
// mean step time without searches is more than kFewerThreadsMargin above the cycle's one-thread
// time, the run goes back to one thread until the next cycle. On a busy machine a few timed
// steps of a team can be lucky while most of its steps wait at barriers for a thread that
// another program holds, and the load of the machine changes while a run goes on.
constexpr int kProbationSteps = 16;

std::string FixedText(double value, int digits)
{
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(digits);
    text << value;
    return text.str();
}

} // namespace

CSmoothDiskDDA::CSmoothDiskDDA() = default;

CSmoothDiskDDA::~CSmoothDiskDDA()
{
    EndCalculation();
    if (m_thread.joinable())
        m_thread.join();
}

bool CSmoothDiskDDA::ThreadAlive() const { return m_thread.joinable() && !m_threadDone.load(); }

bool CSmoothDiskDDA::OnCalculationThread() const
{
    return m_thread.joinable() && m_thread.get_id() == std::this_thread::get_id();
}

void CSmoothDiskDDA::JoinFinishedThread()
{
    if (m_thread.joinable() && m_threadDone.load() && !OnCalculationThread())
        m_thread.join();
}

void CSmoothDiskDDA::WaitForCalculation()
{
    if (m_thread.joinable() && !OnCalculationThread())
        m_thread.join();
}

std::string CSmoothDiskDDA::LoadTaskFile(const std::filesystem::path& taskPath)
{
    if (ThreadAlive() || OnCalculationThread())
        return kCalculationRunning;
    std::ifstream file(taskPath, std::ios::binary);
    if (!file)
        return "无法打开文件：" + SolverPlatform().PathToNarrow(taskPath);
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    std::vector<char> bytes;
    // A short or failed read fails the load (as a version mismatch would on an empty buffer).
    if (size < 0 || static_cast<std::uint64_t>(size) > CDataStream::kMaxBytes ||
        (bytes.resize(static_cast<std::size_t>(size)), size > 0 && !file.read(bytes.data(), size)))
    {
        SolverPlatform().ConsoleWrite("读取输入流失败");
        bytes.clear();
    }
    CDataStream stream;
    stream.Assign(std::move(bytes));
    const std::string result = ParseTaskFile(stream);
    if (result == kSmoothSuccess)
        m_taskPath = taskPath;
    return result;
}

std::string CSmoothDiskDDA::ParseTaskFile(CDataStream& stream)
{
    if (ThreadAlive() || OnCalculationThread())
        return kCalculationRunning;
    CSmoothTask task;
    std::string result = ReadSmoothTask(stream, task);
    if (result != kSmoothSuccess)
        return result;
    CEnlargementSchedule schedule = PrepareEnlargementSchedule(task);
    CSmoothGrid grid;
    if (!BuildSmoothGrid(task, schedule, grid))
        return kGridTooLarge;
    if (CellLineSearchSize(grid, task.Lines) > kMaxCellLineSearch)
        return kLinePairsTooMany;

    JoinFinishedThread();
    m_task = std::move(task);
    m_schedule = std::move(schedule);
    m_grid = grid;
    m_diskX = m_task.DiskX;
    m_diskY = m_task.DiskY;
    m_diskR = m_task.DiskR;
    m_rmin = m_schedule.Rmin;
    m_rmax = m_schedule.Rmax;
    m_solidFraction = m_schedule.SolidFraction;
    m_quietCount = 0;
    m_maxIncrement = 0.0;
    m_time = 0.0;
    m_step = 0;
    m_threshold.store(m_task.ConvergenceValue);
    m_viewInterval.store(10);
    m_viewRequest.store(0);
    m_outputQuantitySet.clear();
    if (m_task.PostOutputSelection > 0)
        InsertTrimmedName(m_outputQuantitySet, "BasicData");
    {
        std::lock_guard<std::mutex> lock(m_viewMutex);
        m_diskBuffer.clear();
        m_lineBuffer.clear();
    }
    m_state.store(VOREXInterface::ERunState::Idle);
    return kSmoothSuccess;
}

void CSmoothDiskDDA::StartCalculation(const std::filesystem::path& processPath)
{
    if (m_state.load() != VOREXInterface::ERunState::Idle || ThreadAlive() || OnCalculationThread())
        return;
    JoinFinishedThread();
    m_processPath = processPath;
    m_viewRequest.store(0);
    m_threadCount = omp_get_max_threads();
    // State 1 before the thread exists, so an end requested right after the start is kept.
    m_state.store(VOREXInterface::ERunState::Running);
    m_threadDone.store(false);
    try
    {
        m_thread = std::thread([this] { CalculationThreadMain(); });
    }
    catch (...)
    {
        m_threadDone.store(true);
        m_state.store(VOREXInterface::ERunState::Idle);
        throw;
    }
}

void CSmoothDiskDDA::PauseCalculation()
{
    VOREXInterface::ERunState expected = VOREXInterface::ERunState::Running;
    if (m_state.compare_exchange_strong(expected, VOREXInterface::ERunState::Paused))
        m_viewRequest.store(1);
}

void CSmoothDiskDDA::ContinueCalculation()
{
    VOREXInterface::ERunState expected = VOREXInterface::ERunState::Paused;
    if (m_state.compare_exchange_strong(expected, VOREXInterface::ERunState::Running))
        NotifyCalculationStateLabel(VOREXInterface::ECalculationLabel::Resumed);
}

void CSmoothDiskDDA::EndCalculation()
{
    VOREXInterface::ERunState expected = VOREXInterface::ERunState::Running;
    if (m_state.compare_exchange_strong(expected, VOREXInterface::ERunState::Ended))
        return;
    expected = VOREXInterface::ERunState::Paused;
    m_state.compare_exchange_strong(expected, VOREXInterface::ERunState::Ended);
}

void CSmoothDiskDDA::UpdateViewImmediately(int steps)
{
    if (steps < 0)
    {
        ExportViewLayer("All");
        return;
    }
    m_viewInterval.store(steps);
    if (steps >= 1 && m_state.load() == VOREXInterface::ERunState::Running)
        m_viewRequest.store(1);
}

void CSmoothDiskDDA::NotifyCalculationStateLabel(VOREXInterface::ECalculationLabel label)
{
    NotifyObservers(
        [label](VOREXInterface::CVOREXObserverBase& o) { o.SendCalculationStateLabel(static_cast<int>(label)); });
}

void CSmoothDiskDDA::BroadcastTextData(const std::string& key, const std::string& value)
{
    NotifyObservers([&](VOREXInterface::CVOREXObserverBase& o) { o.SendTextData(key, value); });
}

void CSmoothDiskDDA::SendProgress()
{
    const std::string step = std::to_string(m_step);
    NotifyObservers([&](VOREXInterface::CVOREXObserverBase& o) {
        o.SendCalculationProgressData(m_step, m_time);
        o.SendTextData("时步", step);
    });
}

void CSmoothDiskDDA::CalculationThreadMain()
{
    bool prepared = false;
    // The run's loops use at most the thread count of the thread that started it, and fewer when
    // timed steps show fewer to be faster (a busy machine, or a model too small to share).
    // The run starts on one thread and climbs while more are clearly faster: a cycle from one
    // thread tries only two more, while one from the full count would time every count down to
    // half of it, which on a busy machine costs more than a short run gains. A fixed count
    // (FixThreadCount) is used as it is: its run makes no tuned passes.
    m_tuning = m_fixedThreadCount > 0 ? DiskDDASolver::CThreadTuning(m_fixedThreadCount, m_fixedThreadCount)
                                      : DiskDDASolver::CThreadTuning(m_threadCount, 1);
    m_tuning.ThreadTuningPeriod = kFirstThreadTuningPeriod;
    m_tuning.FewerThreadsMargin = kFewerThreadsMargin;
    m_tuning.ClimbOnFewProcessors = true;
    m_probationLeft = 0;
    m_oneThreadStepNs = 0.0;
    omp_set_num_threads(m_tuning.ThreadCount);
    try
    {
        PrepareSmoothKernelArrays(m_kernels, m_task, m_schedule, m_grid);
        BuildCellLinePairs(m_kernels);
        m_time = 0.0;
        m_step = 0;
        prepared = true;
        NotifyCalculationStateLabel(VOREXInterface::ECalculationLabel::Started);
        RunLoop();
    }
    catch (const std::exception& e)
    {
        BroadcastTextData(kSmoothErrorKey, std::string("计算中止：") + e.what());
    }
    if (!prepared)
        NotifyCalculationStateLabel(VOREXInterface::ECalculationLabel::Started);
    FinishRun(prepared);
}

void CSmoothDiskDDA::RunLoop()
{
    while (m_quietCount < m_task.ConvergenceCount)
    {
        const VOREXInterface::ERunState state = m_state.load();
        if (state == VOREXInterface::ERunState::Ended)
            break;
        if (state == VOREXInterface::ERunState::Paused)
        {
            if (m_viewRequest.exchange(0) == 1)
            {
                ExportDiskPart("Disk", m_kernels.X.data(), m_kernels.Y.data(), m_kernels.R.data(), m_kernels.DiskCount);
                NotifyCalculationStateLabel(VOREXInterface::ECalculationLabel::Paused);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        if (!(m_fixedThreadCount > 0 ? RunTimeStep() : RunTunedPass()))
            break;
    }
}

int64_t CSmoothDiskDDA::RunMeasuredStep(bool& going)
{
    const int64_t searched = m_kernels.Profile.SearchNs;
    const auto start = std::chrono::steady_clock::now();
    going = RunTimeStep();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count() -
           (m_kernels.Profile.SearchNs - searched);
}

bool CSmoothDiskDDA::RunTunedPass()
{
    const int period = m_tuning.ThreadTuningPeriod;
    const DiskDDASolver::CThreadTuning::CPass pass = m_tuning.NextPass(m_step);
    // A cycle began at this step (1 + a multiple of the period): the next one comes after twice
    // as many steps, up to the full period; 1 + a multiple of the doubled period is the next.
    if (m_step % period == 1 && period < kThreadTuningPeriod)
        m_tuning.ThreadTuningPeriod = std::min(2 * period, kThreadTuningPeriod);
    if (pass.Threads > 0)
        omp_set_num_threads(pass.Threads);
    bool going = true;
    if (pass.Kind == DiskDDASolver::CThreadTuning::EPass::Step)
    {
        // A cycle that ended on a team puts it on probation (see kProbationSteps).
        if (pass.Threads > 1)
        {
            m_probationLeft = kProbationSteps;
            m_probationNs = 0;
        }
        const int64_t ns = RunMeasuredStep(going);
        // Steps on one thread keep its step time current for the teams' early stop below.
        if (m_tuning.ThreadCount == 1)
            m_oneThreadStepNs = m_oneThreadStepNs > 0.0 ? 0.9 * m_oneThreadStepNs + 0.1 * static_cast<double>(ns)
                                                        : static_cast<double>(ns);
        if (m_probationLeft > 0)
        {
            m_probationNs += ns;
            if (--m_probationLeft == 0)
            {
                if (static_cast<double>(m_probationNs) / kProbationSteps >
                    m_oneThreadStepNs * (1.0 + kFewerThreadsMargin))
                {
                    m_tuning.ThreadCount = 1;
                    omp_set_num_threads(1);
                }
                else
                {
                    // The machine's load changes: the team stays on probation, window by window.
                    m_probationLeft = kProbationSteps;
                    m_probationNs = 0;
                }
            }
        }
        return going;
    }
    // A candidate count is timed by the mean of its timed steps less their searches (see
    // kTimedStepsPerCandidate); a run that ends or pauses among them is timed by those it made.
    // A team whose steps already cost half again a step on one thread is timed no further: on a
    // busy machine each of its steps costs several of one thread.
    m_probationLeft = 0;
    int64_t total = 0;
    int timed = 0;
    for (int k = 0; k < kTimedStepsPerCandidate && going; ++k)
    {
        if (k > 0 && (m_quietCount >= m_task.ConvergenceCount ||
                      m_state.load() != VOREXInterface::ERunState::Running))
            break;
        total += RunMeasuredStep(going);
        ++timed;
        if (pass.Threads > 1 && m_oneThreadStepNs > 0.0 &&
            static_cast<double>(total) > 1.5 * m_oneThreadStepNs * timed)
            break;
    }
    const double mean = static_cast<double>(total) / timed;
    if (pass.Threads == 1)
        m_oneThreadStepNs = mean;
    m_tuning.ReportTimedStep(static_cast<float>(mean / 1000.0));
    return going;
}

bool CSmoothDiskDDA::RunTimeStep()
{
    CSmoothKernelArrays& k = m_kernels;
    m_time += m_task.TimeStep;
    m_step += 1;
    const bool enlarging = m_step <= m_schedule.Steps;
    if (enlarging)
        k.Redetect = 1; // every enlargement step searches the contacts again
    UpdateSmoothContacts(k);
    AssembleSmoothSystem(k);
    const CSmoothSolveReport report = SolveSmoothSystemPCG(k);
    ++k.Profile.Steps;
    if (report.Status == ESmoothSolveStatus::NotFinite || report.Status == ESmoothSolveStatus::Breakdown)
    {
        // The positions of the last good step stay; the run ends and writes them.
        m_time -= m_task.TimeStep;
        m_step -= 1;
        std::fill(k.Xu.begin(), k.Xu.end(), 0.0);
        std::fill(k.Xv.begin(), k.Xv.end(), 0.0);
        BroadcastTextData(kSmoothErrorKey, "第" + std::to_string(m_step + 1) +
                                               "时步方程求解失败（出现非有限数值或矩阵非正定），计算已停止；"
                                               "最终圆盘文件保存上一时步的结果。");
        return false;
    }
    const int interval = m_viewInterval.load();
    if (enlarging)
    {
        MoveSmoothDisks(k);
        k.EnlargementCounter += 1;
        GrowAllRadii(k, static_cast<int64_t>(m_schedule.Steps) - k.EnlargementCounter + 1);
        m_solidFraction = k.SolidFraction;
        if (interval > 0)
            ExportDiskPart("Disk", k.X.data(), k.Y.data(), k.R.data(), k.DiskCount);
        const double grow = static_cast<double>(m_schedule.Steps - m_step + 1);
        m_rmin += grow * m_schedule.RminUnit;
        m_rmax += grow * m_schedule.RmaxUnit;
        BroadcastTextData("Rmin ::: Rmax", DoubleToSmartString(m_rmin) + " ::: " + DoubleToSmartString(m_rmax));
        BroadcastTextData("密实度", DoubleToSmartString(m_solidFraction));
    }
    else
    {
        k.Redetect = 0;
        m_maxIncrement = MoveSmoothDisks(k);
        if (interval > 0 && m_step % interval == 0)
            ExportDiskPart("Disk", k.X.data(), k.Y.data(), k.R.data(), k.DiskCount);
        if (m_threshold.load() > m_maxIncrement)
            m_quietCount += 1;
        else
            m_quietCount = 0;
        BroadcastTextData("连续时步:::最大位移增量", DoubleToSmartString(static_cast<double>(m_quietCount)) +
                                                         " ::: " + DoubleToSmartString(m_maxIncrement, 3));
        if (m_quietCount == m_task.ConvergenceCount && m_task.SpecialSetting == 1)
            FloatingDiskPass();
    }
    SendProgress();
    if (m_viewRequest.exchange(0) == 1)
    {
        const VOREXInterface::ERunState state = m_state.load();
        if (state == VOREXInterface::ERunState::Paused || state == VOREXInterface::ERunState::Running)
            ExportDiskPart("Disk", k.X.data(), k.Y.data(), k.R.data(), k.DiskCount);
        if (state == VOREXInterface::ERunState::Paused)
            NotifyCalculationStateLabel(VOREXInterface::ECalculationLabel::Paused);
    }
    return true;
}

void CSmoothDiskDDA::FloatingDiskPass()
{
    CSmoothKernelArrays& k = m_kernels;
    CountTouchingNeighbours(k);
    for (int32_t i = 0; i < k.DiskCount; ++i)
        if (k.LineContactCount[i] > 0)
            k.Marks[i] = 10000;
    const double old = m_solidFraction;
    GrowFloatingRadii(k, k.FloatingPass);
    k.FloatingPass += 1;
    k.Redetect = 1;
    if (k.SolidFraction > old + kSolidFractionRise)
    {
        m_solidFraction = k.SolidFraction;
        BroadcastTextData("密实度", DoubleToSmartString(m_solidFraction));
        m_quietCount = 0;
    }
}

void CSmoothDiskDDA::FinishRun(bool prepared)
{
    CSmoothKernelArrays& k = m_kernels;
    if (prepared)
    {
        m_diskX = k.X;
        m_diskY = k.Y;
        m_diskR = k.R;
    }
    ExportDiskPart("Disk", m_diskX.data(), m_diskY.data(), m_diskR.data(), m_task.DiskCount());

    const std::filesystem::path base = m_processPath.has_filename() ? m_processPath : m_taskPath;
    m_finalPath = VOREXInterface::AutosaveFilePath(base, SolverPlatform().LocalTimestamp14(), ".DiskC2");
    std::string error = "没有可用的文件名";
    if (m_finalPath.empty() || WriteDiskC2File(m_finalPath, &error) != 1)
        BroadcastTextData(kSmoothErrorKey,
                          "无法写入最终圆盘文件：" + SolverPlatform().PathToNarrow(m_finalPath) + "（" + error + "）");
    else
        BroadcastTextData(kFinalFileKey, SolverPlatform().PathToNarrow(m_finalPath));

    if (prepared && k.DiskCount > 0 && k.Grid.Cells > 0)
        if (const int64_t escaped = EscapedDiskCount(k); escaped > 0)
            BroadcastTextData(kEscapedDisksKey, std::to_string(escaped));
    const CSmoothProfile& p = k.Profile;
    if (p.Steps > 0)
    {
        const double steps = static_cast<double>(p.Steps);
        auto ms = [&](int64_t ns) { return FixedText(static_cast<double>(ns) / steps / 1e6, 3); };
        BroadcastTextData(kRunStatisticsKey,
                          "每步毫秒: 搜索 " + ms(p.SearchNs) + ", 线接触 " + ms(p.LineNs) + ", 组装 " +
                              ms(p.AssembleNs) + ", 求解 " + ms(p.SolveNs) + ", 更新 " + ms(p.UpdateNs) +
                              "; 每步迭代 " + FixedText(static_cast<double>(p.Iterations) / steps, 2) + "; 搜索次数 " +
                              std::to_string(p.Searches) + "; 迭代达上限 " + std::to_string(p.CappedSolves) +
                              "; 线程 " + std::to_string(m_tuning.ThreadCount));
    }
    m_lastProfile = p;
    m_lastThreadCount = m_tuning.ThreadCount;
    m_kernels = CSmoothKernelArrays{};
    m_state.store(VOREXInterface::ERunState::Ended);
    m_threadDone.store(true);
    NotifyCalculationStateLabel(VOREXInterface::ECalculationLabel::Finished);
}

void RegisterSmoothDiskDDASolver()
{
    static const bool registered = [] {
        CSolverFactory::Instance().RegisterProduct(".RUD2", new TProductRegistrar<CSmoothDiskDDA>());
        return true;
    }();
    (void)registered;
}

} // namespace SmoothDiskDDASolver
