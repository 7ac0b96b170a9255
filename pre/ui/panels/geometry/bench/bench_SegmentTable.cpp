// Clean-up and check of a segment table of 10^4 rows: every pair of segments is compared.
#include "geometry/SegmentTableChecks.h"

#include <benchmark/benchmark.h>

namespace
{
// Rows of short segments on a grid of separate lines plus collinear pieces that merge.
QStringList Table(int rows)
{
    QStringList cells;
    for (int n = 0; n < rows; ++n)
    {
        const double y = (n / 2) * 0.01, x = (n % 2) * 0.5;
        cells << QString::number(x) << QString::number(y) << QString::number(x + 0.6) << QString::number(y);
    }
    return cells;
}

void BM_CleanSegmentCells(benchmark::State& state)
{
    const QStringList cells = Table(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(CleanSegmentCells(cells).size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CheckSegmentCells(benchmark::State& state)
{
    const QStringList cleaned = CleanSegmentCells(Table(static_cast<int>(state.range(0)) * 2));
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckSegmentCells(cleaned).ok);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
} // namespace

BENCHMARK(BM_CleanSegmentCells)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckSegmentCells)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
