// MGGeoItemActions: geometry item menus and generation actions.
#include "MGGeoItemActions.h"

#include "CDialogRunner.h"
#include "IPrompt.h"
#include "MGGeoGenerateDiskDialog.h"
#include "MGGeoItems.h"
#include "MGProjectWidget.h"
#include "PreKeys.h"
#include "RegularPacking.h"
#include "projectfile/ProjectFileSeams.h"
#include "tree/MGModelTreeItem.h"
#include "tree/top/MGDiskSetTopTreeItem.h"
#include "tree/top/MGGeoManagerTreeItem.h"

#include <QAction>
#include <QMenu>

#include <cmath>
#include <functional>

namespace
{
// A map without the key gives an empty list, which the size checks of the callers then turn into
// "do nothing".
QList<float> VertData(const MGTreeItemBase& item)
{
    return item.GetProperties().value(PreKeys::Geo::VertData).value<QList<float>>();
}

// Null when the item has no parent or the parent is not an MGTreeItemBase, so callers test it
// before use.
MGTreeItemBase* Manager(const MGTreeItemBase& item)
{
    return dynamic_cast<MGTreeItemBase*>(item.QTreeWidgetItem::parent());
}

// The model root: the item's parent's parent.
MGModelTreeItem* Root(const MGTreeItemBase& item)
{
    MGTreeItemBase* manager = Manager(item);
    return manager != nullptr ? dynamic_cast<MGModelTreeItem*>(manager->QTreeWidgetItem::parent()) : nullptr;
}

// Shared by the four line entries, which differ only in kind. A missing root or fewer than four
// values (not even one segment) ends it silently; otherwise the whole outline goes into one call.
void MakeLineGroup(MGTreeItemBase& item, ELineGroupKind kind)
{
    MGModelTreeItem* root = Root(item);
    const QList<float> segments = VertData(item);
    if (root == nullptr || segments.size() < 4)
        return;
    CreateLineGroupFromSegments(root, kind, segments);
}

using Entry = std::function<void(MGTreeItemBase&)>;

struct MenuRow
{
    const char* text; // null: a separator
    Entry run;        // empty: the entry does nothing
};

// Calls the slot by name, so the base class need not declare it. The name is matched at run time:
// renaming ExportGeometry without changing the string still compiles, but the menu entry stops
// working.
void Invoke(MGTreeItemBase& item, const char* slot) { QMetaObject::invokeMethod(&item, slot); }

const MenuRow kSeparator{nullptr, {}};
const MenuRow kMesh{"生成网格", {}};
const MenuRow kSegments{"生成线段", GeoItemActions::GenerateSegments};
const MenuRow kPacked{"生成规则堆积颗粒", GeoItemActions::GeneratePackedDisks};
const MenuRow kFixed{"生成固定线", GeoItemActions::GenerateFixedLines};
const MenuRow kMovable{"生成可动线", GeoItemActions::GenerateMovableLines};
const MenuRow kBolts{"生成杆单元", GeoItemActions::GenerateBolts};
const MenuRow kJoints{"生成节理", GeoItemActions::GenerateJoints};
const MenuRow kRename{"重命名", [](MGTreeItemBase& item) { item.Rename(); }};
const MenuRow kExport{"导出", [](MGTreeItemBase& item) { Invoke(item, "ExportGeometry"); }};
const MenuRow kDelete{"删除", [](MGTreeItemBase& item) { item.OnDeleteAndLog(); }};
const MenuRow kProperties{"属性", {}};
const MenuRow kShow{"显示视图", [](MGTreeItemBase& item) { item.ShowInView(); }};
const MenuRow kHide{"隐藏视图", [](MGTreeItemBase& item) { item.HideInView(); }};

std::vector<MenuRow> RowsFor(int geoType)
{
    std::vector<MenuRow> rows;
    switch (geoType)
    {
    case 0:
    case 1:
    case 2: {
        const bool rectangle = geoType == 0;
        Entry polygon;
        // The flag is captured by value because the lambda outlives this call. For a ring, polygon
        // stays empty, so the entry appears in the menu without a connection.
        if (geoType != 2) // a ring's polygon would need its inner loop as a hole
            polygon = [rectangle](MGTreeItemBase& item) { GeoItemActions::GeneratePolygon(item, rectangle); };
        rows = {kMesh, {"生成多边形", polygon}, kSegments, kSeparator, kPacked, kFixed, kMovable, kBolts};
        break;
    }
    case 3: rows = {kMesh, kSegments, kSeparator, kFixed, kMovable, kBolts}; break;
    case 4: rows = {kJoints, kFixed, kMovable, kBolts}; break;
    // Catches the partition mesh (5) and also any number outside the table, so a menu is built for
    // every geoType.
    default: rows = {kSegments, kFixed, kMovable, kBolts}; break;
    }
    // The closing block is the same for all kinds; its first separator divides it from the
    // generation entries above.
    for (const MenuRow& row :
         {kSeparator, kRename, kExport, kSeparator, kDelete, kSeparator, kProperties, kShow, kHide})
        rows.push_back(row);
    return rows;
}
} // namespace

