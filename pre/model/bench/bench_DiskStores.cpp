// Benchmarks of the disk and bond stores: bond generation and group selections on 10^5 and 10^6
// disks (the rectangle selection also on 10^3). The disks sit on a slightly compressed hexagonal lattice, so every inner disk touches six
// neighbours and generation makes about three bonds per disk.
#include "CPreBondGrid.h"
#include "CPreBondStore.h"
#include "CPreBondStoreImpl.h"
#include "CPreBoundaryConditionStore.h"
#include "CPreBoundaryConditionStoreImpl.h"
#include "CPreContactStore.h"
#include "CPreCrackStore.h"
#include "CPreCrackStoreImpl.h"
#include "CPreDiskStore.h"
#include "CPreDiskStoreImpl.h"
#include "CPreModelContext.h"
#include "ProgramBenchmarkMain.h"

#include <benchmark/benchmark.h>
#include <omp.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>

namespace
{
// A lattice of about as many rows as columns, with the stores that hold it joined through one
// context. The ids, the group and the bounding box are kept so that the benchmarks can name disks
// and regions without working them out again.
struct LatticeModel
{
    explicit LatticeModel(int diskCount)
    {
        // The stores were built with the address of a context whose links were not yet set here.
        // They are joined before the first group or disk is added, so that no store works on a
        // half-linked model.
        context.boundaryConditions = conditions.GetImpl();
        context.cracks = cracks.GetImpl();
        context.disks = disks.GetImpl();
        context.bonds = bonds.GetImpl();
        context.initialContacts = &contacts;
        group = disks.AddMaterialGroup("lattice");
        // The root is rounded down and the remainder goes into further rows: 100000 disks give 316
        // columns, 316 full rows and a last row of 144.
        const int columns = static_cast<int>(std::sqrt(static_cast<double>(diskCount)));
        constexpr double radius = 0.5;
        // Neighbours' centres lie 0.999 apart while their radii add up to 1.0, an overlap of
        // 0.001. The jitter below moves each coordinate by at most 1e-4, so it changes a distance
        // by less than 3e-4 and cannot part a touching pair.
        constexpr double spacing = 2.0 * radius * 0.999;
        std::mt19937 random(1);
        std::uniform_real_distribution<double> jitter(-1e-4, 1e-4);
        ids.reserve(static_cast<std::size_t>(diskCount));
        for (int i = 0; i < diskCount; ++i)
        {
            const int row = i / columns;
            const int column = i % columns;
            // Odd rows are shifted by half a spacing and rows lie sqrt(3)/2 spacings apart, so a
            // neighbour in the next row is sqrt(0.25 + 0.75) = 1 spacing away, the same as one in
            // the same row.
            const double x = spacing * (column + 0.5 * (row % 2)) + jitter(random);
            const double y = spacing * std::sqrt(3.0) / 2.0 * row + jitter(random);
            ids.push_back(disks.AddDisk(x, y, radius, group));
        }
        const auto box = disks.GetBoundingBox();
        xmin = box[0];
        xmax = box[1];
        ymin = box[2];
        ymax = box[3];
    }

