// Initial contact detection on random disk sets of growing size; the time per disk should stay
// flat (linear scaling).
#include "CPreContactDetection.h"
#include "CPreDisk.h"
#include "CPreFixedLine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{

// A fixed set of n random disks in a square, with four lines, as input for both benchmarks. The
// disks belong to owned and the lines to lines; the two pointer vectors only refer to them, in the
// form the detection functions take.
struct RandomDisks
{
    explicit RandomDisks(int n)
    {
        // Constant density: about 0.6 of the area covered whatever n is.
        const double side = std::sqrt(static_cast<double>(n)) * 0.8;
        // The constant seed gives the same disks for the same n in every run, so timings can be
        // compared.
        std::mt19937 random(5);
        std::uniform_real_distribution<double> position(0.0, side), radius(0.2, 0.4);
        for (int i = 0; i < n; ++i)
        {
            auto disk = std::make_unique<CPreDisk>();
            disk->Id = i;
            disk->Current.X = position(random);
            disk->Current.Y = position(random);
            disk->Current.Radius = radius(random);
            // The raw pointer must be taken before the move below, which leaves disk null.
            list.push_back(disk.get());
            owned.push_back(std::move(disk));
        }
        for (int k = 0; k < 4; ++k)
        {
            CPreFixedLine line;
            line.X1 = k % 2 ? side : 0.0, line.Y1 = 0.0;
            line.X2 = k % 2 ? side : side, line.Y2 = k % 2 ? side : 0.0;
            line.UpdateLineEquation();
            line.Id = k;
            lines.push_back(line);
        }
        // Addresses are taken only after the last push_back, since a growing vector may move its
        // elements and leave earlier pointers dangling.
        for (CPreFixedLine& line : lines)
            linePointers.push_back(&line);
    }
    std::vector<std::unique_ptr<CPreDisk>> owned;
    std::vector<CPreDisk*> list;
    std::vector<CPreFixedLine> lines;
    std::vector<CPreFixedLine*> linePointers;
};

void BM_DiskDiskContacts(benchmark::State& state)
{
    // Building the disks stays outside the loop and so out of the measured time.
    const RandomDisks disks(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(PreContactDetection::FindDiskDiskContacts(disks.list));
    // This is the N that Complexity() at the registration fits the times against.
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The sizes run 1000, 10000, 100000 and 1000000, enough decades for the fit to tell linear growth
// from a steeper one.
BENCHMARK(BM_DiskDiskContacts)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_DiskLineContacts(benchmark::State& state)
{
    const RandomDisks disks(static_cast<int>(state.range(0)));
    // The number of lines is four at every size, so only the disk count changes between runs.
    for (auto _ : state)
        benchmark::DoNotOptimize(PreContactDetection::FindDiskFixedLineContacts(disks.list, disks.linePointers));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DiskLineContacts)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
