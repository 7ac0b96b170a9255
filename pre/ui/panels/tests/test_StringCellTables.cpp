// Tests of the string-cell tables: the model configurations, the delegates, copy and paste
// through the clipboard, the row buttons, the time sort and check, the custom-parameter check
// and block, and the empty-cell frame.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "CScriptedPrompt.h"
#include "CustomParameterBlock.h"
#include "PreShellTestDriver.h"
#include "StringCellDelegate.h"
#include "StringCellTableModel.h"
#include "StringCellTableOps.h"
#include "tree/MGTreeItemBase.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QDoubleValidator>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// One attempt to store a text in a column. The flag stands both for the expected return value of
// setData and for whether the cell's text changes.
struct Accept
{
    int column;
    QString text;
    bool accepted;
};

// One model configuration with what a view would see of it: headers, alignment, row numbers and
// the texts its columns take or refuse.
struct ModelCase
{
    const char* name;
    StringCellModelSpec spec;
    QStringList headers;
    bool centred;
    bool numberedRows;
    std::vector<Accept> accepts;
};

// Every configuration runs through the same steps on one model, so the order matters: the
// acceptance checks need the two appended rows, and the removal checks count down from them before
// ResetCells replaces everything.
TEST(StringCellModel, ConfigurationsTable)
{
    PreShellApp();
    // The time tables take plain text such as "x" and an empty cell, but refuse text that reads as
    // a non-finite number. The grading columns want a finite number above 0. A parameter name is
    // free text, so even "nan" is accepted in that column, while the value column beside it wants
    // a finite number.
    const std::vector<ModelCase> cases = {
        {"time load", StringCellSpecs::TimeLoad(), {"时间(s)", "荷载(N)"}, true, true,
         {{0, "1e-3", true}, {1, "x", true}, {0, "inf", false}, {1, "1e999", false}, {1, "", true}}},
        {"time velocity", StringCellSpecs::TimeVelocity(), {"时间(s)", "速度(m/s)"}, true, true, {{1, "-2", true}}},
        {"grading", StringCellSpecs::CustomR(), {"RMin", "RMax", "Weight(%)"}, false, false,
         {{0, "1e-3", true}, {1, "0.001", true}, {2, "0", false}, {0, "-1", false}, {1, "x", false},
          {2, "nan", false}, {2, "1e999", false}}},
        {"custom parameters", StringCellSpecs::CustomVariable(), {"参数名", "初始值"}, true, true,
         {{0, " any name", true}, {0, "nan", true}, {1, "2.5", true}, {1, "x", false}, {1, "inf", false}}},
        {"polygon vertices", StringCellSpecs::PolygonVert(), {"X(m)", "Y(m)"}, true, true, {{1, "-0.5", true}}},
        {"segment vertices", StringCellSpecs::SegmentVert(), {"X1(m)", "Y1(m)", "X2(m)", "Y2(m)"}, true, true,
         {{3, "7", true}, {3, "-inf", false}}},
    };
    for (const ModelCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        StringCellTableModel model(c.spec);
        // The tester listens to the model's signals and checks its consistency after each change.
        // In Fatal mode a violation ends the program, so it has to be attached before the first
        // row is appended.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        ASSERT_EQ(model.columnCount(), c.headers.size());
        for (int s = 0; s < c.headers.size(); ++s)
            EXPECT_EQ(model.headerData(s, Qt::Horizontal).toString(), c.headers[s]);
        EXPECT_FALSE(model.headerData(c.headers.size(), Qt::Horizontal).toString() == QStringLiteral("x"));
        model.AppendEmptyRow();
        model.AppendEmptyRow();
        EXPECT_EQ(model.rowCount(), 2);
        // Vertical headers exist only for numbered configurations, and they count from 1: section
        // 1 shows 2.
        EXPECT_EQ(model.headerData(1, Qt::Vertical).isValid(), c.numberedRows);
        if (c.numberedRows)
        {
            EXPECT_EQ(model.headerData(1, Qt::Vertical).toInt(), 2);
        }
        const QVariant alignment = model.data(model.index(0, 0), Qt::TextAlignmentRole);
        EXPECT_EQ(alignment.isValid(), c.centred);
        if (c.centred)
        {
            // 132 is Qt::AlignCenter, that is AlignHCenter (4) plus AlignVCenter (128).
            EXPECT_EQ(alignment.toInt(), 132);
        }
        // 0x23 combines selectable (1), editable (2) and enabled (32).
        EXPECT_EQ(model.flags(model.index(0, 0)), Qt::ItemFlags(0x23));
        for (const Accept& a : c.accepts)
        {
            SCOPED_TRACE(a.text.toStdString());
            const QModelIndex index = model.index(1, a.column);
            // The cell is given a known text first. Columns that take only numbers refuse "old"
            // and keep what they held, which is why the text is read back into before instead of
            // being assumed.
            model.setData(index, QStringLiteral("old"), Qt::EditRole);
            const QString before = model.data(index).toString();
            EXPECT_EQ(model.setData(index, a.text, Qt::EditRole), a.accepted);
            // A refused edit must leave the earlier text standing. The return value alone would
            // not show a cell that was cleared or half changed.
            EXPECT_EQ(model.data(index).toString(), a.accepted ? a.text : before);
        }
        // Only the edit role, and only inside the table.
        EXPECT_FALSE(model.setData(model.index(0, 0), QStringLiteral("1"), Qt::DisplayRole));
        EXPECT_FALSE(model.setData(model.index(2, 0), QStringLiteral("1"), Qt::EditRole));
        // Row numbers outside the table are ignored, on both sides, and the row count stays at 2.
        model.RemoveRowAt(5);
        model.RemoveRowAt(-1);
        EXPECT_EQ(model.rowCount(), 2);
        model.RemoveRowAt(0);
        EXPECT_EQ(model.rowCount(), 1);
        // Three full rows plus one cell: with two columns that is 7 cells, of which the seventh
        // starts a row it cannot fill.
        model.ResetCells(QStringList(c.headers.size() * 3 + 1, QStringLiteral("1")));
        EXPECT_EQ(model.rowCount(), 3); // the part row is cut off
    }
}

