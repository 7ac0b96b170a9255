// The disk-set node's refreshes over large models: the refresh of every group after a store
// change, the selected ids of the ticked groups, and select-all with its refresh. Disks on a
// grid, split evenly over 1, 10 or 100 material groups; the tree lives in a project widget
// without a view, so the figures are the tree's own work (statistics and drawing floats).
#include "CPreModel.h"
#include "MGModelTreeItem.h"
#include "MGProjectWidget.h"
#include "PreUiMetaTypes.h"
#include "disks/MGDiskGroupTreeItems.h"
#include "top/MGDiskSetTopTreeItem.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{
QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_preui_disktree";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* a = new QApplication(argc, argv);
        RegisterPreUiMetaTypes();
        return a;
    }();
    return *app;
}

struct Tree
{
    std::unique_ptr<MGProjectWidget> project;
    MGDiskSetTopTreeItem* diskSet = nullptr;

    Tree(int disks, int groups)
    {
        App();
        project = std::make_unique<MGProjectWidget>();
        diskSet = project->GetRootItem()->GetDiskSetTop();
        CPreDiskStore& store = project->GetModel()->GetDiskStore();
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(disks))));
        const int perGroup = disks / groups;
        for (int g = 0; g < groups; ++g)
        {
            const std::string name = "g" + std::to_string(g);
            const int id = store.AddMaterialGroup(name);
            for (int k = g * perGroup; k < (g + 1) * perGroup; ++k)
                store.AddDisk((k % side) * 2.0, (k / side) * 2.0, 0.9, id);
            diskSet->GetMaterialGroupNode()->AddGroupItem(QString::fromStdString(name), id);
        }
    }
};

void Args(benchmark::internal::Benchmark* b)
{
    for (const int disks : {100000, 1000000})
        for (const int groups : {1, 10, 100})
            b->Args({disks, groups});
    b->Unit(benchmark::kMillisecond)->Iterations(5);
}

void BM_RefreshAfterDataChanged(benchmark::State& state)
{
    Tree tree(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        tree.diskSet->GetMaterialGroupNode()->OnDataChanged();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RefreshAfterDataChanged)->Apply(Args);

void BM_GetSelectedDiskIds(benchmark::State& state)
{
    Tree tree(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    tree.diskSet->OnSelectAllDisks();
    std::size_t count = 0;
    for (auto _ : state)
    {
        const std::vector<int> ids = tree.diskSet->GetSelectedDiskIds();
        count = ids.size();
        benchmark::DoNotOptimize(ids.data());
    }
    if (count != static_cast<std::size_t>(state.range(0)))
        state.SkipWithError("wrong selection");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GetSelectedDiskIds)->Apply(Args);

void BM_SelectAll(benchmark::State& state)
{
    Tree tree(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        tree.diskSet->OnSelectAllDisks();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SelectAll)->Apply(Args);
} // namespace

BENCHMARK_MAIN();
