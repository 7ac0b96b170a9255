// CDiskDDA: construction, task loading and the window's queries.
#include "CDiskDDA.h"

#include "CModelFileWriter.h"
#include "CSolverFactory.h"
#include "CSolverPlatform.h"
#include "CTaskInformation.h"
#include "CTaskModelCheck.h"
#include "CTaskStreamReader.h"
#include "TaskLoadMessages.h"

#include <fstream>

namespace DiskDDASolver
{

CDiskDDA::CDiskDDA()
{
    ProcessorCount = SolverPlatform().ProcessorCount();
    ThreadCount = static_cast<int>(ProcessorCount * 0.5);
    if (ThreadCount < 1)
        ThreadCount = 1;
    TuningThreadCount = ThreadCount;
    SolverPlatform().SetDefaultThreadCount(ThreadCount);
}

std::string CDiskDDA::LoadTaskFile(const std::filesystem::path& taskFile)
{
    std::ifstream file(taskFile, std::ios::binary);
    if (!file)
        return TaskLoadMessages::kOpenFailed + SolverPlatform().PathToNarrow(taskFile);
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
    // A short or failed read fails the load: zero-filled data would pass for a valid task.
    if (!bytes.empty() && !file.read(bytes.data(), size))
    {
        SolverPlatform().ConsoleWrite(TaskLoadMessages::kReadFailedConsole);
        return TaskLoadMessages::kReadFailed;
    }
    CDataStream stream;
    stream.Assign(std::move(bytes));
    const std::string result = ParseTaskFile(stream);
    if (result == TaskLoadMessages::kSuccess)
        CalculationState.store(VOREXInterface::StateIdle, std::memory_order_release);
    return result;
}

std::string CDiskDDA::ParseTaskFile(CDataStream& stream)
{
    CTaskModel loaded;
    std::string result = ReadTaskStream(stream, ETaskLayout::SolverTask, SolverVersion, loaded);
    if (result == TaskLoadMessages::kSuccess)
        result = CheckAndNormaliseTask(loaded);
    if (result == TaskLoadMessages::kSuccess)
        m_task = std::move(loaded);
    return result;
}

void CDiskDDA::SerializeAutosaveModel(CDataStream& stream) const
{
    // Until a run has cut the bolt definitions into segments, the carried-over segments are the
    // task's only bolt segments.
    WriteTaskModel(m_task, ETaskLayout::ModelFile, SolverVersion, m_task.TaskOldBolts, stream);
}

std::vector<std::string> CDiskDDA::GetTaskInformation()
{
    return TaskInformationTable(m_task);
}

std::vector<std::string> CDiskDDA::GetCalculationStateInformation()
{
    return CalculationStateTable(m_task.Settings);
}

std::string CDiskDDA::GetConvergenceCriteriaText()
{
    return ConvergenceCriteriaText(m_task.Settings);
}

double CDiskDDA::GetConvergenceCriteriaValue()
{
    if (GetCalculationState() != VOREXInterface::StateIdle)
        return RunningConvergenceValue.load(std::memory_order_acquire);
    return m_task.Settings.ConvergenceValue;
}

// Before a run the user's value is stored as given; the total-time tolerance of 1e-4 time steps
// is applied once, to the running copy only, so the stored value never drifts.
void CDiskDDA::ModifyConvergenceCriteriaValue(double value)
{
    if (GetCalculationState() == VOREXInterface::StateIdle)
    {
        m_task.Settings.ConvergenceValue = value;
        return;
    }
    if (m_task.Settings.CalSpanContMode == 0)
        value -= 0.0001 * TimeStepCopy;
    RunningConvergenceValue.store(value, std::memory_order_release);
}

void CDiskDDA::ModifyUpdateViewInterval(int steps)
{
    if (GetCalculationState() == VOREXInterface::StateIdle)
        m_task.Settings.UVI = steps;
    else
        RunningUVI.store(steps, std::memory_order_release);
}

int CDiskDDA::GetUpdateViewInterval()
{
    if (GetCalculationState() != VOREXInterface::StateIdle)
        return RunningUVI.load(std::memory_order_acquire);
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
