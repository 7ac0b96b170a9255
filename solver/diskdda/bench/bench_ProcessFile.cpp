// Cost of saving calculation-process frames: building a frame in memory and appending it to
// the file, for 10^5 disks with the basic output and with every optional block.
#include "CCalculationProcessFileWriter.h"
#include "ProcessOutputNames.h"
#include "ProcessSourceFixture.h"

#include <cmath>

#include <benchmark/benchmark.h>

#include <filesystem>

namespace
{

using DiskDDASolver::CCalculationProcessFileWriter;
using DiskDDASolver::CProcessOutputSource;
using DiskDDASolver::Testing::CProcessSourceFixture;

// A square packing: a bond to the right neighbour, contacts to the upper and upper-right
// neighbours, one crack per 50 disks, four fixed lines, two movable lines, 100 bolts.
void BuildPacking(CProcessSourceFixture& f, int disks, bool everyBlock)
{
    f.SetOutputNames(everyBlock ? CProcessSourceFixture::AllOutputNames() : std::set<std::string>{"BasicData"});
    const int side = static_cast<int>(std::sqrt(static_cast<double>(disks)));
    for (int i = 0; i < disks; ++i)
        f.AddDisk(0.01 * (i % side), 0.01 * (i / side), 0.005);
    for (int i = 0; i < disks; ++i)
    {
        if ((i + 1) % side != 0 && i + 1 < disks)
            f.AddBond(i, i + 1);
        if (i + side < disks)
            f.AddContact(i, i + side);
        if (i + side + 1 < disks)
            f.AddContact(i, i + side + 1);
        if (i % 50 == 0)
            f.AddCrack(i, 1);
    }
    for (int k = 0; k < 4; ++k)
        f.AddFixedLine();
    for (int k = 0; k < 2; ++k)
        f.AddMovableLine();
    for (int i = 0; i < disks; i += disks / 100)
        f.AddFixedLineContact(i, 0);
    for (int k = 0; k < 100; ++k)
        f.AddBolt(3);
}

void SaveFrame(benchmark::State& state)
{
    CProcessSourceFixture f;
    BuildPacking(f, static_cast<int>(state.range(0)), state.range(1) != 0);
    const CProcessOutputSource source = f.Source();
    const auto path = std::filesystem::temp_directory_path() / "vorex_bench_frames.VXFP2";
    CCalculationProcessFileWriter writer;
    if (!writer.WriteHeader(path, source))
    {
        state.SkipWithError(writer.Error().c_str());
        return;
    }
    std::int64_t frames = 0;
    for (auto _ : state)
    {
        if (frames++ == 200) // keep the file small
        {
            state.PauseTiming();
            writer.WriteHeader(path, source);
            frames = 0;
            state.ResumeTiming();
        }
        if (!writer.WriteFrame(source))
        {
            state.SkipWithError(writer.Error().c_str());
            break;
        }
    }
    state.counters["bytes_per_frame"] = static_cast<double>(writer.LastRecordBytes() + 8);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(writer.LastRecordBytes() + 8));
    writer.Close();
    std::filesystem::remove(path);
}
BENCHMARK(SaveFrame)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

// Building the frame alone, without the file.
void BuildFrame(benchmark::State& state)
{
    CProcessSourceFixture f;
    BuildPacking(f, static_cast<int>(state.range(0)), state.range(1) != 0);
    const CProcessOutputSource source = f.Source();
    DiskDDASolver::COutputSelection selection;
    selection.Build(source.Disks.DiskSelected, source.FixedLines, source.MovableLines);
    DiskDDASolver::CProcessFrameEncoder encoder;
    DiskDDASolver::CRecordBytes record;
    for (auto _ : state)
    {
        encoder.Encode(source, selection, record);
        benchmark::DoNotOptimize(record.Data());
    }
    state.counters["bytes_per_frame"] = static_cast<double>(record.Size() + 8);
}
BENCHMARK(BuildFrame)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
