// The movable-line kind: its record, the manager and the group item.
#include "MGMovableLineTreeItem.h"

#include "CPreModel.h"
#include "IPrompt.h"
#include "MGProjectWidget.h"
#include "MovableLineMotion.h"
#include "PreKeys.h"
#include "top/MGMovableLineMangerTreeItem.h"

#include <QMenu>

#include <set>
#include <utility>

namespace
{
// Connects the shared line-group tree code to the movable-line store. A table of functions
// forwards the shared operations to the store; the manager hands it to its base class, builds the
// group items and asks the user before start-to-end groups are mixed with others. A group item
// works in both directions: UpdateKindKeys copies material and movement from the store to the
// property map, and ApplyProperties writes the map to the store before the map is refreshed. The
// constant is the one mode these questions look for, the same code as case 4 in
// MovableLineMotion.cpp.
constexpr int kStartToEnd = 4;

// A vector of derived pointers does not convert to a vector of base pointers, so the range
// constructor converts them one by one. The order is kept, so the front element is still the
// group's first line, and the pointers refer to the same line objects as before.
std::vector<const CPreLineSegment*> AsSegments(const std::vector<CPreMovableLine*>& lines)
{
    return {lines.begin(), lines.end()};
}

// The static is built on the first call and lives until the program ends, so the reference stays
// valid for the manager's base class. Entries are matched to the members of CLineGroupKind by
// position alone: swapping two functions of the same signature, such as SelectAll and
// InvertSelection, would still compile and would swap what the commands do.
const CLineGroupKind& MovableLineGroupKind()
{
    static const CLineGroupKind kind{
        "可动线",
        "可动线分组管理",
        "可动线",
        ":/Tree/MovableLine/MovableLine.png",
        ":/Tree/MovableLine.svg",
        {":/Tree/MovableLine/MovableLineImport.png", ":/Tree/MovableLine/MovableLineExport.png",
         ":/Tree/MovableLine/GeoSelectMovableLine.png", ":/Tree/MovableLine/SelectAllMovableLine.png",
         ":/Tree/MovableLine/ToggleSelectMovableLine.png", ":/Tree/MovableLine/DeselectAllMovableLine.png",
         ":/Tree/MovableLine/CreatMovableLineGroup.png", ":/Tree/MovableLine/MergeMovableLineGroup.png",
         ":/Tree/MovableLine/RemoveAllMovableFixedLine.png", ":/Tree/MovableLine/RemovSelectMovableLine.png",
         ":/Tree/MovableLine/ShowMovableLine.png", ":/Tree/MovableLine/HideMovableLine.png"},
        20,
        PreKeys::Group::MovableLineNum,
        4,
        {
            [](CPreModel& m) -> CPreStoreHandle& { return m.GetMovableLineStore(); },
            [](CPreModel& m, const std::string& n) { return m.GetMovableLineStore().AddGroup(n); },
            [](CPreModel& m, const std::string& n) { return m.GetMovableLineStore().GetGroupId(n); },
            [](CPreModel& m) { return m.GetMovableLineStore().ListGroups(); },
            [](CPreModel& m, int g, const std::string& n) { return m.GetMovableLineStore().RenameGroup(g, n); },
            [](CPreModel& m, int g) { return m.GetMovableLineStore().DeleteGroup(g); },
            [](CPreModel& m, int s, int t) { return m.GetMovableLineStore().MergeGroups(s, t); },
            [](CPreModel& m, int g) { m.GetMovableLineStore().SelectAll(g); },
            [](CPreModel& m, int g) { m.GetMovableLineStore().InvertSelection(g); },
            [](CPreModel& m, int g) { m.GetMovableLineStore().ClearSelection(g); },
            [](CPreModel& m, int g, double x, double y, bool a) { m.GetMovableLineStore().SelectByPoint(g, x, y, a); },
            [](CPreModel& m, int g, double x, double y, double r, bool a) {
                m.GetMovableLineStore().SelectByCircle(g, x, y, r, a);
            },
            [](CPreModel& m, int g, const std::vector<double>& e, bool a) {
                m.GetMovableLineStore().SelectByPolygon(g, e, a);
            },
            [](CPreModel& m, int g, double xa, double ya, double xb, double yb, bool a) {
                m.GetMovableLineStore().SelectByRectangle(g, xa, ya, xb, yb, a);
            },
            [](CPreModel& m, const std::filesystem::path& p) { m.GetMovableLineStore().ImportFile(p); },
            [](CPreModel& m, const std::filesystem::path& p, const std::vector<int>& g) {
                m.GetMovableLineStore().ExportGroups(p, g);
            },
            [](CPreModel& m, const std::filesystem::path& p, int g) { m.GetMovableLineStore().ExportGroup(p, g); },
            [](CPreModel& m) { return m.GetMovableLineStore().ListImportExtensions(); },
            [](CPreModel& m) { return m.GetMovableLineStore().ListExportExtensions(); },
            [](CPreModel& m) { return m.GetMovableLineStore().GetMovableLineCount(); },
            [](CPreModel& m, int g) { return m.GetMovableLineStore().GetGroupMovableLineCount(g); },
            [](CPreModel& m, int g) { return AsSegments(m.GetMovableLineStore().GetMovableLinesOfGroup(g)); },
            [](CPreModel& m, int g) { return m.GetMovableLineStore().GetSelectedMovableLineIds(g); },
            [](CPreModel& m, const std::vector<int>& ids, int g) {
                return m.GetMovableLineStore().MoveMovableLinesToGroup(ids, g);
            },
            [](CPreModel& m, const std::vector<int>& ids) { m.GetMovableLineStore().DeleteMovableLines(ids); },
            [](CPreModel& m, double x1, double y1, double x2, double y2, int g) {
                return m.GetMovableLineStore().AddMovableLine(x1, y1, x2, y2, g);
            },
        },
        "几何选择可动线",
        "封闭几何数量小于0"};
    return kind;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// The manager

MGMovableLineMangerTreeItem::MGMovableLineMangerTreeItem(MGModelTreeItem* root)
    : MGLineGroupManagerTreeItem(root, MovableLineGroupKind())
{
    // "导出可动线" stays in the action map, in no menu and without a handler.
    if (QAction* exportAction = GetActionMap().value(Kind().ActionTexts().at(1)))
    {
        Menu()->removeAction(exportAction);
        // The null receiver and method act as wildcards, so this cuts every connection of the
        // signal made so far. A connection made after this point would work again.
        disconnect(exportAction, &QAction::triggered, nullptr, nullptr);
    }
}

MGLineGroupTreeItem* MGMovableLineMangerTreeItem::MakeGroupItem(const QString& name, int groupId)
{
    return new MGMovableLineTreeItem(this, name, groupId);
}

void MGMovableLineMangerTreeItem::AfterMerge(int groupId)
{
    // The new group's material entry is none: the merged lines end without a material.
    if (CPreModel* model = GetModel())
    {
        CPreMovableLineStore& store = model->GetMovableLineStore();
        // This looks like writing a value back to itself, but the call also hands the group's
        // entry to its lines, which may still carry the materials of the groups they came from.
        store.SetGroupMaterial(groupId, store.GetGroupMaterialId(groupId));
    }
}

// Returns true only when the user answers OK. A missing project counts as a refusal, so the merge
// or move stops instead of going ahead unasked.
bool MGMovableLineMangerTreeItem::AskToMixStartToEnd(const QString& text)
{
    MGProjectWidget* project = GetProjectWidget();
    return project != nullptr && project->Prompt().WarningOkCancel(tr("警告").toStdString(), text.toStdString());
}

// Reorders the chosen groups for the merge and asks about mixed modes. It works on a copy, so when
// it returns false the caller's list is unchanged.
bool MGMovableLineMangerTreeItem::PrepareMerge(std::vector<MGLineGroupTreeItem*>& chosen)
{
    CPreModel* model = GetModel();
    if (model == nullptr)
        return false;
    // The first group merged gives the merged group its movement: the last chosen group not in
    // start-to-end mode, when there is one.
    std::vector<MGLineGroupTreeItem*> order;
    // Equal modes collapse in the set, so more than one entry means that the groups really differ.
    std::set<int> modes;
    for (MGLineGroupTreeItem* item : chosen)
    {
        order.push_back(item);
        const int mode = model->GetMovableLineStore().GetGroupMoveMode(item->GroupId());
        modes.insert(mode);
        // A group in another mode is swapped to the front as soon as it is appended. With modes 1,
        // 4, 2 for A, B, C the order goes A, then A B, then C B A: C leads, and A ends up last. If
        // all groups are start-to-end, nothing moves.
        if (mode != kStartToEnd)
            std::swap(order.front(), order.back());
    }
    // Modes 1 and 4 together raise the question; 1 and 2, or 4 alone, pass without one.
    if (modes.size() > 1 && modes.count(kStartToEnd) > 0 &&
        !AskToMixStartToEnd(tr("待合并的分组中存在存在移动模式(起点到终点线性插值)，合并后无法恢复。\n是否继续？")))
        return false;
    chosen = std::move(order);
    return true;
}

// Applies the same test as PrepareMerge but leaves the order of the groups alone. Without a model
// the move is refused; an empty list is accepted without a question.
bool MGMovableLineMangerTreeItem::ConfirmMoveToNewGroup(const std::vector<MGLineGroupTreeItem*>& groups)
{
    CPreModel* model = GetModel();
    if (model == nullptr)
        return false;
    std::set<int> modes;
    for (MGLineGroupTreeItem* item : groups)
        modes.insert(model->GetMovableLineStore().GetGroupMoveMode(item->GroupId()));
    if (modes.size() > 1 && modes.count(kStartToEnd) > 0)
        return AskToMixStartToEnd(tr("待移动的可动线中存在移动模式(起点到终点线性插值)，移动后无法恢复。\n是否继续？"));
    return true;
}

// ---------------------------------------------------------------------------------------------
// The group item

MGMovableLineTreeItem::MGMovableLineTreeItem(MGMovableLineMangerTreeItem* parent, const QString& name, int groupId)
    : MGLineGroupTreeItem(parent, name, groupId)
{
    // While the base constructor runs, virtual calls do not reach this class yet, so overrides
    // such as UpdateKindKeys can take part only from here on.
    FinishConstruction();
}

// The first line stands for the whole group. If lines with different settings have come together,
// the map shows those of the front line only.
void MGMovableLineTreeItem::UpdateKindKeys(const std::vector<const CPreLineSegment*>& elements)
{
    QVariantMap& map = GetProperties();
    if (Model() == nullptr)
    {
        // Without a model the movement keys still get the values of an empty group, so the panel
        // finds the full set.
        WriteMotionToMap(MotionOfLine(nullptr), map);
        return;
    }
    const CPreMovableLineStore& store = Model()->GetMovableLineStore();
    map.insert(PreKeys::Group::MatId, store.GetGroupMaterialId(GroupId()));
    // The cast is valid only because this kind's table builds its element lists from movable
    // lines.
    const auto* first = elements.empty() ? nullptr : static_cast<const CPreMovableLine*>(elements.front());
    CMovableLineMotion motion = MotionOfLine(first);
    // The mode comes from the group, not the line, so an empty group shows the store's mode
    // instead of the -1 that MotionOfLine gives for null. Its parameters are then zeros.
    motion.moveMode = store.GetGroupMoveMode(GroupId());
    WriteMotionToMap(motion, map);
}

void MGMovableLineTreeItem::ApplyProperties()
{
    if (Model() != nullptr)
    {
        CPreMovableLineStore& store = Model()->GetMovableLineStore();
        const QVariantMap& map = GetProperties();
        // An absent key gives -1.
        store.SetGroupMaterial(GroupId(), map.value(PreKeys::Group::MatId, -1).toInt());
        ApplyMotionToGroup(store, GroupId(), MotionFromMap(map));
    }
    // This must follow the store calls: it rewrites the map they read from, and a value the store
    // refused is thereby replaced by the one it still holds.
    UpdateMovableLineGroup();
    if (MGProjectWidget* project = GetProjectWidget())
        project->UpdateItemInView(this);
}
