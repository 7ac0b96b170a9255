// A material Save (apply and refresh) on a disk material group and on a bond group of many disks,
// and the fill of an overview of many groups.
#include "PreShellTestDriver.h"

#include "CPreModel.h"
#include "GroupOverviewPanels.h"
#include "GroupPanels.h"
#include "MGModelTreeItem.h"
#include "MGProjectWidget.h"
#include "disks/MGDiskGroupTreeItems.h"
#include "frame/MGDock.h"
#include "materials/MGMaterialManagerTreeItem.h"
#include "materials/MGMaterialTreeItem.h"
#include "top/MGBondManagerTreeItem.h"
#include "top/MGDiskSetTopTreeItem.h"
#include "top/MGFixedLineMangerTreeItem.h"
#include "top/MGMaterialTopTreeItem.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QTableWidget>
#include <QToolButton>

#include <memory>

namespace
{
// The window, model and tree root that a benchmark works on, built once per benchmark function
// ahead of its timed loop.
struct Shell
{
    Shell()
    {
        // Qt needs its application object before any widget, so this call comes before the driver
        // and its window.
        PreShellApp();
        driver = std::make_unique<PreShellTestDriver>();
        project = driver->Window().GetProjectWidget();
        project->SetGraphicsWidget(nullptr);
        model = project->GetModel();
        root = project->GetRootItem();
    }
    // The raw pointers below are reached through this driver's window, so use them only while the
    // Shell lives.
    std::unique_ptr<PreShellTestDriver> driver;
    MGProjectWidget* project = nullptr;
    CPreModel* model = nullptr;
    MGModelTreeItem* root = nullptr;
};

// A row of n touching disks in one material group, optionally bonded in one bond group.
MGDiskGroupTreeItem* Disks(Shell& shell, int n, bool bonded)
{
    CPreDiskStore& disks = shell.model->GetDiskStore();
    const int group = disks.AddMaterialGroup("组");
    std::vector<int> ids;
    ids.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        ids.push_back(disks.AddDisk(2.0 * i, 0, 1, group));
    if (bonded)
    {
        const int bondGroup = shell.model->GetBondStore().AddGroup("粘结单元1");
        // Each disk is bonded to the next one, so 1000 disks give 999 bonds. The test on i + 1
        // keeps the second index in range, and with 0 or 1 disks no bond is made.
        for (int i = 0; i + 1 < n; ++i)
            shell.model->GetBondStore().AddBond(ids[static_cast<std::size_t>(i)], ids[static_cast<std::size_t>(i) + 1],
                                                bondGroup);
    }
    // The material group's item is returned for bonded disks too; SaveMaterial fetches the bond
    // group's item itself.
    return shell.root->GetDiskSetTop()->GetMaterialGroupNode()->AddGroupItem(QStringLiteral("组"), group);
}

MGGroupPanel* Select(Shell& shell, MGTreeItemBase* item)
{
    shell.project->HandleItemClicked(shell.root);
    shell.project->HandleItemClicked(item);
    auto* dock = shell.driver->Window().findChild<MGDock*>(QStringLiteral("属性窗口"));
    // Null when the dock is missing or shows a panel of another type.
    return dock != nullptr ? dynamic_cast<MGGroupPanel*>(dock->Content()) : nullptr;
}

void SaveMaterial(benchmark::State& state, bool bond)
{
    Shell shell;
    MGTreeItemBase* item = Disks(shell, static_cast<int>(state.range(0)), bond);
    MGMaterialTopTreeItem* top = shell.root->GetMaterialTop();
    // Two materials, so that the loop below can switch the choice between Saves.
    for (int i = 0; i < 2; ++i)
    {
        if (bond)
            new MGBondMaterialTreeItem(top->GetBondMaterialManager(), QStringLiteral("材料%1").arg(i));
        else
            new MGDiskMaterialTreeItem(top->GetDiskMaterialManager(), QStringLiteral("材料%1").arg(i));
    }
    if (bond)
    {
        // Disks() put the bond group straight into the store, so its tree item is added here
        // before it can be selected.
        shell.root->GetBondManager()->AddMissingGroupItems();
        item = shell.root->GetBondManager()->GetBondGroupItems().back();
    }
    MGGroupPanel* panel = Select(shell, item);
    int pick = 1;
    for (auto _ : state)
    {
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so that signal is sent by hand.
        panel->MaterialCombo()->setCurrentIndex(pick);
        emit panel->MaterialCombo()->activated(pick);
        panel->ToolButtonSave()->click();
        // Runs 1, 2, 1 and so on, so no Save repeats the choice before it.
        pick = pick == 1 ? 2 : 1;
    }
    // Counts disks, not Saves: 10 iterations on 1000 disks give 10000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DiskMaterialGroupSave(benchmark::State& state) { SaveMaterial(state, false); }
void BM_BondGroupSave(benchmark::State& state) { SaveMaterial(state, true); }

void BM_OverviewFill(benchmark::State& state)
{
    Shell shell;
    auto* manager = shell.root->GetFixedLineManager();
    for (int i = 0; i < state.range(0); ++i)
    {
        auto* node = new CTestNode(manager, QStringLiteral("固定线%1").arg(i), QStringLiteral("固定线"));
        node->GetProperties().insert(QStringLiteral("FixedLineNum"), i);
        node->GetProperties().insert(QStringLiteral("RangeXmax"), double(i));
    }
    for (auto _ : state)
    {
        // Constructed inside the loop, so the time covers building, filling and destroying the
        // panel.
        MGGroupOverviewPanel panel(FixedLineOverviewKind());
        panel.SetTreeItem(manager);
        benchmark::DoNotOptimize(panel.Table()->rowCount());
    }
}
} // namespace

// Arg reaches the functions as state.range(0): the number of disks for the two Saves, the number
// of nodes for the overview.
BENCHMARK(BM_DiskMaterialGroupSave)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BondGroupSave)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverviewFill)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
