// Settling benchmark of the contact kernels: a pile of disks in a box of fixed disks under gravity,
// one benchmark iteration per time step (assembly with re-detection, solve, open-close loop, update).
#include "ContactTestScenes.h"
#include "KernelTiming.h"

#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <memory>

namespace
{

using namespace DiskDDASolver;

// Builds the settling pile of `disks` free disks at Δt 1e-3 (a tight solver error, rolling
// resistance `antiRolling`) and lets it fall `settleSteps` steps untimed; false, with the
// benchmark's error set, when the scene is refused.
bool StartPile(benchmark::State& state, CKernelArrays& kernel, CContactWork& work, int32_t disks, double antiRolling,
               int settleSteps)
{
    Testing::CSceneOptions options;
    options.TimeStep = 1e-3;
    options.SolveRelativeTolerance = 1e-14;
    options.AntiRolling = antiRolling;
    const auto scene = Testing::MakePile(disks, 0.4, 0.6, 0.5, 17, 0.02);
    if (!Testing::BuildScene(kernel, work, scene, {}, options))
    {
        state.SkipWithError("scene refused");
        return false;
    }
    for (int step = 0; step < settleSteps; ++step)
        Testing::StepScene(kernel, work);
    return true;
}

// Arguments: free disk count, thread count, and 1 to rebuild the neighbour lists in every step
// (the cost of a re-detection step) instead of only when some disk moved far enough.
void BM_SettlingStep(benchmark::State& state)
{
    const int32_t disks = static_cast<int32_t>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    const bool redetectEveryStep = state.range(2) != 0;
    const int before = omp_get_max_threads();
    omp_set_num_threads(threads);

    auto kernel = std::make_unique<CKernelArrays>();
    CContactWork work;
    // The pile first falls 0.1 s into contact, so that the timed steps carry a full contact network.
    if (!StartPile(state, *kernel, work, disks, 0.0, 100))
        return;

    int64_t iterations = 0, passes = 0, redetections = 0;
    for (auto _ : state)
    {
        if (redetectEveryStep)
            kernel->d_RedetectFlag = 1;
        const int32_t flag = kernel->d_RedetectFlag;
        const Testing::CStepStats stats = Testing::StepScene(*kernel, work);
        iterations += stats.SolveIterations;
        passes += stats.OpenClosePasses;
        redetections += flag > 0 ? 1 : 0;
        if (!stats.SolvedOk)
            state.SkipWithError("solve failed");
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["disk_steps_per_s"] =
        benchmark::Counter(static_cast<double>(kernel->d_DiskCount) * steps, benchmark::Counter::kIsRate);
    state.counters["pcg_iter_per_step"] = static_cast<double>(iterations) / steps;
    state.counters["solves_per_step"] = static_cast<double>(passes) / steps;
    state.counters["redetect_share"] = static_cast<double>(redetections) / steps;
    state.counters["disks"] = static_cast<double>(kernel->d_DiskCount);
    omp_set_num_threads(before);
}

BENCHMARK(BM_SettlingStep)
    ->ArgsProduct({{10000}, {1, 2, 4, 8}, {0}})
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SettlingStep)
    ->ArgsProduct({{100000}, {1, 2, 4, 8}, {0, 1}})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The per-pass cost of the contact phases in a pile whose contact network is dense: the pile falls
// and settles first (untimed), then every iteration is one step, and the phase timers give the
// open-close contact check per pass and the assembly stages (diagonal blocks initialised, bond and
// contact terms, mirror gather) per step. Arguments: free disk count, thread count.
void BM_DensePilePhases(benchmark::State& state)
{
    const int32_t disks = static_cast<int32_t>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    const int before = omp_get_max_threads();
    omp_set_num_threads(threads);

    auto kernel = std::make_unique<CKernelArrays>();
    CContactWork work;
    if (!StartPile(state, *kernel, work, disks, 0.2, 1500))
        return;

    const auto timer = [&](EKernelTimer t) { return static_cast<double>(PhaseTime(*kernel, t)); };
    const double check0 = timer(EKernelTimer::CloseOpenContacts), terms0 = timer(EKernelTimer::BondContactTerms);
    const double init0 = timer(EKernelTimer::InitializeBlocks), gather0 = timer(EKernelTimer::GatherMirrors);
    const double mirror0 = timer(EKernelTimer::MirrorClosedContacts);
    // Besides the means, the least figure of any step: on a shared machine a step the system
    // took the thread away from shows only in the mean.
    int64_t passes = 0;
    double least[4] = {1e300, 1e300, 1e300, 1e300};
    for (auto _ : state)
    {
        const double before[4] = {timer(EKernelTimer::CloseOpenContacts), timer(EKernelTimer::BondContactTerms),
                                  timer(EKernelTimer::InitializeBlocks), timer(EKernelTimer::GatherMirrors)};
        const Testing::CStepStats stats = Testing::StepScene(*kernel, work);
        passes += stats.OpenClosePasses;
        if (!stats.SolvedOk)
            state.SkipWithError("solve failed");
        const double after[4] = {timer(EKernelTimer::CloseOpenContacts), timer(EKernelTimer::BondContactTerms),
                                 timer(EKernelTimer::InitializeBlocks), timer(EKernelTimer::GatherMirrors)};
        for (int k = 0; k < 4; ++k)
        {
            const double per = (after[k] - before[k]) / (k == 0 ? std::max(1, stats.OpenClosePasses) : 1);
            least[k] = std::min(least[k], per);
        }
    }
    const double steps = static_cast<double>(state.iterations());
    int64_t contacts = 0, closed = 0;
    for (int32_t i = 0; i < kernel->d_DiskCount; ++i)
        for (int32_t c = kernel->d_DiskContactStart[i];
             c < kernel->d_DiskContactStart[i] + kernel->d_DiskContactCount[i]; ++c)
        {
            ++contacts;
            closed += kernel->d_ContactState[c] >= 2 ? 1 : 0;
        }
    state.counters["check_us_per_pass"] = (timer(EKernelTimer::CloseOpenContacts) - check0) / passes;
    state.counters["mirror_us_per_pass"] = (timer(EKernelTimer::MirrorClosedContacts) - mirror0) / passes;
    state.counters["terms_us_per_step"] = (timer(EKernelTimer::BondContactTerms) - terms0) / steps;
    state.counters["init_us_per_step"] = (timer(EKernelTimer::InitializeBlocks) - init0) / steps;
    state.counters["gather_us_per_step"] = (timer(EKernelTimer::GatherMirrors) - gather0) / steps;
    state.counters["check_least_us_per_pass"] = least[0];
    state.counters["terms_least_us_per_step"] = least[1];
    state.counters["init_least_us_per_step"] = least[2];
    state.counters["gather_least_us_per_step"] = least[3];
    state.counters["passes_per_step"] = static_cast<double>(passes) / steps;
    state.counters["listed_contacts"] = static_cast<double>(contacts);
    state.counters["closed_contacts"] = static_cast<double>(closed);
    omp_set_num_threads(before);
}

BENCHMARK(BM_DensePilePhases)
    ->ArgsProduct({{10000}, {1, 4, 8}})
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
