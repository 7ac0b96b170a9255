// MGMaterialManagerTreeItem: the material managers under "材料属性".
#include "MGMaterialManagerTreeItem.h"

#include "MGMaterialTreeItem.h"
#include "MGProjectWidget.h"
#include "top/MGMaterialTopTreeItem.h"

#include <QIcon>
#include <QMenu>

MGMaterialManagerTreeItem::MGMaterialManagerTreeItem(EMaterialKind kind, MGMaterialTopTreeItem* top, CPreModel* model)
    : MGTreeItemBase(top), m_kind(MaterialKind(kind)), m_model(model)
{
    setText(0, tr(m_kind.managerText));
    setIcon(0, QIcon(QString::fromLatin1(m_kind.managerIcon)));
    setExpanded(true);
    // The menu is created without a parent, so this item owns it and the destructor deletes it.
    m_menu = new QMenu;
    connect(m_menu->addAction(tr(m_kind.createText)), &QAction::triggered, this,
            &MGMaterialManagerTreeItem::CreateMaterial);
    m_menu->addAction(tr(m_kind.importText));
    m_menu->addSeparator();
    connect(m_menu->addAction(tr("删除所有材料")), &QAction::triggered, this, [this] { OnDeleteAll(); });
    m_menu->addSeparator();
    m_menu->addAction(tr("属性"));
    m_menu->addSeparator();
    connect(m_menu->addAction(tr("展开")), &QAction::triggered, this, [this] { setExpanded(true); });
    connect(m_menu->addAction(tr("收起")), &QAction::triggered, this, [this] { setExpanded(false); });
}

MGMaterialManagerTreeItem::~MGMaterialManagerTreeItem()
{
    // takeChild(0) detaches the first child before it is deleted, so childCount() drops on each
    // pass and the loop ends.
    while (childCount() > 0)
        delete takeChild(0);
    delete m_menu;
}

MGMaterialTopTreeItem* MGMaterialManagerTreeItem::GetMaterialTop() const
{
    // Gives null when the parent node is not a material top item, so callers must check the
    // result.
    return dynamic_cast<MGMaterialTopTreeItem*>(GetParentNode());
}

void MGMaterialManagerTreeItem::ShowContextMenu(const QPoint& globalPos) { ExecContextMenu(*m_menu, globalPos); }

QString MGMaterialManagerTreeItem::GetTypeName() const { return QString::fromUtf8(m_kind.managerTypeName); }

void MGMaterialManagerTreeItem::CreateMaterial()
{
    if (m_model == nullptr)
        return;
    const QString name = MakeNumberedChildName(tr(m_kind.nameBase));
    // A new material gets a default origin, whereas items built in OnModelReloaded carry the id of
    // an existing record.
    MGMaterialTreeItem::Make(m_kind.kind, this, name, {});
    if (MGProjectWidget* project = GetProjectWidget())
        project->SendMessageAndMarkModified(tr("已创建节点:") + QLatin1Char('"') + name + QLatin1Char('"'));
}

void MGMaterialManagerTreeItem::OnDeleteAll()
{
    // The kind's flag picks which question is asked; declining either one leaves the children
    // untouched.
    if (!(m_kind.deleteAllAsksAboutNode ? ConfirmDelete() : ConfirmDeleteAllChildren()))
        return;
    RemoveAllChildren();
    // The manager is only hidden, not destroyed, so its members can still be used for the log
    // message below.
    setHidden(true);
    if (MGProjectWidget* project = GetProjectWidget())
        project->SendMessageAndMarkModified(tr(m_kind.deleteAllLog));
}

void MGMaterialManagerTreeItem::ForgetRecords()
{
    for (int i = 0; i < childCount(); ++i)
        if (auto* item = dynamic_cast<MGMaterialTreeItem*>(child(i)))
            item->ForgetRecord();
}

void MGMaterialManagerTreeItem::OnModelReloaded()
{
    if (m_model == nullptr || IgnoresNotices())
        return;
    // This must precede ClearChildren, because it walks the very items that call removes.
    ForgetRecords();
    ClearChildren();
    // Items follow the order of the store's list: two records give two children, each tied to its
    // id.
    for (const auto& [id, name] : m_kind.store.list(*m_model))
        MGMaterialTreeItem::Make(m_kind.kind, this, QString::fromStdString(name), CMaterialOrigin::Existing(id));
}

void MGBoltMaterialManagerTreeItem::OnModelReloaded()
{
    // The base method repeats this test, but it is needed here too: otherwise an ignored notice
    // would still remove the LBM managers.
    if (GetModel() == nullptr || IgnoresNotices())
        return;
    if (MGMaterialTopTreeItem* top = GetMaterialTop())
        top->RemoveLBMManagers(false);
    MGMaterialManagerTreeItem::OnModelReloaded();
}

void MGLBMMaterialManagerTreeItem::OnDeleteAll()
{
    if (!ConfirmDelete())
        return;
    // Report before DeleteSelf, since both the project lookup and the kind's text are reached
    // through this item.
    if (MGProjectWidget* project = GetProjectWidget())
        project->SendMessageAndMarkModified(tr(Kind().deleteAllLog));
    DeleteSelf();
}
