// Enlargement disk generation at 10^4 to 10^6 disks: a square cut by 100 fracture strips, radii
// uniform in [0.5, 1]; the square grows with the disk count, the fractures with the square.
// Counters give each phase's time (arrangement and regions, radii, seed points) per run.
#include "EnlargeDiskGeneration.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace
{

// Measures GenerateEnlargementDisks on squares whose side is worked out from a requested disk
// count. StripSquare builds the input once, before timing starts, and the loop then runs the
// generator with a new seed each time, adding up the phase times from each result's profile. After
// the loop the sums become per-run counters. A run that does not end as Generated stops the
// benchmark with the result's error text.
CEnlargeGenerationSettings StripSquare(double disks)
{
    // Uniform radii in [0.5, 1]: mean squared radius 7/12; compactness 0.92.
    const double side = std::sqrt(disks * M_PI * (7.0 / 12.0) / 0.92);
    CEnlargeGenerationSettings s;
    // For 10000 disks the side is about 141, for a million about 1411.
    const float L = static_cast<float>(side);
    s.PolygonVertData = {0, 0, L, 0, L, 0, L, L, L, L, 0, L, 0, L, 0, 0};
    // The fixed seed gives the same fracture pattern at both scales, since positions and lengths
    // are proportional to the side.
    std::mt19937 random(2024u);
    std::uniform_real_distribution<double> where(0.0, side), angle(0.0, M_PI);
    for (int k = 0; k < 100; ++k)
    {
        // h is half a fracture's length, so each is 0.2 of the side long and may stick out of the
        // square.
        const double cx = where(random), cy = where(random), a = angle(random), h = 0.1 * side;
        for (double v : {cx - h * std::cos(a), cy - h * std::sin(a), cx + h * std::cos(a), cy + h * std::sin(a)})
            s.FractureVertData.push_back(static_cast<float>(v));
    }
    s.FractureWidthType = 1;
    s.FractureWidth = 0.5;
    s.DiskDistributionType = 1;
    s.DiskDistributionTypeRmin = 0.5;
    s.DiskDistributionTypeRmax = 1.0;
    return s;
}

void BM_GenerateEnlargementDisks(benchmark::State& state)
{
    const CEnlargeGenerationSettings s = StripSquare(static_cast<double>(state.range(0)));
    CEnlargeGenerationProfile total;
    int disks = 0, regions = 0;
    std::uint32_t seed = 1;
    for (auto _ : state)
    {
        const CEnlargeGenerationResult r = GenerateEnlargementDisks(s, seed++);
        if (r.status != EnlargeGenerationStatus::Generated)
        {
            state.SkipWithError(r.error.c_str());
            return;
        }
        total.regions += r.profile.regions;
        total.radii += r.profile.radii;
        total.seeds += r.profile.seeds;
        // Overwritten on each run: the disk and region counters show the last seed's result.
        disks = r.DiskNum;
        regions = r.regionCount;
        benchmark::DoNotOptimize(r.Disk.data());
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["disks"] = disks;
    state.counters["regions"] = regions;
    state.counters["graph_ms"] = 1e3 * total.regions / runs;
    state.counters["radii_ms"] = 1e3 * total.radii / runs;
    state.counters["seeds_ms"] = 1e3 * total.seeds / runs;
    state.counters["disks_per_s"] = benchmark::Counter(disks * runs, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_GenerateEnlargementDisks)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// Two fixed iterations replace the library's own choice of how often to repeat this large case.
BENCHMARK(BM_GenerateEnlargementDisks)->Arg(1000000)->Iterations(2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
