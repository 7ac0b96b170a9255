// The fixture of the line-group tests: a project widget with a scripted prompt, a dialog runner
// driven by functions, a view that counts redraws per drawing, and both kinds as table rows with
// an independent look at their stores.
#pragma once

#include "PreShellTestDriver.h"

#include "CPreModel.h"
#include "MGLineGroupManagerTreeItem.h"
#include "MGLineGroupTreeItem.h"
#include "MGProjectWidget.h"
#include "RegisterPreFileFormats.h"
#include "frame/MGDock.h"
#include "tree/MGModelTreeItem.h"
#include "tree/top/MGFixedLineMangerTreeItem.h"
#include "tree/top/MGGeoManagerTreeItem.h"
#include "tree/top/MGJointMangerTreeItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Lets one test body serve fixed lines and joints: the test parameter is a row of kLineKinds,
// whose function pointers reach the kind's manager and store. Tests act through the manager, the
// project's actions and scripted dialogs. They check results in the store through Seg copies, in
// the items' property maps, in the view's counters and in the prompt's messages. The dialog
// helpers return functions for the dialog runner to call later, and they find widgets by object
// name, so renaming a widget in a dialog breaks them.
struct Seg
{
    double x1, y1, x2, y2;
    int selected;
    int id;
};

using Groups = std::vector<std::pair<int, std::string>>;

// One kind as the user meets it; the store is read through its own operations.
struct LineKindCase
{
    // Put into action and message texts by W(), so it must match the wording of the user interface
    // exactly.
    const char* word;
    const char* element; // the view's element name
    const char* countKey;
    // These are plain function pointers, so the lambdas in the rows cannot capture anything.
    MGLineGroupManagerTreeItem* (*manager)(MGModelTreeItem*);
    Groups (*groups)(CPreModel&);
    std::vector<Seg> (*segments)(CPreModel&, int groupId);
    int (*storeGroup)(CPreModel&, const std::string& name); // a group made behind the tree's back
    void (*add)(CPreModel&, double, double, double, double, int groupId);
};

// Copies the values, so a Seg stays usable after the store has changed or deleted the line, and
// states before and after an operation can be compared.
template <class T> std::vector<Seg> ToSegs(const std::vector<T*>& elements)
{
    std::vector<Seg> segs;
    for (const T* e : elements)
        segs.push_back({e->X1, e->Y1, e->X2, e->Y2, e->Selected, e->Id});
    return segs;
}

// Each row follows the member order of LineKindCase. The manager lambdas name their return type
// because a lambda converts to a function pointer only when the return types match exactly.
inline const LineKindCase kLineKinds[] = {
    {"固定线", "FixedLine", "FixedLineNum",
     [](MGModelTreeItem* r) -> MGLineGroupManagerTreeItem* { return r->GetFixedLineManager(); },
     [](CPreModel& m) { return m.GetFixedLineStore().ListGroups(); },
     [](CPreModel& m, int g) { return ToSegs(m.GetFixedLineStore().GetFixedLinesOfGroup(g)); },
     [](CPreModel& m, const std::string& n) { return m.GetFixedLineStore().AddGroup(n); },
     [](CPreModel& m, double a, double b, double c, double d, int g) {
         m.GetFixedLineStore().AddFixedLine(a, b, c, d, g);
     }},
    {"节理", "Joint", "JointNum",
     [](MGModelTreeItem* r) -> MGLineGroupManagerTreeItem* { return r->GetJointManager(); },
     [](CPreModel& m) { return m.GetJointStore().ListGroups(); },
     [](CPreModel& m, int g) { return ToSegs(m.GetJointStore().GetJointsOfGroup(g)); },
     [](CPreModel& m, const std::string& n) { return m.GetJointStore().AddGroup(n); },
     [](CPreModel& m, double a, double b, double c, double d, int g) { m.GetJointStore().AddJoint(a, b, c, d, g); }},
};

// GoogleTest finds this overload by the argument's type and prints the name instead of the raw
// bytes of the row.
inline void PrintTo(const LineKindCase& kind, std::ostream* os) { *os << kind.element; }

// GoogleTest accepts only ASCII letters, digits and underscores in these names and needs them to
// be unique, so the element name is used and not the Chinese word.
inline std::string KindName(const ::testing::TestParamInfo<LineKindCase>& info) { return info.param.element; }