// A cell number is what QString::toDouble reads, when finite.
TEST(StringCellModel, CellNumberReadsAsQtDoes)
{
    // The list covers signs, surrounding blanks, unfinished exponents, hexadecimal, a comma, a
    // full-width digit, a non-digit letter and 70 digits in a row. The last is long but still
    // finite, so length alone must not make a number fail.
    const QString texts[] = {"1",   " 2.5 ", "+3",  "-4e2",  ".5",   "5.",  "1e",   "e5",  "+-1",     "--1",
                             "inf", "nan",   "-inf", "1e999", "0x10", "1,5", "",     "  ",  "\t7\n", "1 2",
                             "+",   "-",     ".",   "1e+5",  "1E-5", "00012", "1.2.3", QString::fromUtf8("１"),
                             QString::fromUtf8("π"), QString(70, QLatin1Char('9'))};
    for (const QString& text : texts)
    {
        SCOPED_TRACE(text.toStdString());
        bool ok = false;
        const double qt = text.toDouble(&ok);
        const std::optional<double> ours = CellNumber(text);
        EXPECT_EQ(ours.has_value(), ok && std::isfinite(qt));
        if (ours)
        {
            // Exact equality is intended: the value must be the very double Qt reads, not one
            // close to it.
            EXPECT_EQ(*ours, qt);
        }
    }
}

