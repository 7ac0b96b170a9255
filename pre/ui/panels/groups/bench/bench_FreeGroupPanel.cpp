// A Save of the disk free group panel (apply, the group's conditions, statistics and drawing
// refresh) on a free group of many disks, with applied conditions, line-contact lists and a
// joint list; each Save changes the contact choice and takes a movable-line row out or back in,
// so the group's own movable-line condition is removed and made again in turn.
#include "PreShellTestDriver.h"

#include "CPreModel.h"
#include "FreeGroupAssignments.h"
#include "FreeGroupPanel.h"
#include "MGModelTreeItem.h"
#include "MGProjectWidget.h"
#include "conditions/MGBCTreeItems.h"
#include "disks/MGDiskGroupTreeItems.h"
#include "frame/MGDock.h"
#include "top/MGBCTopTreeItem.h"
#include "top/MGDiskSetTopTreeItem.h"
#include "top/MGFixedLineMangerTreeItem.h"
#include "top/MGJointMangerTreeItem.h"
#include "top/MGMovableLineMangerTreeItem.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <memory>
#include <optional>

namespace
{
// Answers every picker with everything it offers.
class PickEverything : public IFreeGroupPickers
{
public:
    std::optional<QStringList> PickPairs(const PairRequest& request) override { return request.pairs; }
    std::optional<LineChoice> PickLines(const QStringList& fixed, const QStringList& movable) override
    {
        return LineChoice{fixed, movable};
    }
};

void BM_FreeGroupSave(benchmark::State& state)
{
    PreShellApp();
    PreShellTestDriver driver;
    MGProjectWidget* project = driver.Window().GetProjectWidget();
    project->SetGraphicsWidget(nullptr);
    CPreModel* model = project->GetModel();
    MGModelTreeItem* root = project->GetRootItem();

    const int n = static_cast<int>(state.range(0));
    CPreDiskStore& disks = model->GetDiskStore();
    const int material = disks.AddMaterialGroup("组");
    std::vector<int> ids;
    ids.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        ids.push_back(disks.AddDisk(2.0 * (i % 1000), 2.0 * (i / 1000), 1, material));
    const int group = disks.AddFreeGroup("自由组");
    disks.AddDisksToFreeGroup(ids, group);
    MGTreeItemBase* item = root->GetDiskSetTop()->GetFreeGroupNode()->AddGroupItem(QStringLiteral("自由组"), group);

    float x = -100;
    for (int i = 0; i < 4; ++i, x -= 10)
    {
        root->GetFixedLineManager()->CreateGroupFromSegments({x, 0, x + 1, 0});
        root->GetMovableLineManager()->CreateGroupFromSegments({x, 5, x + 1, 5});
        root->GetJointManager()->CreateGroupFromSegments({x, 9, x + 1, 9});
    }
    for (int type = 4; type <= 14; ++type)
        root->GetBCTop()->CreateCondition(type);

    project->HandleItemClicked(root);
    project->HandleItemClicked(item);
    auto* dock = driver.Window().findChild<MGDock*>(QStringLiteral("属性窗口"));
    auto* panel = dock != nullptr ? dynamic_cast<MGDiskFreeGroupPropertyWidget*>(dock->Content()) : nullptr;
    if (panel == nullptr)
    {
        state.SkipWithError("no free group panel");
        return;
    }
    PickEverything pickers;
    panel->SetPickers(&pickers);
    for (const char* add : {"pushButtonAddLine", "pushButtonAddJoint", "pushButtonAddBC"})
        panel->findChild<QPushButton*>(QString::fromLatin1(add))->click();
    auto* contact = panel->findChild<QComboBox*>(QStringLiteral("comboBoxSaveDiskDisk"));
    QTableWidget* lines = panel->LineTable().Table();
    panel->ToolButtonSave()->click();

    bool removed = false;
    for (auto _ : state)
    {
        contact->setCurrentIndex(contact->currentIndex() == 1 ? 2 : 1);
        if (removed)
        {
            panel->PickLineGroups();
        }
        else
        {
            // Every movable-line row out: the list empties and its condition goes.
            lines->clearSelection();
            for (int row = 0; row < lines->rowCount(); ++row)
                if (lines->item(row, 1)->text() == QStringLiteral("可动线"))
                    lines->item(row, 0)->setSelected(true);
            panel->RemoveSelectedLineGroups();
        }
        removed = !removed;
        panel->ToolButtonSave()->click();
    }
    state.counters["conditions"] = static_cast<double>(model->GetBoundaryConditionStore().GetAllIds().size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
} // namespace

BENCHMARK(BM_FreeGroupSave)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
