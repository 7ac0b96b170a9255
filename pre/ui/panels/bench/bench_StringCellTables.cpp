// Benchmarks of a 10^5-row time table: paste, sort and check.
#include "CScriptedPrompt.h"
#include "StringCellTableModel.h"
#include "StringCellTableOps.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace
{
// Measures a paste, a sort and a check of a 100000-row time table without a view. The same
// generated text, with falling times, fills the model through PasteText in all three. The sort
// gets a fresh unsorted copy each round, while the check uses a table sorted once beforehand, as
// it would otherwise stop at the second row.
constexpr int kRows = 100000;

QString TableText()
{
    QString text;
    // Times fall from 50000 to 0.5 in steps of 0.5. Six digits hold each one exactly, so none are
    // equal or negative.
    for (int r = 0; r < kRows; ++r)
        text += QString::number((kRows - r) * 0.5) + QLatin1Char('\t') + QString::number(r) + QStringLiteral("\r\n");
    return text;
}

void BM_PasteTimeTable(benchmark::State& state)
{
    const QString text = TableText();
    for (auto _ : state)
    {
        TimeLoadModel model;
        PasteText(nullptr, &model, text);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_PasteTimeTable)->Unit(benchmark::kMillisecond);

void BM_SortTimeTable(benchmark::State& state)
{
    TimeLoadModel source;
    PasteText(nullptr, &source, TableText());
    for (auto _ : state)
    {
        // Keeps the refilling out of the measured time.
        state.PauseTiming();
        TimeLoadModel model;
        model.ResetCells(source.Cells());
        state.ResumeTiming();
        SortTimeTableRows(&model);
        benchmark::DoNotOptimize(model.Cells().size());
    }
}
BENCHMARK(BM_SortTimeTable)->Unit(benchmark::kMillisecond);

void BM_CheckTimeTable(benchmark::State& state)
{
    TimeLoadModel model;
    PasteText(nullptr, &model, TableText());
    SortTimeTableRows(&model);
    CScriptedPrompt prompt;
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckTimeTable(&prompt, model));
}
BENCHMARK(BM_CheckTimeTable)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // Has to precede QApplication, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