// A view that counts redraws per drawing and remembers whether each was last shown.
class CCountingView : public CRecordingView
{
public:
    // The map is passed by reference and read after the base call, so changes that the base makes
    // to it are seen here. A map without RenderId counts under 0.
    void UpdateRenderObject(QVariantMap& properties) override
    {
        CRecordingView::UpdateRenderObject(properties);
        const int id = properties.value(QStringLiteral("RenderId")).toInt();
        // A new id starts at 0, so its first redraw gives 1.
        ++redraws[id];
        shown[id] = properties.value(QStringLiteral("GeoShow")).toBool();
    }
    // The entries in redraws and shown stay after a removal; only the removed list tells that a
    // drawing is gone. It keeps the order of the calls and any repeats.
    void RemoveRenderObject(QVariantMap& properties) override
    {
        CRecordingView::RemoveRenderObject(properties);
        removed.push_back(properties.value(QStringLiteral("RenderId")).toInt());
    }
    std::map<int, int> redraws;
    std::map<int, bool> shown;
    std::vector<int> removed;
};


// Dialog steps.
inline void SelectInList(QDialog& dialog, const char* list, const QStringList& texts)
{
    auto* widget = dialog.findChild<QListWidget*>(QString::fromLatin1(list));
    // A failed ASSERT leaves only this helper: the test is marked as failed, but the calling
    // function continues.
    ASSERT_NE(widget, nullptr) << list;
    // Drops any earlier selection, so just the named items end up selected. A text that is not in
    // the list is skipped without a message.
    widget->clearSelection();
    for (const QString& text : texts)
        for (QListWidgetItem* item : widget->findItems(text, Qt::MatchExactly))
            item->setSelected(true);
}
inline void Click(QDialog& dialog, const char* button)
{
    auto* widget = dialog.findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_NE(widget, nullptr) << button;
    // Qt ignores click() on a disabled button, so a step that the dialog does not allow has no
    // effect here.
    widget->click();
}
// The merge dialog: moves the groups in order, sets the name (empty: keep the preset), OK.
inline std::function<int(QDialog&)> MergeRun(QStringList groups, QString name, QString* preset = nullptr)
{
    // Groups and name are captured by value because the dialog runs later. The preset is only a
    // pointer, so its target must live until then.
    return [groups, name, preset](QDialog& dialog) {
        if (preset != nullptr)
            *preset = dialog.findChild<QLineEdit*>(QStringLiteral("lineEdit"))->text();
        // The groups are added one at a time, so they arrive in the order of the argument: B, A
        // stays B, A even if the list shows A first.
        for (const QString& group : groups)
        {
            SelectInList(dialog, "listWidgetAllGroup", {group});
            Click(dialog, "pushButtonAdd");
        }
        if (!name.isEmpty())
            dialog.findChild<QLineEdit*>(QStringLiteral("lineEdit"))->setText(name);
        Click(dialog, "PushButtonOK");
        // A QDialog starts with the result Rejected, so if the OK click does not accept the
        // dialog, this reads as a cancel.
        return dialog.result();
    };
}
// The geometric-selection dialog: chooses the geometry, the mode (true: add), OK.
inline std::function<int(QDialog&)> GeoSelectRun(QStringList geometry, bool add)
{
    return [geometry, add](QDialog& dialog) {
        SelectInList(dialog, "listWidgetAllGroup", geometry);
        Click(dialog, "pushButtonAdd");
        // The choice is made by position: index 0 is the adding mode, index 1 the other one.
        dialog.findChild<QComboBox*>(QStringLiteral("comboBox"))->setCurrentIndex(add ? 0 : 1);
        Click(dialog, "PushButtonOK");
        return dialog.result();
    };
}
// The export dialog: ticks the groups, asks the prompt for the path (queued by the caller), OK.
inline std::function<int(QDialog&)> ExportRun(QStringList groups)
{
    return [groups](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("listWidget"));
        // This list works with check marks, not with the selection, so SelectInList would not do
        // here.
        for (const QString& group : groups)
            for (QListWidgetItem* item : list->findItems(group, Qt::MatchExactly))
                item->setCheckState(Qt::Checked);
        Click(dialog, "pushButtonOpenPath");
        Click(dialog, "PushButtonOK");
        return dialog.result();
    };
}

// Lists the direct children only, by the text of column 0 and in tree order.
inline QStringList ChildTexts(const QTreeWidgetItem* node)
{
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i)
        texts << node->child(i)->text(0);
    return texts;
}

