// Whole time steps of the settling box (fixed-line floor and walls, an adaptive loading plate), and
// the share of the line-contact phases.
#include "BoundaryTaskCheck.h"
#include "CTimeStepSequence.h"
#include "CTaskModelCheck.h"
#include "CTimeStepSequence.h"
#include "CalculationTaskCheck.h"
#include "SettlingBoxTask.h"

#include <benchmark/benchmark.h>
#include <omp.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace
{

using namespace DiskDDASolver;

// Builds a settling-box calculation, runs it step by step under the benchmark timer and reports
// the average cost of selected phases. The constructor takes the task through its checks and both
// preparations and runs one step, so the timed loop repeats only Step. Phase costs are differences
// of the sequence's HostPhaseTime entries before and after that loop.
struct CSettlingRun
{
    CTaskModel task;
    CRunControl control;
    std::unique_ptr<CTimeStepSequence> sequence;

    explicit CSettlingRun(int side) : task(LineContactTest::SettlingBoxTask(side, side, 2e-4, 500.0))
    {
        // Short-circuiting keeps the order: each check runs only if the previous one passed. The
        // first two report success as text, the last by an empty result.
        if (CheckAndNormaliseTask(task) != "Success" || CheckAndTidyBoundaryTaskValues(task) != "Success" ||
            !CheckTaskForCalculation(task).empty())
            std::fprintf(stderr, "the settling task was refused\n");
        // Declared after task and control, sequence is destroyed before them. The notifier does
        // nothing, so no observer is called.
        sequence = std::make_unique<CTimeStepSequence>(
            task, control, nullptr, [](const std::function<void(VOREXInterface::CVOREXObserverBase&)>&) {});
        sequence->PrepareCalculation();
        sequence->PrepareKernelStages();
        sequence->RunTimeStep();
    }
    void Step() { sequence->RunTimeStep(); }
};

void BM_SettlingBoxStep(benchmark::State& state)
{
    // Set before the run is built, so preparation and the first step use this thread count too.
    omp_set_num_threads(static_cast<int>(state.range(1)));
    CSettlingRun run(static_cast<int>(state.range(0)));
    // Taken by value, as after refers to the live totals; the first step is thereby excluded.
    const auto before = run.sequence->HostPhaseTime;
    std::int64_t steps = 0;
    for (auto _ : state)
    {
        run.Step();
        ++steps;
    }
    const auto& after = run.sequence->HostPhaseTime;
    const auto perStep = [&](int entry) {
        return static_cast<double>(after[static_cast<std::size_t>(entry)] - before[static_cast<std::size_t>(entry)]) /
               static_cast<double>(steps);
    };
    // Microseconds per step of the line-contact phases.
    state.counters["grid_us"] = perStep(kPhaseGridCells);
    state.counters["fixed_detect_us"] = perStep(kPhaseFixedLineDetection);
    state.counters["plate_move_us"] = perStep(kPhaseMovableLineMotion);
    state.counters["plate_detect_us"] = perStep(kPhaseMovableLineDetection);
    state.counters["collect_us"] = perStep(kPhaseCollectLineContacts);
    state.counters["terms_us"] = perStep(kPhaseLineContactTerms);
    state.counters["open_close_us"] = perStep(kPhaseClearLineContactTerms) + perStep(kPhaseCloseOpenLineContacts);
    state.counters["end_update_us"] = perStep(kPhaseEndOfStepUpdate);
    state.counters["line_disks"] = static_cast<double>(run.sequence->Arrays.DisksWithLineContacts.size());
    state.counters["disks"] = static_cast<double>(run.sequence->Arrays.DiskCount);
}

} // namespace

// The fixed 50 iterations make every combination cover the same number of time steps.
BENCHMARK(BM_SettlingBoxStep)
    ->ArgsProduct({{100, 316}, {1, 4}})
    ->ArgNames({"side", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

BENCHMARK_MAIN();
