// Benchmarks of the Voronoi generator (cells per second, arena bytes) and of kind-5 partition
// meshes (cells per second).
#include "GeometryDiagnostics.h"
#include "PartitionMesh.h"
#include "VoronoiDiagram.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace Geometry2D;

namespace
{

// Measures the Voronoi generator directly on uniform random sites, and then through the partition
// mesh built with kind 5. Both benchmarks build a full result in each iteration and keep the cell
// count of the last one, which is multiplied by the iterations to give cells per second. The
// direct one also reports the bytes the diagram took from its allocator.
void BM_VoronoiUniform(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> u(0, 1000);
    std::vector<VoronoiPoint> pts(static_cast<size_t>(n));
    for (auto& p : pts)
        p = {u(rng), u(rng)};
    const VoronoiRect box{{0, 0}, {1000, 1000}};
    size_t bytes = 0;
    int cells = 0;
    for (auto _ : state)
    {
        VoronoiDiagram d;
        GenerateVoronoiDiagram(n, pts.data(), &box, nullptr, nullptr, VoronoiAllocDefault, VoronoiFreeDefault, &d);
        // Counts the surviving sites, which can be fewer than n because near-coincident ones are
        // dropped.
        cells = d.numSites;
        // The figure is read through the diagram, so this has to come before the free below.
        bytes = VoronoiPeakBytes(d);
        FreeVoronoiDiagram(&d);
    }
    state.counters["cells/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * cells, benchmark::Counter::kIsRate);
    state.counters["arena_bytes"] = static_cast<double>(bytes);
}

void BM_VoronoiMesh(benchmark::State& state)
{
    DiagnosticsCapture quiet;
    PartitionMeshParameters p;
    p.kind = 5;
    p.xmax = 100;
    p.ymax = 100;
    // The argument is the number of cell lengths along a side of 100: 30 gives a length of about
    // 3.33, 300 gives about 0.33.
    p.cellLength = 100.0 / static_cast<double>(state.range(0));
    int cells = 0;
    for (auto _ : state)
    {
        cells = GeneratePartitionMesh(p).meshNum;
        quiet.Clear();
    }
    state.counters["cells/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * cells, benchmark::Counter::kIsRate);
    state.counters["cells"] = cells;
}

} // namespace

BENCHMARK(BM_VoronoiUniform)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoronoiMesh)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
