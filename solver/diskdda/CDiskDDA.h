// CDiskDDA: the disk DDA solver behind the ".Sol2" task format: task loading, the task and state
// texts for the window, the calculation with its control and modify operations, the view layers
// and the model file.
//
// Control calls act only from the states that allow them; destroying the solver ends a running
// calculation and waits for its thread. The task is not replaced while a calculation runs.
#pragma once

#include "CDiskCalculation.h"
#include "CRunOutputs.h"
#include "CTaskModel.h"
#include "CVOREXSolverBase.h"
#include "CViewDataExporter.h"

#include <filesystem>
#include <string>
#include <vector>

namespace DiskDDASolver
{

class CDiskDDA : public VOREXInterface::CVOREXSolverBase
{
public:
    // Sets the process-wide OpenMP thread count to half the processors (at least 1).
    CDiskDDA();
    // Ends a running calculation and joins its thread.
    ~CDiskDDA() override = default;
    CDiskDDA(const CDiskDDA&) = delete;
    CDiskDDA& operator=(const CDiskDDA&) = delete;

    std::string GetVersion() override { return SolverVersion; }
    std::string LoadTaskFile(const std::filesystem::path& taskFile) override;
    std::vector<std::string> GetTaskInformation() override;
    std::vector<std::string> GetCalculationStateInformation() override;
    std::string GetConvergenceCriteriaText() override;
    double GetConvergenceCriteriaValue() override;
    // In the total-time mode an end time at or below the time a started run has computed is
    // refused: the run keeps its end time (it would otherwise end at once and write its results).
    void ModifyConvergenceCriteriaValue(double value) override;
    std::string ConvergenceCriteriaValueRefusal(double value) override;
    void ModifyUpdateViewInterval(int steps) override;
    int GetUpdateViewInterval() override;
    int GetCalculationState() override { return m_calculation.GetCalculationState(); }
    bool TryLockViewData() override { return m_view.TryLock(); }
    void UnlockViewData() override { m_view.Unlock(); }

    // Starts the calculation thread (from state 0 only); the run writes the process file.
    void StartCalculation(const std::filesystem::path& processFile) override;
    void PauseCalculation() override { m_calculation.PauseCalculation(); }
    void ContinueCalculation() override { m_calculation.ContinueCalculation(); }
    void EndCalculation() override { m_calculation.EndCalculation(); }
    void UpdateViewImmediately(int steps) override;

    // Parses a task held in the stream. On success the task replaces the loaded one; on failure
    // the solver keeps what it had. Returns "Success" or the error text.
    std::string ParseTaskFile(CDataStream& stream);
    // Appends the model file (the task records as they stand) to the stream.
    void SerializeAutosaveModel(CDataStream& stream) const;

    // Read it only while no calculation runs (state 0 or after WaitForCalculation).
    const CTaskModel& Task() const { return m_task; }
    int ProcessorCountValue() const { return m_calculation.Tuning().ProcessorCount; }
    int ThreadCountValue() const { return m_calculation.Tuning().ThreadCount; }
    // Waits until the calculation thread of the last start has returned.
    void WaitForCalculation() { m_calculation.WaitForEnd(); }
    const CDiskCalculation& Calculation() const { return m_calculation; }
    // Lets a tool watch the next runs (see ERunEvent); set it only while no calculation runs.
    void SetRunProbe(RunProbe probe) { m_calculation.SetRunProbe(std::move(probe)); }
    // Lets a benchmarking tool set switches of the next runs' kernel arrays (see KernelSettings);
    // set them only while no calculation runs.
    void SetKernelSettings(KernelSettings settings) { m_calculation.SetKernelSettings(std::move(settings)); }

private:
    CTaskModel m_task;

    const std::string SolverVersion = "KELMORATH.2D-Solver V1.1";

    CViewDataExporter m_view; // its lock is the view-data lock shared with the window
    CRunOutputs m_outputs;
    // Declared last: destroyed first, so the thread has ended before anything it uses goes.
    CDiskCalculation m_calculation;
};

// Registers ".Sol2" with the solver factory; the solver program calls it once at start-up.
// Further calls change nothing.
void RegisterDiskDDASolver();

} // namespace DiskDDASolver
