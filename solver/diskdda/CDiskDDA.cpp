// CDiskDDA: construction, task loading and the window's queries.
#include "CDiskDDA.h"

#include "BoltSegmentation.h"
#include "BoundaryTaskCheck.h"

#include "CModelFileWriter.h"
#include "CSolverFactory.h"
#include "CSolverPlatform.h"
#include "CTaskInformation.h"
#include "CTaskModelCheck.h"
#include "CTaskStreamReader.h"
#include "DoubleToSmartString.h"
#include "TaskLoadMessages.h"
#include "VOREXSolverFunctions.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <thread>

namespace DiskDDASolver
{
namespace
{
const std::string kCalculationRunning = "计算正在进行，不能载入新的任务。";
} // namespace

CDiskDDA::CDiskDDA()
    : m_outputs(
          m_view, [this]() -> const std::vector<VOREXInterface::CVOREXObserverBase*>& { return Observers(); },
          SolverVersion),
      m_calculation(m_task, m_outputs,
                    [this](const std::function<void(VOREXInterface::CVOREXObserverBase&)>& fn) { NotifyObservers(fn); })
{
}

void CDiskDDA::StartCalculation(const std::filesystem::path& processFile)
{
    m_calculation.StartCalculation(processFile);
}

void CDiskDDA::UpdateViewImmediately(int steps)
{
    if (steps < 0)
    {
        const std::vector<VOREXInterface::CVOREXObserverBase*>& observers = Observers();
        m_view.ExportViewLayer(m_task, "All", CViewDataExporter::Observers(observers.data(), observers.size()));
        return;
    }
    if (m_calculation.RunState() == ERunState::Idle)
        m_task.Settings.UVI = steps;
    else
        m_calculation.RequestViewUpdate(steps);
}

std::string CDiskDDA::LoadTaskFile(const std::filesystem::path& taskFile)
{
    std::ifstream file(taskFile, std::ios::binary);
    if (!file)
        return TaskLoadMessages::kOpenFailed + "：" + SolverPlatform().PathToNarrow(taskFile);
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    if (size < 0 || !file)
    {
        SolverPlatform().ConsoleWrite(TaskLoadMessages::kReadFailedConsole);
        return TaskLoadMessages::kReadFailed;
    }
    if (static_cast<std::uint64_t>(size) > CDataStream::kMaxBytes)
        return TaskLoadMessages::kTooLarge;
    std::vector<char> bytes(static_cast<std::size_t>(size));
    // A short or failed read fails the load: zero-filled data would pass for a valid task. Read in
    // pieces, so that a window waiting for a big task sees the reading move.
    constexpr std::streamoff kReadPiece = std::streamoff{16} << 20;
    for (std::streamoff at = 0; at < size; at += kReadPiece)
    {
        const std::streamoff piece = std::min(kReadPiece, size - at);
        if (!file.read(bytes.data() + at, piece))
        {
            SolverPlatform().ConsoleWrite(TaskLoadMessages::kReadFailedConsole);
            return TaskLoadMessages::kReadFailed;
        }
        VOREXInterface::SetTaskLoadProgress(
            static_cast<int>(kTaskLoadReadEnd * static_cast<double>(at + piece) / static_cast<double>(size)));
    }
    CDataStream stream;
    stream.Assign(std::move(bytes));
    // The checks run their parallel loops on a thread of their own. OpenMP keeps the workers of a
    // thread's loops for as long as that thread lives; a second set beside the calculation's would
    // leave the runtime managing more threads than there are processors, and then its threads
    // sleep at every barrier instead of spinning briefly, which made runs at six or eight threads
    // slower than at one.
    std::string result;
    std::exception_ptr failure;
    std::thread worker([&] {
        try
        {
            result = ParseTaskFile(stream);
        }
        catch (...)
        {
            failure = std::current_exception();
        }
    });
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
    return result;
}

std::string CDiskDDA::ParseTaskFile(CDataStream& stream)
{
    // The calculation thread reads the task: a run must be over before it is replaced.
    const ERunState state = m_calculation.RunState();
    if (state == ERunState::Running || state == ERunState::Paused)
        return kCalculationRunning;
    CTaskModel loaded;
    std::string result = ReadTaskStream(stream, ETaskLayout::SolverTask, SolverVersion, loaded);
    if (result == TaskLoadMessages::kSuccess)
        result = CheckAndNormaliseTask(loaded);
    VOREXInterface::SetTaskLoadProgress((kTaskLoadDisksEnd + VOREXInterface::kTaskLoadProgressEnd) / 2);
    if (result == TaskLoadMessages::kSuccess)
        result = CheckAndTidyBoundaryTaskValues(loaded);
    // Bolt definitions that cannot be segmented whatever the disks are refused here; whether a
    // bolt's line meets any disk is checked when the run is prepared.
    for (std::size_t g = 0; result == TaskLoadMessages::kSuccess && g < loaded.TaskBolts.size(); ++g)
        if (const std::string why = CheckBoltDefinition(loaded.TaskBolts[g]); !why.empty())
            result = "锚杆 " + std::to_string(g + 1) + " 定义无效：" + why;
    if (result == TaskLoadMessages::kSuccess && m_calculation.ResetToIdle())
        m_task = std::move(loaded);
    else if (result == TaskLoadMessages::kSuccess)
        return kCalculationRunning;
    return result;
}

void CDiskDDA::SerializeAutosaveModel(CDataStream& stream) const
{
    // Until a run has cut the bolt definitions into segments, the carried-over segments are the
    // task's only bolt segments.
    WriteTaskModel(m_task, ETaskLayout::ModelFile, SolverVersion, m_task.TaskOldBolts, stream);
}

// A started run stops at the value it was given last ("修改" changes only the run's copy); the
// fields read here are not written by the calculation thread.
std::vector<std::string> CDiskDDA::GetTaskInformation()
{
    if (m_calculation.RunState() == ERunState::Idle)
        return TaskInformationTable(m_task);
    return TaskInformationTable(m_task, m_calculation.RunningConvergenceValueAsGiven());
}

std::vector<std::string> CDiskDDA::GetCalculationStateInformation() { return CalculationStateTable(m_task.Settings); }

std::string CDiskDDA::GetConvergenceCriteriaText() { return ConvergenceCriteriaText(m_task.Settings); }

double CDiskDDA::GetConvergenceCriteriaValue()
{
    if (m_calculation.RunState() != ERunState::Idle)
        return m_calculation.RunningConvergenceValue();
    return m_task.Settings.ConvergenceValue;
}

// Before a run the user's value is stored as given; the total-time tolerance of 1e-4 time steps
// is applied once, to the running copy only, so the stored value never drifts.
void CDiskDDA::ModifyConvergenceCriteriaValue(double value)
{
    if (m_calculation.RunState() == ERunState::Idle)
    {
        m_task.Settings.ConvergenceValue = value;
        return;
    }
    m_calculation.ModifyRunningConvergenceValue(value);
}

std::string CDiskDDA::ConvergenceCriteriaValueRefusal(double value)
{
    const ERunState state = m_calculation.RunState();
    if ((state != ERunState::Running && state != ERunState::Paused) || !m_calculation.EndTimePassed(value))
        return {};
    return "总计算时间须大于已计算的时间（当前时间(s)：" +
           VOREXInterface::DoubleToSmartString(m_calculation.ReachedTime()) + "）";
}

void CDiskDDA::ModifyUpdateViewInterval(int steps)
{
    if (m_calculation.RunState() == ERunState::Idle)
        m_task.Settings.UVI = steps;
    else
        m_calculation.ModifyRunningUVI(steps);
}

int CDiskDDA::GetUpdateViewInterval()
{
    if (m_calculation.RunState() != ERunState::Idle)
        return m_calculation.RunningUVI();
    return m_task.Settings.UVI;
}

void RegisterDiskDDASolver()
{
    static const bool registered = [] {
        CSolverFactory::Instance().RegisterProduct(".Sol2", new TProductRegistrar<CDiskDDA>());
        return true;
    }();
    (void)registered;
}

} // namespace DiskDDASolver