class LineGroupTest : public ::testing::TestWithParam<LineKindCase>
{
protected:
    LineGroupTest()
    {
        RegisterPreFileFormats();
        project.SetPrompt(&prompt);
        project.SetDialogRunner(&dialogs);
        project.SetGraphicsWidget(&view);
        project.SetPropertyDock(&dock);
        manager = GetParam().manager(project.GetRootItem());
    }
    // Runs objects' pending deleteLater calls now, as no event loop may be running to do it. The
    // body of a destructor runs before the members are destroyed, so the project and view still
    // exist at this point.
    ~LineGroupTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    const LineKindCase& K() const { return GetParam(); }
    QString W() const { return QString::fromUtf8(K().word); }
    // W("导出") gives "导出固定线" for the first row and "导出节理" for the second.
    QString W(const char* before, const char* after = "") const
    {
        return QString::fromUtf8(before) + W() + QString::fromUtf8(after);
    }
    CPreModel& Model() { return *project.GetModel(); }
    void Trigger(const QString& text)
    {
        QAction* action = project.GetActionMap().value(text);
        ASSERT_NE(action, nullptr) << text.toStdString();
        action->trigger();
    }
    // Gives null when the index is out of range or the child is no group item. Key, RenderId and
    // Segs use the result directly, so they need a valid index.
    MGLineGroupTreeItem* Item(int i) const { return dynamic_cast<MGLineGroupTreeItem*>(manager->child(i)); }
    QVariant Key(int i, const char* key) const { return Item(i)->GetProperties().value(QString::fromUtf8(key)); }
    int RenderId(int i) const { return Key(i, "RenderId").toInt(); }
    // Takes only the group id from the tree item and reads the lines from the store, so a test can
    // catch the two disagreeing.
    std::vector<Seg> Segs(int i) { return K().segments(Model(), Item(i)->GroupId()); }
    std::vector<int> SelectedFlags(int i)
    {
        std::vector<int> flags;
        for (const Seg& s : Segs(i))
            flags.push_back(s.selected);
        return flags;
    }
    std::vector<std::string> StoreNames()
    {
        std::vector<std::string> names;
        for (const auto& group : K().groups(Model()))
            names.push_back(group.second);
        return names;
    }
    // Messages as "kind title text" (kind: I, W, C, Q).
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> boxes;
        for (const auto& r : prompt.Messages())
        {
            // Every kind other than the first three appears as Q.
            const char* kind = r.kind == CScriptedPrompt::Kind::Information ? "I"
                               : r.kind == CScriptedPrompt::Kind::Critical  ? "C"
                               : r.kind == CScriptedPrompt::Kind::Warning   ? "W"
                                                                            : "Q";
            boxes.push_back(std::string(kind) + " " + r.title + " " + r.text);
        }
        return boxes;
    }
    // Three groups of two segments each: group k spans x in [10k, 10k + 4].
    void MakeThreeGroups()
    {
        for (int k = 0; k < 3; ++k)
        {
            const float x = 10.0f * k;
            // The list is flat, with four numbers per segment. For k = 1 it gives (10, 0)-(11, 1)
            // and (13, 0)-(14, 2); the gaps within and between groups let a test pick out a single
            // segment.
            manager->CreateGroupFromSegments({x, 0, x + 1, 1, x + 3, 0, x + 4, 2});
        }
    }
    // Builds the path only and creates no file. The directory is deleted together with the
    // fixture.
    std::string TempPath(const char* name) const
    {
        return QDir(temp.path()).filePath(QString::fromUtf8(name)).toStdString();
    }

    QApplication& app = PreShellApp(); // before any widget member
    QTemporaryDir temp;
    // An ASSERT cannot be used in a constructor, so the check is made here; if it fails,
    // GoogleTest skips the test body.
    void SetUp() override { ASSERT_TRUE(temp.isValid()) << temp.errorString().toStdString(); }
    CScriptedPrompt prompt;
    CFunctionDialogRunner dialogs;
    CCountingView view;
    MGDock dock{QStringLiteral("属性窗口")};
    // Declared after the prompt, dialog runner, view and dock, because members are destroyed in
    // reverse order: the project goes first, while the objects it was given pointers to still
    // exist.
    MGProjectWidget project;
    // Borrowed from the project's tree, so it must not be deleted here.
    MGLineGroupManagerTreeItem* manager = nullptr;
};
