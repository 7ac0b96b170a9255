// MGMaterialTreeItem: a material of the model tree and its five kinds.
#include "MGMaterialTreeItem.h"

#include "CPreModel.h"
#include "MGMaterialManagerTreeItem.h"
#include "MGProjectWidget.h"
#include "PreKeys.h"

#include <QIcon>
#include <QMenu>
#include <QSignalBlocker>

namespace
{
// Ties a material's tree item to its store record for the item's whole life. The constructor
// obtains a record id and fills the property map from the record or from a copied map, then
// SetupItem names the item, builds its menu and shows it. ApplyProperties carries the edited map
// back through the kind's key table, and the destructor removes the record. The kind's tables
// supply the store calls, so subclasses add code only for bond stiffness and LBM deletion.
const QString kMatId = PreKeys::Material::MatId;
const QString kUseCustomVariable = PreKeys::Material::UseCustomVariable;
const QString kCustomVariable = PreKeys::Material::CustomVariable;
} // namespace

MGMaterialTreeItem::MGMaterialTreeItem(EMaterialKind kind, MGMaterialManagerTreeItem* manager, const QString& name,
                                       const CMaterialOrigin& origin)
    : MGTreeItemBase(manager), m_kind(MaterialKind(kind)), m_manager(manager),
      m_model(manager != nullptr ? manager->GetModel() : nullptr)
{
    switch (origin.from)
    {
    case CMaterialOrigin::EFrom::NewRecord:
        // An id of -1 marks an item without a record; the destructor tests for it.
        m_matId = m_model != nullptr ? m_kind.store.add(*m_model, name.toStdString()) : -1;
        // A new record has no custom variables to show, so they start empty.
        ReadRecord(false);
        break;
    case CMaterialOrigin::EFrom::ExistingRecord:
        m_matId = origin.id;
        ReadRecord(true);
        break;
    case CMaterialOrigin::EFrom::CopiedMap:
        m_matId = origin.id;
        SetProperties(origin.map);
        // The copied map still carries the source's id: with source 3 and copy 7 it arrives
        // holding 3, and this puts 7 in its place.
        GetProperties().insert(kMatId, m_matId);
        break;
    }
    SetupItem(manager, name);
}

MGMaterialTreeItem::~MGMaterialTreeItem()
{
    delete m_menu;
    // Both tests matter: the model is null outside a project or after ForgetRecord, and the id is
    // negative when no record was obtained.
    if (m_model != nullptr && m_matId >= 0)
        m_kind.store.remove(*m_model, m_matId);
    // A fixed manager is shown exactly while it holds materials; an LBM manager goes with its
    // last material (the item's delete does that).
    MGMaterialManagerTreeItem* manager = m_manager.data();
    if (manager == nullptr || m_kind.kind == EMaterialKind::LBM)
        return;
    // An item deleted in place still counts as a child here, because QTreeWidgetItem detaches it
    // only later. The last item gives 1 == 1 in place, or 0 == 0 if taken out first, and the
    // manager hides; with a sibling left, 2 == 1 or 1 == 0 fails and it stays visible.
    const int stillHeld = manager->indexOfChild(this) >= 0 ? 1 : 0; // deleted without leaving first
    if (manager->childCount() == stillHeld)
        manager->setHidden(true);
}

MGMaterialTreeItem* MGMaterialTreeItem::Make(EMaterialKind kind, MGMaterialManagerTreeItem* manager,
                                             const QString& name, const CMaterialOrigin& origin)
{
    switch (kind)
    {
    case EMaterialKind::Disk: return new MGDiskMaterialTreeItem(manager, name, origin);
    case EMaterialKind::Line: return new MGLineMaterialTreeItem(manager, name, origin);
    case EMaterialKind::Bond: return new MGBondMaterialTreeItem(manager, name, origin);
    case EMaterialKind::Bolt: return new MGBoltMaterialTreeItem(manager, name, origin);
    case EMaterialKind::LBM: return new MGLBMMaterialTreeItem(manager, name, origin);
    }
    // Reached only by a value outside the enumerators.
    return nullptr;
}

MGMaterialTopTreeItem* MGMaterialTreeItem::GetMaterialTop() const
{
    return m_manager != nullptr ? m_manager->GetMaterialTop() : nullptr;
}

void MGMaterialTreeItem::ReadRecord(bool withCustomVariables)
{
    QVariantMap& map = GetProperties();
    map.insert(kMatId, m_matId);
    // Every key gets an entry even without a model or record; its value is then an invalid
    // QVariant.
    for (const CMaterialKey& key : m_kind.keys)
        map.insert(QString::fromLatin1(key.name), m_model != nullptr ? key.read(*m_model, m_matId) : QVariant());
    QStringList entries;
    if (withCustomVariables && m_model != nullptr)
        if (const auto* variables = m_kind.store.customVariables(*m_model, m_matId))
            entries = FormatCustomVariables(*variables);
    // The flag is derived, not stored: a record holding a = 2.5 gives true with the list "a",
    // "2.5", and one without variables gives false with an empty list.
    map.insert(kUseCustomVariable, !entries.isEmpty());
    map.insert(kCustomVariable, entries);
}

