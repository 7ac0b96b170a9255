// CDiskCalculation: the control side of a disk DDA calculation: start, pause, continue and end
// from the window's thread, and the calculation thread that prepares the run, steps until a stop
// criterion holds or the user ends it, keeps the thread count tuned, writes the final model file
// and reports the finished state.
//
// Run states (ERunState): 0 idle, 1 running, 2 paused, 3 ended. Control calls act only from the
// states that allow them (start from 0; pause from 1; continue from 2; end from 1 or 2) by
// compare-and-swap, so a late call never revives an ended run. The thread is joined, never
// detached: destroying the object ends a running calculation and waits for its thread. An
// exception on the thread (a refused task, a failed solution, memory) ends the run as failed: the
// error text goes to the observers under the key "错误", what can be written is written, and the
// state becomes 3.
#pragma once

#include "CRunOutputs.h"
#include "CThreadTuning.h"
#include "CTimeStepSequence.h"
#include "CVOREXSolverBase.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace DiskDDASolver
{

// Key of the observer text row that carries the reason of a failed run.
inline const std::string kCalculationErrorKey = "错误";
// The text row naming the final model file a run wrote.
inline const std::string kFinalModelFileKey = "最终模型文件";

class CDiskCalculation
{
public:
    // task: read (and its initial point loads consumed) by the calculation thread while it runs;
    // the caller changes it only in state 0. outputs: what the runs write and show; not owned.
    // Takes the processor count from the solver platform and sets its default thread count.
    CDiskCalculation(CTaskModel& task, CRunOutputs& outputs, ObserverNotifier notify);
    // Ends a running calculation and joins its thread.
    ~CDiskCalculation();
    CDiskCalculation(const CDiskCalculation&) = delete;
    CDiskCalculation& operator=(const CDiskCalculation&) = delete;

    // From state 0 only: state 1, the outputs take the process file, then the calculation thread
    // starts. False when not idle. A thread that cannot be created throws std::system_error and
    // leaves the state 0.
    bool StartCalculation(const std::filesystem::path& processFile);
    // The probe of the runs started from now on (empty: none). Set it only in state 0.
    void SetRunProbe(RunProbe probe) { m_probe = std::move(probe); }
    // The kernel settings of the runs started from now on (empty: none). Set them only in state 0.
    void SetKernelSettings(KernelSettings settings) { m_kernelSettings = std::move(settings); }
    // 1 -> 2, then a view update is requested; the thread exports the view and sends label 2.
    bool PauseCalculation();
    // 2 -> 1, then label 1 to every observer on the caller's thread.
    bool ContinueCalculation();
    // 1 or 2 -> 3; the thread leaves its loop at the next pass.
    bool EndCalculation();
    // Waits for the calculation thread of the last start to return.
    void WaitForEnd();
    // Back to state 0 after an ended run (a new task was loaded); false while a run is active.
    bool ResetToIdle();

    ERunState RunState() const { return m_control.State.load(std::memory_order_acquire); }
    // The run state as the window reads it.
    int GetCalculationState() const { return static_cast<int>(RunState()); }
    // While running: the stop value and view interval the loop uses.
    double RunningConvergenceValue() const { return m_control.RunningConvergenceValue.load(std::memory_order_acquire); }
    // The stop value of the run as the user gave it (without the total-time tolerance).
    double RunningConvergenceValueAsGiven() const { return m_givenConvergenceValue.load(std::memory_order_acquire); }
    int RunningUVI() const { return m_control.RunningUVI.load(std::memory_order_acquire); }
    // The time the last started run has computed (0 before its first step).
    double ReachedTime() const { return m_control.ReachedTime.load(std::memory_order_acquire); }
    // Whether the total-time stop value `value` lies at or below the time the run has computed,
    // so that taking it would end the run at its next test.
    bool EndTimePassed(double value) const;
    // While running: the new stop value, less 1e-4 time steps in the total-time mode. An end
    // time the run has already passed is refused (false, nothing changed).
    bool ModifyRunningConvergenceValue(double value);
    void ModifyRunningUVI(int steps);
    // n >= 0 while running: stores n as view interval and, when n >= 1 in state 1, asks for a view
    // export at the end of the current step.
    void RequestViewUpdate(int steps);

    bool Failed() const { return m_failed.load(std::memory_order_acquire); }
    std::string FailureText() const;

    const CThreadTuning& Tuning() const { return m_tuning; }
    // The last run's arrays and counters; read them only while no thread runs.
    const CTimeStepSequence* Sequence() const { return m_sequence.get(); }
    const std::filesystem::path& CalculationProcessFilePath() const { return m_processFile; }

private:
    void CalculationThreadMain();
    // Prepares and steps; returns normally when the loop ends. prepared tells whether the kernels
    // were made (so that the end sequence may fetch and free them).
    void RunCalculation(bool& prepared);
    bool StopCriterionMet(std::int64_t minimumStepCount) const;
    void PerformStep();
    void RunTuningPass();
    void FinishCalculation(bool prepared);
    void WriteAutosaveModel();
    void RecordFailure(const std::string& text);

    CTaskModel& m_task;
    CRunOutputs& m_outputs;
    RunProbe m_probe;
    KernelSettings m_kernelSettings;
    ObserverNotifier m_notify;
    CRunControl m_control;
    std::atomic<double> m_givenConvergenceValue{0.0};
    CThreadTuning m_tuning;
    std::unique_ptr<CTimeStepSequence> m_sequence;
    std::filesystem::path m_processFile;
    std::atomic<bool> m_failed{false};
    mutable std::mutex m_failureMutex;
    std::string m_failureText;
    std::thread m_thread;
};

} // namespace DiskDDASolver
