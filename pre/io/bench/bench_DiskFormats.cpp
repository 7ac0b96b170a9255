// Import and export of 10^5 disks as .Disk, .Disk2 and .DiskC2 (with about 2·10^5 bonds: a
// 316 x 317 grid of touching disks bonded to their right and upper neighbours), in disks per second.
#include "CPreBondStoreImpl.h"
#include "CPreDiskStoreImpl.h"
#include "CPreModel.h"
#include "RegisterPreFileFormats.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{

constexpr int kColumns = 316;
constexpr int kRows = 317; // 100,172 disks

// Builds the grid with ids stored row by row, so the disk at row r and column c is ids[r *
// kColumns + c]. The formats are registered here, and BM_Import relies on that as well, since the
// models it imports into do not register any.
std::unique_ptr<CPreModel> MakeGridModel(bool withBonds)
{
    RegisterPreFileFormats();
    auto model = std::make_unique<CPreModel>();
    CPreDiskStoreImpl& disks = *model->GetContext()->disks;
    const int group = disks.AddMaterialGroup("grid");
    std::vector<int> ids;
    ids.reserve(kColumns * kRows);
    // The shift 0.1 / (r + 1) is 0.1 in row 0, 0.05 in row 1 and 0.0333... in row 2, so most x
    // values are not round numbers. The row loop must stay outermost to keep the id order the
    // bonds use.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            ids.push_back(disks.AddDisk(c * 1.0 + 0.1 / (r + 1), r * 1.0, 0.5, group));
    if (withBonds)
    {
        CPreBondStoreImpl& bonds = *model->GetContext()->bonds;
        const int bondGroup = bonds.AddGroup("grid");
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
            {
                // Linking only to the right and upward adds each bond once. The limits skip the
                // last column and the top row, giving 315 * 317 + 316 * 316 = 199,711 bonds.
                if (c + 1 < kColumns)
                    bonds.AddBond(ids[r * kColumns + c], ids[r * kColumns + c + 1], bondGroup);
                if (r + 1 < kRows)
                    bonds.AddBond(ids[r * kColumns + c], ids[(r + 1) * kColumns + c], bondGroup);
            }
    }
    return model;
}

// The process id keeps benchmark processes running at the same time from sharing a file.
std::filesystem::path FilePath(const char* extension)
{
    return std::filesystem::temp_directory_path() / ("vorex_bench_" + std::to_string(::getpid()) + extension);
}

void BM_Export(benchmark::State& state, const char* extension, bool withBonds)
{
    const auto model = MakeGridModel(withBonds);
    const int group = model->GetDiskStore().ListMaterialGroups().front().first;
    const auto path = FilePath(extension);
    for (auto _ : state)
        model->GetDiskStore().ExportMaterialGroup(path, group);
    // The rate covers all iterations, since each one exports the whole grid to the same path.
    state.counters["disks/s"] =
        benchmark::Counter(double(kColumns * kRows) * state.iterations(), benchmark::Counter::kIsRate);
    // The size must be read before the file is removed; file_size throws if the export wrote
    // nothing.
    state.counters["bytes"] = double(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

void BM_Import(benchmark::State& state, const char* extension, bool withBonds)
{
    const auto path = FilePath(extension);
    {
        // The inner scope frees the source model before the timed loop starts.
        const auto source = MakeGridModel(withBonds);
        source->GetDiskStore().ExportMaterialGroup(path, source->GetDiskStore().ListMaterialGroups().front().first);
    }
    for (auto _ : state)
    {
        // Building and destroying the model happen while the clock is stopped, so only ImportFile
        // is measured.
        state.PauseTiming();
        auto model = std::make_unique<CPreModel>();
        state.ResumeTiming();
        model->GetDiskStore().ImportFile(path);
        state.PauseTiming();
        // The import returns no count here, so comparing the disk total catches one that silently
        // did nothing.
        if (model->GetDiskStore().GetDiskCount() != kColumns * kRows)
            state.SkipWithError("import lost disks");
        model.reset();
        state.ResumeTiming();
    }
    state.counters["disks/s"] =
        benchmark::Counter(double(kColumns * kRows) * state.iterations(), benchmark::Counter::kIsRate);
    std::filesystem::remove(path);
}

} // namespace

BENCHMARK_CAPTURE(BM_Export, Disk, ".Disk", false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Export, Disk2, ".Disk2", false)->Unit(benchmark::kMillisecond)->UseRealTime();
// Only this format gets bonds, about two per disk, so its disks per second include the work for
// them.
BENCHMARK_CAPTURE(BM_Export, DiskC2, ".DiskC2", true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Import, Disk, ".Disk", false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Import, Disk2, ".Disk2", false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Import, DiskC2, ".DiskC2", true)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