void MGMaterialTreeItem::SetupItem(MGMaterialManagerTreeItem* manager, const QString& name)
{
    {
        // Keeps the tree widget from announcing the text and icon changes of a half-built item.
        // The block ends with this scope, before the item is added to the view.
        const QSignalBlocker blocker(treeWidget());
        if (manager != nullptr)
        {
            manager->AddChildName(name);
            if (m_kind.kind != EMaterialKind::LBM)
                manager->setHidden(false);
        }
        setText(0, name);
        setIcon(0, QIcon(QStringLiteral(":/Tree/Material/MaterialItem.svg")));
        setExpanded(true);
    }
    m_menu = new QMenu;
    connect(m_menu->addAction(tr("复制")), &QAction::triggered, this, &MGMaterialTreeItem::OnCopy);
    m_menu->addSeparator();
    connect(m_menu->addAction(tr("重命名")), &QAction::triggered, this, &MGMaterialTreeItem::OnRename);
    m_menu->addAction(tr("导出"));
    m_menu->addSeparator();
    // The virtual call is resolved when the entry is chosen, so an LBM item reaches its own
    // OnDelete although the base constructor makes this connection.
    connect(m_menu->addAction(tr("删除")), &QAction::triggered, this, [this] { OnDeleteChosen(); });
    m_menu->addSeparator();
    m_menu->addAction(tr("属性"));
    if (MGProjectWidget* project = GetProjectWidget())
        project->AddItemToView(this);
}

void MGMaterialTreeItem::ShowContextMenu(const QPoint& globalPos) { ExecContextMenu(*m_menu, globalPos); }

QString MGMaterialTreeItem::GetTypeName() const { return QString::fromUtf8(m_kind.itemTypeName); }

void MGMaterialTreeItem::ApplyProperties()
{
    if (m_model == nullptr)
        return;
    const QVariantMap& map = GetProperties();
    for (const CMaterialKey& key : m_kind.keys)
        if (key.write != nullptr)
            key.write(*m_model, m_matId, map.value(QString::fromLatin1(key.name)));
    std::map<std::string, double> variables;
    if (map.value(kUseCustomVariable).toBool())
        variables = ParseCustomVariables(map.value(kCustomVariable).toStringList());
    // Runs with the flag off too: the empty map then clears the record's variables, while the
    // property map keeps its list.
    m_kind.store.setCustomVariables(*m_model, m_matId, variables);
}

void MGMaterialTreeItem::OnCopy()
{
    MGMaterialManagerTreeItem* manager = m_manager.data();
    if (manager == nullptr || m_model == nullptr)
        return;
    const QString sourceText = text(0);
    const QString newName = manager->MakeNumberedChildName(sourceText + tr("_副本"));
    // The record is copied before any item exists, so a failed copy leaves the tree unchanged. The
    // property map comes from the source item, so edits not yet applied show in the new item but
    // are not in its record.
    CMaterialOrigin origin{CMaterialOrigin::EFrom::CopiedMap,
                           m_kind.store.copy(*m_model, m_matId, newName.toStdString()), GetProperties()};
    if (origin.id < 0)
        return; // no item without its record
    Make(m_kind.kind, manager, newName, origin);
    if (MGProjectWidget* project = manager->GetProjectWidget())
        project->SendMessageAndMarkModified(tr("已复制节点: ") + QLatin1Char('"') + sourceText + QLatin1Char('"') +
                                            QStringLiteral("-->") + QLatin1Char('"') + newName + QLatin1Char('"'));
}

void MGMaterialTreeItem::OnRename()
{
    Rename();
    if (m_model != nullptr)
        m_kind.store.rename(*m_model, m_matId, text(0).toStdString());
}

void MGMaterialTreeItem::OnDeleteChosen() { OnDeleteAndLog(); }

// The base call writes the other keys and skips both stiffness keys, which have no writer. With
// "YoungModulus" 2e9 and "ElasticFactor" 5, "BondType" 0 stores 2e9 and "BondType" 1 stores 5.
// After a load both keys show the one stored value.
void MGBondMaterialTreeItem::ApplyProperties()
{
    MGMaterialTreeItem::ApplyProperties();
    CPreModel* model = GetModel();
    if (model == nullptr)
        return;
    const QVariantMap& map = GetProperties();
    const QString stiffnessKey = map.value(PreKeys::Material::BondType).toInt() == 0 ? PreKeys::Material::YoungModulus
                                                                                     : PreKeys::Material::ElasticFactor;
    model->GetBondMaterialStore().SetYoungModulus(GetMatId(), MaterialNumber(map.value(stiffnessKey)));
}

void MGLBMMaterialTreeItem::OnDelete()
{
    if (!ConfirmDelete())
        return;
    // Logged before the deletion, while the item's text and project can still be reached.
    if (MGProjectWidget* project = GetProjectWidget())
        project->SendMessageAndMarkModified(tr("已删除节点: ") + QLatin1Char('"') + text(0) + QLatin1Char('"'));
    // A count of 1 means this item is the only child. Nothing may touch the item after either
    // DeleteSelf.
    MGMaterialManagerTreeItem* manager = GetManager();
    if (manager != nullptr && manager->childCount() == 1)
        manager->DeleteSelf(); // the manager goes with its last material
    else
        DeleteSelf();
}
