// Helpers of the calculation tests.
#include "CalculationTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

namespace CalculationTest
{

// Supplies calculation tests with a one-disk task, an observer that records what it is sent, a
// platform with a controllable clock, and a temporary folder. Recorded labels, texts, thread
// counts and console output are guarded by a mutex and handed out as copies, so a test can read
// them while a calculation is still reporting.
DiskDDASolver::CTaskModel FallingDiskTask(int dynamicGrade, double timeStep, int stopMode, double stopValue, double y0)
{
    DiskDDASolver::CTaskModel task;
    DiskDDASolver::CTaskDisk disk;
    disk.X = 5.0;
    disk.Y = y0;
    disk.Radius = 0.1;
    task.TaskDisks.push_back(disk);
    task.Settings.CalculationDynamicGrade = dynamicGrade;
    task.Settings.TimeStep = timeStep;
    task.Settings.SaveIntervalTime = timeStep * 10;
    task.Settings.CalSpanContMode = stopMode;
    task.Settings.ConvergenceValue = stopValue;
    task.Settings.UVI = 0;
    task.Settings.CAX1 = 0, task.Settings.CAY1 = 0, task.Settings.CAX2 = 10, task.Settings.CAY2 = 100;
    // Set by hand to the disk's radius; change them together.
    task.MinRadius = task.MaxRadius = 0.1;
    return task;
}

void CRecordingObserver::SendCalculationStateLabel(int label)
{
    std::lock_guard lock(m_mutex);
    m_labels.push_back(label);
}

void CRecordingObserver::SendCalculationProgressData(long long steps, double seconds)
{
    // Seconds are stored before steps, so a reader that sees a new step count then reads seconds
    // at least as recent.
    m_lastSeconds.store(seconds);
    m_lastSteps.store(steps);
}

void CRecordingObserver::SendTextData(const std::string& key, const std::string& value)
{
    std::lock_guard lock(m_mutex);
    m_texts.emplace_back(key, value);
}

std::vector<int> CRecordingObserver::Labels() const
{
    std::lock_guard lock(m_mutex);
    return m_labels;
}

std::vector<std::pair<std::string, std::string>> CRecordingObserver::Texts() const
{
    std::lock_guard lock(m_mutex);
    return m_texts;
}

int CRecordingObserver::CountLabel(int label) const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count(m_labels.begin(), m_labels.end(), label));
}

std::string CRecordingObserver::TextOf(const std::string& key) const
{
    std::lock_guard lock(m_mutex);
    // Searches backwards so the latest value wins: after "1" and then "2" under one key, the
    // result is "2". A key never sent gives an empty string.
    for (auto it = m_texts.rbegin(); it != m_texts.rend(); ++it)
        if (it->first == key)
            return it->second;
    return {};
}

DiskDDASolver::ObserverNotifier NotifierFor(VOREXInterface::CVOREXObserverBase& observer)
{
    // Holds the observer by reference, so it must outlive the notifier.
    return [&observer](const std::function<void(VOREXInterface::CVOREXObserverBase&)>& fn) { fn(observer); };
}

void CFakePlatform::SetDefaultThreadCount(int threads)
{
    // The requested count is kept and recorded, while the base class gets at most 2: a request for
    // 8 is logged as 8 but runs with 2.
    m_current.store(threads);
    std::lock_guard lock(m_mutex);
    m_threadCounts.push_back(threads);
    CSolverPlatform::SetDefaultThreadCount(std::min(threads, 2));
}

std::int64_t CFakePlatform::NowNs()
{
    if (!m_cost)
        return CSolverPlatform::NowNs();
    // Returns the time before adding the cost, so two successive readings differ by the cost at
    // the first reading's thread count.
    return m_clock.fetch_add(m_cost(m_current.load()));
}

void CFakePlatform::ConsoleWrite(const std::string& text)
{
    std::lock_guard lock(m_mutex);
    m_console += text;
}

std::vector<int> CFakePlatform::ThreadCounts() const
{
    std::lock_guard lock(m_mutex);
    return m_threadCounts;
}

std::string CFakePlatform::Console() const
{
    std::lock_guard lock(m_mutex);
    return m_console;
}

CTempFolder::CTempFolder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id and test name keep concurrent test processes apart; outside a test the name is
    // "x".
    m_path = std::filesystem::temp_directory_path() /
             ("vorex_calc_" + std::to_string(::getpid()) + "_" + (info ? std::string(info->name()) : "x"));
    // Clears leftovers of an earlier process with the same id.
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

CTempFolder::~CTempFolder()
{
    std::error_code ignored;
    // The error_code overload reports failure without throwing a filesystem error out of the
    // destructor.
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace CalculationTest
