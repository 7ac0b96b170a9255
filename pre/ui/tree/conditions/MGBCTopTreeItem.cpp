// MGBCTopTreeItem: the boundary-condition node of the model tree.
#include "top/MGBCTopTreeItem.h"

#include "BCKindTable.h"
#include "CPreBoundaryConditionStore.h"
#include "CPreModel.h"
#include "CustomIconStyle.h"
#include "IPrompt.h"
#include "MGBCTreeItems.h"
#include "MGProjectWidget.h"
#include "TimeTableFile.h"
#include "QtFilePath.h"

#include <QFile>
#include <QIcon>
#include <QMenu>

#include <filesystem>

namespace
{
// Offers the creation, import and deletion of boundary conditions as a menu built from a table,
// and keeps one child item per condition it can show. A creation row makes an item without a
// condition, and the item's constructor then creates and stores one. An import works the other way
// round: the condition is filled and stored first, and the item is made for its id. The node also
// observes the store, and after a reload it drops its items and builds new ones from the store's
// contents.
struct ActionRow
{
    const char* text;
    const char* icon;
    int typeId;                                   // the kind it creates; 0 for the other actions
    bool separatorBefore;                         // in the context menu
    void (MGBCTopTreeItem::*handler)() = nullptr; // of the actions that create no kind
};

// The context menu's order; the two imports and the deletion have type id 0.
constexpr ActionRow kMenuRows[] = {
    {"创建初始位移场", ":/Tree/BoundaryCondition/InitDisplacement.svg", 4, false},
    {"创建初始速度场", ":/Tree/BoundaryCondition/InitVelocity.svg", 5, false},
    {"创建重力场", ":/Tree/BoundaryCondition/Gravity.svg", 7, true},
    {"创建瞬时点荷载", ":/Tree/BoundaryCondition/InitLoad.svg", 6, true},
    {"创建恒定点荷载", ":/Tree/BoundaryCondition/ConstantLoad.svg", 8, false},
    {"创建恒定线荷载", ":/Tree/BoundaryCondition/ConstantDistributionLoad.svg", 9, false},
    {"导入时变荷载文件", ":/Tree/BoundaryCondition/TimeDependentLoad.svg", 0, true,
     &MGBCTopTreeItem::ImportTimeLoadFile},
    {"创建时变荷载", ":/Tree/BoundaryCondition/TimeDependentLoad.svg", 12, false},
    {"导入时变速度文件", ":/Tree/BoundaryCondition/TimeDependentVelocity.svg", 0, false,
     &MGBCTopTreeItem::ImportTimeVelocityFile},
    {"创建时变速度", ":/Tree/BoundaryCondition/TimeDependentVelocity.svg", 13, false},
    {"创建固定点位移约束", ":/Tree/BoundaryCondition/PointConstraint.svg", 10, true},
    {"创建方向位移约束", ":/Tree/BoundaryCondition/DirectionalConstraint.svg", 11, false},
    {"创建无反射边界", ":/Tree/BoundaryCondition/NonReflectingBoundary.svg", 14, true},
    {"删除所有边界条件", ":/Tree/DeleteAll.png", 0, true, &MGBCTopTreeItem::OnDeleteAllChildren},
};

const char* ImportErrorText(ETimeTableError error)
{
    switch (error)
    {
    case ETimeTableError::OpenFailed: return "文件打开失败";
    case ETimeTableError::NoData: return "无有效数据";
    case ETimeTableError::BadDirection: return "方向设置错误";
    case ETimeTableError::NegativeTime: return "时间不能是负数";
    case ETimeTableError::TimeOutOfOrder: return "时间乱序";
    case ETimeTableError::None: break;
    }
    // Reached for None, which ImportTimeTableFile rules out before it asks for a text.
    return "";
}
} // namespace

MGBCTopTreeItem::MGBCTopTreeItem(MGTreeItemBase* root) : MGTreeItemBase(root)
{
    setText(0, tr("边界条件"));
    setIcon(0, QIcon(QStringLiteral(":/Tree/Boundary.svg")));
    m_menu = new QMenu;
    m_menuStyle = std::make_unique<CustomIconStyle>();
    m_menuStyle->SetIconSize(20);
    // QWidget::setStyle does not take ownership, so m_menuStyle keeps the style alive for as long
    // as the menu uses it.
    m_menu->setStyle(m_menuStyle.get());
    // Without a project widget there is no store to observe; the import and the reload test
    // m_store and return.
    if (MGProjectWidget* project = GetProjectWidget())
    {
        m_store = &project->GetModel()->GetBoundaryConditionStore();
        m_store->AddObserver(this);
    }
    BuildActions();
}

MGBCTopTreeItem::~MGBCTopTreeItem()
{
    // The condition items go while the node is whole: their destructors reach the store.
    while (childCount() > 0)
        delete takeChild(0);
    // The menu has no parent widget, so it is deleted by hand. This happens in the destructor's
    // body, before the members go, and so before the style it uses.
    delete m_menu;
}

void MGBCTopTreeItem::BuildActions()
{
    for (const ActionRow& row : kMenuRows)
    {
        if (row.separatorBefore)
            m_menu->addSeparator();
        const QString text = tr(row.text);
        auto* action = new QAction(QIcon(QString::fromLatin1(row.icon)), text, m_menu);
        m_menu->addAction(action);
        // Only creation actions enter m_actionMap. Their translated text is the key, so two kinds
        // with the same text would overwrite each other.
        if (row.typeId != 0)
        {
            action->setToolTip(text);
            m_actionMap.insert(text, action);
            const int typeId = row.typeId;
            connect(action, &QAction::triggered, this, [this, typeId] { CreateCondition(typeId); });
        }
        else if (row.handler != nullptr)
        {
            connect(action, &QAction::triggered, this, row.handler);
        }
    }
    m_menu->addSeparator();
}

