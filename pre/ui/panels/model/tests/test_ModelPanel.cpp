// The model root panel in the real window: the description through Save, Undo and Redo, the three
// read-only values, and the factory rows of the panels of this area.
#include "PreShellTestDriver.h"

#include "MGProjectWidget.h"
#include "MGPropertyWidgetFactory.h"
#include "frame/MGDock.h"
#include "geometry/MGGeoRingPropertyWidget.h"
#include "geometry/MGGeoSegementPropertyWidget.h"
#include "model/MGModelPropertyWidget.h"
#include "top/MGGeoManagerTreeItem.h"
#include "tree/MGModelTreeItem.h"

#include <QLabel>
#include <QTextEdit>
#include <QToolButton>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <memory>

namespace
{
// Member order matters: project is taken from driver and root from project, so the initialisers
// must run in this sequence. Each test gets its own window and model.
class ModelPanel : public ::testing::Test
{
protected:
    PreShellTestDriver driver;
    MGProjectWidget& project = *driver.Window().GetProjectWidget();
    MGTreeItemBase* root = project.GetRootItem();

    // Returns null when the dock is not found or its content is not an MGPropertyPanelFrame, so
    // callers check the result before using it.
    MGPropertyPanelFrame* SelectRoot()
    {
        // A click on the current item builds no panel: come from another node, as a user would.
        project.HandleItemClicked(project.GetRootItem()->GetGeoManager());
        project.HandleItemClicked(root);
        // Objects queued with deleteLater() are destroyed now, so that a replaced panel does not
        // linger into the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* dock = driver.Window().findChild<MGDock*>(QStringLiteral("属性窗口"));
        return dock == nullptr ? nullptr : qobject_cast<MGPropertyPanelFrame*>(dock->Content());
    }
    static QTextEdit* Box(QWidget* panel) { return panel->findChild<QTextEdit*>(QStringLiteral("textEdit")); }
    // The name must belong to an existing child label, as the lookup result is used directly.
    static QString Label(QWidget* panel, const char* name)
    {
        return panel->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    static void Click(QWidget* panel, const char* name)
    {
        panel->findChild<QToolButton*>(QString::fromLatin1(name))->click();
    }
    // A reference to the root's live map: inserting through it changes the model directly, without
    // passing through the panel or its Save button.
    QVariantMap& Map() { return root->GetProperties(); }
};

TEST_F(ModelPanel, NeverSavedModelShowsEmptyValuesAndFirstSaveRecords)
{
    MGPropertyPanelFrame* panel = SelectRoot();
    ASSERT_NE(dynamic_cast<MGModelPropertyWidget*>(panel), nullptr);
    // Empty text rather than "TextLabel" shows that the fields were filled even though the map has
    // no values for them.
    for (const char* name : {"labelCreatTime", "labelSaveTime", "labelFilePath"})
        EXPECT_EQ(Label(panel, name), QString()) << name;
    EXPECT_TRUE(panel->findChild<QLabel*>(QStringLiteral("labelFilePath"))->wordWrap());
    QUndoStack& stack = root->GetUndoStack();
    ASSERT_EQ(stack.count(), 0);
    // Log lines are counted relative to this point, since the log may already hold some. The first
    // Save adds one undo step and one line although nothing was typed; the second finds nothing
    // new and adds neither.
    const qsizetype lines = driver.LogLines().size();
    Click(panel, "ToolButtonSave");
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(driver.LogLines().size(), lines + 1);
    Click(panel, "ToolButtonSave");
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(driver.LogLines().size(), lines + 1);
}

TEST_F(ModelPanel, UndoAndRedoChangeOnlyTheDescription)
{
    // The value has to be in the map before SelectRoot, because the panel takes its text from
    // there when it is shown.
    Map().insert("ModelInfo", QStringLiteral("old"));
    MGPropertyPanelFrame* panel = SelectRoot();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Box(panel)->toPlainText(), "old");
    Box(panel)->setPlainText(QStringLiteral("  new\n\n "));
    Click(panel, "ToolButtonSave");
    EXPECT_EQ(Map().value("ModelInfo").toString(), QStringLiteral("  new\n\n ")); // as typed

