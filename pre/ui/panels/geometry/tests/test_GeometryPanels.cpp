// The rectangle, circle and partition-mesh panels in the real window: select the item in the tree,
// type into the panel, Save, Undo and Redo through its buttons, then read the item's map, its
// outline, the log, the undo stack and the view's drawable.
#include "PreShellTestDriver.h"

#include "COpenGLView2D.h"
#include "GL2DSimplePolygon.h"
#include "GL2DSimpleSegment.h"
#include "ColorComboBox.h"
#include "IPreView.h"
#include "MGGraphicsWidget.h"
#include "MGProjectWidget.h"
#include "MGPropertyWidgetFactory.h"
#include "frame/MGDock.h"
#include "geometry/MGGeoCirclePropertyWidget.h"
#include "geometry/MGGeoMeshPropertyWidget.h"
#include "geometry/MGGeoRectanglePropertyWidget.h"
#include "top/MGGeoManagerTreeItem.h"
#include "tree/MGModelTreeItem.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

namespace
{
using Edits = std::vector<std::pair<const char*, QString>>;

// Drives the real main window: a test creates items through menu actions, selects them, types into
// the panel and reads back the item, the log and the view. GoogleTest builds a new fixture for
// each test, so tree, prompts, log and undo histories are not shared between tests.
class GeometryPanels : public ::testing::Test
{
protected:
    // Must stay the first member: the two references below are bound from its window, and members
    // are initialised in the order of their declaration.
    PreShellTestDriver driver;
    MGProjectWidget& project = *driver.Window().GetProjectWidget();
    MGGeoManagerTreeItem& manager = *project.GetRootItem()->GetGeoManager();

