// The exported solver functions: thin forwards to the factory, and the progress of a task load.
#include "VOREXSolverFunctions.h"

#include "CSolverFactory.h"

#include <algorithm>
#include <atomic>

namespace VOREXInterface
{
namespace
{
// Forwards creation and the queries to the factory singleton and keeps one process-wide progress
// number, written around and during a load and read by whoever waits. Relaxed order is enough
// because the number announces no other data.
std::atomic<int> g_taskLoadProgress{0};
} // namespace

CVOREXSolverBase* CreatVOREXSolver(const std::filesystem::path& taskFile, std::string& message)
{
    SetTaskLoadProgress(0);
    CVOREXSolverBase* solver = CSolverFactory::Instance().CreateProduct(taskFile, message);
    // Reached after a refused task too, so 1000 means the load is over, not that it succeeded.
    SetTaskLoadProgress(kTaskLoadProgressEnd);
    return solver;
}

int TaskLoadProgress() { return g_taskLoadProgress.load(std::memory_order_relaxed); }

void SetTaskLoadProgress(int thousandths)
{
    // Out-of-range values are clamped: -5 is stored as 0 and 1200 as 1000.
    g_taskLoadProgress.store(std::clamp(thousandths, 0, kTaskLoadProgressEnd), std::memory_order_relaxed);
}

std::vector<std::string> GetSupportedFileFormatForVOREXSolver()
{
    return CSolverFactory::Instance().GetSupportedExtensions();
}

std::string GetSingleVOREXSolverVersion() { return CSolverFactory::Instance().GetFirstProductVersion(); }

} // namespace VOREXInterface
