// CSmoothDiskDDA: the particle-enlargement solver behind the ".RUD2" task format. It grows the
// disks of a task inside their fixed lines until each radius is f times its initial value,
// relaxes the packing until the largest displacement increment has stayed below the threshold
// for N steps in a row (growing floating disks again with special setting 1), and writes the
// disks to one ".DiskC2" file beside the task.
//
// Threads: the interface operations run on the caller's thread; a run runs on one joinable
// calculation thread. Control calls act only from the states that allow them (start from 0 with
// no thread alive, pause from 1, continue from 2, end from 1 or 2); state, view request, view
// interval and threshold are atomics. A task is not replaced while a thread exists, and the
// destructor ends a running calculation and joins its thread. The kernel arrays are this object's
// own, so several solvers may run at once.
#pragma once

#include "CThreadTuning.h"
#include "CVOREXSolverBase.h"
#include "EnlargementSchedule.h"
#include "RunStates.h"
#include "SmoothKernelArrays.h"
#include "SmoothTask.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

class CDataStream;

namespace SmoothDiskDDASolver
{

// Key of the text datum that reports a failed run; the window shows it as a calculation error.
inline const std::string kSmoothErrorKey = "Error";
// Key of the text datum that names the final disk file once it is written.
inline const std::string kFinalFileKey = "最终圆盘文件";
// Key of the text datum with the number of disks that left the grid's inner cells (sent when > 0).
inline const std::string kEscapedDisksKey = "越出网格圆盘数";
// Key of the text datum with the run's phase times and solver work.
inline const std::string kRunStatisticsKey = "计算统计";

class CSmoothDiskDDA : public VOREXInterface::CVOREXSolverBase
{
public:
    CSmoothDiskDDA();
    // Ends a running calculation and joins its thread.
    ~CSmoothDiskDDA() override;
    CSmoothDiskDDA(const CSmoothDiskDDA&) = delete;
    CSmoothDiskDDA& operator=(const CSmoothDiskDDA&) = delete;

    std::string GetVersion() override { return m_versionText; }
    std::string LoadTaskFile(const std::filesystem::path& taskPath) override;
    std::vector<std::string> GetTaskInformation() override;
    std::vector<std::string> GetCalculationStateInformation() override;
    std::string GetConvergenceCriteriaText() override;
    double GetConvergenceCriteriaValue() override { return m_threshold.load(); }
    void StartCalculation(const std::filesystem::path& processPath) override;
    void PauseCalculation() override;
    void ContinueCalculation() override;
    void EndCalculation() override;
    void ModifyConvergenceCriteriaValue(double value) override { m_threshold.store(value); }
    void ModifyUpdateViewInterval(int steps) override { m_viewInterval.store(steps); }
    void UpdateViewImmediately(int steps) override;
    int GetUpdateViewInterval() override { return m_viewInterval.load(); }
    int GetCalculationState() override { return static_cast<int>(m_state.load()); }
    bool TryLockViewData() override { return m_viewMutex.try_lock(); }
    void UnlockViewData() override { m_viewMutex.unlock(); }

    // Parses a task held in the stream. On success it replaces the loaded task (state 0); on
    // failure the solver keeps what it had. Refused while a calculation thread exists.
    std::string ParseTaskFile(CDataStream& stream);
    // Exports "All" or one of "Disk", "CalculationArea", "FixedLine" (any other name: nothing).
    void ExportViewLayer(const std::string& name);
    // Writes the current disks; 1 when written, −2 when the file could not be written (error
    // then names the reason). The file is replaced atomically.
    int WriteDiskC2File(const std::filesystem::path& path, std::string* error = nullptr);
    // Waits until the calculation thread of the last start has returned.
    void WaitForCalculation();
    // Runs started from now on use exactly this many OpenMP threads throughout, untuned, so that a
    // comparison of thread counts gets the teams it names (0, the default: a run starts on one
    // thread and tunes up to the starting thread's count).
    void FixThreadCount(int threads) { m_fixedThreadCount = threads; }

