// The bolt kind: its record, the manager, the group item and the carried-over bolts' item.
#include "MGBoltTreeItem.h"

#include "CPreModel.h"
#include "MGProjectWidget.h"
#include "PreKeys.h"
#include "top/MGBoltManagerTreeItem.h"

#include <QIcon>
#include <QMenu>
#include <QTreeWidget>
#include <QVector3D>

#include <algorithm>

namespace
{
const char* const kOldBoltText = "历史锚杆数据";
const char* const kBoltIcon = ":/Tree/RockBolt.svg";

// A vector of derived pointers does not convert to a vector of base pointers, so a new vector is
// built and each pointer is converted. The bolts are not copied: the result points at the same
// objects as the argument.
std::vector<const CPreLineSegment*> AsSegments(const std::vector<CPreBolt*>& bolts)
{
    return {bolts.begin(), bolts.end()};
}

const CLineGroupKind& BoltGroupKind()
{
    // The record is built on the first call and then shared. The manager and its items keep
    // references to it, so it must be static. Its fields are filled by position: the order must
    // match CLineGroupKind exactly. Neighbours with the same signature, such as SelectAll,
    // InvertSelection and ClearSelection, would compile just as well if swapped and then act
    // wrongly.
    static const CLineGroupKind kind{
        "杆单元",
        "锚杆分组管理",
        "锚杆",
        kBoltIcon,
        kBoltIcon,
        {":/Tree/RockBolt/ImportBolt.png", ":/Tree/RockBolt/ExportBolt.png", ":/Tree/RockBolt/GeoSelectBolt.png",
         ":/Tree/RockBolt/SelectAllBolt.png", ":/Tree/RockBolt/ToggleSelectBolt.png",
         ":/Tree/RockBolt/DeSelectAllBolt.png", ":/Tree/RockBolt/CreatBoltGroup.png",
         ":/Tree/RockBolt/MergerBoltGroup.png", ":/Tree/RockBolt/RemoveSelectBolt.png",
         ":/Tree/RockBolt/RemoveAllBolt.png", ":/Tree/RockBolt/ShowBolt.png", ":/Tree/RockBolt/HideBolt.png"},
        24,
        PreKeys::Group::FixedLineNum,
        5,
        {
            [](CPreModel& m) -> CPreStoreHandle& { return m.GetBoltStore(); },
            [](CPreModel& m, const std::string& n) { return m.GetBoltStore().AddGroup(n); },
            [](CPreModel& m, const std::string& n) { return m.GetBoltStore().GetGroupId(n); },
            [](CPreModel& m) { return m.GetBoltStore().ListGroups(); },
            [](CPreModel& m, int g, const std::string& n) { return m.GetBoltStore().RenameGroup(g, n); },
            [](CPreModel& m, int g) { return m.GetBoltStore().DeleteGroup(g); },
            [](CPreModel& m, int s, int t) { return m.GetBoltStore().MergeGroups(s, t); },
            [](CPreModel& m, int g) { m.GetBoltStore().SelectAll(g); },
            [](CPreModel& m, int g) { m.GetBoltStore().InvertSelection(g); },
            [](CPreModel& m, int g) { m.GetBoltStore().ClearSelection(g); },
            [](CPreModel& m, int g, double x, double y, bool a) { m.GetBoltStore().SelectByPoint(g, x, y, a); },
            [](CPreModel& m, int g, double x, double y, double r, bool a) {
                m.GetBoltStore().SelectByCircle(g, x, y, r, a);
            },
            [](CPreModel& m, int g, const std::vector<double>& e, bool a) {
                m.GetBoltStore().SelectByPolygon(g, e, a);
            },
            [](CPreModel& m, int g, double xa, double ya, double xb, double yb, bool a) {
                m.GetBoltStore().SelectByRectangle(g, xa, ya, xb, yb, a);
            },
            [](CPreModel& m, const std::filesystem::path& p) { m.GetBoltStore().ImportFile(p); },
            [](CPreModel& m, const std::filesystem::path& p, const std::vector<int>& g) {
                m.GetBoltStore().ExportGroups(p, g);
            },
            [](CPreModel& m, const std::filesystem::path& p, int g) { m.GetBoltStore().ExportGroup(p, g); },
            [](CPreModel& m) { return m.GetBoltStore().ListImportExtensions(); },
            [](CPreModel& m) { return m.GetBoltStore().ListExportExtensions(); },
            [](CPreModel& m) { return m.GetBoltStore().GetBoltCount(); },
            [](CPreModel& m, int g) { return m.GetBoltStore().GetGroupBoltCount(g); },
            [](CPreModel& m, int g) { return AsSegments(m.GetBoltStore().GetBoltsOfGroup(g)); },
            [](CPreModel& m, int g) { return m.GetBoltStore().GetSelectedBoltIds(g); },
            [](CPreModel& m, const std::vector<int>& ids, int g) { return m.GetBoltStore().MoveBoltsToGroup(ids, g); },
            [](CPreModel& m, const std::vector<int>& ids) { m.GetBoltStore().DeleteBolts(ids); },
            [](CPreModel& m, double x1, double y1, double x2, double y2, int g) {
                return m.GetBoltStore().AddBolt(x1, y1, x2, y2, g);
            },
        },
        "几何选泽杆单元",
        "封闭几何数量小于0"};
    return kind;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// The manager

MGBoltManagerTreeItem::MGBoltManagerTreeItem(MGModelTreeItem* root) : MGLineGroupManagerTreeItem(root, BoltGroupKind())
{
}

MGLineGroupTreeItem* MGBoltManagerTreeItem::MakeGroupItem(const QString& name, int groupId)
{
    // The item's constructor attaches it to this manager, fills its keys and hands it to the view,
    // so the pointer returned is to a finished item.
    return new MGBoltTreeItem(this, name, groupId);
}

void MGBoltManagerTreeItem::AfterMerge(int groupId)
{
    // Every bolt takes the material of the merged group's first bolt.
    if (CPreModel* model = GetModel())
    {
        CPreBoltStore& store = model->GetBoltStore();
        // Reading the material and writing it back to the same group is not redundant: the read
        // gives one value, the write spreads it. If the first bolt has material 3 and the others
        // have 7, all of them end with 3.
        store.SetGroupMaterial(groupId, store.GetGroupMaterialId(groupId));
    }
}

// The item is looked up on each call and not remembered, because the user can delete it through
// its own menu and a stored pointer would then dangle. Group items fail the cast and are passed
// over.
MGOldBoltTreeItem* MGBoltManagerTreeItem::FindOldBoltItem() const
{
    for (int i = 0; i < childCount(); ++i)
        if (auto* item = dynamic_cast<MGOldBoltTreeItem*>(child(i)))
            return item;
    return nullptr;
}

int MGBoltManagerTreeItem::ExtraCountedChildren(bool shownOnly) const
{
    const MGOldBoltTreeItem* old = FindOldBoltItem();
    // The conditional operator binds more weakly than &&, so the whole test chooses between 1 and
    // 0. An unchecked item counts 0 when only shown children are asked for and 1 otherwise; with
    // no such item the result is 0.
    return old != nullptr && (!shownOnly || old->checkState(0) == Qt::Checked) ? 1 : 0;
}

void MGBoltManagerTreeItem::OnModelReloaded()
{
    CPreModel* model = GetModel();
    if (model == nullptr || IgnoresNotices())
        return;
    // An item left from before stands for bolts that are no longer the model's.
    while (MGOldBoltTreeItem* old = FindOldBoltItem())
    {
        // The view lets go of the item while it still exists; after DestroyItem it would be left
        // with a dead pointer.
        if (MGProjectWidget* project = GetProjectWidget())
            project->RemoveItemFromView(old);
        // The current text is released, not the default name, since the user may have renamed the
        // item.
        RemoveChildName(old->text(0));
        // Without this the destructor would call ClearOldBolts() and wipe the carried-over bolts
        // of the model that has just been loaded.
        old->Detach();
        // Taking the item out of the children is also what lets the loop end, because the next
        // search no longer finds it.
        takeChild(indexOfChild(old));
        DestroyItem(old);
    }
    // The base deals with the ordinary groups first. The item for carried-over bolts is made
    // afterwards, and only if the store holds such data; its constructor attaches and draws it, so
    // the pointer need not be kept.
    MGLineGroupManagerTreeItem::OnModelReloaded();
    if (!model->GetBoltStore().GetOldBoltData().empty())
        new MGOldBoltTreeItem(this);
}

void MGBoltManagerTreeItem::OnDataChanged()
{
    if (IgnoresNotices())
        return;
    // The base handles items of type MGLineGroupTreeItem. The carried-over item derives directly
    // from MGTreeItemBase, so it has to be refreshed and redrawn separately below.
    MGLineGroupManagerTreeItem::OnDataChanged();
    if (MGOldBoltTreeItem* old = FindOldBoltItem())
    {
        old->UpdateOldBoltGroup();
        if (MGProjectWidget* project = GetProjectWidget())
            project->UpdateItemInView(old);
    }
}

// ---------------------------------------------------------------------------------------------
// The group item

MGBoltTreeItem::MGBoltTreeItem(MGBoltManagerTreeItem* parent, const QString& name, int groupId)
    : MGLineGroupTreeItem(parent, name, groupId)
{
    // The flag must be set before FinishConstruction(), which passes the item to the view. That
    // call also replaces the base's material -1 with the store's value through UpdateKindKeys.
    GetProperties().insert(PreKeys::Group::OldBolt, false);
    FinishConstruction();
}

void MGBoltTreeItem::UpdateKindKeys(const std::vector<const CPreLineSegment*>&)
{
    // The material comes from the store by group id, so the elements passed in are not needed.
    // Without a model it is -1.
    const int material = Model() != nullptr ? Model()->GetBoltStore().GetGroupMaterialId(GroupId()) : -1;
    GetProperties().insert(PreKeys::Group::MatId, material);
}

void MGBoltTreeItem::ApplyProperties()
{
    // Here the value travels from the panel to the store, the reverse of UpdateKindKeys. A missing
    // or non-numeric entry reads as 0, not as -1.
    if (Model() != nullptr)
        Model()->GetBoltStore().SetGroupMaterial(GroupId(), GetProperties().value(PreKeys::Group::MatId).toInt());
    // The store sends no notice for a material; the drawing is rebuilt here (a restored
    // snapshot holds no "VertData").
    UpdateDrawing();
    if (MGProjectWidget* project = GetProjectWidget())
        project->UpdateItemInView(this);
}

// ---------------------------------------------------------------------------------------------
// The carried-over bolts

MGOldBoltTreeItem::MGOldBoltTreeItem(MGBoltManagerTreeItem* parent) : MGTreeItemBase(parent), m_manager(parent)
{
    const QString name = tr(kOldBoltText);
    QTreeWidget* tree = treeWidget();
    // The tree's signals are held back for the same reason as in the group item: the text and the
    // check state are set before the keys exist.
    const bool wasBlocked = tree != nullptr && tree->blockSignals(true);
    setText(0, name);
    parent->AddChildName(name);
    setIcon(0, QIcon(QString::fromUtf8(kBoltIcon)));
    setCheckState(0, Qt::Checked);
    if (tree != nullptr)
        tree->blockSignals(wasBlocked);

    QVariantMap& map = GetProperties();
    map.insert(PreKeys::Group::OldBolt, true);
    // No ordinary store group stands behind this item, so the id is a fixed negative number. It
    // must not be passed to store calls that expect a group id.
    map.insert(PreKeys::Group::GroupId, -10000);
    map.insert(PreKeys::Group::MatId, -1);
    map.insert(PreKeys::Geo::GeoShowType, 5);
    map.insert(PreKeys::Geo::GeoShow, true);
    map.insert(PreKeys::Group::UseCustomShow, 0);
    map.insert(PreKeys::Group::CustomLineColor, QVector3D(1.0f, 0.0f, 0.0f));
    map.insert(PreKeys::Group::CustomLineWidth, 1.0f);
    // The vertices and ranges must be in place before AddItemToView below draws the item.
    UpdateOldBoltGroup();

    m_menu = new QMenu;
    connect(m_menu->addAction(tr("重命名")), &QAction::triggered, this, &MGOldBoltTreeItem::OnRename);
    m_menu->addAction(tr("导出"));
    m_menu->addSeparator();
    connect(m_menu->addAction(tr("删除")), &QAction::triggered, this, &MGTreeItemBase::OnDelete);
    m_menu->addSeparator();
    m_menu->addAction(tr("属性"));

    if (MGProjectWidget* project = GetProjectWidget())
        project->AddItemToView(this);
}

MGOldBoltTreeItem::~MGOldBoltTreeItem()
{
    // Deleting the item deletes its data too, unless it was detached. The model is reached through
    // the manager, so the manager must still be whole when this runs.
    if (!m_detached && m_manager != nullptr)
        if (CPreModel* model = m_manager->GetModel())
            model->GetBoltStore().ClearOldBolts();
    delete m_menu;
}

void MGOldBoltTreeItem::ShowContextMenu(const QPoint& globalPos) { ExecContextMenu(*m_menu, globalPos); }

void MGOldBoltTreeItem::ApplyProperties()
{
    // Nothing from the panel is written to the store here; only the drawing data is rebuilt from
    // it before the redraw.
    UpdateOldBoltGroup();
    if (MGProjectWidget* project = GetProjectWidget())
        project->UpdateItemInView(this);
}

void MGOldBoltTreeItem::UpdateOldBoltGroup()
{
    std::vector<double> data;
    // Without a manager or a model the data stays empty, and the item ends with no vertices and a
    // range of zeros.
    if (m_manager != nullptr && m_manager->GetModel() != nullptr)
        data = m_manager->GetModel()->GetBoltStore().GetOldBoltData();
    double xmin = 1e30, ymin = 1e30, xmax = -1e30, ymax = -1e30;
    QList<float> vertices;
    vertices.reserve(static_cast<qsizetype>(data.size()));
    // The store's data is a flat list with five numbers per bolt. The division ignores an
    // incomplete tail: 12 numbers give 2 bolts, and the last 2 numbers are not read.
    const std::size_t pieces = data.size() / 5;
    for (std::size_t k = 0; k < pieces; ++k)
    {
        // v[0], v[1] and v[2], v[3] are the two end points. For k = 1 the record starts at index
        // 5. The fifth number stays out of the ranges and is copied as it is into the place where
        // group items put their selection flag.
        const double* v = data.data() + 5 * k;
        xmin = std::min({xmin, v[0], v[2]});
        xmax = std::max({xmax, v[0], v[2]});
        ymin = std::min({ymin, v[1], v[3]});
        ymax = std::max({ymax, v[1], v[3]});
        for (int j = 0; j < 5; ++j)
            vertices << float(v[j]);
    }
    // As with the group item, the inverted start values must not reach the keys when there is no
    // bolt.
    if (pieces == 0)
        xmin = xmax = ymin = ymax = 0.0;
    QVariantMap& map = GetProperties();
    map.insert(PreKeys::Group::RangeXmin, xmin);
    map.insert(PreKeys::Group::RangeXmax, xmax);
    map.insert(PreKeys::Group::RangeYmin, ymin);
    map.insert(PreKeys::Group::RangeYmax, ymax);
    map.insert(PreKeys::Group::VertData, QVariant::fromValue(vertices));
}
