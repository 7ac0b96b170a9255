// Helpers of the calculation tests: small tasks, a recording observer, an injectable platform.
#pragma once

#include "CDiskCalculation.h"
#include "CSolverPlatform.h"
#include "CTaskModel.h"

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace CalculationTest
{

// One disk of radius 0.1 at (5, y0) in the area (0, 0)-(10, 100), under gravity (0, -9.8).
DiskDDASolver::CTaskModel FallingDiskTask(int dynamicGrade, double timeStep, int stopMode, double stopValue,
                                          double y0 = 50.0);

// Records what the calculation reports; safe to read from the test thread while it runs.
class CRecordingObserver : public VOREXInterface::CVOREXObserverBase
{
public:
    void SendCalculationStateLabel(int label) override;
    void SendCalculationProgressData(long long steps, double seconds) override;
    void SendTextData(const std::string& key, const std::string& value) override;

    std::vector<int> Labels() const;
    std::vector<std::pair<std::string, std::string>> Texts() const;
    long long LastSteps() const { return m_lastSteps.load(); }
    double LastSeconds() const { return m_lastSeconds.load(); }
    int CountLabel(int label) const;
    std::string TextOf(const std::string& key) const; // the last value sent under the key

private:
    mutable std::mutex m_mutex;
    std::vector<int> m_labels;
    std::vector<std::pair<std::string, std::string>> m_texts;
    std::atomic<long long> m_lastSteps{0};
    std::atomic<double> m_lastSeconds{0};
};

// A notifier that calls one observer.
DiskDDASolver::ObserverNotifier NotifierFor(VOREXInterface::CVOREXObserverBase& observer);

// A platform with a chosen processor count that records every thread count set, and optionally a
// clock that advances with each reading by an amount chosen by the current thread count.
class CFakePlatform : public CSolverPlatform
{
public:
    explicit CFakePlatform(int processors) : m_processors(processors) {}
    int ProcessorCount() override { return m_processors; }
    void SetDefaultThreadCount(int threads) override;
    std::int64_t NowNs() override;
    void DebugLine(const std::string&) override {}
    void ConsoleWrite(const std::string& text) override;

    std::vector<int> ThreadCounts() const;
    std::string Console() const;
    // Each clock reading advances by costNs(current thread count) when set.
    void UseStepCost(std::int64_t (*costNs)(int threads)) { m_cost = costNs; }

private:
    int m_processors;
    mutable std::mutex m_mutex;
    std::vector<int> m_threadCounts;
    std::string m_console;
    std::atomic<int> m_current{1};
    std::atomic<std::int64_t> m_clock{0};
    std::int64_t (*m_cost)(int) = nullptr;
};

// Installs a platform for the lifetime of the guard.
class CPlatformGuard
{
public:
    explicit CPlatformGuard(CSolverPlatform& platform) { SetSolverPlatform(&platform); }
    ~CPlatformGuard() { SetSolverPlatform(nullptr); }
    CPlatformGuard(const CPlatformGuard&) = delete;
    CPlatformGuard& operator=(const CPlatformGuard&) = delete;
};

// A folder of its own for a test's files, removed at the end.
class CTempFolder
{
public:
    CTempFolder();
    ~CTempFolder();
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace CalculationTest
