// Time of whole-run history walks over a generated run (all quantities, every disk selected):
// a disk-quantity history (one mean per frame), the .Disk history (one line per disk and
// frame) and the fixed-line force history; and of a frame's load with the first read of its
// per-disk tables, as a replay or an export pays it per frame. Reports frames/s and MB/s of the
// source parsed. The source file is generated into the temporary directory once and removed at
// the end. Not run by ctest. Compare OMP_NUM_THREADS=1 with the default, on a quiet machine and
// beside busy processes.
#include "CModelData.h"
#include "ProcessFileTestWriter.h"
#include "ProgramBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iostream>

using namespace ProcessFileTest;

namespace
{
namespace fs = std::filesystem;

fs::path GenerateRun(int disks, int frames)
{
    const fs::path path = fs::temp_directory_path() /
                          ("vorex_bench_history_" + std::to_string(disks) + "x" + std::to_string(frames) + ".VXFP2");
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

enum Walk
{
    DiskMean,
    DiskFile,
    FixedLineForce,
};

void RunWalk(benchmark::State& state, Walk walk)
{
    const int disks = static_cast<int>(state.range(0)), frames = static_cast<int>(state.range(1));
    const fs::path source = GenerateRun(disks, frames);
    const fs::path target = fs::temp_directory_path() / "vorex_bench_history_out.txt";
    CModelData model;
    if (!model.OpenFile(source.string()))
    {
        state.SkipWithError("open failed");
        return;
    }
    model.SelectAllDisks();
    model.SelectElements(ElementKind::FixedLine, {});
    for (auto _ : state)
    {
        bool ok = false;
        switch (walk)
        {
        case DiskMean: ok = model.ExportSelectedDiskHistoryData(16, target.string()); break; // mean X
        case DiskFile: ok = model.ExportSelectedDiskHistoryData(0, target.string()); break;
        case FixedLineForce: ok = model.ExportFixedLineHistoryForceData(0, target.string()); break;
        }
        if (!ok)
            state.SkipWithError("export failed");
    }
    const double sourceBytes = static_cast<double>(fs::file_size(source));
    state.counters["source_MB/s"] =
        benchmark::Counter(sourceBytes * static_cast<double>(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    state.counters["frames/s"] = benchmark::Counter(
        static_cast<double>(frames) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["out_MB"] = static_cast<double>(fs::file_size(target)) / 1e6;
    fs::remove(target);
    fs::remove(source);
}

// LoadFrame of frames in turn plus the first read of the loaded frame (its per-disk tables).
void BM_FrameLoad(benchmark::State& state)
{
    const int disks = static_cast<int>(state.range(0)), frames = 4;
    const fs::path source = GenerateRun(disks, frames);
    CModelData model;
    if (!model.OpenFile(source.string()))
    {
        state.SkipWithError("open failed");
        return;
    }
    qint64 frame = 0;
    for (auto _ : state)
    {
        if (!model.LoadFrame(frame))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(model.Frame().DiskBondStart.data());
        frame = (frame + 1) % frames;
    }
    fs::remove(source);
}

void BM_History_DiskMean(benchmark::State& state) { RunWalk(state, DiskMean); }
void BM_History_DiskFile(benchmark::State& state) { RunWalk(state, DiskFile); }
void BM_History_FixedLineForce(benchmark::State& state) { RunWalk(state, FixedLineForce); }
} // namespace

BENCHMARK(BM_History_DiskMean)
    ->Args({100000, 100})
    ->Args({1000, 10000})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_FrameLoad)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_History_DiskFile)
    ->Args({1000, 36})
    ->Args({100000, 10})
    ->Args({1000000, 2})
    ->Args({100000, 100})
    ->Args({1000, 10000})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_History_FixedLineForce)->Args({100000, 100})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv) { return RunBenchmarksAsTheProgramsStart(argc, argv); }
