// Benchmark of one enlargement step (contact search, line contacts, assembly, conjugate-gradient
// solve, motion) on a crowded box of N disks, at a given OpenMP thread count.
//
// Arguments: disk count, thread count. Counters: milliseconds per step of each phase and CG
// iterations per step.
#include "EnlargementSchedule.h"
#include "SmoothLineContacts.h"
#include "SmoothStepSolve.h"

#include <benchmark/benchmark.h>
#include <omp.h>

#include <cmath>
#include <random>

namespace
{
using namespace SmoothDiskDDASolver;

// N disks (radii 0.5..1 × 5 mm) on a jittered lattice, grown by 1.3: overlapping neighbours, as
// in the middle of an enlargement.
CSmoothKernelArrays CrowdedBox(int count)
{
    CSmoothTask t;
    const double r0 = 0.005, pitch = 2.1 * r0;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const double width = side * pitch;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> size(0.5, 1.0), jitter(-0.02, 0.02);
    for (int k = 0; k < count; ++k)
    {
        t.DiskX.push_back(pitch * (k % side + 0.5 + jitter(random)));
        t.DiskY.push_back(pitch * (k / side + 0.5 + jitter(random)));
        t.DiskR.push_back(1.3 * r0 * size(random));
    }
    const double corners[5][2] = {{0, 0}, {width, 0}, {width, width}, {0, width}, {0, 0}};
    for (int k = 0; k < 4; ++k)
    {
        SmoothFixedLine l;
        l.x1 = corners[k][0], l.y1 = corners[k][1], l.x2 = corners[k + 1][0], l.y2 = corners[k + 1][1];
        l.length = width;
        l.a = (l.y2 - l.y1) / width;
        l.b = -(l.x2 - l.x1) / width;
        l.c = (l.x2 * l.y1 - l.y2 * l.x1) / width;
        t.Lines.push_back(l);
    }
    t.XMax = t.YMax = width;
    t.Area = width * width;
    t.EnlargementFactor = 1.0;
    t.TimeStep = 1e-3;
    const CEnlargementSchedule schedule = PrepareEnlargementSchedule(t);
    CSmoothGrid grid;
    BuildSmoothGrid(t, schedule, grid);
    CSmoothKernelArrays state;
    PrepareSmoothKernelArrays(state, t, schedule, grid);
    BuildCellLinePairs(state);
    return state;
}

void BM_EnlargementStep(benchmark::State& bench)
{
    const int disks = static_cast<int>(bench.range(0));
    omp_set_num_threads(static_cast<int>(bench.range(1)));
    CSmoothKernelArrays s = CrowdedBox(disks);
    for (auto _ : bench)
    {
        s.Redetect = 1; // as on every enlargement step
        UpdateSmoothContacts(s);
        AssembleSmoothSystem(s);
        SolveSmoothSystemPCG(s);
        MoveSmoothDisks(s);
        ++s.Profile.Steps;
    }
    const double steps = static_cast<double>(s.Profile.Steps);
    auto ms = [&](int64_t ns) { return static_cast<double>(ns) / steps / 1e6; };
    bench.counters["search_ms"] = ms(s.Profile.SearchNs);
    bench.counters["lines_ms"] = ms(s.Profile.LineNs);
    bench.counters["assemble_ms"] = ms(s.Profile.AssembleNs);
    bench.counters["solve_ms"] = ms(s.Profile.SolveNs);
    bench.counters["move_ms"] = ms(s.Profile.UpdateNs);
    bench.counters["cg_iter"] = static_cast<double>(s.Profile.Iterations) / steps;
    bench.counters["contacts_per_disk"] = static_cast<double>(s.ContactStart[s.DiskCount]) / disks;
    bench.counters["disk_steps_per_s"] = benchmark::Counter(steps * disks, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_EnlargementStep)
    ->ArgsProduct({{10000, 100000, 1000000}, {1, 2, 4, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