// Each delegate is asked for an editor per column, and the validator on that editor is compared
// with the limits in the table. A column without a validator accepts any typing, and the model's
// own setData then decides.
TEST(StringCellDelegate, EditorsPerColumn)
{
    PreShellApp();
    QWidget parent;
    struct Case
    {
        const char* name;
        std::unique_ptr<StringCellDelegate> delegate;
        // When the first member is false no validator is expected, and the remaining three numbers
        // are not looked at.
        std::vector<std::tuple<bool, int, double, double>> columns; // validator, decimals, bottom, top
    };
    // A fresh validator supplies Qt's own defaults, so limits a delegate leaves alone are compared
    // with the Qt in use rather than with numbers written down here.
    const QDoubleValidator defaults;
    std::vector<Case> cases;
    cases.push_back({"time", std::make_unique<QTimeVariableDelegate>(),
                     {{true, 12, 0.0, defaults.top()}, {true, 12, defaults.bottom(), defaults.top()}, {false, 0, 0, 0}}});
    cases.push_back({"grading", std::make_unique<CustomRModelDelegate>(),
                     {{true, 12, 0.0, defaults.top()}, {true, 12, 0.0, defaults.top()}, {true, 12, 0.0, 100.0}}});
    cases.push_back({"custom", std::make_unique<TableViewVariablDelegate>(),
                     {{false, 0, 0, 0}, {true, defaults.decimals(), defaults.bottom(), defaults.top()}}});
    // One model serves all delegates. It has three columns, so the index is valid for the widest
    // case, and the expected limits follow the delegate and the column, not this model's
    // configuration.
    StringCellTableModel model(StringCellSpecs::CustomR());
    model.AppendEmptyRow();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (int column = 0; column < static_cast<int>(c.columns.size()); ++column)
        {
            // The index is built from the loop's column, which is what the delegate picks the
            // validator by. The cast also checks that the editor is a line edit.
            auto* editor = qobject_cast<QLineEdit*>(c.delegate->createEditor(&parent, {}, model.index(0, column)));
            ASSERT_NE(editor, nullptr);
            const auto& [has, decimals, bottom, top] = c.columns[column];
            const auto* validator = qobject_cast<const QDoubleValidator*>(editor->validator());
            EXPECT_EQ(validator != nullptr, has) << column;
            if (validator != nullptr)
            {
                EXPECT_EQ(validator->decimals(), decimals);
                EXPECT_EQ(validator->bottom(), bottom);
                EXPECT_EQ(validator->top(), top);
                EXPECT_EQ(validator->locale(), QLocale::c());
            }
            // The editor is a child of parent, which would delete it at the end of the test.
            // Deleting it here keeps editors from piling up, and a deleted child removes itself
            // from its parent.
            delete editor;
        }
    }
}

// One paste with the table before and after it. Cells are listed row by row, so with two columns
// the cell at row 1, column 0 is entry 2.
struct PasteCase
{
    const char* name;
    StringCellModelSpec spec;
    QStringList cells;   // before
    int selectRow = -1;  // -1: nothing selected
    int selectColumn = 0;
    QString clipboard;
    QStringList expected;
};

