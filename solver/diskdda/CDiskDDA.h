// CDiskDDA: the disk DDA solver behind the ".Sol2" task format: task loading, the task and state
// texts for the window, the query and modify operations, and the model file.
#pragma once

#include "CTaskModel.h"
#include "CVOREXSolverBase.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace DiskDDASolver
{

class CDiskDDA : public VOREXInterface::CVOREXSolverBase
{
public:
    // Sets the process-wide OpenMP thread count to half the processors (at least 1).
    CDiskDDA();
    ~CDiskDDA() override = default;
    CDiskDDA(const CDiskDDA&) = delete;
    CDiskDDA& operator=(const CDiskDDA&) = delete;

    std::string GetVersion() override { return SolverVersion; }
    std::string LoadTaskFile(const std::filesystem::path& taskFile) override;
    std::vector<std::string> GetTaskInformation() override;
    std::vector<std::string> GetCalculationStateInformation() override;
    std::string GetConvergenceCriteriaText() override;
    double GetConvergenceCriteriaValue() override;
    void ModifyConvergenceCriteriaValue(double value) override;
    void ModifyUpdateViewInterval(int steps) override;
    int GetUpdateViewInterval() override;
    int GetCalculationState() override { return CalculationState.load(std::memory_order_acquire); }
    bool TryLockViewData() override { return ViewDataMutex.try_lock(); }
    void UnlockViewData() override { ViewDataMutex.unlock(); }

    // Parses a task held in the stream. On success the task replaces the loaded one; on failure
    // the solver keeps what it had. Returns "Success" or the error text.
    std::string ParseTaskFile(CDataStream& stream);
    // Appends the model file (the task records as they stand) to the stream.
    void SerializeAutosaveModel(CDataStream& stream) const;

    const CTaskModel& Task() const { return m_task; }
    int ProcessorCountValue() const { return ProcessorCount; }
    int ThreadCountValue() const { return ThreadCount; }

private:
    CTaskModel m_task;

    const std::string SolverVersion = "KELMORATH.2D-Solver V1.1";

    std::atomic<int> CalculationState{VOREXInterface::StateIdle};
    // Running copies of the settings, made when a run is prepared.
    std::atomic<double> RunningConvergenceValue{5e-7};
    std::atomic<int> RunningUVI{100};
    double TimeStepCopy = 0;

    int ProcessorCount = 1;
    int ThreadCount = 1; // OpenMP threads of the calculation
    int TuningThreadCount = 1; // next candidate of a thread-count tuning cycle

    std::mutex ViewDataMutex;
    std::vector<float> ColorBarRangeBuffer = std::vector<float>(12, 0.0f);
    std::vector<float> CalculationAreaViewBuffer = std::vector<float>(24, 0.0f);
};

// Registers ".Sol2" with the solver factory; the solver program calls it once at start-up.
// Further calls change nothing.
void RegisterDiskDDASolver();

} // namespace DiskDDASolver