    // The context is declared first because members are built in this order and destroyed in
    // reverse: it has to exist before the stores take its address and to outlive them.
    CPreModelContext context;
    CPreBoundaryConditionStore conditions;
    CPreCrackStore cracks{&context};
    CPreDiskStore disks{&context};
    CPreBondStore bonds{&context};
    CPreContactStore contacts{&context};
    int group = -1;
    std::vector<int> ids;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

// One model per size, built on first use and kept for every benchmark of that size.
LatticeModel& Model(int diskCount)
{
    // The models are shared, so bonds and selection flags left by one benchmark are still there
    // when the next one of that size starts.
    static std::map<int, std::unique_ptr<LatticeModel>> models;
    auto& model = models[diskCount];
    if (!model)
        model = std::make_unique<LatticeModel>(diskCount);
    return *model;
}

void BM_BondDisks(benchmark::State& state)
{
    LatticeModel& m = Model(static_cast<int>(state.range(0)));
    std::int64_t made = 0;
    for (auto _ : state)
    {
        // Clearing is kept out of the measured time, yet it is needed: without it a later
        // iteration would start with the bonds of the one before.
        state.PauseTiming();
        m.bonds.GetImpl()->Clear();
        state.ResumeTiming();
        benchmark::DoNotOptimize(m.bonds.BondDisks(m.ids, "bonds"));
        made += m.bonds.GetBondCount();
    }
    // The last iteration's bonds are still in the store, so this is the count of one generation,
    // while made sums them over all iterations for the rate.
    state.counters["bonds"] = static_cast<double>(m.bonds.GetBondCount());
    state.counters["bonds_per_second"] = benchmark::Counter(static_cast<double>(made), benchmark::Counter::kIsRate);
    state.counters["threads"] = omp_get_max_threads();
}

// The neighbour search alone, without making the bonds.
void BM_FindTouchingPairs(benchmark::State& state)
{
    LatticeModel& m = Model(static_cast<int>(state.range(0)));
    // The circles are copied once before the loop, so the timing covers the search alone.
    std::vector<CPreGridCircle> circles;
    for (const auto& [id, disk] : m.disks.GetImpl()->GetDisks())
        circles.push_back({disk->Current.X, disk->Current.Y, disk->Current.Radius, id});
    std::size_t pairs = 0;
    for (auto _ : state)
        pairs = FindTouchingPairs(circles, 2e-8, nullptr).size();
    // pairs holds one iteration's count; this kind of counter multiplies it by the number of
    // iterations before dividing by the time.
    state.counters["pairs_per_second"] =
        benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["threads"] = omp_get_max_threads();
}

template <class Select> void RunSelection(benchmark::State& state, Select select)
{
    LatticeModel& m = Model(static_cast<int>(state.range(0)));
    // The value flips on each pass, so a pass asks for the opposite of what the last one set and
    // does not just repeat a selection already made.
    bool value = true;
    for (auto _ : state)
    {
        select(m, value);
        value = !value;
    }
    state.counters["disks_per_second"] =
        benchmark::Counter(static_cast<double>(m.ids.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["threads"] = omp_get_max_threads();
}

void BM_SelectRectangle(benchmark::State& state)
{
    RunSelection(state, [](LatticeModel& m, bool value) {
        // The rectangle is the left half of the bounding box over its full height.
        m.disks.SelectMaterialGroupByRectangle(m.group, m.xmin, m.ymin, 0.5 * (m.xmin + m.xmax), m.ymax, value);
    });
}

void BM_SelectCircle(benchmark::State& state)
{
    RunSelection(state, [](LatticeModel& m, bool value) {
        // The lattice is about 0.87 times as high as it is wide, so a circle 0.6 widths across
        // lies wholly inside it.
        m.disks.SelectMaterialGroupByCircle(m.group, 0.5 * (m.xmin + m.xmax), 0.5 * (m.ymin + m.ymax),
                                            0.3 * (m.xmax - m.xmin), value);
    });
}

void BM_SelectPolygon(benchmark::State& state)
{
    RunSelection(state, [](LatticeModel& m, bool value) {
        const double cx = 0.5 * (m.xmin + m.xmax);
        const double cy = 0.5 * (m.ymin + m.ymax);
        const double r = 0.4 * (m.xmax - m.xmin);
        std::vector<double> edges;
        constexpr int sides = 12;
        for (int i = 0; i < sides; ++i)
        {
            // Each side adds its own start and end point, four numbers, so the twelve sides give
            // 48. The last side ends at the full turn, which closes the polygon. The list is
            // rebuilt in every pass, a small cost beside 100000 disks or more.
            const double a0 = 2.0 * M_PI * i / sides;
            const double a1 = 2.0 * M_PI * (i + 1) / sides;
            edges.insert(edges.end(),
                         {cx + r * std::cos(a0), cy + r * std::sin(a0), cx + r * std::cos(a1), cy + r * std::sin(a1)});
        }
        m.disks.SelectMaterialGroupByPolygon(m.group, edges, value);
    });
}

void Sizes(benchmark::internal::Benchmark* b)
{
    // Wall time is used because the default CPU time counts the main thread only and would miss
    // work done on other threads.
    b->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
}
} // namespace

// Three iterations are fixed here, in place of the count the library would choose by itself.
BENCHMARK(BM_BondDisks)->Apply(Sizes)->Iterations(3);
BENCHMARK(BM_FindTouchingPairs)->Apply(Sizes);
// The extra size comes on top of those from Sizes, so this one runs at 1000, 100000 and 1000000
// disks.
BENCHMARK(BM_SelectRectangle)->Arg(1000)->Apply(Sizes);
BENCHMARK(BM_SelectCircle)->Apply(Sizes);
BENCHMARK(BM_SelectPolygon)->Apply(Sizes);

int main(int argc, char** argv) { return RunBenchmarksAsTheProgramsStart(argc, argv); }
