// Import of 10^4 and 10^5 segments from GeoLine (parse and merge) and ML (movable lines, mode 1)
// files, in segments per second. Half the segments lie in overlapping runs on shared lines, so the
// merge has work to do; the rest are scattered.
#include "CPreModel.h"
#include "CPreMovableLineStoreImpl.h"
#include "FormatFiles.h"
#include "RegisterPreFileFormats.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

namespace
{

// Both layouts use the same four-number segment lines, so one generator feeds both benchmarks;
// only the leading mode line differs.
std::string SegmentLines(int count, bool mlLayout)
{
    // The fixed seed repeats the same engine sequence in each call, so repeated runs import the
    // same data.
    std::mt19937_64 engine(12345);
    std::uniform_real_distribution<double> coordinate(0.0, 1000.0);
    // The ML reader takes the first content line as the mode line: here mode 1 with parameters 1,
    // 0, 1. Without it the first segment would be consumed as the mode line.
    std::string text = mlLayout ? "1,1,0,1\n" : "";
    const auto append = [&](double x1, double y1, double x2, double y2) {
        PreFormats::AppendDouble17(text, x1);
        text += ',';
        PreFormats::AppendDouble17(text, y1);
        text += ',';
        PreFormats::AppendDouble17(text, x2);
        text += ',';
        PreFormats::AppendDouble17(text, y2);
        text += '\n';
    };
    for (int k = 0; k < count; ++k)
    {
        if (k % 2 == 0)
        {
            // Runs of ten overlapping pieces on horizontal lines.
            const double y = double(k / 20);
            const double x = double(k % 20) * 0.75;
            append(x, y, x + 1.0, y);
        }
        else
        {
            const double x = coordinate(engine), y = coordinate(engine);
            // The added 0.001 keeps x2 above x1, so no scattered segment has zero length.
            append(x, y, x + coordinate(engine) * 0.01 + 0.001, y + coordinate(engine) * 0.01);
        }
    }
    return text;
}

void BM_ImportLines(benchmark::State& state, const char* extension, bool movable)
{
    RegisterPreFileFormats();
    const int count = static_cast<int>(state.range(0));
    const bool ml = std::string(extension) == ".ML";
    const auto path =
        std::filesystem::temp_directory_path() / ("vorex_bench_lines_" + std::to_string(::getpid()) + extension);
    {
        // The block closes the stream, so the text is flushed before the first import reads the
        // file.
        std::ofstream out(path, std::ios::binary);
        out << SegmentLines(count, ml);
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        // Each iteration imports into a fresh model, so groups do not pile up; building and
        // destroying it stay off the clock.
        auto model = std::make_unique<CPreModel>();
        state.ResumeTiming();
        if (movable)
            model->GetMovableLineStore().ImportFile(path);
        else
            model->GetFixedLineStore().ImportFile(path);
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    // kIsRate divides by the elapsed time: 10000 segments over 50 iterations in 2 s gives 250000.
    state.counters["segments/s"] = benchmark::Counter(double(count) * state.iterations(), benchmark::Counter::kIsRate);
    std::filesystem::remove(path);
}

} // namespace

BENCHMARK_CAPTURE(BM_ImportLines, GeoLineFixed, ".GeoLine", false)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Wall time is the measure because the ML import may fill its records on several threads.
BENCHMARK_CAPTURE(BM_ImportLines, MLMovable, ".ML", true)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