namespace GeoItemActions
{
// Only appends to the menu, so a second call on the same menu would double its entries.
void BuildMenu(MGTreeItemBase& item, QMenu& menu, int geoType)
{
    for (const MenuRow& row : RowsFor(geoType))
    {
        if (row.text == nullptr)
        {
            menu.addSeparator();
            continue;
        }
        // QMenu::addAction does not take ownership of an existing action; the parent argument is
        // what gets it deleted with the menu.
        auto* action = new QAction(QString::fromUtf8(row.text), &menu);
        menu.addAction(action);
        // The item is the connection's context object, so Qt drops the connection when the item is
        // destroyed and the captured reference is not used afterwards. run is copied because the
        // rows are a temporary that dies after the loop.
        if (row.run)
            QObject::connect(action, &QAction::triggered, &item, [&item, run = row.run] { run(item); });
    }
}

void GeneratePolygon(MGTreeItemBase& item, bool rectangle)
{
    MGTreeItemBase* manager = Manager(item);
    const QList<float> v = VertData(item);
    if (manager == nullptr)
        return;
    // Four values make a segment. Fewer than three segments cannot enclose an area, so no polygon
    // is made.
    qsizetype segments = v.size() / 4;
    if (rectangle)
        segments = std::min<qsizetype>(segments, 4);
    if (segments < 3)
        return;
    QList<float> ring;
    // In a closed loop each segment ends where the next begins, so the first end points suffice.
    // The new rectangle 0,0,5,0, 5,0,5,5, 5,5,0,5, 0,5,0,0 gives the ring 0,0, 5,0, 5,5, 0,5, and
    // the polygon item closes it again through LoopSegments.
    for (qsizetype k = 0; k < segments; ++k)
        ring << v[4 * k] << v[4 * k + 1];
    // The pointer is not kept: the constructor sets the item up under the manager, registers its
    // name and adds it to the view. Its own rotation and translation start at 0, so the vertices
    // are taken as they lie.
    new MGGeoPolygonTreeItem(manager, MakeUniqueChildName(manager, QStringLiteral("多边形")),
                             QList<QList<float>>{ring});
}

void GenerateSegments(MGTreeItemBase& item)
{
    MGTreeItemBase* manager = Manager(item);
    const QList<float> v = VertData(item);
    if (manager == nullptr || v.size() < 4)
        return;
    // The new item gets its own list and is built with EBuiltMap::AsGiven, so no outline rule runs
    // on it and later edits of the source do not reach it.
    new MGGeoSegemnetTreeItem(manager, MakeUniqueChildName(manager, QStringLiteral("线段")), v);
}

void GenerateFixedLines(MGTreeItemBase& item) { MakeLineGroup(item, ELineGroupKind::FixedLine); }
void GenerateMovableLines(MGTreeItemBase& item) { MakeLineGroup(item, ELineGroupKind::MovableLine); }
void GenerateBolts(MGTreeItemBase& item) { MakeLineGroup(item, ELineGroupKind::Bolt); }
void GenerateJoints(MGTreeItemBase& item) { MakeLineGroup(item, ELineGroupKind::Joint); }

void GeneratePackedDisks(MGTreeItemBase& item)
{
    MGProjectWidget* project = item.GetProjectWidget();
    if (project == nullptr)
        return;
    MGGeoGenerateDiskDialog dialog;
    // Cancelling leaves here, before any parameter is read or anything is added.
    if (project->DialogRunner().Run(dialog) != QDialog::Accepted)
        return;
    int mode = 0;
    double radius = 0.0;
    dialog.GetParameters(mode, radius);
    PackDisks(item, mode, radius);
}

bool PackDisks(MGTreeItemBase& item, int mode, double radius)
{
    MGProjectWidget* project = item.GetProjectWidget();
    MGModelTreeItem* root = Root(item);
    if (project == nullptr || root == nullptr || root->GetDiskSetTop() == nullptr)
        return false;
    // A lattice of spacing 0 must never be started.
    if (!std::isfinite(radius) || radius <= 0.0)
    {
        // NaN compares false with "<= 0.0", so the isfinite test is needed to stop it; it stops
        // infinity as well.
        project->Prompt().Critical("错误", "颗粒半径须为大于0的数");
        return false;
    }
    const QList<float> outline = VertData(item);
    const std::vector<double> edges(outline.begin(), outline.end());
    bool overCap = false;
    // The dialog's mode is passed on increased by one, so mode 0 arrives as 1. The outline was
    // widened to double for this call.
    const std::vector<double> disks = Geometry2D::GenerateRegularPacking(edges, radius, mode + 1, &overCap);
    if (overCap)
    {
        // Tested before the size check below, so that the user is told about the limit and not
        // that the region gave no disks.
        project->Prompt().Critical("错误", QStringLiteral("候选颗粒数量超过上限%1，请增大颗粒半径或减小区域")
                                               .arg(static_cast<qlonglong>(Geometry2D::kMaxPackingCandidates))
                                               .toStdString());
        return false;
    }
    // disks is a flat list of numbers; fewer than three count as no disk, and no empty material
    // group is added.
    if (disks.size() < 3)
    {
        project->Prompt().Critical("错误", "所选区域未能生成颗粒");
        return false;
    }
    root->GetDiskSetTop()->AddDisksAsMaterialGroup(disks);
    return true;
}
} // namespace GeoItemActions
