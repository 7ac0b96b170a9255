// MGMaterialTopTreeItem: the top node of the materials.
#include "top/MGMaterialTopTreeItem.h"

#include "CPreModel.h"
#include "CustomIconStyle.h"
#include "MGMaterialManagerTreeItem.h"
#include "MGModelTreeItem.h"
#include "MGProjectWidget.h"

#include <QIcon>
#include <QMenu>

// Builds and runs the top node of the materials. The constructor makes the four fixed managers
// hidden, registers them with their kinds' stores and wires create actions to their
// CreateMaterial. LBM managers have no member here: they are looked up among the children whenever
// needed, so clearing has two halves, EmptyFixedManagers and RemoveLBMManagers.
MGMaterialTopTreeItem::MGMaterialTopTreeItem(MGModelTreeItem* root) : MGTreeItemBase(root)
{
    setText(0, tr("材料属性"));
    setIcon(0, QIcon(QStringLiteral(":/Tree/Material/Material.svg")));
    setExpanded(true);
    if (MGProjectWidget* project = GetProjectWidget())
        m_model = project->GetModel();

    m_diskManager = new MGDiskMaterialManagerTreeItem(this, m_model);
    m_lineManager = new MGLineMaterialManagerTreeItem(this, m_model);
    m_bondManager = new MGBondMaterialManagerTreeItem(this, m_model);
    m_boltManager = new MGBoltMaterialManagerTreeItem(this, m_model);
    MGMaterialManagerTreeItem* const fixed[] = {m_diskManager, m_lineManager, m_bondManager, m_boltManager};
    // QTreeWidgetItem::setHidden needs an item already in a tree, so this follows the construction
    // under this node.
    for (MGMaterialManagerTreeItem* manager : fixed)
        manager->setHidden(true);

    m_menu = new QMenu;
    auto* style = new CustomIconStyle;
    style->setParent(m_menu); // a widget does not own the style it is given
    style->SetIconSize(20);
    m_menu->setStyle(style);

    // Without a model there are no stores to observe. The bolt manager's store also holds the LBM
    // records, so LBM managers need no registration of their own.
    if (m_model != nullptr)
        for (MGMaterialManagerTreeItem* manager : fixed)
            manager->Kind().store.handle(*m_model).AddObserver(manager);

    const auto addCreate = [this](const char* text, const char* icon, auto handler, bool inMenu) {
        auto* action = new QAction(QIcon(QString::fromLatin1(icon)), tr(text), m_menu);
        action->setToolTip(action->text());
        connect(action, &QAction::triggered, this, handler);
        if (inMenu)
            m_menu->addAction(action);
        // Entered for menu and non-menu actions alike, under the translated text, so a lookup must
        // use the same translation.
        m_actionMap.insert(action->text(), action);
    };
    addCreate(
        "创建颗粒材料", ":/Tree/Material/DiskMaterial.png", [this] { m_diskManager->CreateMaterial(); }, true);
    addCreate(
        "创建粘结材料", ":/Tree/Material/BondMaterial.png", [this] { m_bondManager->CreateMaterial(); }, true);
    addCreate(
        "创建线材料", ":/Tree/Material/LineMaterial.png", [this] { m_lineManager->CreateMaterial(); }, true);
    addCreate(
        "创建杆单元材料", ":/Tree/Material/RockBoltMaterial.png", [this] { m_boltManager->CreateMaterial(); }, true);
    addCreate(
        "创建LBM流体材料", ":/Tree/Material/RockBoltMaterial.png", [this] { OnCreateLBMMaterial(); }, false);
    m_menu->addSeparator();
    connect(m_menu->addAction(tr("删除所有材料")), &QAction::triggered, this,
            &MGMaterialTopTreeItem::OnDeleteAllMaterials);
}

MGMaterialTopTreeItem::~MGMaterialTopTreeItem()
{
    // Left to the QTreeWidgetItem destructor, the children would die after this class's members
    // are gone.
    while (childCount() > 0)
        delete takeChild(0);
    // The menu has no parent widget, so it is deleted by hand; its style and the create actions
    // are its children and go with it.
    delete m_menu;
}

QList<MGLBMMaterialManagerTreeItem*> MGMaterialTopTreeItem::GetLBMManagers() const
{
    QList<MGLBMMaterialManagerTreeItem*> managers;
    for (int i = 0; i < childCount(); ++i)
        if (auto* manager = dynamic_cast<MGLBMMaterialManagerTreeItem*>(child(i)))
            managers << manager;
    return managers;
}

void MGMaterialTopTreeItem::EmptyFixedManagers()
{
    MGMaterialManagerTreeItem* const fixed[] = {m_diskManager, m_lineManager, m_bondManager, m_boltManager};
    for (MGMaterialManagerTreeItem* manager : fixed)
    {
        manager->RemoveAllChildren();
        manager->setHidden(true);
    }
}

void MGMaterialTopTreeItem::ClearAll()
{
    EmptyFixedManagers();
    RemoveLBMManagers(true);
}

void MGMaterialTopTreeItem::RemoveLBMManagers(bool removeRecords)
{
    // GetLBMManagers returns a separate list, so taking children out does not disturb the loop.
    for (MGLBMMaterialManagerTreeItem* manager : GetLBMManagers())
    {
        // Must come before the destruction: an item that still knows its model removes its record
        // from the bolt store as it dies.
        if (!removeRecords)
            manager->ForgetRecords();
        takeChild(indexOfChild(manager));
        DestroyItem(manager);
    }
}

void MGMaterialTopTreeItem::ShowContextMenu(const QPoint& globalPos) { ExecContextMenu(*m_menu, globalPos); }

void MGMaterialTopTreeItem::OnCreateLBMMaterial()
{
    MGMaterialManagerTreeItem* manager = nullptr;
    for (int i = 0; i < childCount() && manager == nullptr; ++i)
    {
        auto* node = dynamic_cast<MGMaterialManagerTreeItem*>(child(i));
        if (node != nullptr && node->GetTypeName() == QStringLiteral("LBM材料分组"))
            manager = node;
    }
    // The first LBM manager found is reused; one is made only when none exists, and the new node
    // attaches itself to this one.
    if (manager == nullptr)
        manager = new MGLBMMaterialManagerTreeItem(this, m_model);
    manager->CreateMaterial();
}

void MGMaterialTopTreeItem::OnDeleteAllMaterials()
{
    if (!ConfirmDeleteAllChildren())
        return;
    EmptyFixedManagers();
    if (MGProjectWidget* project = GetProjectWidget())
        project->SendMessageAndMarkModified(tr("已删除所有材料节点"));
}
