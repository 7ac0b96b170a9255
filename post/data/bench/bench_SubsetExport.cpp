// Throughput of the calculation-process subset export: every frame of a generated run (all
// quantities) re-written with every element, and with every second disk selected. Reports
// MB/s of the file written and of the source read. The source file is generated into the
// temporary directory once and removed at the end. Not run by ctest.
#include "CModelData.h"
#include "CModelDataSubsetExport.h"
#include "ProcessFileTestWriter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iostream>

using namespace ProcessFileTest;

namespace
{
namespace fs = std::filesystem;

// A run of the given size, written frame by frame (two alternating frames, so that no frame
// equals its neighbour).
fs::path GenerateRun(int disks, int frames)
{
    const fs::path path = fs::temp_directory_path() /
                          ("vorex_bench_subset_" + std::to_string(disks) + "x" + std::to_string(frames) + ".VXFP2");
    const Header h = MakeSampleHeader(disks, AllQuantities());
    std::vector<char> header, even, odd;
    AppendRecord(header, WriteHeader(h));
    AppendRecord(even, WriteFrame(h, MakeSampleFrame(h, 1)));
    AppendRecord(odd, WriteFrame(h, MakeSampleFrame(h, 2)));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    for (int k = 0; k < frames; ++k)
    {
        const std::vector<char>& f = k % 2 ? odd : even;
        out.write(f.data(), static_cast<std::streamsize>(f.size()));
    }
    std::cerr << path.filename().string() << ": " << fs::file_size(path) << " bytes" << std::endl;
    return path;
}

void ExportRun(benchmark::State& state, bool everySecondDisk)
{
    const int disks = static_cast<int>(state.range(0)), frames = static_cast<int>(state.range(1));
    const fs::path source = GenerateRun(disks, frames);
    const fs::path target = fs::temp_directory_path() / "vorex_bench_subset_out.VXFP2";
    CModelData model;
    if (!model.OpenFile(source.string()))
    {
        state.SkipWithError("open failed");
        return;
    }
    CalculationProcessSubsetChoices c;
    c.StartFrame = 0;
    c.EndFrame = model.m_lTotalFrames;
    for (int i = 0; i < kSubsetExportQuantityCount; ++i)
        c.QuantityIndices.push_back(i);
    c.OutputPath = target.string();
    if (everySecondDisk)
    {
        c.ParticleChoice = 1;
        for (int i = 0; i < model.Header().DiskCount(); i += 2)
            model.Header().Disks[i].Selected = 1;
    }
    std::uint64_t written = 0;
    for (auto _ : state)
    {
        if (model.ExportCalculationProcessSubset(c) != SubsetExportResult::Written)
            state.SkipWithError("export failed");
        written += fs::file_size(target);
    }
    const double sourceBytes = static_cast<double>(fs::file_size(source));
    state.counters["written_MB/s"] =
        benchmark::Counter(static_cast<double>(written) / 1e6, benchmark::Counter::kIsRate);
    state.counters["source_MB/s"] =
        benchmark::Counter(sourceBytes * static_cast<double>(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    state.counters["frames/s"] = benchmark::Counter(
        static_cast<double>(frames) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    fs::remove(target);
    fs::remove(source);
}

void BM_SubsetExport_All(benchmark::State& state) { ExportRun(state, false); }
void BM_SubsetExport_EverySecondDisk(benchmark::State& state) { ExportRun(state, true); }
} // namespace

BENCHMARK(BM_SubsetExport_All)
    ->Args({100000, 100})
    ->Args({1000, 10000})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_SubsetExport_EverySecondDisk)->Args({100000, 100})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK_MAIN();
