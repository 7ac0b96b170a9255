// The tutorial's jointed slope as steps through the window (see TutorialModels.h).
#include "TutorialModels.h"

#include "CDialogRunner.h"
#include "MGProjectWidget.h"
#include "PreShellTestDriver.h"
#include "frame/MGDock.h"
#include "bonds/MGBondTreeItem.h"
#include "disks/MGDiskGroupTreeItems.h"
#include "lines/MGFixedLineTreeItem.h"
#include "materials/MGMaterialManagerTreeItem.h"
#include "materials/MGMaterialTreeItem.h"
#include "movable/MGMovableLineTreeItem.h"
#include "top/MGBCTopTreeItem.h"
#include "top/MGGeoManagerTreeItem.h"
#include "top/MGJointMangerTreeItem.h"
#include "top/MGMovableLineMangerTreeItem.h"
#include "top/MGSolverManagerTreeItem.h"
#include "tree/MGModelTreeItem.h"
#include "tree/MGTreeItemBase.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

#include <array>
#include <cmath>
#include <vector>

namespace TutorialModels
{
namespace
{
using Fields = std::vector<std::pair<QString, QString>>;

MGProjectWidget& Project(PreShellTestDriver& d) { return *d.Window().GetProjectWidget(); }
MGModelTreeItem& Root(PreShellTestDriver& d) { return *Project(d).GetRootItem(); }

QString Num(double value) { return QString::number(value, 'g', 10); }

// Every item below `node`, depth first, in tree order.
void Walk(QTreeWidgetItem* node, const std::function<void(MGTreeItemBase&)>& visit)
{
    for (int i = 0; i < node->childCount(); ++i)
    {
        if (auto* item = dynamic_cast<MGTreeItemBase*>(node->child(i)))
            visit(*item);
        Walk(node->child(i), visit);
    }
}

// The last child of `node` (the one a command just made); null when it has none.
MGTreeItemBase* LastChild(QTreeWidgetItem* node)
{
    return node != nullptr && node->childCount() > 0 ? dynamic_cast<MGTreeItemBase*>(node->child(node->childCount() - 1))
                                                     : nullptr;
}

QString Menu(PreShellTestDriver& d, const char* text)
{
    return d.Trigger(QString::fromUtf8(text)) ? QString() : QStringLiteral("no command ") + QString::fromUtf8(text);
}

// Opens the item's right-click menu and chooses the entry, as a click would.
QString RightClick(MGTreeItemBase* item, const char* entry)
{
    if (item == nullptr)
        return QStringLiteral("no item for ") + QString::fromUtf8(entry);
    if (!ChooseInContextMenu(*item, QString::fromUtf8(entry)))
        return QStringLiteral("no menu entry ") + QString::fromUtf8(entry);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return {};
}

// Runs `command` with the next dialog answered by `answer` (which ticks, fills and clicks as the
// user would), and the window's own scripted runner back afterwards.
QString WithDialog(PreShellTestDriver& d, const std::function<void(QDialog&)>& answer,
                   const std::function<QString()>& command)
{
    CFunctionDialogRunner runner;
    runner.Queue(CFunctionDialogRunner::AndResult(answer));
    Project(d).SetDialogRunner(&runner);
    const QString failure = command();
    Project(d).SetDialogRunner(&d.Dialogs());
    if (!failure.isEmpty())
        return failure;
    return runner.titles.empty() ? QStringLiteral("no dialog") : QString();
}

// Ticks the rows of the dialog's lists whose first text is one of `names`.
void Tick(QDialog& dialog, const QStringList& names)
{
    for (QListWidget* list : dialog.findChildren<QListWidget*>())
        for (int row = 0; row < list->count(); ++row)
            if (names.contains(list->item(row)->text()))
                list->item(row)->setCheckState(Qt::Checked);
    for (QTreeWidget* tree : dialog.findChildren<QTreeWidget*>())
        for (int row = 0; row < tree->topLevelItemCount(); ++row)
            if (names.contains(tree->topLevelItem(row)->text(0)))
                tree->topLevelItem(row)->setCheckState(0, Qt::Checked);
}

void Click(QWidget& parent, const char* button)
{
    if (auto* push = parent.findChild<QPushButton*>(QString::fromLatin1(button)))
        push->click();
}

// Shows the item's panel in the property dock, as a click on the item does.
QWidget* Panel(PreShellTestDriver& d, MGTreeItemBase* item)
{
    if (item == nullptr)
        return nullptr;
    Project(d).HandleItemClicked(Project(d).GetRootItem());
    Project(d).HandleItemClicked(item);
    auto* dock = d.Window().findChild<MGDock*>(QStringLiteral("属性窗口"));
    return dock != nullptr ? dock->Content() : nullptr;
}

// Fills the panel's line edits, combo boxes (by text) and spin boxes by object name; "" when all
// were found.
// A name "page/field" looks for the field inside the named page only (a movable line's mode pages
// share their field names).
QString Fill(QWidget& whole, const Fields& fields)
{
    for (const auto& [path, value] : fields)
    {
        QWidget* scope = &whole;
        QString name = path;
        if (const qsizetype slash = path.indexOf(QLatin1Char('/')); slash > 0)
        {
            scope = whole.findChild<QWidget*>(path.left(slash));
            name = path.mid(slash + 1);
            if (scope == nullptr)
                return QStringLiteral("no page ") + path.left(slash);
        }
        QWidget& panel = *scope;
        if (auto* edit = panel.findChild<QLineEdit*>(name))
            edit->setText(value);
        else if (auto* combo = panel.findChild<QComboBox*>(name))
        {
            const int index = combo->findText(value);
            if (index < 0)
                return QStringLiteral("no choice %1 in %2").arg(value, name);
            // As a user's pick: the index and the pick's own signal.
            combo->setCurrentIndex(index);
            emit combo->activated(index);
        }
        else if (auto* spin = panel.findChild<QDoubleSpinBox*>(name))
            spin->setValue(value.toDouble());
        else
            return QStringLiteral("no field ") + name;
    }
    return {};
}

// Presses the panel's "保存".
QString Save(QWidget& panel)
{
    auto* save = panel.findChild<QToolButton*>(QStringLiteral("ToolButtonSave"));
    if (save == nullptr)
        return QStringLiteral("no 保存");
    save->click();
    return {};
}

// Fills the item's panel and presses its "保存".
QString FillAndSave(PreShellTestDriver& d, MGTreeItemBase* item, const Fields& fields)
{
    QWidget* panel = Panel(d, item);
    if (panel == nullptr)
        return QStringLiteral("no panel");
    if (QString failure = Fill(*panel, fields); !failure.isEmpty())
        return failure;
    return Save(*panel);
}

// The segments of a segment item's panel table ("X1 Y1 X2 Y2" a row), then "保存".
QString SetSegments(PreShellTestDriver& d, MGTreeItemBase* item, const std::vector<std::array<double, 4>>& segments)
{
    QWidget* panel = Panel(d, item);
    auto* table = panel != nullptr ? panel->findChild<QTableView*>(QStringLiteral("tableViewPolyline")) : nullptr;
    if (table == nullptr)
        return QStringLiteral("no segment table");
    QAbstractItemModel& model = *table->model();
    while (model.rowCount() < static_cast<int>(segments.size()))
        Click(*panel, "pushButtonAddPoint");
    if (model.rowCount() != static_cast<int>(segments.size()))
        return QStringLiteral("the table has %1 rows").arg(model.rowCount());
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < 4; ++column)
            model.setData(model.index(row, column), Num(segments[static_cast<std::size_t>(row)][column]));
    return Save(*panel);
}

// A new rectangle "基点" (x, y), "长" × "宽".
QString Rectangle(PreShellTestDriver& d, double x, double y, double length, double width)
{
    if (QString failure = Menu(d, "创建矩形"); !failure.isEmpty())
        return failure;
    return FillAndSave(d, LastChild(Root(d).GetGeoManager()),
                       {{"lineEditLocationX", Num(x)},
                        {"lineEditLocationY", Num(y)},
                        {"lineEditSizeLength", Num(length)},
                        {"lineEditSizeWidth", Num(width)}});
}

// "散体单元" → "全选颗粒", then "粘结已选颗粒": every disk bonded to its neighbours.
QString BondAllDisks(PreShellTestDriver& d)
{
    if (QString failure = Menu(d, "全选颗粒"); !failure.isEmpty())
        return failure;
    return Menu(d, "粘结已选颗粒");
}

// "生成规则堆积颗粒" on the rectangle: square packing of the tutorial's radius.
QString PackDisks(PreShellTestDriver& d, MGTreeItemBase* rectangle)
{
    d.Dialogs().QueueRun({{{{"comboBoxFillMode", QStringLiteral("规则堆积\u2014方形堆积")},
                            {"lineEditRAverage", Num(kRadius)}},
                           "pushButtonOk"}});
    return RightClick(rectangle, "生成规则堆积颗粒");
}

MGTreeItemBase* Geometry(PreShellTestDriver& d, int index)
{
    auto* manager = Root(d).GetGeoManager();
    return index < manager->childCount() ? dynamic_cast<MGTreeItemBase*>(manager->child(index)) : nullptr;
}

// The newest item the model tree holds of the class T.
template <class T> T* Newest(PreShellTestDriver& d)
{
    T* found = nullptr;
    Walk(&Root(d), [&found](MGTreeItemBase& item) {
        if (auto* t = dynamic_cast<T*>(&item))
            found = t;
    });
    return found;
}

// Chooses, in the item's panel, the material named `material` in "材料：" (or the kind's label).
QString ChooseMaterial(PreShellTestDriver& d, MGTreeItemBase* group, const QString& material)
{
    if (group == nullptr)
        return QStringLiteral("no group for ") + material;
    return FillAndSave(d, group, {{"comboBoxMatId", material}});
}

// Gives every disk material group, bond group, fixed-line and movable-line group the newest material
// of its kind, through its panel's material choice and "保存".
QString ChooseMaterials(PreShellTestDriver& d)
{
    const auto name = [](MGTreeItemBase* material) { return material != nullptr ? material->text(0) : QString(); };
    const QString disk = name(Newest<MGDiskMaterialTreeItem>(d));
    const QString bond = name(Newest<MGBondMaterialTreeItem>(d));
    const QString line = name(Newest<MGLineMaterialTreeItem>(d));
    std::vector<std::pair<MGTreeItemBase*, QString>> choices;
    Walk(&Root(d), [&](MGTreeItemBase& item) {
        if (dynamic_cast<MGDiskMaterialGroupTreeItem*>(&item) != nullptr)
            choices.emplace_back(&item, disk);
        else if (dynamic_cast<MGBondTreeItem*>(&item) != nullptr)
            choices.emplace_back(&item, bond);
        else if (dynamic_cast<MGFixedLineTreeItem*>(&item) != nullptr ||
                 dynamic_cast<MGMovableLineTreeItem*>(&item) != nullptr)
            choices.emplace_back(&item, line);
    });
    for (const auto& [group, material] : choices)
        if (QString failure = ChooseMaterial(d, group, material); !failure.isEmpty())
            return failure;
    return {};
}

// "创建常规DDA求解器" with its panel's fields, then "导出求解文件" to `taskFile`.
void AddSolverSteps(std::vector<CStep>& steps, const QString& name, const Fields& fields, const QString& picture,
                    const QString& taskFile, const QString& exportPicture)
{
    steps.push_back({name, picture, [fields](PreShellTestDriver& d) {
                         if (QString failure = Menu(d, "创建常规DDA求解器"); !failure.isEmpty())
                             return failure;
                         QWidget* panel = Panel(d, LastChild(Root(d).GetSolverManager()));
                         if (panel == nullptr)
                             return QStringLiteral("no solver panel");
                         return Fill(*panel, fields);
                     }});
    steps.push_back({QStringLiteral("导出求解文件"), exportPicture, [taskFile](PreShellTestDriver& d) {
                         QWidget* panel = Panel(d, LastChild(Root(d).GetSolverManager()));
                         if (panel == nullptr)
                             return QStringLiteral("no solver panel");
                         QPushButton* exportButton = nullptr;
                         for (QPushButton* button : panel->findChildren<QPushButton*>())
                             if (button->text() == QStringLiteral("导出求解文件"))
                                 exportButton = button;
                         if (exportButton == nullptr)
                             return QStringLiteral("no 导出求解文件");
                         d.Prompt().QueueFileName(taskFile.toStdString());
                         exportButton->click();
                         return QString();
                     }});
}

// A segment set of one segment, then the right-click entry on it (a joint, a fixed or movable line).
QString SegmentsInto(PreShellTestDriver& d, const std::vector<std::array<double, 4>>& segments, const char* entry)
{
    if (QString failure = Menu(d, "创建多条线段"); !failure.isEmpty())
        return failure;
    MGTreeItemBase* item = LastChild(Root(d).GetGeoManager());
    if (QString failure = SetSegments(d, item, segments); !failure.isEmpty())
        return failure;
    return RightClick(item, entry);
}
} // namespace

