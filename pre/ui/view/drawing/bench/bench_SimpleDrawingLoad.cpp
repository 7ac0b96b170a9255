// Loading cost of the pre-processor's drawing classes on the CPU: the disk-group summary
// (box and value ranges) and the bond geometry rebuild at 1 and N threads. Both are one
// pass, so the time per element stays flat as the group grows.
#include "GL2DSimpleBondGeometry.h"
#include "GL2DSimpleDiskData.h"

#include <benchmark/benchmark.h>
#include <omp.h>

#include <random>
#include <vector>

using namespace VOREX2DView;

namespace
{

std::vector<float> RandomRecords(size_t count, int floatsPerRecord)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> value(0.1f, 100.0f);
    std::vector<float> floats(count * floatsPerRecord);
    for (float& f : floats)
        f = value(random);
    return floats;
}

void BM_DiskGroupSummary(benchmark::State& state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    const std::vector<float> disks = RandomRecords(count, kSimpleDiskFloats);
    for (auto _ : state)
        benchmark::DoNotOptimize(SummarizeSimpleDisks(disks.data(), count));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}
BENCHMARK(BM_DiskGroupSummary)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_BondGeometry(benchmark::State& state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    const int threads = static_cast<int>(state.range(1)) == 0 ? omp_get_num_procs() : static_cast<int>(state.range(1));
    const auto kind = static_cast<GL2DSimpleBondGeometryKind>(state.range(2));
    const std::vector<float> bonds = RandomRecords(count, kSimpleBondFloats);
    const int before = omp_get_max_threads();
    omp_set_num_threads(threads);
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildSimpleBondArrays(bonds.data(), count, kind, 1.0f, 1.0f));
    omp_set_num_threads(before);
    state.counters["threads"] = threads;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}
// Arguments: bonds, threads (0: all processors), geometry (0 contact quads, 2 centre lines).
BENCHMARK(BM_BondGeometry)
    ->Args({100000, 1, 0})
    ->Args({1000000, 1, 0})
    ->Args({1000000, 0, 0})
    ->Args({1000000, 1, 2})
    ->Args({1000000, 0, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
