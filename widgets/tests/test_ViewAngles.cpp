// View angles: the table model, the add and edit dialogs through their controls, and the views
// file with its refusals.
#include "CScriptedPrompt.h"
#include "CViewAngleEditDialog.h"
#include "MGAddViewDialog.h"
#include "QTViewAngleDataDelegate.h"
#include "ViewAngleDataModel.h"
#include "ViewAnglesFile.h"
#include "WidgetTestApp.h"

#include <QAbstractItemModelTester>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace
{
// Runs TestApp() before each test body, since widgets need an application object before the first
// one is built.
class ViewAngles : public ::testing::Test
{
protected:
    void SetUp() override { TestApp(); }
};

// Reads the check state in column 0 of every row, so that one comparison shows both a missing mark
// and a second one.
std::vector<bool> Marks(const ViewAngleDataModel& model)
{
    std::vector<bool> marks;
    for (int r = 0; r < model.rowCount(); ++r)
        marks.push_back(model.data(model.index(r, 0), Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked);
    return marks;
}

// visualRect() is in viewport coordinates, so the click goes to the viewport and not to the table
// itself. The table must be shown first, or its cells may have no final geometry.
void ClickCell(QTableView* table, int row, int column)
{
    const QRect rect = table->visualRect(table->model()->index(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

// The file closes when the local QFile goes out of scope, so the bytes are on disk before a dialog
// reads them. WriteOnly truncates, which lets a test reuse the same name for several contents.
QString WriteTemp(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}
} // namespace

TEST_F(ViewAngles, ModelMarksAtMostOneRow)
{
    ViewAngleDataModel model;
    // Created before the first row is added so that it watches the insertions too; in Fatal mode
    // an inconsistent model signal ends the run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.AppendViewAngle("a", 1, 2, 3);
    model.AppendViewAngle("b", 4, 5, 6);
    model.AppendViewAngle("", 0, 0, 0);
    EXPECT_EQ(model.columnCount(), 6);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QString("视角名称"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QString("moveX"));
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal).isValid());
    EXPECT_FALSE(model.headerData(1, Qt::Vertical).isValid());
    // The columns are mark, name, moveX, moveY, zoom and delete, so column 4 of row 1 is the zoom
    // of "b", 6.
    EXPECT_EQ(model.data(model.index(1, 4)).toDouble(), 6.0);
    EXPECT_EQ(model.data(model.index(0, 5)).toString(), QString("删除"));
    EXPECT_EQ(model.data(model.index(0, 3), Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    // Only a blank cell outside the mark column gets the red frame.
    EXPECT_TRUE(QTViewAngleDataDelegate::NeedsErrorFrame(model.index(2, 1)));
    EXPECT_FALSE(QTViewAngleDataDelegate::NeedsErrorFrame(model.index(0, 1)));
    EXPECT_FALSE(QTViewAngleDataDelegate::NeedsErrorFrame(model.index(2, 0)));
    EXPECT_FALSE(QTViewAngleDataDelegate::NeedsErrorFrame(model.index(2, 2))); // 0 shows as "0"

    struct Step
    {
        int row;
        int column;
        int role;
        bool accepted;
        std::vector<bool> marks;
    };
    const Step steps[] = {
        {1, 0, Qt::CheckStateRole, true, {false, true, false}},  {2, 0, Qt::CheckStateRole, true, {false, false, true}},
        {2, 0, Qt::CheckStateRole, true, {false, false, true}}, // the marked row stays marked
        {0, 1, Qt::CheckStateRole, false, {false, false, true}}, {0, 0, Qt::EditRole, false, {false, false, true}},
    };
    // Each step writes Qt::Unchecked, yet an accepted write marks the row: the value does not
    // matter, only the column and the role do. A refused write leaves the marks as they were.
    for (const Step& s : steps)
    {
        EXPECT_EQ(model.setData(model.index(s.row, s.column), Qt::Unchecked, s.role), s.accepted);
        EXPECT_EQ(Marks(model), s.marks);
    }
    EXPECT_EQ(model.MarkedRow(), 2);
    // Removing the marked row drops the mark instead of handing it to a neighbour, hence -1 below.
    EXPECT_TRUE(model.RemoveRow(2));
    EXPECT_FALSE(model.RemoveRow(7));
    EXPECT_EQ(model.MarkedRow(), -1);
}

TEST_F(ViewAngles, AddDialogProposesAFreeNameAndRefusesBadOnes)
{
    CScriptedPrompt prompt;
    COpenGLView2DAddViewDialog dialog;
    dialog.SetPrompt(&prompt);
    dialog.SetViewAngleMap({{"视角1", {}}, {"视角3", {}}});
    EXPECT_EQ(dialog.NameEdit()->text(), QString("视角2"));

    QPushButton* ok = dialog.ButtonBox()->button(QDialogButtonBox::Ok);
    EXPECT_EQ(ok->text(), QString("添加"));
    // Blanks alone count as no name. In the next try the blanks around 视角3 are trimmed before the
    // lookup, so it is found to be a duplicate.
    dialog.NameEdit()->setText("   ");
    ok->click();
    dialog.NameEdit()->setText(" 视角3 ");
    ok->click();
    // An assertion that stops the test, because the lines below index both messages.
    ASSERT_EQ(prompt.Messages().size(), 2u);
    EXPECT_EQ(prompt.Messages()[0].title, "无效名称");
    EXPECT_EQ(prompt.Messages()[0].text, "请输入视角名称！");
    EXPECT_EQ(prompt.Messages()[1].title, "名称重复");
    EXPECT_EQ(prompt.Messages()[1].text, "该视角名称已存在，请输入其他名称！");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    dialog.NameEdit()->setText("  远景 ");
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ViewName(), QString("远景"));
}

TEST_F(ViewAngles, EditDialogAddsDeletesAndMarks)
{
    CScriptedPrompt prompt;
    MGEditViewAngleDialog dialog;
    dialog.SetPrompt(&prompt);
    // The map is sorted by name, so 俯视 becomes row 0 and 视角0 row 1. The second argument is the
    // view that fills the edit fields.
    dialog.SetViewAngles({{"视角0", {1, 2, 3}}, {"俯视", {4, 5, 6}}}, ViewAngle{1.5f, -2.25f, 1234567.0f});
    const CViewAngleEditDialog::Form& form = dialog.Widgets();
    // 视角1 is free as well, so the proposal is not the lowest gap. The number agrees with the row
    // count: 2 here, and 3 after the add below.
    EXPECT_EQ(form.lineEditName->text(), QString("视角2"));
    EXPECT_EQ(form.lineEditmoveX->text(), QString("1.5"));
    EXPECT_EQ(form.lineEditmoveY->text(), QString("-2.25"));
    // 1234567 is below 2^24, so a float holds it exactly and the comparison as doubles is fair.
    EXPECT_DOUBLE_EQ(form.doubleSpinBox->value(), 1234567.0);

    // Adds 视角2 as row 2 with the values already in the fields: 1.5, -2.25 and 1234567.
    form.pushButtonAdd->click();
    EXPECT_EQ(dialog.Model()->rowCount(), 3);
    EXPECT_EQ(form.lineEditName->text(), QString("视角3"));
    form.lineEditName->setText("俯视"); // already there: nothing
    form.pushButtonAdd->click();
    form.lineEditName->setText("新");
    // The name 新 is free, so the empty moveY is the one reason for this refusal.
    form.lineEditmoveY->clear(); // empty moveY: nothing
    form.pushButtonAdd->click();
    EXPECT_EQ(dialog.Model()->rowCount(), 3);
    EXPECT_TRUE(prompt.Records().empty());

    dialog.show();
    QTableView* table = form.tableView;
    ClickCell(table, 1, 2); // selects only
    EXPECT_EQ(dialog.Model()->rowCount(), 3);
    // Marks the row added above, so that the deletion of row 0 shows whether the mark moves with
    // its row.
    dialog.Model()->setData(dialog.Model()->index(2, 0), Qt::Checked, Qt::CheckStateRole);
    ClickCell(table, 0, 5); // deletes without asking
    EXPECT_EQ(dialog.Model()->rowCount(), 2);
    EXPECT_TRUE(prompt.Records().empty());
    // The mark followed its row: with row 0 gone, row 2 is now row 1, and its values are still
    // those of the added view.
    EXPECT_EQ(dialog.GetSelectedRow(), 1);
    const ViewAngle selected = dialog.GetSelectedViewAngle();
    EXPECT_FLOAT_EQ(selected.MoveX, 1.5f);
    EXPECT_FLOAT_EQ(selected.Zoom, 1234567.0f);
    const ViewAngleMap views = dialog.GetViewAngles();
    EXPECT_EQ(views.keys(), (QStringList{"视角0", "视角2"})); // row 0 was 俯视, first in key order
    form.PushButtonOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(ViewAngles, ReducedEditDialogHasNoFileAndKeepsTheName)
{
    COpenGLView2DEditViewAngleDialog dialog;
    // No current view is passed here, so the fields start without one and no name is proposed.
    dialog.SetViewAngles({{"b", {1, 1, 1}}, {"a", {2, 2, 2}}});
    const CViewAngleEditDialog::Form& form = dialog.Widgets();
    EXPECT_EQ(form.pushButtonLoad, nullptr);
    EXPECT_EQ(form.pushButtonSave, nullptr);
    EXPECT_EQ(dialog.findChild<QPushButton*>("pushButtonLoad"), nullptr);
    EXPECT_TRUE(form.lineEditName->text().isEmpty());
    EXPECT_EQ(dialog.Model()->data(dialog.Model()->index(0, 1)).toString(), QString("a"));
    form.lineEditName->setText("c");
    // The fields take exponents and a missing leading zero: "1e2" is read as 100 and "-.5" as
    // -0.5.
    form.lineEditmoveX->setText("1e2");
    form.lineEditmoveY->setText("-.5");
    form.doubleSpinBox->setValue(9);
    form.pushButtonAdd->click();
    // Unlike the dialog above, this one leaves the typed name in place after an add.
    EXPECT_EQ(form.lineEditName->text(), QString("c"));
    EXPECT_EQ(dialog.GetViewAngles().value("c"), (ViewAngle{100.0f, -0.5f, 9.0f}));
    // Without a marked row the index is -1 and the view is a default one, so a caller has to look
    // at the index to tell it from a real choice.
    EXPECT_EQ(dialog.GetSelectedRow(), -1);
    EXPECT_EQ(dialog.GetSelectedViewAngle(), ViewAngle{});
}

TEST_F(ViewAngles, ViewsFileRoundTripIndentedAndSorted)
{
    QTemporaryDir dir;
    CScriptedPrompt prompt;
    MGEditViewAngleDialog dialog;
    dialog.SetPrompt(&prompt);
    // The numbers are exact in binary floating point, so the text in the file and the rows read
    // back can be compared for equality.
    dialog.SetViewAngles({{"甲", {1.25f, -3.0f, 50.0f}}, {"乙", {0.0f, 7.5f, 0.125f}}}, ViewAngle{});
    const QString path = dir.filePath("views.json");
    prompt.QueueFileName(path.toStdString());
    dialog.Widgets().pushButtonSave->click();
    // Records() holds the file question as well as the message after it; Messages(), used further
    // down, leaves the file question out.
    ASSERT_EQ(prompt.Records().size(), 2u);
    EXPECT_EQ(prompt.Records()[0].kind, CScriptedPrompt::Kind::SaveFile);
    EXPECT_EQ(prompt.Records()[0].title, "保存视角设置");
    EXPECT_EQ(prompt.Records()[0].text, "JSON文件 (*.json)");
    EXPECT_EQ(prompt.Records()[1].text, "视角设置已成功保存到文件。");

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // 乙 sorts before 甲, so the file opens with 0 and 7.5. Qt writes the keys of a JSON object in
    // alphabetical order, which puts name between moveY and zoom.
    EXPECT_TRUE(bytes.startsWith("[\n    {\n        \"moveX\": 0,\n        \"moveY\": 7.5,\n        \"name\": "))
        << bytes.toStdString();
    const qsizetype name = bytes.indexOf("\"name\"");
    EXPECT_LT(bytes.indexOf("\"moveY\""), name);
    EXPECT_LT(name, bytes.indexOf("\"zoom\""));

    MGEditViewAngleDialog reader;
    reader.SetPrompt(&prompt);
    // Drops the records of the save, so that the count below covers the load alone.
    prompt.ClearRecords();
    prompt.QueueFileName(path.toStdString());
    reader.Widgets().pushButtonLoad->click();
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].title, "成功");
    EXPECT_EQ(prompt.Messages()[0].text, "成功加载 2 个视角设置。");
    EXPECT_EQ(reader.Model()->Rows(), dialog.Model()->Rows());
}

TEST_F(ViewAngles, ViewsFileRefusals)
{
    QTemporaryDir dir;
    struct Case
    {
        const char* name;
        QByteArray bytes; // empty name: a path that cannot be opened
        CScriptedPrompt::Kind kind;
        const char* title;
        const char* text;
        int rowsAdded;
    };
    // The last row holds 11 elements, of which the first and the last are good, so 9 are skipped.
    // As a float 1e-300 becomes 0 and 1e300 does not fit, so tiny, huge and far fail too. A
    // missing moveY is accepted, and so is a name already in the table.
    const Case cases[] = {
        {"object at the top", R"({"name":"a","zoom":1})", CScriptedPrompt::Kind::Warning, "格式错误",
         "JSON 文件格式错误，未能解析为数组。", 0},
        {"not JSON", "[{", CScriptedPrompt::Kind::Warning, "格式错误", "JSON 文件格式错误，未能解析为数组。", 0},
        {"empty array", "[]", CScriptedPrompt::Kind::Warning, "空内容", "文件中未包含任何视角设置。", 0},
        {"missing file", QByteArray(), CScriptedPrompt::Kind::Critical, "错误", "无法打开文件，请检查路径或权限。", 0},
        {"invalid elements skipped",
         R"([{"name":"ok","moveX":1,"moveY":2,"zoom":3}, 5, {"moveX":1,"zoom":2}, {"name":" ","zoom":1},
             {"name":"zero","zoom":0}, {"name":"negative","zoom":-1}, {"name":"nozoom"},
             {"name":"tiny","zoom":1e-300}, {"name":"huge","zoom":1e300}, {"name":"far","moveX":1e300,"zoom":1},
             {"name":"ok","moveX":7,"zoom":1e-6}])",
         CScriptedPrompt::Kind::Information, "成功",
         "成功加载 2 个视角设置。已跳过 9 个无效视角设置（缺少名称或缩放不是正数）。", 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CScriptedPrompt prompt;
        MGEditViewAngleDialog dialog;
        dialog.SetPrompt(&prompt);
        // One row is there beforehand, so the final count shows that a load appends to the table
        // and that a refused file leaves it alone.
        dialog.SetViewAngles({{"ok", {0, 0, 1}}}, ViewAngle{});
        // absent.json is never written, so opening it fails; that gives a Critical message where
        // bad content gives a Warning.
        const QString path = c.bytes.isEmpty() ? dir.filePath("absent.json") : WriteTemp(dir, "in.json", c.bytes);
        prompt.QueueFileName(path.toStdString());
        dialog.Widgets().pushButtonLoad->click();
        ASSERT_EQ(prompt.Messages().size(), 1u);
        EXPECT_EQ(prompt.Messages()[0].kind, c.kind);
        EXPECT_EQ(prompt.Messages()[0].title, c.title);
        EXPECT_EQ(prompt.Messages()[0].text, c.text);
        EXPECT_EQ(dialog.Model()->rowCount(), 1 + c.rowsAdded);
    }
    // A later row of the same name wins in the map.
    CScriptedPrompt prompt;
    MGEditViewAngleDialog dialog;
    dialog.SetPrompt(&prompt);
    dialog.SetViewAngles({{"ok", {0, 0, 1}}}, ViewAngle{});
    prompt.QueueFileName(WriteTemp(dir, "dup.json", R"([{"name":"ok","moveX":7,"moveY":8,"zoom":9}])").toStdString());
    dialog.Widgets().pushButtonLoad->click();
    EXPECT_EQ(dialog.GetViewAngles().value("ok"), (ViewAngle{7, 8, 9}));
}

TEST_F(ViewAngles, SaveWithoutRowsWarnsAndAsksForNoFile)
{
    CScriptedPrompt prompt;
    MGEditViewAngleDialog dialog;
    dialog.SetPrompt(&prompt);
    // The table is empty, and the warning comes before any file question, so no file name has to
    // be queued.
    dialog.Widgets().pushButtonSave->click();
    ASSERT_EQ(prompt.Records().size(), 1u);
    EXPECT_EQ(prompt.Records()[0].kind, CScriptedPrompt::Kind::Warning);
    EXPECT_EQ(prompt.Records()[0].text, "没有可保存的视角设置。");
    // A save into a folder that does not exist is reported, not shown as success.
    dialog.SetViewAngles({{"a", {0, 0, 1}}}, ViewAngle{});
    prompt.ClearRecords();
    prompt.QueueFileName("/nonexistent-folder/views.json");
    dialog.Widgets().pushButtonSave->click();
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].kind, CScriptedPrompt::Kind::Critical);
    EXPECT_EQ(prompt.Messages()[0].text, "无法保存文件，请检查路径或权限。");
}
