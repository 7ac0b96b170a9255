// The line-group manager's selections and refreshes at scale: one fixed-line group of N lines
// (and N/100 groups of 100 lines) through the real tree, without a view. Time per call should
// grow linearly with N.
#include "CPreModel.h"
#include "GuiTestApp.h"
#include "MGLineGroupManagerTreeItem.h"
#include "MGProjectWidget.h"
#include "tree/MGModelTreeItem.h"
#include "tree/top/MGFixedLineMangerTreeItem.h"

#include <benchmark/benchmark.h>

namespace
{
// N short parallel lines in `groups` groups.
void Fill(MGLineGroupManagerTreeItem* manager, int lines, int groups)
{
    // The division drops a remainder, so `lines` should be a multiple of `groups`, and `groups`
    // must not be 0. The argument pairs registered below divide evenly, for example 100000 / 1000
    // = 100.
    const int perGroup = lines / groups;
    for (int g = 0; g < groups; ++g)
    {
        QList<float> segments;
        segments.reserve(qsizetype(perGroup) * 4);
        for (int i = 0; i < perGroup; ++i)
        {
            const float x = float(g * perGroup + i);
            segments.append({x, 0.0f, x + 0.5f, 1.0f});
        }
        manager->CreateGroupFromSegments(segments);
    }
}

void BM_InvertSelection(benchmark::State& state)
{
    GuiTestApp();
    MGProjectWidget project;
    MGLineGroupManagerTreeItem* manager = project.GetRootItem()->GetFixedLineManager();
    // The tree is filled before the timed loop, so the cost of creating the groups stays out of
    // the result. The first argument is the number of lines, the second the number of groups.
    Fill(manager, int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        manager->OnInvertSelection();
    state.SetComplexityN(state.range(0));
}

void BM_PointSelection(benchmark::State& state)
{
    GuiTestApp();
    MGProjectWidget project;
    MGLineGroupManagerTreeItem* manager = project.GetRootItem()->GetFixedLineManager();
    Fill(manager, int(state.range(0)), int(state.range(1)));
    bool add = true;
    for (auto _ : state)
    {
        // The point is the middle of the first line, (0,0)-(0.5,1). The flag alternates so that
        // both modes are timed in equal parts.
        manager->SelectByPoint(0.25, 0.5, add);
        add = !add;
    }
    state.SetComplexityN(state.range(0));
}

void BM_DeleteNothingRefreshesAll(benchmark::State& state)
{
    GuiTestApp();
    MGProjectWidget project;
    MGLineGroupManagerTreeItem* manager = project.GetRootItem()->GetFixedLineManager();
    Fill(manager, int(state.range(0)), int(state.range(1)));
    // This function selects nothing before the loop, so every pass should meet the same lines; a
    // pass that deleted them would leave the later ones an empty store to time.
    for (auto _ : state)
        manager->OnDeleteSelected();
    state.SetComplexityN(state.range(0));
}
} // namespace

// The last two pairs hold the same number of lines, once in a single group and once in 1000 groups
// of 100, which separates the cost per group from the cost per line.
BENCHMARK(BM_InvertSelection)->Args({10000, 1})->Args({100000, 1})->Args({100000, 1000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointSelection)->Args({10000, 1})->Args({100000, 1})->Args({100000, 1000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteNothingRefreshesAll)
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Args({100000, 1000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
