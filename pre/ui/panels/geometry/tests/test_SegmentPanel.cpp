// The segment-set panel in the real window: the table through the platform's Copy and Paste keys,
// the row buttons, the ordered checks of a save, the stored coordinates and the history.
#include "PreShellTestDriver.h"

#include "ColorComboBox.h"
#include "MGProjectWidget.h"
#include "MGPropertyWidgetFactory.h"
#include "frame/MGDock.h"
#include "geometry/MGGeoSegementPropertyWidget.h"
#include "top/MGGeoManagerTreeItem.h"
#include "tree/MGModelTreeItem.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Drives the segment-set panel inside a running shell window. Setup triggers the create action,
// takes the new tree item and opens its property panel; the tests then edit the table through its
// model or keys, press buttons found by object name, and read the outcome from the model, the
// item's map, the undo stack or the recorded prompts. Select() must run again after a test writes
// to the item's map, since that is how the panel reloads. It also replaces the panel pointer, so
// widgets found earlier must be looked up afresh.
class SegmentPanel : public ::testing::Test
{
protected:
    // Declared first because the two references below are initialised from its window, and members
    // are built in declaration order.
    PreShellTestDriver driver;
    MGProjectWidget& project = *driver.Window().GetProjectWidget();
    MGGeoManagerTreeItem& manager = *project.GetRootItem()->GetGeoManager();
    MGTreeItemBase* item = nullptr;
    MGGeoSegementPropertyWidget* panel = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(driver.Trigger(QStringLiteral("创建多条线段")));
        // The action appends its item, so the last child of the manager is the one just created.
        item = manager.GetChildNode(manager.childCount() - 1);
        Select();
        // A fatal failure in SetUp skips the test body, so the tests can use the panel without
        // checking it.
        ASSERT_NE(panel, nullptr);
    }
    void Select()
    {
        // Going through the root first makes the click on the item a fresh selection even when its
        // panel is already showing.
        project.HandleItemClicked(project.GetRootItem());
        project.HandleItemClicked(item);
        // No event loop runs here, so objects waiting on deleteLater() are destroyed by hand
        // before the dock's content is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* dock = driver.Window().findChild<MGDock*>(QStringLiteral("属性窗口"));
        // Null when the dock is missing or shows a panel of another type.
        panel = dock == nullptr ? nullptr : qobject_cast<MGGeoSegementPropertyWidget*>(dock->Content());
    }
    template <class T> T* Find(const char* name)
    {
        T* w = panel->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void Click(const char* name) { Find<QToolButton>(name)->click(); }
    void SetCells(const QStringList& cells) { panel->Model()->ResetCells(cells); }
    QStringList Cells() const { return panel->Model()->Cells(); }
    void Key(QKeySequence::StandardKey key)
    {
        QTableView* view = panel->Table();
        view->setFocus();
        QTest::keySequence(view, QKeySequence(key));
    }
    // Cells are zero-based (row, column) pairs. Each is added to a cleared selection, so an empty
    // list means that nothing is selected, which the paste cases below rely on.
    void SelectCells(const std::vector<std::pair<int, int>>& cells)
    {
        QItemSelectionModel* s = panel->Table()->selectionModel();
        s->clearSelection();
        for (const auto& [r, c] : cells)
            s->select(panel->Model()->index(r, c), QItemSelectionModel::Select);
    }
    // Joins title and text so that one comparison covers both. Only the newest record is looked
    // at, and "" means that nothing has been shown.
    std::string LastMessage()
    {
        const auto& records = driver.Prompt().Records();
        return records.empty() ? "" : records.back().title + "|" + records.back().text;
    }
};