void MGBCTopTreeItem::ShowContextMenu(const QPoint& globalPos) { ExecContextMenu(*m_menu, globalPos); }

// An id without a row in the table gives null and leaves the tree and the store unchanged.
// Otherwise kNoCondition tells the item's constructor to create and store a condition itself.
MGBCTreeItem* MGBCTopTreeItem::CreateCondition(int typeId)
{
    const BCKindSpec* kind = FindBCKind(typeId);
    if (kind == nullptr)
        return nullptr;
    return kind->make(this, MakeNumberedChildName(tr(kind->nameBase)), CPreBoundaryConditionStore::kNoCondition);
}

void MGBCTopTreeItem::ImportTimeLoadFile() { ImportTimeTableFile(static_cast<int>(EConditionKind::TimeDependentLoad)); }

void MGBCTopTreeItem::ImportTimeVelocityFile()
{
    ImportTimeTableFile(static_cast<int>(EConditionKind::TimeDependentVelocity));
}

// Both callers pass one of the two time-table kinds. The table needs a row for each, because the
// result of FindBCKind is used directly at the end.
void MGBCTopTreeItem::ImportTimeTableFile(int typeId)
{
    MGProjectWidget* project = GetProjectWidget();
    if (project == nullptr || m_store == nullptr)
        return;
    // Chooses between the two sets of dialog texts; any other id would get the velocity texts.
    const bool load = typeId == static_cast<int>(EConditionKind::TimeDependentLoad);
    IPrompt& prompt = project->Prompt();
    const std::string chosen = prompt.GetOpenFileName(
        (load ? tr("选择时变荷载文件") : tr("选择时变速度文件")).toStdString(), std::string(),
        (load ? tr("TimeLoad 文件 (*.TimeLoad)") : tr("TimeVelocity 文件 (*.TimeVelocity)")).toStdString());
    if (chosen.empty())
        return;
    CTimeTableData data;
    std::string reason;
    // The file is read completely before a condition exists, so a bad file changes neither the
    // store nor the tree.
    const ETimeTableError error = ReadTimeTableFile(ToFileSystemPath(QString::fromStdString(chosen)), data, reason);
    if (error != ETimeTableError::None)
    {
        prompt.Critical(tr("文件错误").toStdString(), tr(ImportErrorText(error)).toStdString());
        return;
    }
    std::unique_ptr<CBoundaryConditionBase> condition = CPreModel::CreateBoundaryCondition(typeId);
    // Each of the two classes has its own setter, so the cast finds out which one was created.
    if (auto* timedLoad = dynamic_cast<CBCTimeDependentLoad*>(condition.get()))
        timedLoad->SetDirectionAndTable(data.directionX, data.directionY, data.table);
    else if (auto* timedVelocity = dynamic_cast<CBCTimeDependentVelocity*>(condition.get()))
        timedVelocity->SetDirectionAndTable(data.directionX, data.directionY, data.table);
    // Stored before the item is made: given an id, the item's constructor looks the condition up
    // and fills its map with the imported values instead of creating a second condition. It also
    // gives the condition its name.
    const int id = m_store->Add(std::move(condition));
    const BCKindSpec* kind = FindBCKind(typeId);
    kind->make(this, MakeNumberedChildName(tr(kind->nameBase)), id);
}

void MGBCTopTreeItem::OnModelReloaded()
{
    if (m_store == nullptr || IgnoresNotices())
        return;
    // The store's content was replaced. Items still here (a model file imported without emptying
    // the tree first) name conditions that are gone, and their ids may now name new ones: they go
    // without touching the store.
    MGProjectWidget* project = GetProjectWidget();
    while (childCount() > 0)
    {
        auto* stale = dynamic_cast<MGBCTreeItem*>(child(0));
        if (stale != nullptr)
        {
            // Must come before DestroyItem, because the item's destructor removes its id from the
            // store. If an old item and a new condition both had id 3, the new condition would be
            // lost.
            stale->ForgetCondition();
            if (project != nullptr)
                project->RemoveItemFromView(stale);
        }
        // Done while the item is still child 0; after takeChild, child(0) would be the next item.
        // Releasing the name lets the rebuilt items use it again.
        RemoveChildName(child(0)->text(0));
        QTreeWidgetItem* taken = takeChild(0);
        // taken and stale are the same object here, so just one of the two branches may destroy
        // it.
        if (stale != nullptr)
            DestroyItem(stale);
        else
            delete taken;
    }
    // The two lists run in parallel: ids[i] belongs to conditions[i]. The loop stops at the
    // shorter one.
    const std::vector<CBoundaryConditionBase*> conditions = m_store->GetAll();
    const std::vector<int> ids = m_store->GetAllIds();
    for (std::size_t i = 0; i < conditions.size() && i < ids.size(); ++i)
    {
        const BCKindSpec* kind = FindBCKind(conditions[i]->GetTypeId());
        // A condition whose type has no row in the table gets no item but stays in the store.
        if (kind != nullptr)
            kind->make(this, QString::fromStdString(conditions[i]->GetName()), ids[i]);
    }
}