    // Returns the last child of the manager, so it relies on the action appending the new item at
    // the end.
    MGTreeItemBase* Create(const char* action)
    {
        EXPECT_TRUE(driver.Trigger(QString::fromUtf8(action)));
        return manager.GetChildNode(manager.childCount() - 1);
    }
    // Selects the item as a click in the tree does; the old panel is gone afterwards.
    MGPropertyPanelFrame* Select(MGTreeItemBase* item)
    {
        // A click on the current item builds no panel: come from the root, as a user would.
        if (project.GetCurrentItem() == item)
            project.HandleItemClicked(project.GetRootItem());
        project.HandleItemClicked(item);
        // Widgets released with deleteLater() die when their event is delivered, and no event loop
        // runs between these calls. Without this flush the old panel would still exist and the
        // QPointer checks for a deleted panel would fail.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* dock = driver.Window().findChild<MGDock*>(QStringLiteral("属性窗口"));
        // The result is null when the dock is absent or holds something other than a property
        // panel.
        return dock == nullptr ? nullptr : qobject_cast<MGPropertyPanelFrame*>(dock->Content());
    }
    // Looks through all descendants of the panel by object name. The failure message carries the
    // name, so a renamed widget can be told at once.
    template <class T> static T* Find(QWidget* panel, const char* name)
    {
        T* w = panel->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Clears the edit and types the text key by key (the validator sees every key).
    static void Type(QWidget* panel, const char* name, const QString& text)
    {
        QLineEdit* edit = Find<QLineEdit>(panel, name);
        edit->selectAll();
        // Delete on the selected text empties the edit, so typing a zero-length text leaves the
        // field blank. The cases for missing input depend on this.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        // A validator drops a rejected key silently; the only trace is a text shorter than the one
        // typed, which this comparison catches.
        EXPECT_EQ(edit->text(), text) << name << " refused a key";
    }
    static void TypeAll(QWidget* panel, const Edits& edits)
    {
        for (const auto& [name, text] : edits)
            Type(panel, name, text);
    }
    static QString Text(QWidget* panel, const char* name) { return Find<QLineEdit>(panel, name)->text(); }
    static void Click(QWidget* panel, const char* name) { Find<QToolButton>(panel, name)->click(); }
    // Gives the critical prompts as "title|text", oldest first. Records pile up until
    // ClearRecords() is called, so a test that compares the whole list has to clear it before the
    // click.
    std::vector<std::string> Errors()
    {
        std::vector<std::string> texts;
        for (const auto& r : driver.Prompt().Records())
            if (r.kind == CScriptedPrompt::Kind::Critical)
                texts.push_back(r.title + "|" + r.text);
        return texts;
    }
    QString LastLogText() const
    {
        const QStringList lines = driver.LogLines();
        if (lines.isEmpty())
            return {};
        const QString& last = lines.last();
        // Cuts off the log prefix up to and including the first "]:", which leaves the bare
        // message to compare.
        return last.mid(last.indexOf(QStringLiteral("]:")) + 2).trimmed();
    }
    // The outline is a flat list with four numbers per edge: x and y of its start, then x and y of
    // its end. A rectangle therefore has 16 numbers.
    static QList<float> Outline(MGTreeItemBase* item)
    {
        return item->GetProperties().value(QStringLiteral("VertData")).value<QList<float>>();
    }
    // The shown state of the item's drawable in the real view.
    bool DrawnShown(MGTreeItemBase* item)
    {
        auto* view = qobject_cast<MGGraphicsWidget*>(project.GetGraphicsWidget()->Widget());
        const QVariantMap& m = item->GetProperties();
        // An item without a drawable gets -1. The lookups below test count() before at(), because
        // at() throws on an unknown id; such an item counts as not shown.
        const int id = m.value(QStringLiteral("RenderObjectId"), -1).toInt();
        const PreViewStores& s = view->View()->Stores();
        // GeoShowType selects the store to search: 0 means the polygons, other values the segment
        // sets. An id is looked up in that one store.
        if (m.value(QStringLiteral("GeoShowType")).toInt() == 0)
            return s.polygons.count(id) != 0 && s.polygons.at(id)->GetGeoShow();
        return s.segmentSets.count(id) != 0 && s.segmentSets.at(id)->GetGeoShow();
    }
};

// --- rectangle ---

TEST_F(GeometryPanels, RectangleShowsANewItem)
{
    MGTreeItemBase* item = Create("创建矩形");
    MGPropertyPanelFrame* panel = Select(item);
    ASSERT_NE(dynamic_cast<MGGeoRectanglePropertyWidget*>(panel), nullptr);
    EXPECT_EQ(Find<QComboBox>(panel, "comboBoxCreatType")->currentText(), QStringLiteral("左下端点"));
    EXPECT_EQ(Text(panel, "lineEditLocationX"), "0");
    EXPECT_EQ(Text(panel, "lineEditLocationY"), "0");
    EXPECT_TRUE(Find<QWidget>(panel, "widgetLocation2")->isHidden());
    EXPECT_EQ(Text(panel, "lineEditSizeLength"), "5.0");
    EXPECT_EQ(Text(panel, "lineEditSizeWidth"), "5.0");
    EXPECT_EQ(Text(panel, "lineEditRotationCenterX"), "0");
    EXPECT_EQ(Find<QDoubleSpinBox>(panel, "doubleSpinBoxRotationAngle")->value(), 0.0);
    EXPECT_EQ(Find<QComboBox>(panel, "comboBoxColorPlan")->currentText(), QStringLiteral("默认"));
    for (const char* name : {"labelFaceColor", "ComboBoxFaceColor", "labelLineColor", "ComboBoxLineColor",
                             "labelLineWidth", "QSliderLineWidth", "doubleSpinBoxLineWidth"})
        EXPECT_FALSE(Find<QWidget>(panel, name)->isEnabled()) << name;
    // The item starts with width 1.0; the view's default scheme writes its global width into the map.
    const double width = item->GetProperties().value("CustomLineWidth").toDouble();
    EXPECT_DOUBLE_EQ(Find<QDoubleSpinBox>(panel, "doubleSpinBoxLineWidth")->value(), width);
    // The slider works in whole tenths of the width, so a width of 1.0 stands at 10.
    EXPECT_EQ(Find<QSlider>(panel, "QSliderLineWidth")->value(), static_cast<int>(width * 10));
    // Scheme 3 enables the outline colour and the width, not the fill.
    Find<QComboBox>(panel, "comboBoxColorPlan")->setCurrentIndex(3);
    EXPECT_FALSE(Find<QWidget>(panel, "ComboBoxFaceColor")->isEnabled());
    EXPECT_TRUE(Find<QWidget>(panel, "ComboBoxLineColor")->isEnabled());
    EXPECT_TRUE(Find<QWidget>(panel, "QSliderLineWidth")->isEnabled());
    Find<QComboBox>(panel, "comboBoxColorPlan")->setCurrentIndex(0);

    // Values compare as text: "5.0" to "5" is a change, though the outline stays.
    Click(panel, "ToolButtonSave");
    Type(panel, "lineEditSizeLength", "5");
    Click(panel, "ToolButtonSave");
    // Two entries: the first save is recorded although nothing was edited, the second because the
    // length text differs from the stored one.
    EXPECT_EQ(item->GetUndoStack().count(), 2);
    EXPECT_EQ(item->GetProperties().value("RectangleLength").toString(), "5");
}

TEST_F(GeometryPanels, RectangleChecksInOrderAndRefusalsChangeNothing)
{
    // One attempt to save a new rectangle: the creation form to choose, the fields to overwrite in
    // the given order, and the single error expected.
    struct Case
    {
        const char* what;
        int type;
        Edits edits;
        const char* error; // empty: the save goes through
    };
    // Cases that spoil several fields fix the order of the checks, since one error is reported and
    // it must be the earliest. The zero check has a tolerance: a width of 1e-9 counts as 0 while
    // 1e-8 is accepted. With both end points at (2,1) the distance is 0, so the length is what
    // gets refused.
    const std::vector<Case> cases = {
        {"x0 and y0 empty", 0, {{"lineEditLocationX", ""}, {"lineEditLocationY", ""}}, "位置X0输入为空"},
        {"type 1: x1 before rotation centre and sizes",
         1,
         {{"lineEditLocationX2", ""}, {"lineEditRotationCenterX", ""}, {"lineEditSizeWidth", ""}},
         "位置X1输入为空"},
        {"type 0 ignores empty x1/y1", 0, {{"lineEditLocationX2", ""}, {"lineEditLocationY2", ""}}, ""},
        {"rotation centre y alone", 0, {{"lineEditRotationCenterY", ""}}, "旋转中心Y输入为空"},
        {"empty length before empty width", 0, {{"lineEditSizeLength", ""}, {"lineEditSizeWidth", ""}}, "长度输入为空"},
        {"width 0", 0, {{"lineEditSizeWidth", "0"}}, "宽度输入为0"},
        {"width 1e-9", 0, {{"lineEditSizeWidth", "0.000000001"}}, "宽度输入为0"},
        {"width 1e-8 passes", 0, {{"lineEditSizeWidth", "1e-8"}}, ""},
        {"type 1 equal end points",
         1,
         {{"lineEditLocationX", "2"},
          {"lineEditLocationY", "1"},
          {"lineEditLocationX2", "2"},
          {"lineEditLocationY2", "1"}},
         "长度输入为0"},
        {"incomplete number", 0, {{"lineEditLocationY", "1e"}}, "位置Y0输入无效"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MGTreeItemBase* item = Create("创建矩形");
        MGPropertyPanelFrame* panel = Select(item);
        Find<QComboBox>(panel, "comboBoxCreatType")->setCurrentIndex(c.type);
        TypeAll(panel, c.edits);
        // A copy, taken after the typing and just before the click, so the comparison below
        // isolates what the refused save does to the item.
        const QVariantMap before = item->GetProperties();
        const int logLines = driver.LogLines().size();
        driver.Prompt().ClearRecords();
        Click(panel, "ToolButtonSave");
        if (*c.error == 0)
        {
            EXPECT_TRUE(Errors().empty());
            EXPECT_EQ(item->GetUndoStack().count(), 1);
            // In form 0 the stored second point keeps its initial "5", even in the case that
            // clears both of its edits before saving.
            if (c.type == 0) // the second point is written for the end-point form only
            {
                EXPECT_EQ(item->GetProperties().value("LocationX2").toString(), "5");
            }
            continue;
        }
        EXPECT_EQ(Errors(), std::vector<std::string>{std::string("错误|") + c.error});
        // A refusal has to come before any write: map, undo stack and log are all compared with
        // their state before the click.
        EXPECT_EQ(item->GetProperties(), before);
        EXPECT_EQ(item->GetUndoStack().count(), 0);
        EXPECT_EQ(driver.LogLines().size(), logLines);
        for (const auto& [name, text] : c.edits)
            EXPECT_EQ(Text(panel, name),
                      text == "" || c.type == 0 || QString(name).contains("Location") ? text : Text(panel, name));
    }
}

TEST_F(GeometryPanels, RectangleEndPointsLengthWidthPairAndScheme)
{
    MGTreeItemBase* item = Create("创建矩形");
    MGPropertyPanelFrame* panel = Select(item);
    Find<QComboBox>(panel, "comboBoxCreatType")->setCurrentIndex(1);
    EXPECT_FALSE(Find<QWidget>(panel, "widgetLocation2")->isHidden());
    EXPECT_FALSE(Find<QWidget>(panel, "lineEditSizeLength")->isEnabled());
    EXPECT_FALSE(Find<QWidget>(panel, "labelSizeLength")->isEnabled());
    EXPECT_EQ(Text(panel, "lineEditSizeLength"), "5.0") << "nothing recomputed until a field changes";
    // With the first point at (0,0) the length becomes sqrt(3*3 + 4*4) = 5. It now reads "5"
    // instead of "5.0", which shows the text was recomputed and not left over.
    TypeAll(panel, {{"lineEditLocationX2", "3"}, {"lineEditLocationY2", "4"}, {"lineEditSizeWidth", "2"}});
    EXPECT_EQ(Text(panel, "lineEditSizeLength"), "5");

    auto* slider = Find<QSlider>(panel, "QSliderLineWidth");
    auto* spin = Find<QDoubleSpinBox>(panel, "doubleSpinBoxLineWidth");
    slider->setValue(7);
    // The two controls drive each other with a factor of ten: 7 on the slider gives 0.7 in the
    // box, and 1.5 in the box gives 15 on the slider.
    EXPECT_DOUBLE_EQ(spin->value(), 0.7);
    spin->setValue(1.5);
    EXPECT_EQ(slider->value(), 15);
    // Scheme "默认": the custom keys keep what was stored.
    const double storedWidth = item->GetProperties().value("CustomLineWidth").toDouble();
    Click(panel, "ToolButtonSave");
    // A reference to the item's live map, not a copy, so the checks after the second save see the
    // new values through the same name.
    const QVariantMap& m = item->GetProperties();
    EXPECT_DOUBLE_EQ(m.value("CustomLineWidth").toDouble(), storedWidth);
    EXPECT_EQ(m.value("CreatType").toInt(), 1);
    EXPECT_EQ(m.value("LocationX2").toString(), "3");
    EXPECT_EQ(m.value("RectangleLength").toString(), "5");
    // Length 5 times width 2.
    EXPECT_DOUBLE_EQ(m.value("Area").toDouble(), 10.0);
    // The long axis (0,0)-(3,4), one unit each side: first corner (0,0) - (-0.8, 0.6).
    const QList<float> outline = Outline(item);
    ASSERT_EQ(outline.size(), 16);
    // The unit normal of the axis is (-0.8, 0.6). Half the width is 1, so going one unit against
    // the normal from (0,0) gives (0.8, -0.6).
    EXPECT_NEAR(outline[0], 0.8f, 1e-6);
    EXPECT_NEAR(outline[1], -0.6f, 1e-6);

    Find<QComboBox>(panel, "comboBoxColorPlan")->setCurrentIndex(1);
    Click(panel, "ToolButtonSave");
    // The box still shows the 1.5 entered earlier. The save under the default scheme left it out
    // of the map, and the same value is written once scheme 1 is chosen.
    EXPECT_DOUBLE_EQ(m.value("CustomLineWidth").toDouble(), 1.5);
    EXPECT_TRUE(m.contains("CustomFaceColor"));

    // A stored length that differs from the end-point distance shows the distance.
    item->GetProperties().insert("LocationX2", QStringLiteral("6"));
    // These writes go straight into the map, past the panel and the undo stack. The points (0,0)
    // and (6,8) are 10 apart, which contradicts the stored length of 3.
    item->GetProperties().insert("LocationY2", QStringLiteral("8"));
    item->GetProperties().insert("RectangleLength", QStringLiteral("3"));
    // The item is already current, so Select() goes through the root first; this builds a new
    // panel that reads the altered map.
    panel = Select(item);
    EXPECT_EQ(Text(panel, "lineEditSizeLength"), "10");
    // The validators: no sign in a size, no letters anywhere.
    QLineEdit* width = Find<QLineEdit>(panel, "lineEditSizeWidth");
    width->clear();
    QTest::keyClicks(width, "-2x");
    // Both the minus sign and the letter are dropped key by key and the digit stays. The location
    // field below accepts the sign and drops just the letter.
    EXPECT_EQ(width->text(), "2");
    QLineEdit* x0 = Find<QLineEdit>(panel, "lineEditLocationX");
    x0->clear();
    QTest::keyClicks(x0, "-2x");
    EXPECT_EQ(x0->text(), "-2");
}

// --- the shared flow ---

struct FlowCase
{
    const char* action;
    const char* field;    // the edit the case changes
    const char* key;      // its key
    QString before;       // what it shows on a new item
    QString after;        // what the case types
    const char* shownKey; // a derived value the item recomputes ("Area" or "LineNum")
};

// Adds a parameter to the fixture, so one test body runs for several panels with the same helpers.
class GeometryPanelFlow : public GeometryPanels, public ::testing::WithParamInterface<FlowCase>
{
};

// Follows one history of two saves through the panel, a rebuilt panel and no panel at all. The
// stack index goes 1, 2 with the saves, 1, 2 with undo and redo, 1, 2 again on the new panel, 1
// with the item hidden, then 2 and 1 on the bare stack. Each step starts from the index the
// previous one left, so adding or removing one shifts all that follow.
TEST_P(GeometryPanelFlow, SaveUndoRedoAcrossPanelsAndAfterThePanelIsGone)
{
    const FlowCase& c = GetParam();
    MGTreeItemBase* item = Create(c.action);
    MGTreeItemBase* other = Create("创建多条线段");
    const QString quoted = QLatin1Char('"') + item->text(0) + QLatin1Char('"');
    // A QPointer turns null when the panel is destroyed, so the test can check for the deletion
    // without touching freed memory.
    QPointer<MGPropertyPanelFrame> panel = Select(item);
    ASSERT_NE(panel, nullptr);
    QUndoStack& stack = item->GetUndoStack();
    EXPECT_EQ(Text(panel, c.field), c.before);

    // The first save with nothing changed applies, logs and records; a second does nothing.
    const int logLines = driver.LogLines().size();
    Click(panel, "ToolButtonSave");
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(LastLogText(), QStringLiteral("已保存当前节点数据: ") + quoted);
    Click(panel, "ToolButtonSave");
    EXPECT_EQ(stack.count(), 1);
    // One new log line for two clicks: the save without changes is silent as well as unrecorded.
    EXPECT_EQ(driver.LogLines().size(), logLines + 1);

    const QList<float> oldOutline = Outline(item);
    const QVariant oldShown = item->GetProperties().value(c.shownKey);
    Type(panel, c.field, c.after);
    Click(panel, "ToolButtonSave");
    ASSERT_EQ(stack.count(), 2);
    EXPECT_EQ(item->GetProperties().value(c.key).toString(), c.after);
    // A save has to rebuild the outline too. Undo must later bring back exactly the list kept
    // here, along with the derived value.
    EXPECT_NE(Outline(item), oldOutline);

    // Undo and Redo through the panel's buttons.
    ASSERT_TRUE(Find<QToolButton>(panel, "ToolButtonUndo")->isEnabled());
    Click(panel, "ToolButtonUndo");
    EXPECT_EQ(Text(panel, c.field), c.before);
    EXPECT_EQ(item->GetProperties().value(c.key).toString(), c.before);
    EXPECT_EQ(Outline(item), oldOutline);
    EXPECT_EQ(item->GetProperties().value(c.shownKey), oldShown);
    EXPECT_EQ(LastLogText(), QStringLiteral("已恢复到上一个节点数据: ") + quoted);
    Click(panel, "ToolButtonRedo");
    EXPECT_EQ(Text(panel, c.field), c.after);
    EXPECT_EQ(LastLogText(), QStringLiteral("恢复被撤销的节点数据: ") + quoted);

    // Another item and back: a new panel on the same history.
    Select(other);
    EXPECT_EQ(panel, nullptr) << "the old panel is deleted";
    panel = Select(item);
    EXPECT_EQ(Text(panel, c.field), c.after);
    EXPECT_TRUE(Find<QToolButton>(panel, "ToolButtonUndo")->isEnabled());
    // The new panel takes its button states from the item's stack: the index is at the end, so
    // there is something to undo and nothing to redo.
    EXPECT_FALSE(Find<QToolButton>(panel, "ToolButtonRedo")->isEnabled());
    Click(panel, "ToolButtonUndo");
    EXPECT_EQ(Text(panel, c.field), c.before);
    // The index is checked because the count says nothing here: undo moves the index back and
    // keeps both commands on the stack.
    EXPECT_EQ(stack.index(), 1);
    Click(panel, "ToolButtonRedo");

    // Hidden after the save: Undo keeps it hidden, in the map, the tree and the view.
    ASSERT_TRUE(DrawnShown(item));
    item->setCheckState(0, Qt::Unchecked);
    ASSERT_FALSE(DrawnShown(item));
    Click(panel, "ToolButtonUndo");
    // The state being restored was saved while the item was visible. Undo must bring back the
    // geometry without bringing back that old visibility.
    EXPECT_EQ(item->GetProperties().value("GeoShow"), QVariant(false));
    EXPECT_EQ(item->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(DrawnShown(item));

    // The panel gone, the stack driven directly: restored through the item (ASan/UBSan watch),
    // the shown state kept either way.
    item->setCheckState(0, Qt::Checked);
    Select(other);
    ASSERT_EQ(panel, nullptr);
    // The redo entry is still there only because ticking the check box after the undo pushed
    // nothing; a push on a QUndoStack discards the commands ahead of the index.
    stack.redo();
    EXPECT_EQ(item->GetProperties().value(c.key).toString(), c.after);
    EXPECT_EQ(item->GetProperties().value("GeoShow"), QVariant(true));
    EXPECT_TRUE(DrawnShown(item));
    EXPECT_EQ(LastLogText(), QStringLiteral("恢复被撤销的节点数据: ") + quoted);
    item->setCheckState(0, Qt::Unchecked);
    // The item was hidden after the redo, so this undo again meets a visibility that differs from
    // the one at the time of the save.
    stack.undo();
    EXPECT_EQ(item->GetProperties().value(c.key).toString(), c.before);
    EXPECT_EQ(Outline(item), oldOutline);
    EXPECT_EQ(item->GetProperties().value("GeoShow"), QVariant(false));
    EXPECT_FALSE(DrawnShown(item));
    EXPECT_EQ(LastLogText(), QStringLiteral("已恢复到上一个节点数据: ") + quoted);
}

INSTANTIATE_TEST_SUITE_P(
    ThreePanels, GeometryPanelFlow,
    ::testing::Values(FlowCase{"创建矩形", "lineEditSizeLength", "RectangleLength", "5.0", "7", "Area"},
                      FlowCase{"创建圆", "lineEditSizeRadius", "CircleRadius", "5.0", "2", "Area"},
                      FlowCase{"创建网格线", "LineEditMeshLength", "MeshL", "0.1", "0.5", "LineNum"}),
    [](const auto& info) {
        // The suffix is chosen by position, so it has to follow the order of the values above. A
        // fourth case would also be called "Mesh", and GoogleTest rejects duplicate names.
        return std::string(info.index == 0 ? "Rectangle" : info.index == 1 ? "Circle" : "Mesh");
    });

// --- circle ---

TEST_F(GeometryPanels, CircleOutlinesChecksAndArea)
{
    MGTreeItemBase* item = Create("创建圆");
    MGPropertyPanelFrame* panel = Select(item);
    ASSERT_NE(dynamic_cast<MGGeoCirclePropertyWidget*>(panel), nullptr);
    auto* area = Find<QLineEdit>(panel, "lineEditArea");
    EXPECT_FALSE(area->isEnabled());
    // The area is that of the drawn 60-sided polygon, n/2 * r * r * sin(2 pi / n) with n = 60 and
    // r = 5. This gives 78.396, where the true circle has 78.540.
    const double gon60 = 0.5 * 60 * 25 * std::sin(2 * std::numbers::pi / 60);
    EXPECT_NEAR(area->text().toDouble(), 78.396, 5e-4);
    EXPECT_NEAR(area->text().toDouble(), gon60, 1e-4);
    EXPECT_EQ(Outline(item).size(), 60 * 4);
    EXPECT_NEAR(Outline(item)[0], 5.0f, 1e-6);
    EXPECT_NEAR(Outline(item)[1], 0.0f, 1e-6);
    const QList<float> full = Outline(item);

    auto* start = Find<QDoubleSpinBox>(panel, "doubleSpinBoxStartAngle");
    auto* end = Find<QDoubleSpinBox>(panel, "doubleSpinBoxEndAngle");
    // Maps the result of atan2 from -180..180 to 0..360, so a point straight down gives 270 and
    // not -90. The small margin keeps an angle that rounding pushed just below 0 from turning into
    // almost 360.
    const auto angleOf = [](float x, float y) {
        double a = std::atan2(y, x) * 180.0 / std::numbers::pi;
        return a < -1e-3 ? a + 360.0 : a;
    };
    struct Case
    {
        double start, end;
        int edges;       // -1: refused
        double firstArc; // angle of the first point after the centre (sectors)
        double lastArc;  // angle of the last arc point
    };
    // A sector has 62 edges: one from the centre to the arc, 60 along the arc and one back,
    // however narrow it is. From 300 to 60 the arc runs through 0 and spans 120 degrees; from 60
    // to 300 it spans 240. Spans of 360 and 720 degrees give the plain circle of 60 edges.
    const std::vector<Case> cases = {
        {0, 90, 62, 0, 90},    {300, 60, 62, 300, 60}, {60, 300, 62, 60, 300},     {-30, 330, 60, 0, 0},
        {-360, 360, 60, 0, 0}, {90, 90, -1, 0, 0},     {90, 90.01, 62, 90, 90.01},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.end));
        driver.Prompt().ClearRecords();
        // Both angles are set before the save, so a passing state such as equal angles halfway
        // through is never checked.
        start->setValue(c.start);
        end->setValue(c.end);
        const QList<float> before = Outline(item);
        Click(panel, "ToolButtonSave");
        if (c.edges < 0)
        {
            EXPECT_EQ(Errors(), std::vector<std::string>{"错误|起始角度与中止角度不能相等"});
            EXPECT_EQ(Outline(item), before);
            continue;
        }
        ASSERT_TRUE(Errors().empty());
        const QList<float> o = Outline(item);
        ASSERT_EQ(o.size(), c.edges * 4);
        EXPECT_EQ(area->text(), item->GetProperties().value("Area").toString());
        if (c.edges == 60)
        {
            // A full turn ignores the start angle: -30 to 330 gives the same points as the new
            // circle, beginning at angle 0.
            EXPECT_EQ(o, full);
            continue;
        }
        // Centre, then the arc; the last edge closes back to the centre.
        EXPECT_EQ(o[0], 0.0f);
        EXPECT_EQ(o[1], 0.0f);
        // Numbers 4 and 5 start the second edge, which is the first arc point. The fourth and
        // third numbers from the end start the closing edge, which is the last arc point.
        EXPECT_NEAR(angleOf(o[4], o[5]), c.firstArc, 1e-3);
        EXPECT_NEAR(angleOf(o[o.size() - 4], o[o.size() - 3]), c.lastArc, 1e-3);
        EXPECT_EQ(o[o.size() - 2], 0.0f);
        EXPECT_EQ(o[o.size() - 1], 0.0f);
    }

    // Area after save, undo and redo; rotation centre y empty alone.
    const QString sectorArea = area->text();
    // The equal angles were refused and left no entry, so this goes back from the 0.01 degree
    // sector to the full circle saved for -360 to 360. That is why the area must differ.
    Click(panel, "ToolButtonUndo");
    EXPECT_EQ(area->text(), item->GetProperties().value("Area").toString());
    EXPECT_NE(area->text(), sectorArea);
    Click(panel, "ToolButtonRedo");
    EXPECT_EQ(area->text(), sectorArea);
    EXPECT_FALSE(area->isEnabled());
    driver.Prompt().ClearRecords();
    Type(panel, "lineEditRotationCenterY", "");
    Click(panel, "ToolButtonSave");
    EXPECT_EQ(Errors(), std::vector<std::string>{"错误|旋转中心Y输入为空"});
    // A refused field is marked through a style sheet of its own.
    EXPECT_FALSE(Find<QLineEdit>(panel, "lineEditRotationCenterY")->styleSheet().isEmpty());
}

// --- mesh ---

TEST_F(GeometryPanels, MeshShowsChecksAndRefusesTooFineMeshes)
{
    MGTreeItemBase* item = Create("创建网格线");
    // Written before the panel is built, because the panel reads the map at that moment. The nine
    // decimals show that the edit displays six significant digits.
    item->GetProperties().insert("Xmin", QStringLiteral("0.123456789"));
    MGPropertyPanelFrame* panel = Select(item);
    ASSERT_NE(dynamic_cast<MGGeoMeshPropertyWidget*>(panel), nullptr);
    EXPECT_EQ(Text(panel, "lineEditLocationXmin"), "0.123457");
    EXPECT_EQ(Text(panel, "lineEditLocationXmax"), "2");
    EXPECT_EQ(Find<QComboBox>(panel, "comboBoxMeshType")->currentText(), QStringLiteral("四边形"));
    EXPECT_FALSE(Find<QWidget>(panel, "widgetCustomColor")->isEnabled());
    EXPECT_FALSE(Find<QWidget>(panel, "lineEditMeshNums")->isEnabled());
    EXPECT_EQ(Text(panel, "lineEditMeshNums"), item->GetProperties().value("MeshNum").toString());
    Type(panel, "lineEditLocationXmin", "0");

    struct Case
    {
        const char* what;
        int type;
        Edits edits;
        const char* error;
    };
    // The X message is the same for Xmin and Xmax, and the Y message for Ymin and Ymax, so the
    // order shows through pairs of empty fields: Ymin is reported before Xmax, and Xmax before
    // Ymax. In the translation case the width is empty too, but type 3 does not check it.
    const std::vector<Case> cases = {
        {"edges: Xmin first", 0, {{"lineEditLocationYmax", ""}, {"lineEditLocationXmin", ""}}, "位置X输入为空"},
        {"edges: Ymin before Xmax", 0, {{"lineEditLocationXmax", ""}, {"lineEditLocationYmin", ""}}, "位置Y输入为空"},
        {"edges: Xmax", 0, {{"lineEditLocationXmax", ""}, {"lineEditLocationYmax", ""}}, "位置X输入为空"},
        {"edges: Ymax", 0, {{"lineEditLocationYmax", ""}}, "位置Y输入为空"},
        {"Xmin = Xmax", 0, {{"lineEditLocationXmin", "2"}}, "位置Xmin>=Xmax"},
        {"Ymin > Ymax", 0, {{"lineEditLocationYmin", "3"}}, "位置Ymin>=Ymax"},
        {"L empty", 0, {{"LineEditMeshLength", ""}}, "网格尺寸L为空"},
        {"L 1e-9", 0, {{"LineEditMeshLength", "0.000000001"}}, "网格尺寸L为0"},
        {"W 0 for quads", 0, {{"LineEditMeshWidth", "0"}}, "网格尺寸W为0"},
        {"translation y", 3, {{"LineEditMeshWidth", ""}, {"lineEditTranslationY", ""}}, "平移Y输入为空"},
        {"L 1e-8 passes its check, not the line limit",
         0,
         {{"LineEditMeshLength", "1e-8"}},
         "网格过密：线段数将超过上限4000000，请增大网格尺寸或缩小网格范围"},
        {"hexagons too fine",
         4,
         {{"LineEditMeshLength", "0.001"}},
         "网格过密：线段数将超过上限4000000，请增大网格尺寸或缩小网格范围"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MGTreeItemBase* fresh = Create("创建网格线");
        MGPropertyPanelFrame* p = Select(fresh);
        Find<QComboBox>(p, "comboBoxMeshType")->setCurrentIndex(c.type);
        TypeAll(p, c.edits);
        const QVariantMap before = fresh->GetProperties();
        driver.Prompt().ClearRecords();
        Click(p, "ToolButtonSave");
        EXPECT_EQ(Errors(), std::vector<std::string>{std::string("错误|") + c.error});
        // The line limit is tested before anything is written, so a mesh that is too fine leaves
        // the item as untouched as an empty field does.
        EXPECT_EQ(fresh->GetProperties(), before);
        EXPECT_EQ(fresh->GetUndoStack().count(), 0);
    }

    // The loop selected other items, which deleted the panel this pointer referred to; it has to
    // be assigned again before use.
    panel = Select(item);
    // Types 3 to 5 hide the width row; an empty width is then saved as "".
    auto* type = Find<QComboBox>(panel, "comboBoxMeshType");
    type->setCurrentIndex(3);
    EXPECT_TRUE(Find<QWidget>(panel, "LineEditMeshWidth")->isHidden());
    EXPECT_TRUE(Find<QWidget>(panel, "LabelWidth")->isHidden());
    Type(panel, "LineEditMeshWidth", "");
    driver.Prompt().ClearRecords();
    Click(panel, "ToolButtonSave");
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(item->GetProperties().value("MeshW"), QVariant(QString()));
    EXPECT_EQ(item->GetProperties().value("GenMeshType").toInt(), 3);
    type->setCurrentIndex(0);
    EXPECT_FALSE(Find<QWidget>(panel, "LineEditMeshWidth")->isHidden());

    // Counts refresh after a save that went through only.
    const QString shown = Text(panel, "lineEditMeshNums");
    // Type 3 is what the last save stored, so the panel matches the item again and the next save
    // has nothing to do.
    type->setCurrentIndex(3);
    // A planted count: if the save without changes refreshed the panel, 12345 would appear in the
    // edit.
    item->GetProperties().insert("MeshNum", 12345);
    Click(panel, "ToolButtonSave"); // nothing changed: stops before recording
    EXPECT_EQ(Text(panel, "lineEditMeshNums"), shown);
    type->setCurrentIndex(0);
    TypeAll(panel, {{"LineEditMeshLength", "0.2"}, {"LineEditMeshWidth", "0.5"}});
    Click(panel, "ToolButtonSave");
    EXPECT_EQ(Text(panel, "lineEditMeshNums"), "40"); // 10 columns × 4 rows
    EXPECT_EQ(Text(panel, "lineEditMeshPointNums"), item->GetProperties().value("LineNum").toString());

    // The width pair in single precision; the line colour and width only for "自定义".
    auto* slider = Find<QSlider>(panel, "QSliderLineWidth");
    auto* spin = Find<QDoubleSpinBox>(panel, "doubleSpinBoxLineWidth");
    slider->setValue(37);
    // As a float, 3.7 is off by about 5e-8. The spin box rounds to its number of decimals, so the
    // comparison as double still holds.
    EXPECT_DOUBLE_EQ(spin->value(), 3.7);
    spin->setValue(2.5);
    EXPECT_EQ(slider->value(), 25);
    const double storedWidth = item->GetProperties().value("CustomLineWidth").toDouble();
    Click(panel, "ToolButtonSave");
    // The 2.5 in the box stays out of the map until the scheme changes to index 1 and the panel is
    // saved again.
    EXPECT_DOUBLE_EQ(item->GetProperties().value("CustomLineWidth").toDouble(), storedWidth);
    Find<QComboBox>(panel, "comboBoxColorPlan")->setCurrentIndex(1);
    EXPECT_TRUE(Find<QWidget>(panel, "widgetCustomColor")->isEnabled());
    Click(panel, "ToolButtonSave");
    EXPECT_DOUBLE_EQ(item->GetProperties().value("CustomLineWidth").toDouble(), 2.5);
}

// --- factory and frame ---

TEST_F(GeometryPanels, FactoryBuildsEachPanelWithStyleAndOutline)
{
    struct Case
    {
        const char16_t* type;
        std::function<bool(MGTreeItemPropertyWidget*)> isRight;
    };
    const std::vector<Case> cases = {
        {u"矩形", [](auto* p) { return dynamic_cast<MGGeoRectanglePropertyWidget*>(p) != nullptr; }},
        {u"圆形", [](auto* p) { return dynamic_cast<MGGeoCirclePropertyWidget*>(p) != nullptr; }},
        {u"网格", [](auto* p) { return dynamic_cast<MGGeoMeshPropertyWidget*>(p) != nullptr; }},
    };
    for (const Case& c : cases)
    {
        // The panel is created without a parent, so the test owns it and deletes it at the end of
        // each round.
        std::unique_ptr<MGTreeItemPropertyWidget> panel(
            MGProjectWidget::CreatePropertyWidget(QString::fromUtf16(c.type)));
        SCOPED_TRACE(QString::fromUtf16(c.type).toStdString());
        ASSERT_TRUE(c.isRight(panel.get()));
        // The panel's own style (under the style sheet) is the factory's "Fusion".
        const QStyle* own = panel->findChild<QStyle*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(own, nullptr);
        EXPECT_STREQ(own->metaObject()->className(), "QFusionStyle");
        EXPECT_EQ(panel->focusPolicy(), Qt::StrongFocus);
        // The pixel positions probed below belong to this size; another size moves the right and
        // bottom lines.
        panel->resize(400, 600);
        QImage image(panel->size(), QImage::Format_ARGB32);
        // A new QImage has undefined contents, so it is filled before the panel is drawn over it.
        image.fill(Qt::white);
        panel->render(&image);
        const QColor frame(0xcc, 0xcc, 0xcc);
        // The 2-pixel pen runs along the rectangle inset by 1 left, 2 top, 1 right, 1 bottom.
        EXPECT_EQ(image.pixelColor(1, 300), frame);
        EXPECT_EQ(image.pixelColor(200, 2), frame);
        EXPECT_EQ(image.pixelColor(398, 300), frame);
        EXPECT_EQ(image.pixelColor(200, 598), frame);
        // The top line is centred on y = 2 and covers rows 1 and 2, which leaves row 0 free of the
        // frame colour.
        EXPECT_NE(image.pixelColor(200, 0), frame);
    }
}
} // namespace
