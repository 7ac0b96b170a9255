// The polygon checks at the row cap of a ring table: every pair of edges of a ring, and every
// edge of the outer ring against every edge of a hole.
#include "geometry/PolygonRingChecks.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace
{
QStringList Circle(int n, double radius)
{
    QStringList cells;
    cells.reserve(2 * n);
    for (int k = 0; k < n; ++k)
    {
        const double a = 2 * std::numbers::pi * k / n;
        cells << QString::number(radius * std::cos(a), 'g', 17) << QString::number(radius * std::sin(a), 'g', 17);
    }
    return cells;
}

void BM_CheckPolygonOuterRingAtCap(benchmark::State& state)
{
    const QList<QStringList> rings = {Circle(static_cast<int>(state.range(0)), 100.0)};
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckPolygon(rings).ok);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CheckPolygonOuterRingAtCap)->Arg(1000)->Arg(kMaxPolygonRingRows)->Unit(benchmark::kMillisecond);

void BM_CheckPolygonRingAndHoleAtCap(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const QList<QStringList> rings = {Circle(n, 100.0), Circle(n, 50.0)};
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckPolygon(rings).ok);
    state.SetItemsProcessed(state.iterations() * 2 * n);
}
BENCHMARK(BM_CheckPolygonRingAndHoleAtCap)->Arg(kMaxPolygonRingRows)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
