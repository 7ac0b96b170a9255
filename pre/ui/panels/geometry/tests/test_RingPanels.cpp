// The ring panel in the real window: select a ring item, type into the panel, Save, Undo and Redo
// through its buttons, then read the item's map, the messages and the shown area.
#include "PreShellTestDriver.h"

#include "ColorComboBox.h"
#include "MGProjectWidget.h"
#include "MGPropertyWidgetFactory.h"
#include "frame/MGDock.h"
#include "geometry/MGGeoRingPropertyWidget.h"
#include "top/MGGeoManagerTreeItem.h"
#include "tree/MGModelTreeItem.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace
{
class RingPanels : public ::testing::Test
{
protected:
    // Declared before the two references because they are initialised through it. A new driver for
    // each test also gives each one an empty prompt record and a new project.
    PreShellTestDriver driver;
    MGProjectWidget& project = *driver.Window().GetProjectWidget();
    MGGeoManagerTreeItem& manager = *project.GetRootItem()->GetGeoManager();

    // Triggers the named action and returns the manager's last child, relying on new items being
    // appended. The name arrives as UTF-8 bytes and is converted as such.
    MGTreeItemBase* Create(const char* action)
    {
        EXPECT_TRUE(driver.Trigger(QString::fromUtf8(action)));
        return manager.GetChildNode(manager.childCount() - 1);
    }
    // Goes by way of the root when the item is already current, so that a repeated call is a real
    // change of selection. The deferred deletes are then carried out, which makes pointers to a
    // replaced panel invalid. Null means no dock or no property panel.
    MGPropertyPanelFrame* Select(MGTreeItemBase* item)
    {
        if (project.GetCurrentItem() == item)
            project.HandleItemClicked(project.GetRootItem());
        project.HandleItemClicked(item);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* dock = driver.Window().findChild<MGDock*>(QStringLiteral("属性窗口"));
        return dock == nullptr ? nullptr : qobject_cast<MGPropertyPanelFrame*>(dock->Content());
    }
    template <class T> static T* Find(QWidget* panel, const char* name)
    {
        T* w = panel->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Types through key events so that the field's validator takes part, and fails if a character
    // did not get in. Text that is merely incomplete, such as "1e", has to be accepted at this
    // stage.
    static void Type(QWidget* panel, const char* name, const QString& text)
    {
        QLineEdit* edit = Find<QLineEdit>(panel, name);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        EXPECT_EQ(edit->text(), text) << name << " refused a key";
    }
    static QString Text(QWidget* panel, const char* name) { return Find<QLineEdit>(panel, name)->text(); }
    static void Click(QWidget* panel, const char* name) { Find<QToolButton>(panel, name)->click(); }
    // Gives the latest critical message as "title|text", or an empty string if there was none,
    // which is how a successful save is recognised below.
    std::string LastCritical()
    {
        std::string last;
        for (const auto& r : driver.Prompt().Records())
            if (r.kind == CScriptedPrompt::Kind::Critical)
                last = r.title + "|" + r.text;
        return last;
    }
};

TEST_F(RingPanels, ChecksInOrderAndRefusalsChangeNothing)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, QString>> edits;
        double start, end;
        const char* message; // "" = saved
    };
    // Most refusals break two rules at once, and the expected message names the one that must be
    // checked first. "rotation x", for example, also has both angles at 45, yet the empty field is
    // reported. "inner empty" uses 10 and 10.01 to show that a difference of 0.01 already counts
    // as unequal. An inner radius of 0 is too small, while 1e-8 passes.
    const Case cases[] = {
        {"centre x", {{"lineEditLocationX", ""}, {"lineEditLocationY", ""}}, 0, 360, "位置X输入为空"},
        {"centre y", {{"lineEditLocationY", ""}, {"lineEditRotationCenterX", ""}}, 0, 360, "位置Y输入为空"},
        {"rotation x", {{"lineEditRotationCenterX", ""}, {"lineEditRotationCenterY", ""}}, 45, 45, "旋转中心X输入为空"},
        {"rotation y",
         {{"lineEditRotationCenterY", ""}, {"lineEditInsideCirlcleRadius", ""}},
         45,
         45,
         "旋转中心Y输入为空"},
        {"equal angles before radii", {{"lineEditInsideCirlcleRadius", ""}}, 45, 45, "起始角度与中止角度不能相等"},
        {"inner empty",
         {{"lineEditInsideCirlcleRadius", ""}, {"lineEditOutsideCircleRadius", ""}},
         10,
         10.01,
         "内圆半径输入为空"},
        {"outer empty", {{"lineEditOutsideCircleRadius", ""}}, 0, 360, "外圆半径输入为空"},
        {"inner equal outer",
         {{"lineEditInsideCirlcleRadius", "5"}, {"lineEditOutsideCircleRadius", "5"}},
         0,
         360,
         "内圆半径大于或等于外圆半径"},
        {"inner 0", {{"lineEditInsideCirlcleRadius", "0"}}, 0, 360, "内圆半径输入太小"},
        {"inner incomplete", {{"lineEditInsideCirlcleRadius", "1e"}}, 0, 360, "内圆半径输入无效"},
        {"inner 1e-8 passes", {{"lineEditInsideCirlcleRadius", "1e-8"}}, 0, 360, ""},
        {"10 and 10.01 pass", {}, 10, 10.01, ""},
        {"start above end passes", {}, 300, 60, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new item for each case keeps edits and undo steps of earlier cases out of the
        // comparison.
        MGTreeItemBase* item = Create("创建圆环");
        MGPropertyPanelFrame* panel = Select(item);
        ASSERT_NE(dynamic_cast<MGGeoRingPropertyWidget*>(panel), nullptr);
        for (const auto& [name, text] : c.edits)
            Type(panel, name, text);
        Find<QDoubleSpinBox>(panel, "doubleSpinBoxStartAngle")->setValue(c.start);
        Find<QDoubleSpinBox>(panel, "doubleSpinBoxEndAngle")->setValue(c.end);
        // Taken after the typing and just before the save, as a copy of the map. Any difference
        // afterwards is the work of the save alone.
        const QVariantMap before = item->GetProperties();
        const int steps = item->GetUndoStack().count();
        const qsizetype logLines = driver.LogLines().size();
        driver.Prompt().ClearRecords();
        Click(panel, "ToolButtonSave");
        // An empty message marks a case that must save. The others must leave the map, the undo
        // stack and the log exactly as they were.
        if (*c.message)
        {
            EXPECT_EQ(LastCritical(), std::string("错误|") + c.message);
            EXPECT_EQ(item->GetProperties(), before);
            EXPECT_EQ(item->GetUndoStack().count(), steps);
            EXPECT_EQ(driver.LogLines().size(), logLines);
        }
        else
        {
            EXPECT_EQ(LastCritical(), "");
            EXPECT_EQ(item->GetUndoStack().count(), steps + 1);
            EXPECT_EQ(item->GetProperties().value("StartAngle").toDouble(), c.start);
            EXPECT_EQ(item->GetProperties().value("EndAngle").toDouble(), c.end);
        }
    }
}

TEST_F(RingPanels, AreaSchemeWidthAndMissingSegmentCount)
{
    MGTreeItemBase* item = Create("创建圆环");
    MGPropertyPanelFrame* panel = Select(item);
    ASSERT_NE(panel, nullptr);
    Click(panel, "ToolButtonSave"); // first save on an empty stack records
    ASSERT_EQ(item->GetUndoStack().count(), 1);
    const QString area1 = item->GetProperties().value("Area").toString();
    EXPECT_EQ(Text(panel, "lineEditArea"), area1);
    EXPECT_FALSE(Find<QLineEdit>(panel, "lineEditArea")->isEnabled());

    // Typing changes no area; a failed save neither; a pushed save does.
    Type(panel, "lineEditOutsideCircleRadius", "10");
    // The area field shows the last recorded state, not a preview of what is being typed.
    EXPECT_EQ(Text(panel, "lineEditArea"), area1);
    // Makes the next save fail while the new outer radius is still waiting in its field. The area
    // must stay at the old value until a save goes through.
    Type(panel, "lineEditLocationX", "");
    Click(panel, "ToolButtonSave");
    EXPECT_EQ(Text(panel, "lineEditArea"), area1);
    Type(panel, "lineEditLocationX", "1");
    Click(panel, "ToolButtonSave");
    const QString area2 = item->GetProperties().value("Area").toString();
    EXPECT_NE(area2, area1);
    EXPECT_EQ(Text(panel, "lineEditArea"), area2);
    Click(panel, "ToolButtonUndo");
    EXPECT_EQ(Text(panel, "lineEditArea"), area1);
    // The undo also takes back the typed "10", and the field shows the stored text "5.0", not a
    // newly formatted number.
    EXPECT_EQ(Text(panel, "lineEditOutsideCircleRadius"), "5.0");
    Click(panel, "ToolButtonRedo");
    EXPECT_EQ(Text(panel, "lineEditArea"), area2);

    // Scheme → enabled colour widgets.
    const std::vector<const char*> names = {"labelFaceColor",        "ComboBoxFaceColor", "labelLineColor",
                                            "ComboBoxLineColor",     "labelLineWidth",    "QSliderLineWidth",
                                            "doubleSpinBoxLineWidth"};
    // One row for each scheme index, with columns in the order of the names above. Index 0 enables
    // nothing, 1 everything, 2 only the face colour pair and 3 only the line widgets.
    const std::vector<std::vector<bool>> enabled = {
        {0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1}, {1, 1, 0, 0, 0, 0, 0}, {0, 0, 1, 1, 1, 1, 1}};
    auto* scheme = Find<QComboBox>(panel, "comboBoxColorPlan");
    for (int s = 0; s < 4; ++s)
    {
        scheme->setCurrentIndex(s);
        for (size_t n = 0; n < names.size(); ++n)
            EXPECT_EQ(Find<QWidget>(panel, names[n])->isEnabled(), enabled[s][n]) << s << names[n];
    }
    // Slider and spin box follow each other.
    Find<QSlider>(panel, "QSliderLineWidth")->setValue(37);
    // The slider counts whole tenths of the line width, so 37 stands for 3.7 and a width of 12.5
    // puts it at 125.
    EXPECT_DOUBLE_EQ(Find<QDoubleSpinBox>(panel, "doubleSpinBoxLineWidth")->value(), 3.7);
    Find<QDoubleSpinBox>(panel, "doubleSpinBoxLineWidth")->setValue(12.5);
    EXPECT_EQ(Find<QSlider>(panel, "QSliderLineWidth")->value(), 125);

    // "默认" keeps the stored custom keys.
    scheme->setCurrentIndex(0);
    // Differs from the 12.5 last set in the spin box, so a save that wrote the disabled width
    // field back would be noticed.
    item->GetProperties().insert("CustomLineWidth", 4.0);
    Click(panel, "ToolButtonSave");
    EXPECT_EQ(item->GetProperties().value("CustomLineWidth").toDouble(), 4.0);

    // A map without "SegmentCount" shows 10 and gains no key.
    item->GetProperties().remove("SegmentCount");
    // Selecting again builds the panel from a map that lacks the key. The 10 shown is a fallback
    // for display only, and opening the panel must not write it to the item.
    panel = Select(item);
    EXPECT_EQ(Find<QSpinBox>(panel, "spinBoxSegmentCount")->value(), 10);
    EXPECT_FALSE(item->GetProperties().contains("SegmentCount"));
}

} // namespace
