// CVOREXSolverBase: the abstract solver that the solver window drives, whatever the task kind.
//
// Calling order of the window: CreatVOREXSolver, AddObserver, the queries, UpdateViewImmediately(-1),
// StartCalculation once, then pause / continue / end and the modify operations while it runs.
// The observer list is not locked: change it only while no calculation thread runs.
#pragma once

#include "CVOREXObserverBase.h"
#include "VOREXExport.h"

#include <filesystem>
#include <string>
#include <vector>

namespace VOREXInterface
{

// Codes returned by GetCalculationState.
enum CalculationState : int
{
    StateIdle = 0,
    StateRunning = 1,
    StatePaused = 2,
    StateEnded = 3,
};

class VOREX_EXPORT CVOREXSolverBase
{
public:
    CVOREXSolverBase() = default;
    // Copies share the observers: the pointers are copied, the observers are never owned.
    CVOREXSolverBase(const CVOREXSolverBase&) = default;
    CVOREXSolverBase& operator=(const CVOREXSolverBase&) = default;
    virtual ~CVOREXSolverBase() = default;

    virtual std::string GetVersion() = 0;
    // "Success" or the error text; a solver whose load failed must be discarded.
    virtual std::string LoadTaskFile(const std::filesystem::path& taskFile) = 0;
    // First element: column count; then the titles; then the cells row by row.
    virtual std::vector<std::string> GetTaskInformation() = 0;
    // k keys followed by their k initial values.
    virtual std::vector<std::string> GetCalculationStateInformation() = 0;
    virtual std::string GetConvergenceCriteriaText() = 0;
    virtual double GetConvergenceCriteriaValue() = 0;
    virtual void StartCalculation(const std::filesystem::path& processFile) { (void)processFile; }
    virtual void PauseCalculation() {}
    virtual void ContinueCalculation() {}
    virtual void EndCalculation() {}
    // A solver may refuse a value that would end the run at once (an end time already passed):
    // it keeps the value it had, and ConvergenceCriteriaValueRefusal says why.
    virtual void ModifyConvergenceCriteriaValue(double value) { (void)value; }
    // Why ModifyConvergenceCriteriaValue would refuse `value` now (UTF-8, naming what the run has
    // reached), or "" when it would take it.
    virtual std::string ConvergenceCriteriaValueRefusal(double value)
    {
        (void)value;
        return {};
    }
    virtual void ModifyUpdateViewInterval(int steps) { (void)steps; }
    // steps < 0: export every view layer at once on the caller's thread.
    virtual void UpdateViewImmediately(int steps) { (void)steps; }
    virtual int GetUpdateViewInterval() = 0;
    virtual int GetCalculationState() = 0;
    // The view-data lock is only ever try-locked, by the solver and by the window alike.
    virtual bool TryLockViewData() = 0;
    virtual void UnlockViewData() {}

    // Appends the observer unless it is already listed.
    void AddObserver(CVOREXObserverBase* observer);
    // Removes the observer; the last entry takes its place. Unknown pointers change nothing.
    void RemoveObserver(CVOREXObserverBase* observer);
    void RemoveAllObserver();

protected:
    const std::vector<CVOREXObserverBase*>& Observers() const { return m_observers; }

    // Calls fn(observer) on every observer in list order, re-reading the length before each call.
    template <class Fn> void NotifyObservers(Fn&& fn) const
    {
        for (std::size_t i = 0; i < m_observers.size(); ++i)
            fn(*m_observers[i]);
    }

private:
    std::vector<CVOREXObserverBase*> m_observers;
};

} // namespace VOREXInterface