    // Read these only while no calculation thread runs.
    const CSmoothTask& Task() const { return m_task; }
    const CEnlargementSchedule& Schedule() const { return m_schedule; }
    const CSmoothGrid& Grid() const { return m_grid; }
    const std::vector<double>& DiskX() const { return m_diskX; }
    const std::vector<double>& DiskY() const { return m_diskY; }
    const std::vector<double>& DiskR() const { return m_diskR; }
    const std::set<std::string>& OutputQuantitySet() const { return m_outputQuantitySet; }
    const CSmoothProfile& LastProfile() const { return m_lastProfile; }
    // OpenMP threads the last run used at its end (tuned between one and the count at its start).
    int LastThreadCount() const { return m_lastThreadCount; }
    long long StepCount() const { return m_step; }
    int QuietCount() const { return m_quietCount; }
    double SolidFraction() const { return m_solidFraction; }
    std::filesystem::path FinalFilePath() const { return m_finalPath; }

private:
    bool ThreadAlive() const;
    bool OnCalculationThread() const;
    void JoinFinishedThread();
    void CalculationThreadMain();
    void RunLoop();
    bool RunTunedPass();
    // One step; returns its time without its contact search (ns), going as RunTimeStep's result.
    int64_t RunMeasuredStep(bool& going);
    bool RunTimeStep();
    void FloatingDiskPass();
    void FinishRun(bool prepared);
    void NotifyCalculationStateLabel(VOREXInterface::ECalculationLabel label);
    void BroadcastTextData(const std::string& key, const std::string& value);
    void SendProgress();
    void ExportDiskPart(const std::string& name, const double* x, const double* y, const double* r, int32_t n);
    void ExportAreaPart();
    void ExportLinePart();

    const std::string m_versionText = "RUD2D V1.1";
    std::filesystem::path m_taskPath;
    std::filesystem::path m_processPath;
    std::filesystem::path m_finalPath;
    std::set<std::string> m_outputQuantitySet;

    CSmoothTask m_task; // as loaded; its centres are the initial positions of the displacements
    CEnlargementSchedule m_schedule;
    CSmoothGrid m_grid;
    std::vector<double> m_diskX, m_diskY, m_diskR; // current disks while no run is going on

    // Run values (calculation thread).
    CSmoothKernelArrays m_kernels;
    CSmoothProfile m_lastProfile;
    int m_lastThreadCount = 1;
    double m_time = 0.0;
    long long m_step = 0;
    int m_quietCount = 0;
    double m_maxIncrement = 0.0;
    // Read by GetCalculationStateInformation on the caller's thread while a run writes them.
    std::atomic<double> m_rmin{0.0}, m_rmax{0.0};
    std::atomic<double> m_solidFraction{0.0};

    std::atomic<VOREXInterface::ERunState> m_state{VOREXInterface::ERunState::Idle};
    std::atomic<int> m_viewRequest{0};
    std::atomic<int> m_viewInterval{10};
    std::atomic<double> m_threshold{1e-5};

    std::mutex m_viewMutex;
    float m_rangeBuffer[12] = {};
    float m_areaBuffer[24] = {};
    std::vector<float> m_diskBuffer;
    std::vector<float> m_lineBuffer;

    int m_threadCount = 1;      // OpenMP threads of the starting thread: the most the run uses
    int m_fixedThreadCount = 0; // > 0: every run uses this many threads, untuned
    // The run's thread count within 1 .. m_threadCount, from timed steps (calculation thread).
    DiskDDASolver::CThreadTuning m_tuning{1};
    double m_oneThreadStepNs = 0.0; // a step on one thread without searches (ns): last cycle, then mean
    int m_probationLeft = 0;        // steps left of a chosen team's probation window
    int64_t m_probationNs = 0;      // their time so far without searches
    std::atomic<bool> m_threadDone{true};
    std::thread m_thread;
};

// Registers ".RUD2" with the solver factory; called once at program start (further calls change
// nothing).
void RegisterSmoothDiskDDASolver();

} // namespace SmoothDiskDDASolver