// Each case pastes into a fresh model and view and then compares all cells, so a paste that
// touches a cell outside its target fails as well.
TEST(StringCellOps, PasteThroughTheClipboard)
{
    PreShellApp();
    // Pasting begins at the selected cell, or in new rows at the end when nothing is selected.
    // With cell (0, 1) selected, "7 8 9" puts 7 there, and 8 and 9 have no column left. A piece
    // that is refused leaves its cell empty but keeps its place: "inf 1" gives "" and "1". Words
    // are skipped in a load table although typing them is allowed, so "ab cd" still adds one empty
    // row.
    const std::vector<PasteCase> cases = {
        {"three lines appended", StringCellSpecs::TimeLoad(), {}, -1, 0, "1,2\n3 4\n5\t6", {"1", "2", "3", "4", "5", "6"}},
        {"extra pieces ignored", StringCellSpecs::TimeLoad(), {"a", "b"}, 0, 1, "7 8 9", {"a", "7"}},
        {"words append one empty row", StringCellSpecs::TimeLoad(), {}, -1, 0, "ab cd", {"", ""}},
        {"overwrite and append", StringCellSpecs::TimeLoad(), {"0", "0"}, 0, 0, "1 2\n3 4\n5 6",
         {"1", "2", "3", "4", "5", "6"}},
        {"CRLF and separator-only lines take no row and drop nothing", StringCellSpecs::SegmentVert(), {}, -1, 0,
         "1,2,3,4\r\n\r\n , \t\r\n5 6 7 8\r\n", {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {"non-finite pieces are skipped", StringCellSpecs::TimeLoad(), {}, -1, 0, "inf 1\n1e999 nan\n2 3",
         {"", "1", "", "", "2", "3"}},
        {"grading refuses 0", StringCellSpecs::CustomR(), {}, -1, 0, "0 1e-3 50", {"", "1e-3", "50"}},
        {"custom parameters: names as text, values only numbers", StringCellSpecs::CustomVariable(), {}, -1, 0,
         "alpha\t2.5\nbeta\tword\ngamma 1 9", {"alpha", "2.5", "beta", "", "gamma", "1"}},
        {"nothing to paste", StringCellSpecs::TimeLoad(), {"1", "2"}, -1, 0, "\r\n\n", {"1", "2"}},
    };
    for (const PasteCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        StringCellTableModel model(c.spec);
        model.ResetCells(c.cells);
        QTableView view;
        view.setModel(&model);
        // The selection is made after setModel, because setting a model gives the view a new
        // selection model.
        if (c.selectRow >= 0)
            view.selectionModel()->select(model.index(c.selectRow, c.selectColumn), QItemSelectionModel::Select);
        // The clipboard is shared by the whole process, so every case writes its own text first
        // and relies on nothing left by an earlier one.
        QApplication::clipboard()->setText(c.clipboard);
        PasteTable(&view, &model);
        EXPECT_EQ(model.Cells(), c.expected);
    }
}

TEST(StringCellOps, CopyAndKeyFilter)
{
    PreShellApp();
    StringCellTableModel model(StringCellSpecs::TimeLoad());
    model.ResetCells({"0", "10", "1", "20"});
    QTableView view;
    view.setModel(&model);
    // Constructing the filter is enough to connect it: the key events below are sent to the view,
    // not to the filter.
    new StringCellKeyFilter(&view, &model);
    QApplication::clipboard()->setText(QStringLiteral("unchanged"));
    // With no selection the copy must leave the clipboard alone, so the user does not lose what
    // was there.
    CopyTableSelection(&view);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("unchanged"));
    // The cells are selected out of order on purpose. The copied text follows the table's order,
    // with tabs inside a row and a line break between rows; the missing cell (1, 1) leaves no
    // trailing tab.
    for (const QModelIndex& index : {model.index(1, 0), model.index(0, 1), model.index(0, 0)})
        view.selectionModel()->select(index, QItemSelectionModel::Select);
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(&view, &copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("0\t10\n1"));
    // Paste at the smallest selected cell.
    view.selectionModel()->clearSelection();
    // Select adds to the existing selection, so without the clearing step the paste would start at
    // cell (0, 0). Here it starts at row 1, column 1, which is entry 3 of the flat list.
    view.selectionModel()->select(model.index(1, 1), QItemSelectionModel::Select);
    QApplication::clipboard()->setText(QStringLiteral("33"));
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(&view, &paste);
    EXPECT_EQ(model.Cells(), (QStringList{"0", "10", "1", "33"}));
}

// Only a fully selected row counts as a choice. A single selected cell is treated like no
// selection and the last row goes, and an empty table stays as it is.
TEST(StringCellOps, RemoveRowButton)
{
    PreShellApp();
    struct Case
    {
        const char* name;
        int rows;
        std::vector<std::pair<int, int>> selected; // cells
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"nothing selected: the last row", 3, {}, {"0", "0", "1", "1"}},
        {"a single cell: the last row", 3, {{0, 0}}, {"0", "0", "1", "1"}},
        {"a whole row", 3, {{1, 0}, {1, 1}}, {"0", "0", "2", "2"}},
        {"empty table", 0, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StringCellTableModel model(StringCellSpecs::TimeLoad());
        QStringList cells;
        // Both cells of a row hold its starting number, so the remaining list shows which row was
        // removed.
        for (int r = 0; r < c.rows; ++r)
            cells << QString::number(r) << QString::number(r);
        model.ResetCells(cells);
        QTableView view;
        view.setModel(&model);
        for (auto [r, col] : c.selected)
            view.selectionModel()->select(model.index(r, col), QItemSelectionModel::Select);
        RemoveTableRow(&view, &model);
        EXPECT_EQ(model.Cells(), c.expected);
    }
}

// Rows are ordered by time and move as a whole, so 10 stays with time 1. The row with a value but
// no time goes behind the timed ones, and the wholly empty row is dropped: four rows become three.
TEST(StringCellOps, TimeSortKeepsRowsWithoutTime)
{
    PreShellApp();
    StringCellTableModel model(StringCellSpecs::TimeLoad());
    model.ResetCells({"2", "20", "", "30", "1", "10", "", ""});
    SortTimeTableRows(&model);
    EXPECT_EQ(model.Cells(), (QStringList{"1", "10", "2", "20", "", "30"}));
    model.ResetCells({});
    SortTimeTableRows(&model);
    EXPECT_TRUE(model.Cells().isEmpty());
}

// The check returns true without a message, or false with exactly one. The expected texts are
// exact, including their spacing, because they are shown to the user as they stand.
TEST(StringCellOps, CheckTimeTableMessages)
{
    PreShellApp();
    struct Case
    {
        QStringList cells;
        std::string title; // empty: passes
        std::string text;
    };
    // Rows and columns are counted from 1 in the messages. Times 0, 1, 1 report rows 2 and 3 as
    // equal. Times 0, -0.5 are also out of order, but the negative time is what gets reported. A
    // cell of blanks counts as empty.
    const Case cases[] = {
        {{}, "", ""},
        {{"0", "1", "1", "2"}, "", ""},
        {{"0", "1", "2", "2", "1", "3"}, "错误", "请按时间进行排序"},
        {{"0", "1", "1", "2", "1", "3"}, "提示", " 2 行时间与3 行时间相等"},
        {{"0", "1", "1", ""}, "错误", "第2行2列值为空"},
        {{"0", "1", "1", "  "}, "错误", "第2行2列值为空"},
        {{"0", "1", "-0.5", "2"}, "错误", "第2行时间小于0"},
        {{"-1", "1"}, "错误", "第1行时间小于0"},
        {{"0", "inf"}, "错误", "第1行2列值无效"},
        {{"1e999", "1"}, "错误", "第1行1列值无效"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        StringCellTableModel model(StringCellSpecs::TimeLoad());
        // ResetCells stores texts that setData would refuse, such as "inf", so tables filled this
        // way still need the check to find invalid numbers.
        model.ResetCells(c.cells);
        CScriptedPrompt prompt;
        EXPECT_EQ(CheckTimeTable(&prompt, model), c.title.empty());
        if (c.title.empty())
        {
            EXPECT_TRUE(prompt.Messages().empty());
            continue;
        }
        // The size is asserted, not just expected, because the lines below index the first
        // message.
        ASSERT_EQ(prompt.Messages().size(), 1u);
        // The kind is Critical in every failing case, including the equal-times one, whose title
        // is the milder "提示".
        EXPECT_EQ(prompt.Messages()[0].kind, CScriptedPrompt::Kind::Critical);
        EXPECT_EQ(prompt.Messages()[0].title, c.title);
        EXPECT_EQ(prompt.Messages()[0].text, c.text);
    }
}

// Names are compared without surrounding blanks but with regard to case: " a" repeats "a", while
// "A" and "a" are two parameters. In the last case the empty name in row 2 is reported rather than
// the repeated "a" in row 3.
TEST(CustomParameters, CheckMessages)
{
    PreShellApp();
    struct Case
    {
        QStringList cells;
        std::string text; // empty: passes
    };
    const Case cases[] = {
        {{}, ""},
        {{"a", "1", "b", "2"}, ""},
        {{"", ""}, "自定义参数第1行1列值为空"},
        {{"a", "1", "b", " "}, "自定义参数第2行2列值为空"},
        {{"a", "1", " a", "2"}, "存在相同的自定义参数: a"},
        {{"A", "1", "a", "2"}, ""},
        {{"a", "1", "", "2", "a", "3"}, "自定义参数第2行1列值为空"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        TableViewVariableModel model;
        model.ResetCells(c.cells);
        CScriptedPrompt prompt;
        EXPECT_EQ(CheckCustomParameters(&prompt, model), c.text.empty());
        if (c.text.empty())
        {
            EXPECT_TRUE(prompt.Messages().empty());
        }
        else
        {
            ASSERT_EQ(prompt.Messages().size(), 1u);
            EXPECT_EQ(prompt.Messages()[0].title, "错误");
            EXPECT_EQ(prompt.Messages()[0].text, c.text);
        }
    }
}

// When the block writes the two keys is a setting.
TEST(CustomParameters, BlockWriteBack)
{
    PreShellApp();
    // All three write-back flags are switched together, so the two passes are the extremes: every
    // change written straight to the item, or nothing written until WriteInto is called.
    for (bool atOnce : {true, false})
    {
        SCOPED_TRACE(atOnce);
        QWidget panel;
        CustomParameterBlock block(&panel, QStringLiteral("自定义参数"), {atOnce, atOnce, atOnce});
        MGTreeItemBase item;
        // Three cells fill one row of two columns. The extra "odd" is cut off in the model but
        // stays in the item's own list until something writes it back, which makes it a marker for
        // an unwanted write.
        item.GetProperties().insert("CustomVariable", QStringList{"k", "1", "odd"});
        item.GetProperties().insert("UseCustomVariable", false);
        block.SetItem(&item);
        EXPECT_EQ(block.Model()->rowCount(), 1);
        EXPECT_FALSE(block.GroupBox()->isChecked());
        block.AddButton()->click(); // the table and its buttons are disabled while unchecked
        EXPECT_EQ(block.Model()->rowCount(), 1);
        block.GroupBox()->setChecked(true);
        // setChecked emits toggled but not clicked, which Qt sends only for a user's click or a
        // call to click(). The signal is therefore emitted by hand to stand for the user's action.
        emit block.GroupBox()->clicked(true);
        block.AddButton()->click();
        block.Model()->setData(block.Model()->index(1, 0), QStringLiteral("m"), Qt::EditRole);
        // This is a reference to the item's live map, so it shows what the block has written so
        // far.
        const QVariantMap& map = item.GetProperties();
        if (atOnce)
        {
            // The marker is gone, as the list was rewritten from the model: the first row, then
            // the added row with its name and a still empty value.
            EXPECT_EQ(map.value("CustomVariable").toStringList(), (QStringList{"k", "1", "m", ""}));
            EXPECT_TRUE(map.value("UseCustomVariable").toBool());
        }
        else
        {
            // The item still holds its original list, marker included, although the model has two
            // rows by now. The edits reach only the map handed to WriteInto.
            EXPECT_EQ(map.value("CustomVariable").toStringList(), (QStringList{"k", "1", "odd"}));
            QVariantMap saved;
            block.WriteInto(saved);
            EXPECT_EQ(saved.value("CustomVariable").toStringList(), (QStringList{"k", "1", "m", ""}));
            EXPECT_TRUE(saved.value("UseCustomVariable").toBool());
        }
        block.RemoveButton()->click();
        EXPECT_EQ(block.Model()->rowCount(), 1);
    }
}

// An empty cell gets a red frame one pixel inside its rectangle; a filled cell none.
TEST(StringCellDelegate, EmptyCellFrameIsGrabbed)
{
    PreShellApp();
    StringCellTableModel model(StringCellSpecs::CustomR());
    model.ResetCells({"1", "", "2"});
    QTableView view;
    // A view does not take ownership of its delegate, so the delegate is made a child of the view.
    view.setItemDelegate(new CustomRModelDelegate(&view));
    view.setModel(&model);
    view.resize(400, 200);
    view.show();
    // The view has to be shown and its pending events handled before the grab, so that the cell
    // rectangles and the picture belong to the same layout.
    QApplication::processEvents();
    const QImage image = view.viewport()->grab().toImage();
    // Thresholds are used instead of one exact colour, so small differences in how the line is
    // drawn do not matter.
    auto isRed = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; };
    // visualRect gives viewport coordinates, which is why the viewport is grabbed above and not
    // the whole view with its headers.
    const QRect empty = view.visualRect(model.index(0, 1));
    const QRect filled = view.visualRect(model.index(0, 0));
    const int y = empty.center().y();
    EXPECT_TRUE(isRed(image.pixel(empty.left() + 1, y)));
    EXPECT_TRUE(isRed(image.pixel(empty.right() - 1, y)));
    EXPECT_TRUE(isRed(image.pixel(empty.center().x(), empty.top() + 1)));
    EXPECT_FALSE(isRed(image.pixel(empty.center())));
    EXPECT_FALSE(isRed(image.pixel(filled.left() + 1, filled.center().y())));
}
} // namespace