MGTreeItemBase* FindItem(PreShellTestDriver& driver, const QString& text)
{
    MGTreeItemBase* found = nullptr;
    Walk(&Root(driver), [&](MGTreeItemBase& item) {
        if (found == nullptr && item.text(0) == text)
            found = &item;
    });
    return found;
}

std::vector<CStep> SlopeSteps(const QString& taskFile)
{
    const double slope = kSlopeDegrees * M_PI / 180.0;
    std::vector<CStep> steps;
    steps.push_back({QStringLiteral("几何管理 → 创建矩形: the base, 基点 (0, 0), 长 1, 宽 0.1"), {},
                     [](PreShellTestDriver& d) { return Rectangle(d, 0, 0, kBaseLength, kLayer); }});
    steps.push_back({QStringLiteral("创建矩形: the block, 基点 (0.06, 0.1), 长 0.3, 宽 0.1"), QStringLiteral("tutorial-1-geometry.png"),
                     [](PreShellTestDriver& d) { return Rectangle(d, kBlockX, kLayer, kBlockLength, kLayer); }});
    steps.push_back({QStringLiteral("right-click the base → 生成规则堆积颗粒, 方形堆积, 半径 0.01 m"), {},
                     [](PreShellTestDriver& d) { return PackDisks(d, Geometry(d, 0)); }});
    steps.push_back({QStringLiteral("right-click the block → 生成规则堆积颗粒"), QStringLiteral("tutorial-2-disks.png"),
                     [](PreShellTestDriver& d) { return PackDisks(d, Geometry(d, 1)); }});
    steps.push_back({QStringLiteral("散体单元 → 全选颗粒, 粘结已选颗粒"), {}, BondAllDisks});
    steps.push_back({QStringLiteral("几何管理 → 创建多条线段: the joint (−0.05, 0.1)–(1.05, 0.1), 保存"), {},
                     [](PreShellTestDriver& d) {
                         if (QString failure = Menu(d, "创建多条线段"); !failure.isEmpty())
                             return failure;
                         return SetSegments(d, LastChild(Root(d).GetGeoManager()),
                                            {{-0.05, kLayer, kBaseLength + 0.05, kLayer}});
                     }});
    steps.push_back({QStringLiteral("right-click the segments → 生成节理"), {},
                     [](PreShellTestDriver& d) { return RightClick(Geometry(d, 2), "生成节理"); }});
    steps.push_back({QStringLiteral("粘结单元 → 几何切割粘结单元, tick the joint's segments, 确定"),
                     QStringLiteral("tutorial-3-bonds-cut.png"), [](PreShellTestDriver& d) {
                         const QString segments = Geometry(d, 2) != nullptr ? Geometry(d, 2)->text(0) : QString();
                         return WithDialog(
                             d,
                             [segments](QDialog& dialog) {
                                 Tick(dialog, {segments});
                                 Click(dialog, "PushButtonOK");
                             },
                             [&d] { return Menu(d, "几何切割粘结单元"); });
                     }});
    steps.push_back({QStringLiteral("the joint group's panel: 节理隙宽 0 mm, 摩擦系数 0.3, 节理刚度 1e9 Pa, 保存"), {},
                     [](PreShellTestDriver& d) {
                         return FillAndSave(d, LastChild(Root(d).GetJointManager()),
                                            {{"doubleSpinBoxJointWidth", "0"},
                                             {"doubleSpinBoxFrictionFactor", Num(kJointFriction)},
                                             {"lineEditYM", "1e9"}});
                     }});
    steps.push_back({QStringLiteral("创建多条线段: the walls, floor and both ends of the base; right-click → 生成固定线"), {},
                     [](PreShellTestDriver& d) {
                         if (QString failure = Menu(d, "创建多条线段"); !failure.isEmpty())
                             return failure;
                         if (QString failure = SetSegments(d, LastChild(Root(d).GetGeoManager()),
                                                           {{-0.05, 0, kBaseLength + 0.05, 0},
                                                            {0, 0, 0, kLayer},
                                                            {kBaseLength, 0, kBaseLength, kLayer}});
                             !failure.isEmpty())
                             return failure;
                         return RightClick(Geometry(d, 3), "生成固定线");
                     }});
    steps.push_back({QStringLiteral("材料属性 → 创建颗粒材料: 颗粒密度 2600, 杨氏模量 1e9 Pa, 摩擦系数 0.3"), {},
                     [](PreShellTestDriver& d) {
                         if (QString failure = Menu(d, "创建颗粒材料"); !failure.isEmpty())
                             return failure;
                         return FillAndSave(d, Newest<MGDiskMaterialTreeItem>(d),
                                            {{"lineEditDensity", "2600"},
                                             {"lineEditElasticModulus", "1e9"},
                                             {"lineEditFrictionCoefficient", Num(kJointFriction)}});
                     }});
    steps.push_back({QStringLiteral("创建粘结材料 and 创建线材料 with their defaults"), {}, [](PreShellTestDriver& d) {
                         if (QString failure = Menu(d, "创建粘结材料"); !failure.isEmpty())
                             return failure;
                         return Menu(d, "创建线材料");
                     }});
    steps.push_back({QStringLiteral("each group's panel: its material chosen, 保存"), {}, ChooseMaterials});
    steps.push_back({QStringLiteral("边界条件 → 创建重力场: Gx 9.8·sin 30°, Gy −9.8·cos 30° m/s², 保存"), {},
                     [slope](PreShellTestDriver& d) {
                         if (QString failure = Menu(d, "创建重力场"); !failure.isEmpty())
                             return failure;
                         return FillAndSave(d, LastChild(Root(d).GetBCTop()),
                                            {{"lineEditLnitialCoordinatesX", Num(9.8 * std::sin(slope))},
                                             {"lineEditLnitialCoordinatesY", Num(-9.8 * std::cos(slope))}});
                     }});
    steps.push_back({QStringLiteral("散体单元 → 全选颗粒, 已选颗粒添加至自由分组"), {}, [](PreShellTestDriver& d) {
                         if (QString failure = Menu(d, "全选颗粒"); !failure.isEmpty())
                             return failure;
                         return Menu(d, "已选颗粒添加至自由分组");
                     }});
    steps.push_back({QStringLiteral("the free group's panel: 已施加边界条件 → 添加 the gravity; 无咬合节理接触模型 → 添加 the joint; 保存"),
                     QStringLiteral("tutorial-4-free-group.png"), [](PreShellTestDriver& d) {
                         MGTreeItemBase* group = Newest<MGDiskFreeGroupTreeItem>(d);
                         QWidget* panel = Panel(d, group);
                         if (panel == nullptr)
                             return QStringLiteral("no free group panel");
                         for (const char* button : {"pushButtonAddBC", "pushButtonAddJoint"})
                         {
                             const QString failure = WithDialog(
                                 d,
                                 [](QDialog& dialog) {
                                     Click(dialog, "PushButtonAddAll");
                                     Click(dialog, "PushButtonOK");
                                 },
                                 [panel, button] {
                                     Click(*panel, button);
                                     return QString();
                                 });
                             if (!failure.isEmpty())
                                 return QString::fromLatin1(button) + QStringLiteral(": ") + failure;
                         }
                         return Save(*panel);
                     }});
    AddSolverSteps(steps,
                   QStringLiteral("求解器 → 创建常规DDA求解器: 计算范围 (−0.1, −0.1)–(1.1, 0.4) m, 时间步长 1e-4 s, "
                                  "总计算时间 0.5 s, 保存间隔 100 ×时步"),
                   {{"lineEditXmin", "-0.1"},
                    {"lineEditYmin", "-0.1"},
                    {"lineEditXmax", "1.1"},
                    {"lineEditYmax", "0.4"},
                    {"lineEditTimeStep", "1e-4"},
                    {"lineEditConvergenceCriterion", "0.5"}},
                   QStringLiteral("tutorial-5-solver.png"), taskFile, QStringLiteral("pre-slope.png"));
    return steps;
}

