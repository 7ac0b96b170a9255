// The tutorial's jointed slope as steps through the window (see TutorialModels.h).
#include "TutorialModels.h"

#include "CDialogRunner.h"
#include "MGProjectWidget.h"
#include "PreShellTestDriver.h"
#include "DrawerWidget.h"
#include "frame/MGDock.h"
#include "frame/MGRibbonBar.h"
#include "frame/MGRibbonGroup.h"
#include "frame/MGRibbonPage.h"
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
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

#include <array>
#include <optional>
#include <tuple>
#include <cmath>
#include <vector>

namespace TutorialModels
{
namespace
{
using Fields = std::vector<std::pair<QString, QString>>;

// Both helpers dereference at once, so the window must already have its project widget and root
// item. Project() is also where WithDialog swaps the dialog runner and where Panel sends its
// clicks.
MGProjectWidget& Project(PreShellTestDriver& d) { return *d.Window().GetProjectWidget(); }
MGModelTreeItem& Root(PreShellTestDriver& d) { return *Project(d).GetRootItem(); }

QString Num(double value) { return QString::number(value, 'g', 10); }

// Every item below `node`, depth first, in tree order.
void Walk(QTreeWidgetItem* node, const std::function<void(MGTreeItemBase&)>& visit)
{
    // The starting node itself is not visited, and a parent is visited before its children. The
    // visitors in this file only read or record items; one that added or removed items would
    // change the child counts this loop runs on.
    for (int i = 0; i < node->childCount(); ++i)
    {
        // A child of another class is not reported, but the recursion below still goes into it, so
        // items under it are found.
        if (auto* item = dynamic_cast<MGTreeItemBase*>(node->child(i)))
            visit(*item);
        Walk(node->child(i), visit);
    }
}

// The last child of `node` (the one a command just made); null when it has none.
MGTreeItemBase* LastChild(QTreeWidgetItem* node)
{
    // This finds a new item only as long as commands append at the end of their manager, and only
    // if it is fetched before another command adds a sibling. A last child of another class also
    // gives null.
    return node != nullptr && node->childCount() > 0
               ? dynamic_cast<MGTreeItemBase*>(node->child(node->childCount() - 1))
               : nullptr;
}

// Clicks the button of that text on that ribbon page, as a user clicks it: a command the page
// does not show under that text fails the step.
QString Ribbon(PreShellTestDriver& d, const char* page, const char* command)
{
    // Page titles and button texts are compared exactly, and the first match is clicked. The
    // searches go through the page's groups, so a button of the same text on another page is not
    // taken by mistake.
    const QString title = QString::fromUtf8(page), text = QString::fromUtf8(command);
    for (MGRibbonPage* ribbonPage : d.Window().GetRibbonBar()->Pages())
        if (ribbonPage->Title() == title)
            for (MGRibbonGroup* group : ribbonPage->Groups())
                for (QToolButton* button : group->findChildren<QToolButton*>())
                    if (button->text() == text)
                    {
                        // click() runs the directly connected handlers before it returns, so the
                        // tree can be read right after. The empty result says that the button was
                        // found, not that its command succeeded; a failed command shows up when a
                        // later helper misses its item.
                        button->click();
                        return {};
                    }
    return QStringLiteral("no button %1 on the ribbon page %2").arg(text, title);
}

// Opens the item's right-click menu and chooses the entry, as a click would.
QString RightClick(MGTreeItemBase* item, const char* entry)
{
    // LastChild, Geometry and Newest may return null, so callers can pass their result straight in
    // and get the missing item reported together with the entry it was meant for.
    if (item == nullptr)
        return QStringLiteral("no item for ") + QString::fromUtf8(entry);
    if (!ChooseInContextMenu(*item, QString::fromUtf8(entry)))
        return QStringLiteral("no menu entry ") + QString::fromUtf8(entry);
    // Objects the entry handed to deleteLater() are destroyed here instead of waiting for an event
    // loop to run. Later searches with findChildren then do not meet widgets that are already on
    // their way out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return {};
}

// Runs `command` with the next dialog, titled `title`, answered by `answer` (which ticks, fills
// and clicks as the user would), and the window's own scripted runner back afterwards.
QString WithDialog(PreShellTestDriver& d, const QString& title, const std::function<void(QDialog&)>& answer,
                   const std::function<QString()>& command)
{
    // The runner lives on this stack frame and the project holds only its address. The command
    // must therefore open its dialog, and have it answered, before it returns; a dialog opened
    // later would meet the window's own runner.
    CFunctionDialogRunner runner;
    runner.Queue(CFunctionDialogRunner::AndResult(answer));
    Project(d).SetDialogRunner(&runner);
    // The answer runs inside this call. It returns nothing, so callers that need to know whether
    // their clicks worked capture a failure string by reference and look at it after WithDialog
    // returns.
    const QString failure = command();
    // The window's runner goes back before any result is looked at. With an early return above
    // this line the project would be left with a pointer to a destroyed local.
    Project(d).SetDialogRunner(&d.Dialogs());
    if (!failure.isEmpty())
        return failure;
    // Failures are reported in the order of their causes: first the command's own, then no dialog
    // at all, then a dialog with another title. The title is checked after the fact, so a wrong
    // dialog has by then already received the answer.
    if (runner.titles.empty())
        return QStringLiteral("no dialog");
    return runner.titles.front() == title ? QString() : QStringLiteral("the dialog is titled ") + runner.titles.front();
}

// Ticks the rows of the dialog's lists whose first text is one of `names`.
void Tick(QDialog& dialog, const QStringList& names)
{
    // Rows are only ever ticked, never cleared, so a row the dialog shows ticked stays so. A name
    // that matches no row is passed over without a failure, and in trees only the top-level rows
    // are looked at. Callers must therefore pass the exact texts of the rows.
    for (QListWidget* list : dialog.findChildren<QListWidget*>())
        for (int row = 0; row < list->count(); ++row)
            if (names.contains(list->item(row)->text()))
                list->item(row)->setCheckState(Qt::Checked);
    for (QTreeWidget* tree : dialog.findChildren<QTreeWidget*>())
        for (int row = 0; row < tree->topLevelItemCount(); ++row)
            if (names.contains(tree->topLevelItem(row)->text(0)))
                tree->topLevelItem(row)->setCheckState(0, Qt::Checked);
}

// Clicks the button (a push or tool button) that reads `text`; "" when there is one.
QString Press(QWidget& parent, const QString& text)
{
    // The search covers all descendants and takes the first exact match. Where several sections
    // have a button of the same text, pass the section instead of the whole panel, as
    // AddToTheFreeGroup does with "添加".
    for (QAbstractButton* button : parent.findChildren<QAbstractButton*>())
        if (button->text() == text)
        {
            // If the button opens a dialog through the project's runner, that dialog is answered
            // within this call, which is why WithDialog can use Press as its command.
            button->click();
            return {};
        }
    return QStringLiteral("no button ") + text;
}

// The content of the panel's section (a drawer) whose title reads `title`; null when none.
QWidget* Section(QWidget& panel, const QString& title)
{
    // Drawers without a title label are skipped before their text is read. The content widget is
    // returned rather than the drawer, so a search in it is confined to that section.
    for (DrawerWidget* drawer : panel.findChildren<DrawerWidget*>())
        if (drawer->TitleLabel() != nullptr && drawer->TitleLabel()->text() == title)
            return drawer->ContentWidget();
    return nullptr;
}

bool IsInput(const QWidget* widget)
{
    // QAbstractSpinBox covers both the whole-number and the decimal spin box. A null widget gives
    // false, because qobject_cast passes null through.
    return qobject_cast<const QLineEdit*>(widget) != nullptr || qobject_cast<const QComboBox*>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

// A field's label: text that ends with a colon (units and "~" do not).
bool IsFieldLabel(const QWidget* widget)
{
    // Both the ASCII colon and the full-width one (U+FF1A) count, since the panels use both: "x0:"
    // and "基点：". Null, as a spacer or a nested layout gives for its widget, is not a label.
    const auto* label = qobject_cast<const QLabel*>(widget);
    return label != nullptr && (label->text().endsWith(QLatin1Char(':')) || label->text().endsWith(QChar(0xFF1A)));
}

// The input widgets of a layout item in order: the widget itself, or those inside it or inside a
// nested layout (not the editor inside a combo or spin box).
void InputsOf(QLayoutItem* item, std::vector<QWidget*>& out)
{
    // A layout item is a widget, a nested layout or a spacer; a spacer meets neither branch and
    // adds nothing.
    if (QWidget* widget = item->widget())
    {
        // findChildren also returns the line edit that a spin box contains. For a frame holding
        // one spin box it gives the spin box and its editor; the editor's parent is itself an
        // input, so only the spin box is kept. Otherwise one field would count as two and a range
        // "a ~ b" would go into the wrong widgets.
        if (IsInput(widget))
            out.push_back(widget);
        else
            for (QWidget* child : widget->findChildren<QWidget*>())
                if (IsInput(child) && !IsInput(child->parentWidget()))
                    out.push_back(child);
    }
    else if (QLayout* layout = item->layout())
        for (int i = 0; i < layout->count(); ++i)
            InputsOf(layout->itemAt(i), out);
}

// The layout below `layout` that holds `widget` itself, with its index there.
QLayout* HoldingLayout(QLayout* layout, const QWidget* widget, int& index)
{
    // The null test in the loop condition lets the recursion pass on item->layout() unchecked,
    // which is null for widgets and spacers.
    for (int i = 0; layout != nullptr && i < layout->count(); ++i)
    {
        QLayoutItem* item = layout->itemAt(i);
        // Only layouts are descended, not the layouts of child widgets. That is enough for
        // FieldsBeside, which starts from the layout of the label's own parent widget.
        if (item->widget() == widget)
        {
            // The index is written only on a hit and counts within the innermost layout, the one
            // returned. On a miss the caller's value stays as it was.
            index = i;
            return layout;
        }
        if (QLayout* found = HoldingLayout(item->layout(), widget, index))
            return found;
    }
    return nullptr;
}

// The inputs a user reads as the label's field: those that follow the label in its layout, up to
// the next field's label. The label is looked for among those the user can see in `scope` first.
std::vector<QWidget*> FieldsBeside(QWidget& scope, const QString& text)
{
    // The first match is kept unless it is hidden and a later one is visible. With a hidden A,
    // then visible B and C of the same text, B is chosen. isVisibleTo() asks whether the label
    // would show if `scope` did, so the choice also works for a panel that is not on the screen.
    QLabel* label = nullptr;
    for (QLabel* candidate : scope.findChildren<QLabel*>())
        if (candidate->text() == text &&
            (label == nullptr || (!label->isVisibleTo(&scope) && candidate->isVisibleTo(&scope))))
            label = candidate;
    // Without a label or a layout that holds it, the loop below does not run and the list stays
    // empty. Fill then reports the field as missing.
    std::vector<QWidget*> inputs;
    int index = -1;
    QLayout* layout = label != nullptr && label->parentWidget() != nullptr
                          ? HoldingLayout(label->parentWidget()->layout(), label, index)
                          : nullptr;
    // "Follow" means a higher item index, which in a grid is the order in which items were added,
    // not their place on the screen. For the row "X:", box, "~", box, "m", "Y:", box, the label
    // "X:" yields two inputs: "~" and "m" have no colon and hold no input, and "Y:" ends the loop.
    for (int i = index + 1; layout != nullptr && i < layout->count(); ++i)
    {
        if (IsFieldLabel(layout->itemAt(i)->widget()))
            break;
        InputsOf(layout->itemAt(i), inputs);
    }
    return inputs;
}

// Types or picks one value into the input, as a user does.
QString Enter(QWidget& input, const QString& value)
{
    // setText() emits textChanged but neither textEdited nor editingFinished, so a panel gets the
    // value by reading the field or by listening to textChanged.
    if (auto* edit = qobject_cast<QLineEdit*>(&input))
        edit->setText(value);
    else if (auto* combo = qobject_cast<QComboBox*>(&input))
    {
        // The match is exact and case-sensitive, so the value must be the entry's full text. A
        // missing entry is a failure here, as setCurrentIndex(-1) would merely clear the choice.
        const int index = combo->findText(value);
        if (index < 0)
            return QStringLiteral("no choice ") + value;
        // As a user's pick: the index and the pick's own signal.
        combo->setCurrentIndex(index);
        // setCurrentIndex() never emits activated, and emits currentIndexChanged only when the
        // index changes. A panel that listens to activated therefore hears of the pick even if the
        // entry was already the current one.
        emit combo->activated(index);
    }
    else if (auto* spin = qobject_cast<QDoubleSpinBox*>(&input))
        spin->setValue(value.toDouble());
    else if (auto* whole = qobject_cast<QSpinBox*>(&input))
        whole->setValue(value.toInt());
    else
        return QStringLiteral("not an input");
    return {};
}

// Fills fields by the labels the user reads beside them. A name "section/label" looks for the
// label inside the section of that title only; a value "a ~ b" fills the label's two inputs (a
// range). "" when every field was found.
QString Fill(QWidget& whole, const Fields& fields)
{
    // Fields are filled in the order given and each label is looked up afresh, so a choice that
    // changes the panel belongs before the fields that depend on it. The first failure ends the
    // loop, with the earlier fields already entered but not saved.
    for (const auto& [path, value] : fields)
    {
        QWidget* scope = &whole;
        QString label = path;
        // The first slash splits the name: "位置/x0:" looks for "x0:" in the section "位置". This is
        // needed where several sections repeat a label. A name without a slash is searched for in
        // the whole widget.
        if (const qsizetype slash = path.indexOf(QLatin1Char('/')); slash > 0)
        {
            scope = Section(whole, path.left(slash));
            label = path.mid(slash + 1);
            if (scope == nullptr)
                return QStringLiteral("no section ") + path.left(slash);
        }
        // The separator includes its spaces: "-0.1 ~ 1.1" gives two values, and a text without " ~
        // " gives one.
        const QStringList values = value.split(QStringLiteral(" ~ "));
        const std::vector<QWidget*> inputs = FieldsBeside(*scope, label);
        // Too few inputs is a failure, before anything of this field is entered. Inputs beyond the
        // number of values are left untouched.
        if (inputs.size() < static_cast<std::size_t>(values.size()))
            return QStringLiteral("no field ") + path;
        for (qsizetype k = 0; k < values.size(); ++k)
            if (QString failure = Enter(*inputs[static_cast<std::size_t>(k)], values[k]); !failure.isEmpty())
                return path + QStringLiteral(": ") + failure;
    }
    return {};
}

// Presses the panel's "保存".
QString Save(QWidget& panel) { return Press(panel, QStringLiteral("保存")); }

// Shows the item's panel in the property dock, as a click on the item does.
QWidget* Panel(PreShellTestDriver& d, MGTreeItemBase* item)
{
    if (item == nullptr)
        return nullptr;
    // Clicking the root first makes the item's click a change of item even when its panel was the
    // last one shown.
    Project(d).HandleItemClicked(Project(d).GetRootItem());
    Project(d).HandleItemClicked(item);
    // The dock is found by its object name and its current content is returned without a check
    // that it belongs to the item. Fetch the panel again in each step instead of keeping the
    // pointer, since the next click can replace the content.
    auto* dock = d.Window().findChild<MGDock*>(QStringLiteral("属性窗口"));
    return dock != nullptr ? dock->Content() : nullptr;
}

// Fills the item's panel and presses its "保存".
QString FillAndSave(PreShellTestDriver& d, MGTreeItemBase* item, const Fields& fields)
{
    // A null item ends here as "no panel", so results of LastChild and Newest can be passed in
    // directly. If a field fails, "保存" is not pressed.
    QWidget* panel = Panel(d, item);
    if (panel == nullptr)
        return QStringLiteral("no panel");
    if (QString failure = Fill(*panel, fields); !failure.isEmpty())
        return failure;
    return Save(*panel);
}

// The rows of a segment or polygon item's panel table (a segment "X1 Y1 X2 Y2" or a vertex "X Y" a
// row; `add` and `remove` are the panel's buttons for a further row and one less), then "保存".
template <std::size_t N>
QString SetRows(PreShellTestDriver& d, MGTreeItemBase* item, const std::vector<std::array<double, N>>& rows,
                const QString& add, const QString& remove)
{
    // The first table view in the panel is taken, so this suits panels with a single table.
    QWidget* panel = Panel(d, item);
    auto* table = panel != nullptr ? panel->findChild<QTableView*>() : nullptr;
    if (table == nullptr)
        return QStringLiteral("no table");
    QAbstractItemModel& model = *table->model();
    // One press is expected to change the count by one, and the count is read again after each.
    // The guard ends the loop after 100 presses, so a button that has no effect becomes the
    // failure below instead of an endless loop; a table may differ from `rows` by at most 100
    // rows.
    for (int guard = 0; model.rowCount() != static_cast<int>(rows.size()) && guard < 100; ++guard)
        if (QString failure = Press(*panel, model.rowCount() < static_cast<int>(rows.size()) ? add : remove);
            !failure.isEmpty())
            return failure;
    if (model.rowCount() != static_cast<int>(rows.size()))
        return QStringLiteral("the table has %1 rows").arg(model.rowCount());
    // The values go to the model as text, without opening an editor in the view. The check above
    // makes the model's row count equal to rows.size(), which keeps the index into `rows` in
    // range. The slope's joint, for example, becomes the cells "-0.05", "0.1", "1.05", "0.1".
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < static_cast<int>(N); ++column)
            model.setData(model.index(row, column), Num(rows[static_cast<std::size_t>(row)][column]));
    return Save(*panel);
}

// Naming the type with four columns here lets callers pass nested braces; the template's N cannot
// be deduced from them.
QString SetSegments(PreShellTestDriver& d, MGTreeItemBase* item, const std::vector<std::array<double, 4>>& segments)
{
    return SetRows(d, item, segments, QStringLiteral("新增"), QStringLiteral("删除"));
}

// A new rectangle: "基点：" 左下端点 at "x0:", "y0:", "长:" × "宽:".
QString Rectangle(PreShellTestDriver& d, double x, double y, double length, double width)
{
    // The command takes no dimensions: it creates the item, and the panel then gives it its place
    // and size.
    if (QString failure = Ribbon(d, "几何管理", "创建矩形"); !failure.isEmpty())
        return failure;
    // The base point comes before x0 and y0, because it decides which corner of the rectangle they
    // describe.
    return FillAndSave(d, LastChild(Root(d).GetGeoManager()),
                       {{QStringLiteral("位置/基点："), QStringLiteral("左下端点")},
                        {QStringLiteral("位置/x0:"), Num(x)},
                        {QStringLiteral("位置/y0:"), Num(y)},
                        {QStringLiteral("尺寸/长:"), Num(length)},
                        {QStringLiteral("尺寸/宽:"), Num(width)}});
}

// "散体单元" → "全选颗粒", then "粘结已选颗粒": every disk bonded to its neighbours.
QString BondAllDisks(PreShellTestDriver& d)
{
    // The bonding command works on the current selection, so the order matters. The commands leave
    // the selection to later steps, and those that need another one must set it themselves.
    if (QString failure = Ribbon(d, "散体单元", "全选颗粒"); !failure.isEmpty())
        return failure;
    return Ribbon(d, "散体单元", "粘结已选颗粒");
}

// "生成规则堆积颗粒" on the rectangle: in the dialog "生成颗粒", the packing and the tutorial's
// radius, then "确定生成".
QString PackDisks(PreShellTestDriver& d, MGTreeItemBase* rectangle, const char* packing)
{
    const QString mode = QString::fromUtf8(packing);
    QString failure;
    // Two texts come out of this: `missing` tells that the menu entry or the dialog was not there,
    // `failure` what went wrong inside it. Holding `failure` by reference is valid because the
    // dialog is answered before WithDialog returns. The confirming button is pressed only when
    // both fields were filled.
    const QString missing = WithDialog(
        d, QStringLiteral("生成颗粒"),
        [&failure, mode](QDialog& dialog) {
            failure = Fill(dialog, {{QStringLiteral("填充模式:"), mode}, {QStringLiteral("半径:"), Num(kRadius)}});
            if (failure.isEmpty())
                failure = Press(dialog, QStringLiteral("确定生成"));
        },
        [&d, rectangle] { return RightClick(rectangle, "生成规则堆积颗粒"); });
    return !missing.isEmpty() ? missing : failure;
}

// The index counts from 0 in the order of creation. In the slope, 0 is the base, 1 the block, 2
// the joint's segments and 3 the walls. A geometry step inserted between them shifts the later
// numbers, and the steps that use them must follow.
MGTreeItemBase* Geometry(PreShellTestDriver& d, int index)
{
    auto* manager = Root(d).GetGeoManager();
    return index < manager->childCount() ? dynamic_cast<MGTreeItemBase*>(manager->child(index)) : nullptr;
}

// The newest item the model tree holds of the class T.
template <class T> T* Newest(PreShellTestDriver& d)
{
    // Each match replaces the one before, so the result is the last in tree order. That is the
    // newest only as long as new items are appended after the existing ones of their class. Null
    // when there is none.
    T* found = nullptr;
    Walk(&Root(d), [&found](MGTreeItemBase& item) {
        if (auto* t = dynamic_cast<T*>(&item))
            found = t;
    });
    return found;
}

// Gives every disk material group, bond group, fixed-line and movable-line group the newest material
// of its kind, through its panel's material choice ("材料：", "固定线材料：", "可动线材料：") and
// "保存".
QString ChooseMaterials(PreShellTestDriver& d)
{
    // A missing material gives an empty name. The wedge creates no line material, but it has no
    // fixed or movable line either, so its empty name is never entered.
    const auto name = [](MGTreeItemBase* material) { return material != nullptr ? material->text(0) : QString(); };
    const QString disk = name(Newest<MGDiskMaterialTreeItem>(d));
    const QString bond = name(Newest<MGBondMaterialTreeItem>(d));
    const QString line = name(Newest<MGLineMaterialTreeItem>(d));
    // The groups are gathered first and edited afterwards, so that saving a panel cannot disturb
    // the tree while it is being walked. The pointers must stay valid through the saves of the
    // other groups.
    std::vector<std::tuple<MGTreeItemBase*, QString, QString>> choices;
    // Only groups present at this moment are served, so this must run after the disks, bonds,
    // lines and materials are made.
    Walk(&Root(d), [&](MGTreeItemBase& item) {
        if (dynamic_cast<MGDiskMaterialGroupTreeItem*>(&item) != nullptr)
            choices.emplace_back(&item, QStringLiteral("材料："), disk);
        else if (dynamic_cast<MGBondTreeItem*>(&item) != nullptr)
            choices.emplace_back(&item, QStringLiteral("材料："), bond);
        else if (dynamic_cast<MGFixedLineTreeItem*>(&item) != nullptr)
            choices.emplace_back(&item, QStringLiteral("固定线材料："), line);
        else if (dynamic_cast<MGMovableLineTreeItem*>(&item) != nullptr)
            choices.emplace_back(&item, QStringLiteral("可动线材料："), line);
    });
    // The first group that fails ends the loop, and its name goes in front of the message, since
    // the same labels occur in several panels.
    for (const auto& [group, label, material] : choices)
        if (QString failure = FillAndSave(d, group, {{label, material}}); !failure.isEmpty())
            return group->text(0) + QStringLiteral(": ") + failure;
    return {};
}

// "添加常规DDA求解器" with its panel's fields, then "导出求解文件" to `taskFile`.
void AddSolverSteps(std::vector<CStep>& steps, const QString& name, const Fields& fields, const QString& picture,
                    const QString& taskFile, const QString& exportPicture)
{
    // The lambda copies the fields, as it runs long after this function has returned and its
    // arguments are gone. It enters the values without pressing "保存", so the export step relies on
    // the panel and its item having taken them as they were entered.
    steps.push_back({name, picture, [fields](PreShellTestDriver& d) {
                         if (QString failure = Ribbon(d, "求解器", "添加常规DDA求解器"); !failure.isEmpty())
                             return failure;
                         QWidget* panel = Panel(d, LastChild(Root(d).GetSolverManager()));
                         if (panel == nullptr)
                             return QStringLiteral("no solver panel");
                         return Fill(*panel, fields);
                     }});
    // The panel is opened anew, since the picture and the pause between two steps may lie in
    // between. The solver must still be the last child of its manager.
    steps.push_back({QStringLiteral("导出求解文件"), exportPicture, [taskFile](PreShellTestDriver& d) {
                         QWidget* panel = Panel(d, LastChild(Root(d).GetSolverManager()));
                         if (panel == nullptr)
                             return QStringLiteral("no solver panel");
                         // The file name is queued before the button is pressed, because the file
                         // prompt is answered during the click.
                         d.Prompt().QueueFileName(taskFile.toStdString());
                         return Press(*panel, QStringLiteral("导出求解文件"));
                     }});
}

// A segment set of one segment, then the right-click entry on it (a joint, a fixed or movable line).
QString SegmentsInto(PreShellTestDriver& d, const std::vector<std::array<double, 4>>& segments, const char* entry)
{
    // `segments` may hold more than one segment; the entry is applied to the whole set. The
    // segments are saved first, so that the joint or line is made from them and not from the
    // values a new set starts with.
    if (QString failure = Ribbon(d, "几何管理", "创建多条线段"); !failure.isEmpty())
        return failure;
    MGTreeItemBase* item = LastChild(Root(d).GetGeoManager());
    if (QString failure = SetSegments(d, item, segments); !failure.isEmpty())
        return failure;
    return RightClick(item, entry);
}
// The free group's panel: under "已施加边界条件" and under "无咬合节理接触模型" press "添加"; in each
// dialog tick the rows named (all of them by its "全选" where none are named, no dialog where the
// section is left out) and confirm with "添加边界条件", the button of both; then "保存".
QString AddToTheFreeGroup(PreShellTestDriver& d, MGTreeItemBase* group, const std::optional<QStringList>& conditions,
                          const std::optional<QStringList>& joints)
{
    QWidget* panel = Panel(d, group);
    if (panel == nullptr)
        return QStringLiteral("no free group panel");
    // The optionals have three cases: no value skips the section, an empty list presses "全选", and
    // a list of names ticks just those rows. The tuples refer to the parameters, which outlive the
    // array.
    const std::tuple<const char*, const char*, const std::optional<QStringList>&> sections[] = {
        {"已施加边界条件", "选择边界条件", conditions}, {"无咬合节理接触模型", "设置无咬合节理", joints}};
    for (const auto& [title, dialogTitle, names] : sections)
    {
        if (!names)
            continue;
        // The section is kept so that its own "添加" is pressed; a search through the whole panel
        // would find the first section's button for both.
        QWidget* section = Section(*panel, QString::fromUtf8(title));
        if (section == nullptr)
            return QStringLiteral("no section ") + QString::fromUtf8(title);
        QString failure;
        // `names` and `failure` are captured by reference, which holds because the dialog is
        // finished within this call.
        const QString missing = WithDialog(
            d, QString::fromUtf8(dialogTitle),
            [&failure, &names](QDialog& dialog) {
                if (names->isEmpty())
                    failure = Press(dialog, QStringLiteral("全选"));
                else
                    Tick(dialog, *names);
                if (failure.isEmpty())
                    failure = Press(dialog, QStringLiteral("添加边界条件"));
            },
            [section] { return Press(*section, QStringLiteral("添加")); });
        // Either text can be empty, so joining them shows whichever is set. Returning here also
        // skips "保存" for what an earlier section has added.
        if (!missing.isEmpty() || !failure.isEmpty())
            return QString::fromUtf8(title) + QStringLiteral(": ") + missing + failure;
    }
    return Save(*panel);
}

// The newest free group: its one condition and its one joint group, each by "全选".
QString AddConditionsToTheFreeGroup(PreShellTestDriver& d)
{
    // QStringList() gives an optional that holds an empty list, hence "全选". Writing {} instead
    // would give an empty optional and skip the section.
    return AddToTheFreeGroup(d, Newest<MGDiskFreeGroupTreeItem>(d), QStringList(), QStringList());
}

} // namespace

MGTreeItemBase* FindItem(PreShellTestDriver& driver, const QString& text)
{
    // The first match in tree order wins, the opposite of Newest. The text must equal the first
    // column exactly; the root itself is not considered, and null means no match.
    MGTreeItemBase* found = nullptr;
    Walk(&Root(driver), [&](MGTreeItemBase& item) {
        if (found == nullptr && item.text(0) == text)
            found = &item;
    });
    return found;
}

// Building the list touches no window; each step works when its run function is called. The steps
// find their items by position, so they must run in order, once, in a window without earlier
// geometry.
std::vector<CStep> SlopeSteps(const QString& taskFile)
{
    // Radians for std::sin and std::cos: 30 degrees become about 0.5236. The model itself stays
    // level, and the gravity step tilts the load instead.
    const double slope = kSlopeDegrees * M_PI / 180.0;
    std::vector<CStep> steps;
    steps.push_back({QStringLiteral("几何管理 → 创建矩形: the base, 基点 左下端点, x0 0, y0 0, 长 1, 宽 0.1"),
                     {},
                     [](PreShellTestDriver& d) { return Rectangle(d, 0, 0, kBaseLength, kLayer); }});
    // The block starts at y = 0.1, exactly the top of the base, so the two meet along the line
    // where the joint is laid later.
    steps.push_back({QStringLiteral("创建矩形: the block, x0 0.06, y0 0.1, 长 0.3, 宽 0.1"),
                     QStringLiteral("tutorial-1-geometry.png"),
                     [](PreShellTestDriver& d) { return Rectangle(d, kBlockX, kLayer, kBlockLength, kLayer); }});
    steps.push_back({QStringLiteral("right-click the base → 生成规则堆积颗粒, 方形堆积, 半径 0.01 m"),
                     {},
                     [](PreShellTestDriver& d) { return PackDisks(d, Geometry(d, 0), kSquarePacking); }});
    steps.push_back({QStringLiteral("right-click the block → 生成规则堆积颗粒"), QStringLiteral("tutorial-2-disks.png"),
                     [](PreShellTestDriver& d) { return PackDisks(d, Geometry(d, 1), kSquarePacking); }});
    // This bonds neighbours across the contact of base and block as well. The cut further down
    // undoes that, so it has to come after this step.
    steps.push_back({QStringLiteral("散体单元 → 全选颗粒, 粘结已选颗粒"), {}, BondAllDisks});
    steps.push_back(
        {QStringLiteral("几何管理 → 创建多条线段: the joint (−0.05, 0.1)–(1.05, 0.1), 保存"),
         {},
         [](PreShellTestDriver& d) {
             if (QString failure = Ribbon(d, "几何管理", "创建多条线段"); !failure.isEmpty())
                 return failure;
             return SetSegments(d, LastChild(Root(d).GetGeoManager()), {{-0.05, kLayer, kBaseLength + 0.05, kLayer}});
         }});
    // Index 2 is the set of segments from the step before, after base and block.
    steps.push_back({QStringLiteral("right-click the segments → 生成节理"), {}, [](PreShellTestDriver& d) {
                         return RightClick(Geometry(d, 2), "生成节理");
                     }});
    // The cut needs both the bonds and the segments. The segments' name is read from the tree, so
    // the tick follows whatever name the item was given.
    steps.push_back({QStringLiteral("粘结单元 → 几何切割粘结单元, tick the joint's segments, 确定"),
                     QStringLiteral("tutorial-3-bonds-cut.png"), [](PreShellTestDriver& d) {
                         const QString segments = Geometry(d, 2) != nullptr ? Geometry(d, 2)->text(0) : QString();
                         QString failure;
                         const QString missing = WithDialog(
                             d, QStringLiteral("几何切割单元"),
                             [segments, &failure](QDialog& dialog) {
                                 Tick(dialog, {segments});
                                 failure = Press(dialog, QStringLiteral("确定"));
                             },
                             [&d] { return Ribbon(d, "粘结单元", "几何切割粘结单元"); });
                         return !missing.isEmpty() ? missing : failure;
                     }});
    // The group that "生成节理" made is the only or last child of the joint manager at this point.
    steps.push_back({QStringLiteral("the joint group's panel: 节理隙宽 0 mm, 摩擦系数 0.3, 节理刚度 1e9 Pa, 保存"),
                     {},
                     [](PreShellTestDriver& d) {
                         return FillAndSave(d, LastChild(Root(d).GetJointManager()),
                                            {{QStringLiteral("节理隙宽："), "0"},
                                             {QStringLiteral("摩擦系数："), Num(kJointFriction)},
                                             {QStringLiteral("节理刚度："), "1e9"}});
                     }});
    // The floor runs along y = 0 and overhangs the base by 0.05 at each end. The end walls stop at
    // y = 0.1, the top of the base, so they hold the base but leave the block above free to slide.
    steps.push_back(
        {QStringLiteral("创建多条线段: the walls, floor and both ends of the base; right-click → 生成固定线"),
         {},
         [](PreShellTestDriver& d) {
             if (QString failure = Ribbon(d, "几何管理", "创建多条线段"); !failure.isEmpty())
                 return failure;
             if (QString failure = SetSegments(
                     d, LastChild(Root(d).GetGeoManager()),
                     {{-0.05, 0, kBaseLength + 0.05, 0}, {0, 0, 0, kLayer}, {kBaseLength, 0, kBaseLength, kLayer}});
                 !failure.isEmpty())
                 return failure;
             return RightClick(Geometry(d, 3), "生成固定线");
         }});
    steps.push_back({QStringLiteral("材料属性 → 创建颗粒材料: 颗粒密度 2600, 杨氏模量 1e9 Pa, 摩擦系数 0.3"),
                     {},
                     [](PreShellTestDriver& d) {
                         if (QString failure = Ribbon(d, "材料属性", "创建颗粒材料"); !failure.isEmpty())
                             return failure;
                         return FillAndSave(d, Newest<MGDiskMaterialTreeItem>(d),
                                            {{QStringLiteral("颗粒密度:"), "2600"},
                                             {QStringLiteral("杨氏模量:"), "1e9"},
                                             {QStringLiteral("摩擦系数:"), Num(kJointFriction)}});
                     }});
    // The line material is for the fixed lines of the step before the materials; ChooseMaterials
    // would have no name to give them without it.
    steps.push_back({QStringLiteral("创建粘结材料 and 创建线材料 with their defaults"), {}, [](PreShellTestDriver& d) {
                         if (QString failure = Ribbon(d, "材料属性", "创建粘结材料"); !failure.isEmpty())
                             return failure;
                         return Ribbon(d, "材料属性", "创建线材料");
                     }});
    steps.push_back({QStringLiteral("each group's panel: its material chosen, 保存"), {}, ChooseMaterials});
    // Turning gravity by the slope's angle stands for turning the model. At 30 degrees Gx is 9.8 ·
    // 0.5 = 4.9 and Gy is −9.8 · 0.866 = −8.487, so the block is driven towards positive x. The
    // lambda copies the angle because it outlives this function.
    steps.push_back({QStringLiteral("边界条件 → 创建重力场: Gx 9.8·sin 30°, Gy −9.8·cos 30° m/s², 保存"),
                     {},
                     [slope](PreShellTestDriver& d) {
                         if (QString failure = Ribbon(d, "边界条件", "创建重力场"); !failure.isEmpty())
                             return failure;
                         return FillAndSave(d, LastChild(Root(d).GetBCTop()),
                                            {{QStringLiteral("Gx:"), Num(9.8 * std::sin(slope))},
                                             {QStringLiteral("Gy:"), Num(-9.8 * std::cos(slope))}});
                     }});
    steps.push_back({QStringLiteral("散体单元 → 全选颗粒, 已选颗粒添加至自由分组"), {}, [](PreShellTestDriver& d) {
                         if (QString failure = Ribbon(d, "散体单元", "全选颗粒"); !failure.isEmpty())
                             return failure;
                         return Ribbon(d, "散体单元", "已选颗粒添加至自由分组");
                     }});
    // Gravity and the joint group exist by now, and each is the only one of its kind, so "全选" in
    // both dialogs picks exactly these.
    steps.push_back(
        {QStringLiteral(
             "the free group's panel: 已施加边界条件 → 添加 the gravity; 无咬合节理接触模型 → 添加 the joint; 保存"),
         QStringLiteral("tutorial-4-free-group.png"), AddConditionsToTheFreeGroup});
    // With 0.5 s at 1e-4 s a step the run has 5000 steps, and saving every 100 steps gives 50
    // saves. The control mode is chosen before the total time, the field that belongs to it.
    AddSolverSteps(steps,
                   QStringLiteral("求解器 → 添加常规DDA求解器: 计算范围 (−0.1, −0.1)–(1.1, 0.4) m, 时间步长 1e-4 s, "
                                  "总计算时间 0.5 s, 保存间隔 100 ×时步"),
                   {{QStringLiteral("计算范围/X:"), "-0.1 ~ 1.1"},
                    {QStringLiteral("计算范围/Y:"), "-0.1 ~ 0.4"},
                    {QStringLiteral("计算控制模式："), QStringLiteral("总计算时间")},
                    {QStringLiteral("总计算时间："), "0.5"},
                    {QStringLiteral("时间步长："), "1e-4"},
                    {QStringLiteral("文件保存："), QStringLiteral("VXFP2文件")},
                    {QStringLiteral("保存间隔："), "100"}},
                   QStringLiteral("tutorial-5-solver.png"), taskFile, QStringLiteral("pre-slope.png"));
    return steps;
}

namespace
{
// "几何选择颗粒": in the dialog "几何选泽颗粒" move the geometry item of that name from "可用组" to
// "待选择组" ("添加"), keep "选择方式：" "增选" and press "确定".
QString SelectDisksInside(PreShellTestDriver& d, const QString& geometry)
{
    QString failure;
    const QString missing = WithDialog(
        d, QStringLiteral("几何选泽颗粒"),
        [&failure, geometry](QDialog& dialog) {
            // The dialog has more than one list, so this one is taken by its object name. Exactly
            // one row must match: with none there is nothing to choose, and two of the same name
            // could not be told apart.
            auto* available = dialog.findChild<QListWidget*>(QStringLiteral("listWidgetAllGroup"));
            const QList<QListWidgetItem*> rows =
                available != nullptr ? available->findItems(geometry, Qt::MatchExactly) : QList<QListWidgetItem*>();
            if (rows.size() != 1)
                failure = QStringLiteral("no geometry ") + geometry + QStringLiteral(" to choose");
            else
            {
                // "添加" moves the selected row, so the selection comes first. Each later stage runs
                // only while `failure` is empty, which keeps the first cause as the message.
                rows.front()->setSelected(true);
                failure = Press(dialog, QStringLiteral("添加"));
            }
            if (failure.isEmpty())
                failure = Fill(dialog, {{QStringLiteral("选择方式："), QStringLiteral("增选")}});
            if (failure.isEmpty())
                failure = Press(dialog, QStringLiteral("确定"));
        },
        [&d] { return Ribbon(d, "散体单元", "几何选择颗粒"); });
    return !missing.isEmpty() ? missing : failure;
}

// The wedge's geometry, disks, bonds, both joints and the cut, and the disks' material.
void AddWedgeModelSteps(std::vector<CStep>& steps)
{
    steps.push_back({QStringLiteral("创建矩形: x0 0, y0 0, 长 0.6, 宽 0.3; 生成规则堆积颗粒, 方形堆积, 半径 0.01 m; "
                                    "全选颗粒, 粘结已选颗粒"),
                     {},
                     [](PreShellTestDriver& d) {
                         // The rectangle becomes geometry 0, and the joints' segments after it
                         // become 1 and 2, the numbers the cut uses.
                         if (QString failure = Rectangle(d, 0, 0, kWedgeBoxWidth, kWedgeBoxHeight); !failure.isEmpty())
                             return failure;
                         if (QString failure = PackDisks(d, Geometry(d, 0), kSquarePacking); !failure.isEmpty())
                             return failure;
                         return BondAllDisks(d);
                     }});
    // Each joint is four numbers, x1, y1, x2, y2. The lambda copies only the pointer to them, so
    // the arrays must live until the steps have run. The gentle joint comes first and so gets the
    // first place among the joints.
    for (const double* joint : {kGentleJoint, kSteepJoint})
        steps.push_back({QStringLiteral("创建多条线段: the joint (%1, %2)–(%3, %4); right-click → 生成节理")
                             .arg(joint[0])
                             .arg(joint[1])
                             .arg(joint[2])
                             .arg(joint[3]),
                         {}, [joint](PreShellTestDriver& d) {
                             return SegmentsInto(d, {{joint[0], joint[1], joint[2], joint[3]}}, "生成节理");
                         }});
    steps.push_back({QStringLiteral("粘结单元 → 几何切割粘结单元, tick both joints' segments, 确定"), {},
                     [](PreShellTestDriver& d) {
                         QStringList segments;
                         // Both names are collected, so one dialog cuts the bonds along both
                         // joints. Setting ticks by name leaves other geometry in the dialog, such
                         // as the rectangle, alone.
                         for (int k : {1, 2})
                             if (MGTreeItemBase* item = Geometry(d, k))
                                 segments << item->text(0);
                         QString failure;
                         const QString missing = WithDialog(
                             d, QStringLiteral("几何切割单元"),
                             [segments, &failure](QDialog& dialog) {
                                 Tick(dialog, segments);
                                 failure = Press(dialog, QStringLiteral("确定"));
                             },
                             [&d] { return Ribbon(d, "粘结单元", "几何切割粘结单元"); });
                         return !missing.isEmpty() ? missing : failure;
                     }});
    steps.push_back({QStringLiteral("创建颗粒材料 (颗粒密度 2600, 杨氏模量 1e9 Pa, 摩擦系数 0.3), 创建粘结材料; each "
                                    "group's 材料"),
                     {},
                     [](PreShellTestDriver& d) {
                         // Each material is created and then filled through Newest, and the groups
                         // come last, when both names exist.
                         if (QString failure = Ribbon(d, "材料属性", "创建颗粒材料"); !failure.isEmpty())
                             return failure;
                         if (QString failure = FillAndSave(d, Newest<MGDiskMaterialTreeItem>(d),
                                                           {{QStringLiteral("颗粒密度:"), "2600"},
                                                            {QStringLiteral("杨氏模量:"), "1e9"},
                                                            {QStringLiteral("摩擦系数:"), Num(kJointFriction)}});
                             !failure.isEmpty())
                             return failure;
                         if (QString failure = Ribbon(d, "材料属性", "创建粘结材料"); !failure.isEmpty())
                             return failure;
                         return ChooseMaterials(d);
                     }});
}
} // namespace

// The rock around the wedge gets a free group of its own that is held fixed, and a second group of
// all disks then carries gravity and the joints. The fixed group must be finished first, because
// the steps address a group as the newest one.
std::vector<CStep> WedgeSteps(const QString& taskFile)
{
    std::vector<CStep> steps;
    AddWedgeModelSteps(steps);
    steps.push_back(
        {QStringLiteral("创建多边形: the wedge's outline; 清除已选颗粒, 几何选择颗粒 多边形, 反转选择, "
                        "已选颗粒添加至自由分组 (the rock)"),
         {},
         [](PreShellTestDriver& d) {
             if (QString failure = Ribbon(d, "几何管理", "创建多边形"); !failure.isEmpty())
                 return failure;
             MGTreeItemBase* outline = LastChild(Root(d).GetGeoManager());
             std::vector<std::array<double, 2>> vertices;
             // The outline is a flat list x, y, x, y of four vertices: k = 1 reads the numbers at
             // 2 and 3.
             for (int k = 0; k < 4; ++k)
                 vertices.push_back({kWedgeOutline[2 * k], kWedgeOutline[2 * k + 1]});
             if (QString failure =
                     SetRows(d, outline, vertices, QStringLiteral("添加顶点"), QStringLiteral("删除顶点"));
                 !failure.isEmpty())
                 return failure;
             // Bonding began with every disk selected. The dialog below adds to the selection, so
             // without clearing it first the wedge would add nothing and the inversion would not
             // leave the rock.
             if (QString failure = Ribbon(d, "散体单元", "清除已选颗粒"); !failure.isEmpty())
                 return failure;
             if (QString failure = SelectDisksInside(d, outline->text(0)); !failure.isEmpty())
                 return failure;
             // The outline selects the wedge's disks; inverted, the selection is the rock around
             // it, which then becomes the group to fix.
             if (QString failure = Ribbon(d, "散体单元", "反转选择"); !failure.isEmpty())
                 return failure;
             return Ribbon(d, "散体单元", "已选颗粒添加至自由分组");
         }});
    steps.push_back({QStringLiteral("边界条件 → 创建固定点位移约束; the rock's free group: 已施加边界条件 → 添加 it"), {},
                     [](PreShellTestDriver& d) {
                         if (QString failure = Ribbon(d, "边界条件", "创建固定点位移约束"); !failure.isEmpty())
                             return failure;
                         // The name is read right after the command, while the constraint is still
                         // the last condition in the tree. The missing value for the joints leaves
                         // that section of the panel untouched.
                         const QString constraint = LastChild(Root(d).GetBCTop())->text(0);
                         return AddToTheFreeGroup(d, Newest<MGDiskFreeGroupTreeItem>(d), QStringList{constraint},
                                                  std::nullopt);
                     }});
    steps.push_back({QStringLiteral("创建重力场 (Gx 0, Gy −9.8); 全选颗粒, 已选颗粒添加至自由分组: 已施加边界条件 → "
                                    "the gravity, 无咬合节理接触模型 → both joints"),
                     {},
                     [](PreShellTestDriver& d) {
                         if (QString failure = Ribbon(d, "边界条件", "创建重力场"); !failure.isEmpty())
                             return failure;
                         // Two conditions now exist, so gravity is ticked by its name; "全选" would
                         // also put the fixed constraint on all disks and hold the wedge in place.
                         const QString gravity = LastChild(Root(d).GetBCTop())->text(0);
                         if (QString failure = Ribbon(d, "散体单元", "全选颗粒"); !failure.isEmpty())
                             return failure;
                         if (QString failure = Ribbon(d, "散体单元", "已选颗粒添加至自由分组"); !failure.isEmpty())
                             return failure;
                         // The newest free group is now the one made just above, no longer the
                         // rock's. The two joint names must equal the dialog's rows exactly, as
                         // Tick passes over a name it does not find.
                         return AddToTheFreeGroup(d, Newest<MGDiskFreeGroupTreeItem>(d), QStringList{gravity},
                                                  QStringList{QStringLiteral("节理1"), QStringLiteral("节理2")});
                     }});
    // The step's text and the panel's fields draw on the same constants for the times and the
    // interval, so they change together. The range is written out in both and has to be edited in
    // both.
    AddSolverSteps(steps,
                   QStringLiteral("添加常规DDA求解器: 计算范围 (−0.2, −0.2)–(0.8, 0.5) m, 时间步长 %1 s, 总计算时间 %2 s, "
                                  "保存间隔 %3 ×时步")
                       .arg(kWedgeTimeStep)
                       .arg(kWedgeEndTime)
                       .arg(kWedgeSaveInterval),
                   {{QStringLiteral("计算范围/X:"), "-0.2 ~ 0.8"},
                    {QStringLiteral("计算范围/Y:"), "-0.2 ~ 0.5"},
                    {QStringLiteral("计算控制模式："), QStringLiteral("总计算时间")},
                    {QStringLiteral("总计算时间："), Num(kWedgeEndTime)},
                    {QStringLiteral("时间步长："), Num(kWedgeTimeStep)},
                    {QStringLiteral("文件保存："), QStringLiteral("VXFP2文件")},
                    {QStringLiteral("保存间隔："), QString::number(kWedgeSaveInterval)}},
                   {}, taskFile, {});
    return steps;
}

std::vector<CStep> CompressionSteps(const QString& taskFile)
{
    std::vector<CStep> steps;
    steps.push_back(
        {QStringLiteral("创建矩形: the specimen, x0 0, y0 0, 长 %1, 宽 %2; 生成规则堆积颗粒, %3, 半径 0.01 m")
             .arg(kSpecimenWidth)
             .arg(kSpecimenHeight)
             .arg(QString::fromUtf8(kSpecimenPacking)),
         {},
         [](PreShellTestDriver& d) {
             // The packing passed on here also appears in the step's text, from the same constant.
             if (QString failure = Rectangle(d, 0, 0, kSpecimenWidth, kSpecimenHeight); !failure.isEmpty())
                 return failure;
             return PackDisks(d, Geometry(d, 0), kSpecimenPacking);
         }});
    steps.push_back({QStringLiteral("散体单元 → 全选颗粒, 粘结已选颗粒"), {}, BondAllDisks});
    // The plate overhangs the specimen by 0.1 on each side. It is made before the top plate, and
    // the step that sets the plates in motion relies on that order.
    steps.push_back(
        {QStringLiteral("创建多条线段: the bottom plate; right-click → 生成可动线"), {}, [](PreShellTestDriver& d) {
             return SegmentsInto(d, {{-0.1, 0, kSpecimenWidth + 0.1, 0}}, "生成可动线");
         }});
    // The height is kSpecimenTop, a constant separate from the rectangle's kSpecimenHeight; when
    // one of them changes, the other has to be checked too.
    steps.push_back(
        {QStringLiteral("创建多条线段: the top plate; right-click → 生成可动线"), {}, [](PreShellTestDriver& d) {
             return SegmentsInto(d, {{-0.1, kSpecimenTop, kSpecimenWidth + 0.1, kSpecimenTop}}, "生成可动线");
         }});
    steps.push_back({QStringLiteral("材料属性 → 创建颗粒材料 (杨氏模量 1e10 Pa), 创建粘结材料 (抗拉强度, 凝聚力), "
                                    "创建线材料; each group's 材料"),
                     {},
                     [](PreShellTestDriver& d) {
                         if (QString failure = Ribbon(d, "材料属性", "创建颗粒材料"); !failure.isEmpty())
                             return failure;
                         if (QString failure = FillAndSave(d, Newest<MGDiskMaterialTreeItem>(d),
                                                           {{QStringLiteral("颗粒密度:"), "2600"},
                                                            {QStringLiteral("杨氏模量:"), Num(kSpecimenModulus)},
                                                            {QStringLiteral("摩擦系数:"), "0.5"}});
                             !failure.isEmpty())
                             return failure;
                         if (QString failure = Ribbon(d, "材料属性", "创建粘结材料"); !failure.isEmpty())
                             return failure;
                         // Tensile strength and cohesion get the same number. The bond material is
                         // filled before the next command, though Newest would still find it by
                         // its class afterwards.
                         if (QString failure = FillAndSave(d, Newest<MGBondMaterialTreeItem>(d),
                                                           {{QStringLiteral("抗拉强度:"), Num(kBondStrength)},
                                                            {QStringLiteral("凝聚力:"), Num(kBondStrength)}});
                             !failure.isEmpty())
                             return failure;
                         if (QString failure = Ribbon(d, "材料属性", "创建线材料"); !failure.isEmpty())
                             return failure;
                         return ChooseMaterials(d);
                     }});
    steps.push_back(
        {QStringLiteral("each plate's panel: 移动模式 直线运动, 平移速度 %1 m/s, 平移方向 (0, 1) and (0, −1), 保存")
             .arg(kPlateSpeed),
         QStringLiteral("compression-1-plates.png"), [](PreShellTestDriver& d) {
             auto* plates = Root(d).GetMovableLineManager();
             // The loop below tells the plates apart by position alone, so any other number of
             // groups is refused instead of moving the wrong one.
             if (plates->childCount() != 2)
                 return QStringLiteral("%1 movable-line groups").arg(plates->childCount());
             // The bottom plate (k = 0) moves along (0, 1) and the top one along (0, −1). They
             // approach each other, so the gap closes at twice kPlateSpeed.
             for (int k = 0; k < 2; ++k)
                 if (QString failure = FillAndSave(d, dynamic_cast<MGTreeItemBase*>(plates->child(k)),
                                                   {{QStringLiteral("移动模式："), QStringLiteral("直线运动")},
                                                    {QStringLiteral("平移速度:"), Num(kPlateSpeed)},
                                                    {QStringLiteral("平移方向Vx:"), "0"},
                                                    {QStringLiteral("平移方向Vy:"), k == 0 ? "1" : "-1"}});
                     !failure.isEmpty())
                     return failure;
             // The type is spelled out because the lambda's return type is deduced, and {} has
             // none.
             return QString();
         }});
    // Nothing is added to this group's panel: the load comes from the moving plates, and the model
    // has neither gravity nor joints.
    steps.push_back({QStringLiteral("散体单元 → 全选颗粒, 已选颗粒添加至自由分组"), {}, [](PreShellTestDriver& d) {
                         if (QString failure = Ribbon(d, "散体单元", "全选颗粒"); !failure.isEmpty())
                             return failure;
                         return Ribbon(d, "散体单元", "已选颗粒添加至自由分组");
                     }});
    // The range leaves 0.2 around the specimen. The plates reach 0.1 beyond its sides, so they lie
    // inside with 0.1 to spare. Each pair is joined with " ~ ", the separator at which Fill splits
    // it for the two inputs.
    AddSolverSteps(steps,
                   QStringLiteral("添加常规DDA求解器: 计算范围, 时间步长 %1 s, 总计算时间 %2 s, 保存间隔 %3 ×时步")
                       .arg(kCompressionTimeStep)
                       .arg(kCompressionEndTime)
                       .arg(kCompressionSaveInterval),
                   {{QStringLiteral("计算范围/X:"), QStringLiteral("%1 ~ %2").arg(-0.2).arg(kSpecimenWidth + 0.2)},
                    {QStringLiteral("计算范围/Y:"), QStringLiteral("%1 ~ %2").arg(-0.2).arg(kSpecimenHeight + 0.2)},
                    {QStringLiteral("计算控制模式："), QStringLiteral("总计算时间")},
                    {QStringLiteral("总计算时间："), Num(kCompressionEndTime)},
                    {QStringLiteral("时间步长："), Num(kCompressionTimeStep)},
                    {QStringLiteral("文件保存："), QStringLiteral("VXFP2文件")},
                    {QStringLiteral("保存间隔："), QString::number(kCompressionSaveInterval)}},
                   {}, taskFile, QStringLiteral("compression-2-solver.png"));
    return steps;
}
} // namespace TutorialModels
