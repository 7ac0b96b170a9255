// Benchmark of the time-table reader: parsing a file's text of 10^6 rows, and the text's writer.
#include "TimeTableFile.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
// The table is flat: two doubles per row, time then value, hence the reserve of twice the row
// count.
std::string MakeTableText(int rows)
{
    std::vector<double> table;
    table.reserve(2 * static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i)
    {
        table.push_back(i * 1e-3);
        // The value repeats every 97 rows, and most values have no short decimal form: i = 1 gives
        // 142.857..., while i = 7 gives exactly 1000.
        table.push_back(1000.0 * (i % 97) / 7.0);
    }
    std::string text;
    std::string error;
    FormatTimeTable(0.0, 1.0, table, text, error);
    return "# time (s), load (N)\n" + text;
}

void BM_ParseTimeTable(benchmark::State& state)
{
    // Built before the timed loop, so writing the text does not count towards the parse time.
    const std::string text = MakeTableText(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        // A new object per pass, so each parse starts from an empty table and pays for its own
        // allocations.
        CTimeTableData data;
        if (ParseTimeTableText(text, data) != ETimeTableError::None)
            state.SkipWithError("table refused");
        benchmark::DoNotOptimize(data.table.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseTimeTable)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_FormatTimeTable(benchmark::State& state)
{
    std::vector<double> table;
    for (int i = 0; i < state.range(0); ++i)
    {
        table.push_back(i * 1e-3);
        table.push_back(1000.0 * (i % 97) / 7.0);
    }
    // The table is filled once above; only the text and error strings are made anew in each pass.
    for (auto _ : state)
    {
        std::string text;
        std::string error;
        FormatTimeTable(0.6, 0.8, table, text, error);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FormatTimeTable)->Arg(1000000)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
