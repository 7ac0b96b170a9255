// Benchmarks of the disk kernels: regular packing (disks per second), seed points (points per
// second) and polygon triangulation (triangles per second).
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "PolygonTriangulation.h"
#include "RegularPacking.h"
#include "SeedKernels.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

using namespace Geometry2D;

namespace {

// A circle outline of 1000 segments, radius 1000: about 10^6 square-lattice candidates at r = 1.
void BM_RegularPacking(benchmark::State& state) {
    std::vector<double> outline;
    for (int i = 0; i < 1000; ++i) {
        const double a = 2 * std::numbers::pi * i / 1000, b = 2 * std::numbers::pi * (i + 1) / 1000;
        outline.insert(outline.end(), {1000 * std::cos(a), 1000 * std::sin(a), 1000 * std::cos(b), 1000 * std::sin(b)});
    }
    size_t disks = 0;
    for (auto _ : state) disks = GenerateRegularPacking(outline, 1.0, static_cast<int>(state.range(0))).size() / 3;
    state.counters["disks/s"] = benchmark::Counter(static_cast<double>(state.iterations() * disks), benchmark::Counter::kIsRate);
    state.counters["disks"] = static_cast<double>(disks);
}

// n seed points in a square of side 1000 cut by 100 fracture strips (400 obstacle sides).
void BM_SeedPoints(benchmark::State& state) {
    std::vector<Point2D> ends{{0, 0}, {1000, 0}, {1000, 0}, {1000, 1000}, {1000, 1000}, {0, 1000}, {0, 1000}, {0, 0}};
    SegmentPolygon2D outline;
    outline.SetSegments(ends);
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(0, 1000);
    std::vector<ObstacleSegment> obstacles;
    for (int s = 0; s < 100; ++s) {
        const Point2D a{u(rng), u(rng)}, b{u(rng), u(rng)};
        const OrientedStrip2D strip(a, b, 2.0);
        const Point2D d = AsPoint(strip.direction), nrm = AsPoint(strip.normal);
        const Point2D c[4] = {strip.centre - strip.halfLength * d - strip.halfWidth * nrm, strip.centre + strip.halfLength * d - strip.halfWidth * nrm,
                              strip.centre + strip.halfLength * d + strip.halfWidth * nrm, strip.centre - strip.halfLength * d + strip.halfWidth * nrm};
        for (int k = 0; k < 4; ++k) obstacles.push_back({0, c[k].x, c[k].y, c[(k + 1) % 4].x, c[(k + 1) % 4].y});
    }
    const int n = static_cast<int>(state.range(0));
    size_t points = 0;
    for (auto _ : state) {
        std::mt19937 engine(7);
        double radius = 5.0;
        points = GenerateRandomSeedPoints(outline, obstacles, radius, n, &engine).size();
    }
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(state.iterations() * points), benchmark::Counter::kIsRate);
}

// A circle of n points, with (range 1 = 1) or without a circular hole of n / 4 points.
void BM_Triangulation(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<TriangulationPolygon> input(1);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        input[0].points.push_back({std::cos(a), std::sin(a), i});
    }
    if (state.range(1)) {
        TriangulationPolygon hole;
        hole.hole = true;
        const int m = std::max(3, n / 4);
        for (int i = 0; i < m; ++i) {
            const double a = -2 * std::numbers::pi * i / m;
            hole.points.push_back({0.1 + 0.4 * std::cos(a), 0.4 * std::sin(a), n + i});
        }
        input.push_back(hole);
    }
    size_t triangles = 0;
    for (auto _ : state) {
        std::vector<TriangulationPolygon> joined;
        JoinPolygonHoles(input, joined);
        std::vector<int> out;
        for (const auto& p : joined) TriangulatePolygon(p, out);
        triangles = out.size() / 3;
    }
    state.counters["triangles/s"] = benchmark::Counter(static_cast<double>(state.iterations() * triangles), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_RegularPacking)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeedPoints)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Triangulation)->Args({100, 0})->Args({1000, 0})->Args({10000, 0})->Args({100, 1})->Args({1000, 1})->Args({10000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