    // A project save in between: the times and the path hold what the map holds now.
    Map().insert("ModelCreatTime", QStringLiteral("2026-01-01 10:00:00"));
    Map().insert("ModelSaveTime", QStringLiteral("2026-01-02 11:00:00"));
    Map().insert("ModelFilePath", QStringLiteral("/tmp/a/model.vxp"));
    // A key the panel does not know, added after the undo step was recorded. A restore that
    // replaced the whole map would drop it.
    Map().insert("Other", 7);
    Click(panel, "ToolButtonUndo");
    EXPECT_EQ(Map().value("ModelInfo").toString(), "old");
    EXPECT_EQ(Box(panel)->toPlainText(), "old");
    EXPECT_EQ(Map().value("ModelCreatTime").toString(), "2026-01-01 10:00:00");
    EXPECT_EQ(Map().value("ModelSaveTime").toString(), "2026-01-02 11:00:00");
    EXPECT_EQ(Map().value("ModelFilePath").toString(), "/tmp/a/model.vxp");
    EXPECT_EQ(Map().value("Other").toInt(), 7);
    // The label was empty when the panel was built, so this value shows that Undo also refreshes
    // the read-only fields from the current map.
    EXPECT_EQ(Label(panel, "labelSaveTime"), "2026-01-02 11:00:00");
    // The time moves on once more between Undo and Redo. Redo must bring back the description yet
    // keep 2026-01-03, not return to the 2026-01-02 that was present at Undo.
    Map().insert("ModelSaveTime", QStringLiteral("2026-01-03 12:00:00"));
    Click(panel, "ToolButtonRedo");
    EXPECT_EQ(Map().value("ModelInfo").toString(), QStringLiteral("  new\n\n "));
    EXPECT_EQ(Map().value("ModelSaveTime").toString(), "2026-01-03 12:00:00");
    EXPECT_EQ(Map().value("ModelFilePath").toString(), "/tmp/a/model.vxp");
    EXPECT_EQ(Label(panel, "labelFilePath"), "/tmp/a/model.vxp");
}

TEST_F(ModelPanel, MarkupIsShownAndStoredAsTyped)
{
    const QString text = QStringLiteral("<b>粗体</b> 说明");
    Map().insert("ModelInfo", text);
    MGPropertyPanelFrame* panel = SelectRoot();
    ASSERT_NE(panel, nullptr);
    // Had the box parsed the text as HTML, toPlainText() would return it without the <b> tags and
    // this comparison would fail.
    EXPECT_EQ(Box(panel)->toPlainText(), text);
    // append() starts a new paragraph, which toPlainText() renders as a line break; hence the
    // expected text + "\nx".
    Box(panel)->append(QStringLiteral("x"));
    Click(panel, "ToolButtonSave");
    EXPECT_EQ(Map().value("ModelInfo").toString(), text + "\nx");
}

TEST(PanelFactory, BuildsTheRingSegmentAndModelPanels)
{
    PreShellTestDriver driver; // the application and its resources
    // The panel has no parent here, so the unique_ptr owns it; being declared after driver, it is
    // destroyed before the application goes. A null result from the factory would make the cast
    // null and fail the check without a crash.
    std::unique_ptr<MGTreeItemPropertyWidget> ring(MakePropertyWidget(QStringLiteral("圆环")));
    EXPECT_NE(dynamic_cast<MGGeoRingPropertyWidget*>(ring.get()), nullptr);
    std::unique_ptr<MGTreeItemPropertyWidget> model(MakePropertyWidget(QStringLiteral("模型")));
    EXPECT_NE(dynamic_cast<MGModelPropertyWidget*>(model.get()), nullptr);
    std::unique_ptr<MGTreeItemPropertyWidget> segments(MakePropertyWidget(QStringLiteral("线段")));
    EXPECT_NE(dynamic_cast<MGGeoSegementPropertyWidget*>(segments.get()), nullptr);
}
} // namespace
