// The cost of handing one "Disk" view layer (9 floats a disk) over the observer bridge: the copy
// inside SendViewData and the receiver taking it.
#include "CSignalConverter.h"

#include <benchmark/benchmark.h>

#include <vector>

static void BM_HandOverDiskLayer(benchmark::State& state)
{
    const int disks = static_cast<int>(state.range(0));
    std::vector<float> solverBuffer(static_cast<std::size_t>(disks) * 9, 1.5f);
    CSignalConverter converter;
    std::vector<float> taken;
    QObject::connect(&converter, &CSignalConverter::ViewDataChanged, &converter,
                     [&](std::string, int, CViewLayerCopy copy) { copy.Take(taken); });
    for (auto _ : state)
    {
        converter.SendViewData("Disk", static_cast<int>(solverBuffer.size()), solverBuffer.data());
        benchmark::DoNotOptimize(taken.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(solverBuffer.size() * sizeof(float)));
}
BENCHMARK(BM_HandOverDiskLayer)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
