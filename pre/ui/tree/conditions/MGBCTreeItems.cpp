// The boundary-condition items of the model tree.
#include "MGBCTreeItems.h"
#include "SaveFileNames.h"

#include "BCKindTable.h"
#include "CPreBoundaryConditionStore.h"
#include "CPreModel.h"
#include "IPrompt.h"
#include "MGProjectWidget.h"
#include "PreKeys.h"
#include "TimeTableFile.h"
#include "top/MGBCTopTreeItem.h"
#include "QtFilePath.h"

#include <QAction>
#include <QDebug>
#include <QFile>
#include <QIcon>
#include <QMenu>

#include <filesystem>

// Ties a tree item to one condition in the store through the id kept in its property map. The
// constructor either creates and stores a condition or takes up an existing one, then copies its
// values into the map; ApplyProperties writes the map back. The condition is looked up by id at
// each use, and destroying the item removes it from the store. The type id must have a row in the
// kind table, since the row is dereferenced at once and decides the icon, keys and menu.
MGBCTreeItem::MGBCTreeItem(int typeId, MGBCTopTreeItem* owner, const QString& name, int conditionId)
    : MGTreeItemBase(owner), m_owner(owner), m_kind(*FindBCKind(typeId))
{
    setText(0, name);
    if (owner != nullptr)
    {
        owner->AddChildName(name);
        m_store = owner->GetStore();
    }
    setIcon(0, QIcon(QString::fromLatin1(m_kind.icon)));

    int id = conditionId;
    std::unique_ptr<CBoundaryConditionBase> unstored;
    CBoundaryConditionBase* condition = nullptr;
    // A negative id asks for a new condition; any other id names one already in the store.
    if (conditionId < 0)
    {
        std::unique_ptr<CBoundaryConditionBase> created = CPreModel::CreateBoundaryCondition(typeId);
        // Values and name are set before Add, so the store receives a finished condition.
        SetBCCreationValues(m_kind, *created);
        created->SetName(name.toStdString());
        if (m_store != nullptr)
        {
            // The raw pointer is taken before the move, which leaves created empty. It is used
            // below to fill the map.
            condition = created.get();
            id = m_store->Add(std::move(created));
        }
        else
        {
            // Without a store the condition lives only until the constructor ends, just long
            // enough to fill the map, and the map's id stays negative.
            unstored = std::move(created);
            condition = unstored.get();
        }
    }
    else if (m_store != nullptr)
    {
        condition = m_store->Get(conditionId);
    }
    // Matters for a condition taken up by id: an imported one is stored without a name and gets it
    // here.
    if (condition != nullptr)
        condition->SetName(name.toStdString());

    QVariantMap& map = GetProperties();
    map.insert(PreKeys::BC::BCID, id);
    map.insert(PreKeys::BC::BCType, QString::fromUtf8(m_kind.bcType));
    if (condition != nullptr)
        FillBCMapFromCondition(m_kind, *condition, map);

    BuildMenu();
    // The view hears of the item last, when the id, type and values are in the map.
    if (MGProjectWidget* project = GetProjectWidget())
        project->AddItemToView(this);
}

MGBCTreeItem::~MGBCTreeItem()
{
    // The id is read from the property map, which belongs to the base class and so still exists
    // here.
    if (m_owner != nullptr && m_store != nullptr)
        m_store->Remove(GetConditionId());
    delete m_menu;
}

void MGBCTreeItem::BuildMenu()
{
    m_menu = new QMenu;
    // Only time-table kinds get this entry. It is left unconnected here, because the derived class
    // supplies the export function and connects it.
    if (m_kind.shape == EBCShape::TimeTable)
        m_exportAction = m_menu->addAction(tr("导出"));
    connect(m_menu->addAction(tr("重命名")), &QAction::triggered, this, &MGBCTreeItem::OnRename);
    m_menu->addSeparator();
    connect(m_menu->addAction(tr("删除")), &QAction::triggered, this, &MGTreeItemBase::OnDelete);
    m_menu->addSeparator();
    m_menu->addAction(tr("属性")); // the panel opens on selection; this entry does nothing more
}

void MGBCTreeItem::ShowContextMenu(const QPoint& globalPos) { ExecContextMenu(*m_menu, globalPos); }

QString MGBCTreeItem::GetTypeName() const { return QString::fromUtf8(m_kind.typeName); }

int MGBCTreeItem::GetConditionId() const { return GetProperties().value(PreKeys::BC::BCID).toInt(); }

CBoundaryConditionBase* MGBCTreeItem::GetCondition() const
{
    // Looked up anew each time, so no pointer to a removed condition is kept. Callers must test
    // for null.
    return m_store != nullptr ? m_store->Get(GetConditionId()) : nullptr;
}

IPrompt* MGBCTreeItem::GetPrompt() const
{
    MGProjectWidget* project = GetProjectWidget();
    return project != nullptr ? &project->Prompt() : nullptr;
}

void MGBCTreeItem::ApplyProperties()
{
    if (CBoundaryConditionBase* condition = GetCondition())
        ApplyBCMapToCondition(m_kind, GetProperties(), *condition);
}

void MGBCTreeItem::OnRename()
{
    // The new text is read after Rename returns, so the condition's name follows the item's.
    Rename();
    if (CBoundaryConditionBase* condition = GetCondition())
        condition->SetName(text(0).toStdString());
}

MGTimeDependentLoadTreeItem::MGTimeDependentLoadTreeItem(MGBCTopTreeItem* owner, const QString& name, int conditionId)
    : MGBCTreeItem(12, owner, name, conditionId)
{
    // The base constructor has already built the menu. The id 12 must belong to a row of shape
    // TimeTable, or there would be no export action to connect.
    connect(GetExportAction(), &QAction::triggered, this, &MGTimeDependentLoadTreeItem::ExportTimeTable);
}

void MGTimeDependentLoadTreeItem::ExportTimeTable()
{
    auto* condition = dynamic_cast<CBCTimeDependentLoad*>(GetCondition());
    IPrompt* prompt = GetPrompt();
    if (condition == nullptr || prompt == nullptr)
        return;
    // Taken from the store, not from the map, so the file holds what was last applied.
    const auto [directionX, directionY] = condition->GetDirection();
    const std::vector<double> table = condition->GetTimeTable();
    // Two numbers make one (time, value) pair, so a table with fewer holds no complete pair.
    if (table.size() < 2)
    {
        prompt->Critical(tr("导出失败").toStdString(), tr("无荷载数据").toStdString());
        return;
    }
    const std::string chosen = AskSaveFileName(*prompt, tr("保存时变荷载数据").toStdString(), std::string(),
                                                       tr("TimeLoad 文件 (*.TimeLoad)").toStdString());
    if (chosen.empty())
        return;
    QString path = QString::fromStdString(chosen);
    const QString extension = QStringLiteral(".TimeLoad");
    // The comparison ignores case: "a.timeload" stays as it is, while "a.txt" becomes
    // "a.txt.TimeLoad".
    if (!path.endsWith(extension, Qt::CaseInsensitive))
        path += extension;
    std::string error;
    if (!WriteTimeTableFile(ToFileSystemPath(path), directionX, directionY, table, error))
    {
        qDebug() << "文件打开失败:" << QString::fromStdString(error);
        prompt->Critical(tr("导出失败").toStdString(),
                         (tr("文件打开失败:") + QString::fromStdString(error)).toStdString());
    }
}
