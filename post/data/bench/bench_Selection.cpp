// Benchmarks of the parallel disk selections on 10^6 disks at 1 and 8 threads: bond count,
// selection lines by distance and by vector scan, selection squares, and the polygon pick.
// Each timed call includes the disk layer's repack, as the user sees it. Not run by ctest.
#include "BenchModel.h"

#include <benchmark/benchmark.h>
#include <omp.h>

#include <cmath>
#include <random>

namespace
{
void ResetSelection(CModelData& m)
{
    for (int i = 0; i < m.Header().DiskCount(); ++i)
        m.Header().Disks[i].Selected = 0;
    m.Selection().SelectedDisks.clear();
}

template <class Select> void Run(benchmark::State& state, Select select)
{
    CModelData& m = BenchModel::Model();
    omp_set_num_threads(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        state.PauseTiming();
        ResetSelection(m);
        state.ResumeTiming();
        select(m);
    }
    state.counters["selected"] = static_cast<double>(m.Selection().SelectedDisks.size());
}

void BM_BondCount(benchmark::State& s)
{
    Run(s, [](CModelData& m) { m.SelectDisksByBondCount(2); });
}
void BM_SelectionLineDistance(benchmark::State& s)
{
    Run(s, [](CModelData& m) { m.SelectDisksBySelectionLineDistance(5.0); });
}
void BM_SelectionLineScan(benchmark::State& s)
{
    Run(s, [](CModelData& m) { m.SelectDisksBySelectionLineScan(ScanVectorParameters{0.3, 1}); });
}
void BM_SelectionSquares(benchmark::State& s)
{
    Run(s, [](CModelData& m) { m.SelectDisksBySelectionSquares(); });
}
void BM_PolygonPick(benchmark::State& s)
{
    // A 32-gon of radius 400 about the centre of the packing.
    std::vector<double> edges;
    for (int k = 0; k < 32; ++k)
    {
        const double a0 = 2 * M_PI * k / 32, a1 = 2 * M_PI * (k + 1) / 32;
        edges.insert(edges.end(), {500 + 400 * std::cos(a0), 500 + 400 * std::sin(a0), 500 + 400 * std::cos(a1),
                                   500 + 400 * std::sin(a1)});
    }
    Run(s, [&edges](CModelData& m) { m.SelectDisksInPolygon(edges, true); });
}
// What every selection above includes: the repack of the disk layer and its colour range.
void BM_DiskLayerRefresh(benchmark::State& s)
{
    Run(s, [](CModelData& m) { m.UpdateViewData("Disk"); });
}
} // namespace

BENCHMARK(BM_DiskLayerRefresh)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BondCount)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SelectionLineDistance)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SelectionLineScan)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SelectionSquares)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PolygonPick)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
