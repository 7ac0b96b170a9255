// Benchmarks of the post-processing data layer: opening and indexing a 1 GiB process file,
// and loading (and packing) one frame of 10^5 disks. The files are generated into the temporary
// directory when the benchmark starts and removed at the end. Not run by ctest.
#include "CCalculationProcessFileReader.h"
#include "CModelData.h"
#include "ProcessFileTestWriter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iostream>

using namespace ProcessFileTest;

namespace
{
constexpr std::uint64_t kFileBytes = 1ull << 30;

// Writes the header, then copies of one frame until the file holds at least 1 GiB.
std::filesystem::path GenerateFile(const std::string& name, int disks, const std::set<std::string>& quantities)
{
    const auto path = std::filesystem::temp_directory_path() / name;
    const Header h = MakeSampleHeader(disks, quantities);
    std::vector<char> header, frame;
    AppendRecord(header, WriteHeader(h));
    AppendRecord(frame, WriteFrame(h, MakeSampleFrame(h, 1)));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    std::uint64_t size = header.size();
    std::int64_t frames = 0;
    while (size < kFileBytes)
    {
        out.write(frame.data(), static_cast<std::streamsize>(frame.size()));
        size += frame.size();
        ++frames;
    }
    std::cerr << name << ": " << frames << " frames of " << disks << " disks, " << size << " bytes (" << frame.size()
              << " bytes per frame)" << std::endl;
    return path;
}

const std::filesystem::path& LargeFrameFile()
{
    static const auto path = GenerateFile("vorex_bench_1GiB_100k.VXFP2", 100000, AllQuantities());
    return path;
}

const std::filesystem::path& SmallFrameFile()
{
    static const auto path = GenerateFile("vorex_bench_1GiB_small.VXFP2", 100, {"BasicData"});
    return path;
}

void IndexFile(benchmark::State& state, const std::filesystem::path& path)
{
    CCalculationProcessFileReader reader;
    for (auto _ : state)
    {
        if (!reader.Open(path))
            state.SkipWithError(reader.GetError().c_str());
        benchmark::DoNotOptimize(reader.GetFrameCount());
    }
    state.counters["frames"] = static_cast<double>(reader.GetFrameCount());
}

void BM_IndexOneGiB_FramesOf100kDisks(benchmark::State& state) { IndexFile(state, LargeFrameFile()); }
void BM_IndexOneGiB_FramesOf100Disks(benchmark::State& state) { IndexFile(state, SmallFrameFile()); }

// The whole open as the user sees it: index, header, last frame loaded and every layer packed.
void BM_OpenOneGiB_FramesOf100kDisks(benchmark::State& state)
{
    CModelData model;
    for (auto _ : state)
    {
        if (!model.OpenFile(LargeFrameFile().string()))
            state.SkipWithError("open failed");
        state.PauseTiming();
        model.CloseCalculationProcessFile();
        state.ResumeTiming();
    }
}

void BM_LoadFrame_100kDisks(benchmark::State& state)
{
    CModelData model;
    if (!model.OpenFile(LargeFrameFile().string()))
        state.SkipWithError("open failed");
    qint64 frame = 0;
    for (auto _ : state)
    {
        if (!model.LoadFrame(frame))
            state.SkipWithError(model.LastFrameError().c_str());
        frame = (frame + 1) % (model.m_lTotalFrames + 1);
    }
}

// A replay step: frame load plus the repack of the changing layers.
void BM_PlayFrame_100kDisks(benchmark::State& state)
{
    CModelData model;
    if (!model.OpenFile(LargeFrameFile().string()))
        state.SkipWithError("open failed");
    int frame = 0;
    for (auto _ : state)
    {
        model.PlayDesignatedFrame(frame);
        frame = (frame + 1) % static_cast<int>(model.m_lTotalFrames + 1);
    }
}
} // namespace

BENCHMARK(BM_IndexOneGiB_FramesOf100kDisks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexOneGiB_FramesOf100Disks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenOneGiB_FramesOf100kDisks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFrame_100kDisks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayFrame_100kDisks)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove(std::filesystem::temp_directory_path() / "vorex_bench_1GiB_100k.VXFP2", ec);
    std::filesystem::remove(std::filesystem::temp_directory_path() / "vorex_bench_1GiB_small.VXFP2", ec);
    return 0;
}
