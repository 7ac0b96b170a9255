// Benchmarks of the planar arrangement: segments and regions per second for random segments and
// a DXF-like grid of rectangles drawn one by one (shared sides drawn twice).
#include "GeometryDiagnostics.h"
#include "PlanarGraph2D.h"
#include "SegmentCleanup.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

using namespace Geometry2D;

namespace
{

// n segments of length up to 3 in a square of side sqrt(n): about one crossing per segment.
std::vector<double> RandomSegments(int n)
{
    // The fixed seed makes each run draw the same segments, so timings of two builds compare like
    // with like.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> u(0, 1);
    // The area grows with n, so the density stays at one segment per unit of area and the
    // crossings grow in proportion to n, not to its square.
    const double extent = std::sqrt(static_cast<double>(n));
    std::vector<double> c;
    for (int i = 0; i < n; ++i)
    {
        const double x = u(rng) * extent, y = u(rng) * extent;
        const double a = u(rng) * 6.283185307179586, l = u(rng) * 3;
        c.insert(c.end(), {x, y, x + l * std::cos(a), y + l * std::sin(a)});
    }
    return c;
}

// Builds k by k squares of side 2.5, four segments each, with k rounded down, so the list can be
// shorter than n: n = 1000 gives k = 15 and 900 segments, n = 10000 gives k = 50 and exactly
// 10000.
std::vector<double> Grid(int n)
{
    const int k = std::max(1, static_cast<int>(std::sqrt(n / 4.0)));
    std::vector<double> c;
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j)
        {
            // Multiples of 2.5 are exact in double here, so the right side of one square and the
            // left side of the next have identical coordinates, but run in opposite directions.
            const double x = 2.5 * i, y = 2.5 * j;
            c.insert(c.end(),
                     {x, y, x + 2.5, y, x + 2.5, y, x + 2.5, y + 2.5, x + 2.5, y + 2.5, x, y + 2.5, x, y + 2.5, x, y});
        }
    return c;
}

// Times the whole pipeline on a flat list of four doubles a segment. The graph is built anew in
// each iteration because the steps fill it in place, so its construction and destruction are part
// of the measured time.
void RunArrangement(benchmark::State& state, const std::vector<double>& c)
{
    DiagnosticsCapture quiet;
    size_t regions = 0;
    for (auto _ : state)
    {
        PlanarGraph2D g = PlanarGraph2D::CreateUnbounded();
        g.segments.reserve(c.size() / 4);
        for (size_t k = 0; k < c.size(); k += 4)
            g.AddSegment(Segment2D({c[k], c[k + 1]}, {c[k + 2], c[k + 3]}, static_cast<uint32_t>(k / 4), -1));
        // The order is fixed: crossings split the segments, the pieces become edges, loops are
        // found on the edges, and regions are made from the loops.
        g.IntersectSegments();
        g.BuildEdges();
        g.SearchAndClassifyLoops();
        g.BuildRegions();
        regions = g.regions.size();
        benchmark::DoNotOptimize(g.regions.data());
        // Clearing here keeps the captured diagnostics of one iteration from adding to those of
        // the next.
        quiet.Clear();
    }
    // A rate counter is divided by the measured time, so the totals must cover all iterations; the
    // plain region count below is that of the last iteration.
    const double iterations = static_cast<double>(state.iterations());
    state.counters["segments/s"] =
        benchmark::Counter(iterations * static_cast<double>(c.size() / 4), benchmark::Counter::kIsRate);
    state.counters["regions/s"] =
        benchmark::Counter(iterations * static_cast<double>(regions), benchmark::Counter::kIsRate);
    state.counters["regions"] = static_cast<double>(regions);
}

void BM_ArrangementRandom(benchmark::State& state)
{
    RunArrangement(state, RandomSegments(static_cast<int>(state.range(0))));
}
void BM_ArrangementGrid(benchmark::State& state) { RunArrangement(state, Grid(static_cast<int>(state.range(0)))); }

// Times the merge alone; the grid is built once, before the timed loop.
void BM_MergeGrid(benchmark::State& state)
{
    const std::vector<double> c = Grid(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(MergeOverlappingSegments(c).data());
    state.counters["segments/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(c.size() / 4), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_ArrangementRandom)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArrangementGrid)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeGrid)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
