// The calculation thread: preparation, stop criteria, pause and end, thread tuning, end sequence.
#include "CDiskCalculation.h"

#include "AutosaveModelPath.h"
#include "CSolverPlatform.h"
#include "CalculationTaskCheck.h"
#include "FileBytes.h"

#include <chrono>
#include <stdexcept>

namespace DiskDDASolver
{
namespace
{

// A task the run cannot start from; nothing was prepared, so nothing is written.
class CRefusedTask : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Because from is a copy, the state found on failure is dropped; the caller learns only that the
// state was not the expected one. The strong form does not fail spuriously, so no retry loop is
// needed.
bool CompareAndSwap(std::atomic<ERunState>& value, ERunState from, ERunState to)
{
    return value.compare_exchange_strong(from, to, std::memory_order_acq_rel, std::memory_order_acquire);
}

} // namespace

CDiskCalculation::CDiskCalculation(CTaskModel& task, CRunOutputs& outputs, ObserverNotifier notify)
    : m_task(task), m_outputs(outputs), m_notify(std::move(notify)), m_tuning(SolverPlatform().ProcessorCount())
{
    // Applies to the thread that constructs this object; CalculationThreadMain sets the count
    // again for its own.
    SolverPlatform().SetDefaultThreadCount(m_tuning.ThreadCount);
}

CDiskCalculation::~CDiskCalculation()
{
    // Only asks for the end. The join below can still last for the step under way and the whole
    // end sequence.
    EndCalculation();
    if (!m_thread.joinable())
        return;
    // An observer that destroys the solver from the thread's own last notification must not make
    // the thread wait for itself; the thread touches nothing after that notification.
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}

bool CDiskCalculation::StartCalculation(const std::filesystem::path& processFile)
{
    // A thread that has finished stays joinable, and assigning a new std::thread over a joinable
    // one terminates the program, so the old one is joined first.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id() && RunState() == ERunState::Idle)
        m_thread.join();
    // This swap claims the run: a call that finds another state returns before it touches the
    // members below.
    if (!CompareAndSwap(m_control.State, ERunState::Idle, ERunState::Running))
        return false;
    m_processFile = processFile;
    // The running values the window may query before the thread has prepared the run.
    const CTaskSettings& settings = m_task.Settings;
    m_givenConvergenceValue.store(settings.ConvergenceValue, std::memory_order_release);
    // In mode 0 the limit is lowered by a ten-thousandth of a time step, so rounding in the summed
    // time does not cost an extra step. With a step of 0.01 and an end time of 1 the loop runs to
    // 0.999999, and a reached time of 0.9999999 already stops it.
    m_control.RunningConvergenceValue.store(settings.ConvergenceValue -
                                                (settings.CalSpanContMode == 0 ? settings.TimeStep * 0.0001 : 0.0),
                                            std::memory_order_release);
    m_control.RunningUVI.store(settings.UVI, std::memory_order_release);
    m_control.ReachedTime.store(0.0, std::memory_order_release);
    m_control.ViewUpdateRequested.store(0, std::memory_order_release);
    m_failed.store(false, std::memory_order_release);
    {
        std::lock_guard lock(m_failureMutex);
        m_failureText.clear();
    }
    try
    {
        m_outputs.SetProcessFile(processFile);
        m_sequence = std::make_unique<CTimeStepSequence>(m_task, m_control, &m_outputs, m_notify);
        m_sequence->SetProbe(m_probe);
        m_sequence->SetKernelSettings(m_kernelSettings);
        // Started last, because the thread uses the new sequence and the members set above without
        // a lock; starting it makes those writes visible to it.
        m_thread = std::thread(&CDiskCalculation::CalculationThreadMain, this);
    }
    catch (...)
    {
        // No thread is running at this point, so the state goes back to Idle and a later start can
        // succeed.
        m_control.State.store(ERunState::Idle, std::memory_order_release);
        throw;
    }
    return true;
}

bool CDiskCalculation::PauseCalculation()
{
    if (!CompareAndSwap(m_control.State, ERunState::Running, ERunState::Paused))
        return false;
    // Makes the paused loop export the view and send the Paused label once. The step under way
    // finishes first.
    m_control.ViewUpdateRequested.store(1, std::memory_order_release);
    return true;
}

bool CDiskCalculation::ContinueCalculation()
{
    if (!CompareAndSwap(m_control.State, ERunState::Paused, ERunState::Running))
        return false;
    // Sent on the caller's thread, not on the calculation thread.
    m_notify([](VOREXInterface::CVOREXObserverBase& o) {
        o.SendCalculationStateLabel(static_cast<int>(ECalculationLabel::Resumed));
    });
    return true;
}

// Covers both states a live run can have; false means idle or already ended. The calculation loop
// notices the change between steps, so the thread is still busy when this returns.
bool CDiskCalculation::EndCalculation()
{
    return CompareAndSwap(m_control.State, ERunState::Running, ERunState::Ended) ||
           CompareAndSwap(m_control.State, ERunState::Paused, ERunState::Ended);
}

void CDiskCalculation::WaitForEnd()
{
    // A call from the calculation thread itself returns at once, since a thread cannot join
    // itself. The state is left alone, so waiting on a paused run blocks until another thread
    // continues or ends it.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

bool CDiskCalculation::ResetToIdle()
{
    const ERunState state = RunState();
    if (state == ERunState::Idle)
        return true;
    if (state != ERunState::Ended)
        return false;
    // Ended may mean only that the end was requested. The thread is joined before Idle is
    // published, since a new start replaces the m_sequence it is using.
    WaitForEnd();
    return CompareAndSwap(m_control.State, ERunState::Ended, ERunState::Idle);
}

// With a step of 0.01 and 0.5 reached, an end time of 0.5 counts as passed and 0.51 does not.
// Other stop modes have no end time, so the answer is false for them.
bool CDiskCalculation::EndTimePassed(double value) const
{
    // The same test as the stop criterion's, on the value the loop would run to.
    return m_task.Settings.CalSpanContMode == 0 && !(value - 0.0001 * m_task.Settings.TimeStep > ReachedTime());
}

bool CDiskCalculation::ModifyRunningConvergenceValue(double value)
{
    if (EndTimePassed(value))
        return false;
    // The value is kept as given here, while the loop gets the lowered one stored below.
    m_givenConvergenceValue.store(value, std::memory_order_release);
    if (m_task.Settings.CalSpanContMode == 0)
        value -= 0.0001 * m_task.Settings.TimeStep;
    m_control.RunningConvergenceValue.store(value, std::memory_order_release);
    return true;
}

void CDiskCalculation::ModifyRunningUVI(int steps) { m_control.RunningUVI.store(steps, std::memory_order_release); }

void CDiskCalculation::RequestViewUpdate(int steps)
{
    if (steps < 0)
        return;
    ModifyRunningUVI(steps);
    // An interval of 0 is stored without asking for a view, and while paused only the interval
    // changes. Negative values were dropped above.
    if (steps >= 1 && RunState() == ERunState::Running)
        m_control.ViewUpdateRequested.store(1, std::memory_order_release);
}

std::string CDiskCalculation::FailureText() const
{
    std::lock_guard lock(m_failureMutex);
    return m_failureText;
}

void CDiskCalculation::RecordFailure(const std::string& text)
{
    {
        std::lock_guard lock(m_failureMutex);
        // The first failure is kept; the end sequence goes on after an error and may report more,
        // which are ignored.
        if (!m_failureText.empty())
            return;
        // An empty m_failureText means that no failure is recorded yet, so an empty message must
        // be replaced.
        m_failureText = text.empty() ? "计算失败。" : text;
    }
    // Set after the text, so a thread that sees the flag also finds the message.
    m_failed.store(true, std::memory_order_release);
}

void CDiskCalculation::CalculationThreadMain()
{
    // The OpenMP thread count is a per-thread setting: this thread takes the tuned count itself.
    SolverPlatform().SetDefaultThreadCount(m_tuning.ThreadCount);
    // Passed by reference, so it keeps its value when RunCalculation throws and tells
    // FinishCalculation how much there is to write.
    bool prepared = false;
    // An exception leaving a thread's function would terminate the program, so each is turned into
    // a recorded failure.
    try
    {
        RunCalculation(prepared);
    }
    catch (const std::exception& e)
    {
        RecordFailure(e.what());
    }
    catch (...)
    {
        RecordFailure("计算失败：未知错误。");
    }
    FinishCalculation(prepared);
}

void CDiskCalculation::RunCalculation(bool& prepared)
{
    CTimeStepSequence& seq = *m_sequence;
    seq.SendStartupStage(CTimeStepSequence::EStartupStage::TaskCheck);
    const std::string refused = CheckTaskForCalculation(m_task);
    // Thrown while prepared is still false, so the end sequence fetches no results and writes no
    // model file.
    if (!refused.empty())
        throw CRefusedTask(refused);
    seq.PrepareCalculation();
    // Set before the kernel stages are prepared, so a failure there still gets the full end
    // sequence.
    prepared = true;
    seq.PrepareKernelStages();
    m_tuning.ThreadTuningPeriod = seq.Arrays.ThreadTuningPeriod;
    seq.NotifyCalculationStateLabel(ECalculationLabel::Started);

    CSolverPlatform& platform = SolverPlatform();
    const std::int64_t start = platform.NowNs();
    // At least N² steps in the consecutive-steps mode, limited by the time step (64-bit: N may
    // exceed 46340).
    const std::int64_t monitored = seq.Arrays.RunningMonitoringStep;
    std::int64_t minimumStepCount = monitored * monitored;
    const double dt = seq.Arrays.TimeStepCopy;
    // For N = 2000 the square is 4000000, cut to 1000 at a time step of 0.0005 and to 100000 at
    // 0.01; N = 20 gives 400 at either. The last branch takes steps of 0.001 and above as well as
    // those below 0.00001.
    if (dt >= 0.0001 && dt < 0.001)
        minimumStepCount = std::min<std::int64_t>(minimumStepCount, 1000);
    else if (dt >= 0.00001 && dt < 0.0001)
        minimumStepCount = std::min<std::int64_t>(minimumStepCount, 10000);
    else
        minimumStepCount = std::min<std::int64_t>(minimumStepCount, 100000);

    // One step is made before the first stop test, so even a run whose limit is already reached
    // advances once.
    seq.RunTimeStep();

    for (;;)
    {
        // Tested before the state, so a step limit lowered during a pause can end the run without
        // resuming it.
        if (StopCriterionMet(minimumStepCount))
            break;
        const ERunState state = RunState();
        if (state == ERunState::Paused)
        {
            // The exchange clears the request while reading it, so the view goes out once per
            // request and not at each millisecond poll.
            if (m_control.ViewUpdateRequested.exchange(0, std::memory_order_acq_rel) == 1)
            {
                seq.ExportViewData(false);
                seq.NotifyCalculationStateLabel(ECalculationLabel::Paused);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        if (state == ERunState::Ended)
            break;
        RunTuningPass();
    }
    // Nanoseconds become microseconds. This is elapsed time, so pauses are included.
    seq.HostPhaseTime[kPhaseWholeRun] += static_cast<float>((platform.NowNs() - start) / 1000);
}

bool CDiskCalculation::StopCriterionMet(std::int64_t minimumStepCount) const
{
    const CTimeStepSequence& seq = *m_sequence;
    const int mode = seq.Arrays.StopModeCopy;
    // Read afresh at each call, so a limit changed during the run counts from the next test.
    const double value = m_control.RunningConvergenceValue.load(std::memory_order_acquire);
    if (mode < 0)
        return true;
    // The negated comparison stops at equality, and also when the limit is NaN.
    if (mode == 0)
        return !(value > seq.CurrentTime());
    if (mode == 1)
        return !(value > static_cast<double>(seq.StepCount()));
    // Both conditions must hold, and the limit value plays no part here. With a monitoring step of
    // 20 and a minimum of 400, twenty consecutive steps reached at step 300 do not yet end the
    // run.
    return seq.ConsecutiveStepCount() >= seq.Arrays.RunningMonitoringStep && seq.StepCount() >= minimumStepCount;
}

void CDiskCalculation::PerformStep()
{
    CTimeStepSequence& seq = *m_sequence;
    seq.RunTimeStep();
}

void CDiskCalculation::RunTuningPass()
{
    CSolverPlatform& platform = SolverPlatform();
    const CThreadTuning::CPass pass = m_tuning.NextPass(m_sequence->StepCount());
    // A pass without a thread count leaves the current setting in place.
    if (pass.Threads > 0)
        platform.SetDefaultThreadCount(pass.Threads);
    if (pass.Kind == CThreadTuning::EPass::Step)
    {
        PerformStep();
        return;
    }
    const std::int64_t start = platform.NowNs();
    PerformStep();
    // Passes other than plain steps are timed, and the result goes back to m_tuning in whole
    // microseconds.
    m_tuning.ReportTimedStep(static_cast<float>((platform.NowNs() - start) / 1000));
}

void CDiskCalculation::FinishCalculation(bool prepared)
{
    CTimeStepSequence& seq = *m_sequence;
    CSolverPlatform& platform = SolverPlatform();
    // Each part of the end sequence runs on its own: one that fails does not keep the others
    // from writing what they can.
    const auto attempt = [this](auto&& fn) {
        try
        {
            fn();
        }
        catch (const std::exception& e)
        {
            RecordFailure(e.what());
        }
        catch (...)
        {
            RecordFailure("计算失败：未知错误。");
        }
    };
    if (prepared)
    {
        // Fetched first, because the view export is told that the results are in, and before the
        // kernel arrays are freed below.
        attempt([&] { seq.FetchResults(); });
        attempt([&] { seq.ExportViewData(true); });
        attempt([&] {
            for (const std::string& line : FreeKernelArraysAndReportTiming(seq.Kernel))
                platform.DebugLine(line);
            platform.DebugLine(seq.SolveStatisticsLine());
            platform.DebugLine(seq.RepeatedStepsLine());
            platform.DebugLine(seq.WorkRuleLine());
        });
        attempt([&] { seq.UpdateTaskModelFromResults(); });
    }
    // Runs for an unprepared run too, so the file is closed. Failed() is read at this moment, so a
    // failure in a part above also keeps the working file from replacing the target.
    attempt([&] { seq.FinishProcessFile(!Failed()); });
    if (prepared)
        attempt([&] { WriteAutosaveModel(); });
    attempt([&] {
        for (const std::string& line : seq.HostTimingReport())
            platform.DebugLine(line);
    });
    if (Failed())
    {
        // Reported after the other parts, so a failure that first occurs in the end sequence is
        // sent as well.
        const std::string text = FailureText();
        attempt([&] { seq.SendText(kCalculationErrorKey, text); });
    }
    // The last use of this object on the thread: after label 3 the solver may be destroyed.
    m_control.State.store(ERunState::Ended, std::memory_order_release);
    attempt([&] { seq.NotifyCalculationStateLabel(ECalculationLabel::Finished); });
}

void CDiskCalculation::WriteAutosaveModel()
{
    CDataStream stream;
    if (!m_outputs.SerializeAutosaveModel(stream))
        return;
    m_sequence->Probe(ERunEvent::FinalModelFile);
    CSolverPlatform& platform = SolverPlatform();
    const std::filesystem::path path = ClaimAutosaveModelPath(m_processFile, platform.LocalTimestamp14());
    if (path.empty())
    {
        platform.ConsoleWrite("未写出最终模型文件：计算过程文件的路径不是普通文件的路径");
        return;
    }
    std::string error;
    // A failed write is only printed to the console and not recorded, so it does not turn the run
    // into a failed one.
    if (!WriteFileAtomically(path, stream.Data(), static_cast<std::size_t>(stream.Size()), error))
    {
        std::error_code ignored;
        std::filesystem::remove(path, ignored); // the empty file that held the name
        platform.ConsoleWrite("写入输出流失败");
        return;
    }
    // Sent after the write has succeeded, so the receiver is not told of an unfinished file.
    m_sequence->SendText(kFinalModelFileKey, platform.PathToNarrow(path));
}

} // namespace DiskDDASolver