std::vector<CStep> CompressionSteps(const QString& taskFile)
{
    std::vector<CStep> steps;
    steps.push_back({QStringLiteral("创建矩形: the specimen, 基点 (0, 0), 长 0.4, 宽 0.8; 生成规则堆积颗粒, 半径 0.01 m"), {},
                     [](PreShellTestDriver& d) {
                         if (QString failure = Rectangle(d, 0, 0, kSpecimenWidth, kSpecimenHeight); !failure.isEmpty())
                             return failure;
                         return PackDisks(d, Geometry(d, 0));
                     }});
    steps.push_back({QStringLiteral("散体单元 → 全选颗粒, 粘结已选颗粒"), {}, BondAllDisks});
    steps.push_back({QStringLiteral("创建多条线段: the bottom plate (−0.1, 0)–(0.5, 0); right-click → 生成可动线"), {},
                     [](PreShellTestDriver& d) {
                         return SegmentsInto(d, {{-0.1, 0, kSpecimenWidth + 0.1, 0}}, "生成可动线");
                     }});
    steps.push_back({QStringLiteral("创建多条线段: the top plate (−0.1, 0.8)–(0.5, 0.8); right-click → 生成可动线"), {},
                     [](PreShellTestDriver& d) {
                         return SegmentsInto(d, {{-0.1, kSpecimenHeight, kSpecimenWidth + 0.1, kSpecimenHeight}},
                                             "生成可动线");
                     }});
    steps.push_back({QStringLiteral("材料属性 → 创建颗粒材料 (杨氏模量 1e10 Pa), 创建粘结材料, 创建线材料; each group's 材料"),
                     {}, [](PreShellTestDriver& d) {
                         if (QString failure = Menu(d, "创建颗粒材料"); !failure.isEmpty())
                             return failure;
                         if (QString failure = FillAndSave(d, Newest<MGDiskMaterialTreeItem>(d),
                                                           {{"lineEditDensity", "2600"},
                                                            {"lineEditElasticModulus", "1e10"},
                                                            {"lineEditFrictionCoefficient", "0.5"}});
                             !failure.isEmpty())
                             return failure;
                         if (QString failure = Menu(d, "创建粘结材料"); !failure.isEmpty())
                             return failure;
                         if (QString failure = Menu(d, "创建线材料"); !failure.isEmpty())
                             return failure;
                         return ChooseMaterials(d);
                     }});
    steps.push_back({QStringLiteral("each plate's panel: 移动模式 直线运动, 平移速度 0.1 m/s, 平移方向 (0, 1) and (0, −1), 保存"),
                     QStringLiteral("compression-1-plates.png"), [](PreShellTestDriver& d) {
                         auto* plates = Root(d).GetMovableLineManager();
                         if (plates->childCount() != 2)
                             return QStringLiteral("%1 movable-line groups").arg(plates->childCount());
                         for (int k = 0; k < 2; ++k)
                             if (QString failure =
                                     FillAndSave(d, dynamic_cast<MGTreeItemBase*>(plates->child(k)),
                                                 {{"comboBoxMoveMode", QStringLiteral("直线运动")},
                                                  {QStringLiteral("widgetMode1/平移速度"), Num(kPlateSpeed)},
                                                  {QStringLiteral("widgetMode1/平移方向Vx"), "0"},
                                                  {QStringLiteral("widgetMode1/平移方向Vy"), k == 0 ? "1" : "-1"}});
                                 !failure.isEmpty())
                                 return failure;
                         return QString();
                     }});
    steps.push_back({QStringLiteral("散体单元 → 全选颗粒, 已选颗粒添加至自由分组"), {}, [](PreShellTestDriver& d) {
                         if (QString failure = Menu(d, "全选颗粒"); !failure.isEmpty())
                             return failure;
                         return Menu(d, "已选颗粒添加至自由分组");
                     }});
    AddSolverSteps(steps,
                   QStringLiteral("创建常规DDA求解器: 计算范围 (−0.2, −0.2)–(0.6, 1.0) m, 时间步长 1e-5 s, "
                                  "总计算时间 0.05 s"),
                   {{"lineEditXmin", "-0.2"},
                    {"lineEditYmin", "-0.2"},
                    {"lineEditXmax", "0.6"},
                    {"lineEditYmax", "1.0"},
                    {"lineEditTimeStep", "1e-5"},
                    {"lineEditConvergenceCriterion", "0.05"}},
                   {}, taskFile, QStringLiteral("compression-2-solver.png"));
    return steps;
}
} // namespace TutorialModels