TEST_F(SegmentPanel, TableKeysAndRows)
{
    // Watches the model through all the edits below and aborts on the first broken model rule, so
    // it has to exist before the first change.
    QAbstractItemModelTester tester(panel->Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    SetCells({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"});
    // Delete with one cell selected keeps three rows; a wholly selected row goes.
    SelectCells({{1, 2}});
    Find<QPushButton>("pushButtonDeletePoint")->click();
    EXPECT_EQ(panel->Model()->rowCount(), 3);
    // Copy columns 2 and 3 of rows 1 and 2.
    SelectCells({{0, 1}, {0, 2}, {1, 1}, {1, 2}});
    // The 2 by 2 block holds 2, 3 and 6, 7: tabs part the columns, a newline parts the rows, and
    // none follows the last row.
    Key(QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("2\t3\n6\t7"));
    // Selects all four cells of 5 6 7 8, which is what makes the delete button take the row out.
    panel->Table()->selectRow(1);
    Find<QPushButton>("pushButtonDeletePoint")->click();
    EXPECT_EQ(Cells(), (QStringList{"1", "2", "3", "4", "9", "10", "11", "12"}));

    struct Case
    {
        const char* name;
        QStringList before;
        std::vector<std::pair<int, int>> selection;
        QString clipboard;
        QStringList after;
    };
    // Without a selection the paste starts at the top left and adds rows as needed. Text that is
    // no number still uses up its position, so in "x 2 3 4" the 2 lands in the second column.
    // Values past the fourth column are dropped, not wrapped: starting in Y2, only the 1 of "1 2 3
    // 4" is written.
    const Case cases[] = {
        {"mixed separators, fifth dropped", {}, {}, "1,2 3\t4\n5 6 7 8 9", {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {"non-number leaves its cell", {"a", "b", "c", "d"}, {{0, 0}}, "x 2 3 4", {"a", "2", "3", "4"}},
        {"start in Y2 fills only Y2", {"a", "b", "c", "d"}, {{0, 3}}, "1 2 3 4", {"a", "b", "c", "1"}},
        {"CRLF adds no empty rows", {}, {}, "1 2 3 4\r\n5 6 7 8\r\n", {"1", "2", "3", "4", "5", "6", "7", "8"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetCells(c.before);
        SelectCells(c.selection);
        QApplication::clipboard()->setText(c.clipboard);
        Key(QKeySequence::Paste);
        EXPECT_EQ(Cells(), c.after);
    }
    // Measured here rather than fixed, so the check does not depend on what the last paste case
    // left behind.
    const int rows = panel->Model()->rowCount();
    Find<QPushButton>("pushButtonAddPoint")->click();
    EXPECT_EQ(panel->Model()->rowCount(), rows + 1);
    // The clean-up through its button.
    SetCells({"2", "0", "3", "0", "1", "0", "0", "0", "", "1", "1", "1"});
    // The row with the empty cell goes. The second row, 1 to 0, is turned to run 0 to 1 and placed
    // ahead of 2 to 3; the gap between 1 and 2 keeps them apart.
    Find<QPushButton>("pushButtonClearData")->click();
    EXPECT_EQ(Cells(), (QStringList{"0", "0", "1", "0", "2", "0", "3", "0"}));
}

TEST_F(SegmentPanel, SaveChecksOrderAndColourKeys)
{
    // Three faults at once: a blank rotation centre, an empty cell, and two rows that overlap once
    // that cell holds 3 (0 to 2 against 1 to 3). Each Save reports one, and mending it brings up
    // the next.
    SetCells({"0", "0", "2", "0", "1", "0", "", "0"});
    Find<QLineEdit>("lineEditRotationCenterY")->clear();
    // A copy, since the tests write to the item's own map through GetProperties(). It is compared
    // after the last refused Save to show that none of them stored anything.
    const QVariantMap before = item->GetProperties();
    Click("ToolButtonSave");
    EXPECT_EQ(LastMessage(), "错误|旋转中心Y输入为空");
    QTest::keyClicks(Find<QLineEdit>("lineEditRotationCenterY"), "0");
    Click("ToolButtonSave");
    EXPECT_EQ(LastMessage(), "错误|第2行3列值为空");
    // Index (1, 2) is the cell the message calls row 2, column 3.
    panel->Model()->setData(panel->Model()->index(1, 2), "3");
    Click("ToolButtonSave");
    EXPECT_EQ(LastMessage(), "提示| 1 号边与2号边重合");
    EXPECT_EQ(driver.Prompt().Records().back().kind, CScriptedPrompt::Kind::Critical);
    // A length of 0.0005 already counts as zero.
    SetCells({"1", "1", "1.0005", "1"});
    Click("ToolButtonSave");
    EXPECT_EQ(LastMessage(), "提示| 1 号线段的边长为0");
    EXPECT_EQ(driver.Prompt().Records().back().kind, CScriptedPrompt::Kind::Information);
    EXPECT_EQ(item->GetProperties(), before);

    // "默认" keeps the stored custom colour and width.
    item->GetProperties().insert("CustomLineWidth", 2.5);
    item->GetProperties().insert("CustomLineColor", QVariant::fromValue(QVector3D(1, 0, 0)));
    Select();
    auto* spin = Find<QDoubleSpinBox>("doubleSpinBoxLineWidth");
    auto* slider = Find<QSlider>("QSliderLineWidth");
    EXPECT_DOUBLE_EQ(spin->value(), 2.5);
    // The slider holds whole numbers, so it runs in tenths: 2.5 becomes 25.
    EXPECT_EQ(slider->value(), 25);
    // One valid segment, so that the Save below passes the checks and reaches the writing step.
    SetCells({"0", "0", "1", "1"});
    // Inputs changed while "默认" is chosen are not written.
    Find<ColorComboBox>("ComboBoxLineColor")->setCurrentColor(QVector3D(0, 1, 0));
    spin->setValue(7.0);
    Click("ToolButtonSave");
    EXPECT_EQ(item->GetProperties().value("CustomLineWidth").toDouble(), 2.5);
    EXPECT_NE(item->GetProperties().value("CustomLineColor").value<QVector3D>(), QVector3D(0, 1, 0));
    // toInt() also gives 0 for a missing key, so this holds whether the key is absent or stored as
    // 0.
    EXPECT_EQ(item->GetProperties().value("UseCustomShow").toInt(), 0);
}

TEST_F(SegmentPanel, ReloadAndSaveKeepStoredCoordinatesAndUndoShowsThePreviousTable)
{
    // Two segments whose values would change if they were rounded to six digits or printed as
    // widened doubles.
    const QList<float> stored = {123.456789f, 0.1f, 123456.7f, -7.25f, 1e-3f, 5, 6, 1e5f};
    item->GetProperties().insert("TempVertData", QVariant::fromValue(stored));
    Select();
    EXPECT_EQ(Cells().mid(0, 3), (QStringList{"123.45679", "0.1", "123456.7"}));
    Click("ToolButtonSave"); // first save records
    QUndoStack& stack = item->GetUndoStack();
    // The baseline is taken after the first Save, which may add a step of its own.
    const int steps = stack.count();
    ASSERT_GE(steps, 1);
    const qsizetype lines = driver.LogLines().size();
    Select(); // reload, then Save: nothing changes, nothing recorded
    Click("ToolButtonSave");
    EXPECT_EQ(stack.count(), steps);
    EXPECT_EQ(driver.LogLines().size(), lines);
    const QList<float> back = item->GetProperties().value("TempVertData").value<QList<float>>();
    ASSERT_EQ(back.size(), stored.size());
    // Comparing bytes catches a change in the last bit of any coordinate.
    EXPECT_EQ(std::memcmp(back.data(), stored.data(), sizeof(float) * stored.size()), 0);

    SetCells({"0", "0", "1", "0"});
    Click("ToolButtonSave");
    EXPECT_EQ(stack.count(), steps + 1);
    // The panel is not selected again here, so undo and redo must refresh the open table
    // themselves.
    Click("ToolButtonUndo");
    EXPECT_EQ(Cells().mid(0, 3), (QStringList{"123.45679", "0.1", "123456.7"}));
    Click("ToolButtonRedo");
    EXPECT_EQ(Cells(), (QStringList{"0", "0", "1", "0"}));

    // Loading empty rotation-centre texts frames only those two fields.
    item->GetProperties().insert("TranslationX", QStringLiteral("0"));
    item->GetProperties().insert("TranslationY", QStringLiteral("0"));
    item->GetProperties().insert("RotationCenterX", QString());
    item->GetProperties().insert("RotationCenterY", QString());
    Select();
    // An empty style sheet means no frame. The translations hold "0" and stay plain, while the two
    // empty texts are framed.
    for (const auto& [name, framed] : std::vector<std::pair<const char*, bool>>{{"lineEditTranslationX", false},
                                                                                {"lineEditTranslationY", false},
                                                                                {"lineEditRotationCenterX", true},
                                                                                {"lineEditRotationCenterY", true}})
        EXPECT_EQ(Find<QLineEdit>(name)->styleSheet().isEmpty(), !framed) << name;
}
} // namespace
