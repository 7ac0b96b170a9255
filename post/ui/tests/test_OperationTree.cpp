// The operation tree and the advanced functions on a run the solver wrote: each leaf runs its
// own operation (seen through the dialog, file chooser or message it raises), the three "删除"
// leaves delete only their own kind, the two "圆盘数据" leaves export one frame or all of them,
// and group nodes, "待新增功能" and cancelled dialogs run nothing.
#include "PostWindowFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <cstdlib>
#include <cxxabi.h>
#include <filesystem>
#include <typeinfo>
#include <fstream>
#include <functional>
#include <string>

namespace
{
using Kind = CScriptedPrompt::Kind;

// The stream is a temporary that closes at the end of its statement, so the text is on disk before
// the path is returned and an import can read it at once.
std::string WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path) << text;
    return path.string();
}

// Adds 1 for a line that begins with `start` and 0 otherwise, so blank or header lines don't
// count. A file that cannot be opened gives 0, because the first getline fails.
int CountLines(const std::filesystem::path& path, char start)
{
    std::ifstream in(path);
    int count = 0;
    for (std::string line; std::getline(in, line);)
        count += !line.empty() && line[0] == start;
    return count;
}

// The dynamic class of a dialog (not every dialog class has its own meta-object).
std::string ClassName(const QDialog& dialog)
{
    int status = 0;
    // typeid on a reference to a polymorphic object gives the class it really has, not QDialog.
    // The demangled name comes from malloc and belongs to this function, so it is copied into
    // `result` before it is freed.
    char* name = abi::__cxa_demangle(typeid(dialog).name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name != nullptr ? name : typeid(dialog).name();
    std::free(name);
    return result;
}

// Tests start from a shown window with the solved run open, one selection line, one square, one
// cutting line and an empty prompt record. Double-clicks and menu entries drive the window; the
// prompt records what it asks, and modal dialogs take answers queued beforehand, which note their
// class in shownDialogs.
class OperationTree : public PostWindow
{
protected:
    void SetUp() override
    {
        PostWindow::SetUp();
        // Without a display there is no window to show, so setup ends early; the tests begin with
        // REQUIRE_DISPLAY() for the same reason.
        if (!HasDisplay())
            return;
        ShowAndOpen();
        // Selection lines, squares and cutting lines to work on.
        const auto dir = s_run->Folder();
        // One item of each kind gives the total of 3 that the leaf test expects to stay unchanged,
        // and the 1, 1, 1 from which the delete test counts down.
        ASSERT_EQ(model().ImportSelectionLines(WriteText(dir / "a.SL", "-0.1 0.5 0.4 0.5\n")), 1);
        ASSERT_EQ(model().ImportSelectionSquares(WriteText(dir / "b.SS", "0.102 0.153 0.05\n")), 1);
        ASSERT_EQ(model().ImportCuttingLines(WriteText(dir / "c.CutL2", "0.15 -0.1 0.15 0.5\n")), 1);
        prompt.ClearRecords();
    }

    // Every line and bolt selected, of the disks only disk 0.
    void ResetSelection()
    {
        for (auto pick : {&CModelData::SelectFixedLinesInRectangle, &CModelData::SelectMovableLinesInRectangle,
                          &CModelData::SelectBoltsInRectangle})
            (model().*pick)(-10, -10, 10, 10, true);
        // Clearing first makes disk 0 the only one selected, picked by its own centre. Leaves 1, 2
        // and 3 then give three different counts, 12, 0 and 11, so a mix-up between them would
        // show.
        model().DeselectAllDisks();
        model().SelectDiskAtPoint(model().Header().Disks[0].X, model().Header().Disks[0].Y, true);
        // An answer left by a row whose dialog did not appear would otherwise be given to the next
        // row's dialog.
        ClearModalAnswers();
        prompt.ClearRecords();
        shownDialogs.clear();
    }

    // The next modal dialog is recorded and answered: rejected, or accepted with its combo box
    // at `index`.
    void AnswerDialog(int index = -1)
    {
        // The lambda runs later, when the dialog is up, so `index` is captured by value. One call
        // answers one dialog; an operation that opens two needs two calls, in the order the
        // dialogs appear.
        AnswerNextModalDialog([this, index](QDialog* d) {
            shownDialogs.push_back(ClassName(*d));
            if (index < 0)
            {
                d->reject();
                return;
            }
            // A dialog without a combo box is accepted as it stands. OK is clicked rather than
            // accept() called, so the dialog's own handling of the button runs.
            if (auto* box = d->findChild<QComboBox*>())
                box->setCurrentIndex(index);
            ClickButton(d, "pushButtonOK");
        });
    }

    std::vector<std::string> shownDialogs;
};

// Runs one row per leaf: reset the selection, queue the dialog's answer, double-click the leaf,
// then compare the dialog class, the first prompt and the selection. No file name or yes is
// queued, so file choosers come back cancelled and questions answered No, and the rows can share
// one window without changing its shapes.
TEST_F(OperationTree, EveryLeafRunsItsOwnOperation)
{
    REQUIRE_DISPLAY();
    struct Row
    {
        int item;
        const char* dialog; // the first dialog shown, "" none
        int answer;         // -1 reject, else accept with this item chosen
        Kind kind;          // the first prompt after the dialog
        const char* text;   // its caption (file dialogs) or text
        std::function<void()> check;
    };
    CModelData& m = model();
    // Items are numbered through the whole tree, so the gaps at 0, 5, 9, 14, 18, 21 and 28 are the
    // group nodes, which a later test double-clicks.
    const Row rows[] = {
        {1, "", -1, Kind::Information, "共有12个圆盘被选中。",
         [&] { EXPECT_EQ(m.Selection().SelectedDisks.size(), 12u); }},
        {2, "", -1, Kind::Information, "共有0个圆盘被选中。",
         [&] { EXPECT_TRUE(m.Selection().SelectedDisks.empty()); }},
        {3, "", -1, Kind::Information, "共有11个圆盘被选中。",
         [&] { EXPECT_EQ(m.Selection().SelectedDisks.size(), 11u); }},
        {4, "CDiskDDAControllerCoordinateSpanSelectDiskDlg", -1, Kind::Information, nullptr, {}},
        {6, "", -1, Kind::OpenFile, "SL文档 (*.SL);;所有文件(*.*)", {}},
        {7, "CDiskDDAControllerSelectionLineSelectDiskDlg", -1, Kind::Information, nullptr, {}},
        {8, "", -1, Kind::Question, "确定删除所有选择线吗？", {}},
        {10, "", -1, Kind::OpenFile, "SS文档 (*.SS);;所有文件(*.*)", {}},
        {11, "", -1, Kind::Information, nullptr, [&] { EXPECT_EQ(m.Selection().SelectedDisks.size(), 2u); }},
        {12, "", -1, Kind::Question, "确定删除所有选择框吗？", {}},
        {13, "CDiskDDAControllerOtherSelectDiskDlg", -1, Kind::Information, nullptr, {}},
        {15, "CModelDataSetSelectLineSegmentDlg", 1, Kind::Information, "共有0条固定线被选中。",
         [&] {
             // ResetSelection selected every line and bolt, so the accepted choice empties the
             // fixed lines and must leave the rest: one movable line plus the bolts. Working on
             // another kind would break one of the two checks.
             EXPECT_TRUE(m.Selection().SelectedFixedLines.empty());
             EXPECT_EQ(m.Selection().SelectedMovableLines.size() + m.Selection().SelectedBolts.size(),
                       1u + CountOf(m.Header().Bolts));
         }},
        {16, "CModelDataSetSelectLineSegmentDlg", 1, Kind::Information, "共有0条可动线被选中。",
         [&] {
             EXPECT_TRUE(m.Selection().SelectedMovableLines.empty());
             EXPECT_EQ(m.Selection().SelectedFixedLines.size() + m.Selection().SelectedBolts.size(),
                       1u + CountOf(m.Header().Bolts));
         }},
        {17, "CModelDataSetSelectLineSegmentDlg", 1, Kind::Information, "共有0根锚杆被选中。",
         [&] {
             EXPECT_TRUE(m.Selection().SelectedBolts.empty());
             EXPECT_EQ(m.Selection().SelectedFixedLines.size() + m.Selection().SelectedMovableLines.size(), 2u);
         }},
        {19, "", -1, Kind::OpenFile, "CutL2 文档 (*.CutL2);;所有文件(*.*)", {}},
        {20, "", -1, Kind::Question, "确定删除所有切割线吗？", {}},
        {22, "CModelDataSetExportDiskDataDlg", 0, Kind::SaveFile, "导出圆盘数据", {}},
        {23, "CModelDataSetExportDLDataDlg", 0, Kind::SaveFile, "导出固定线当前受力状态数据", {}},
        {24, "CModelDataSetExportDLDataDlg", 0, Kind::SaveFile, "导出可动线当前受力状态数据", {}},
        {25, "CModelDataSetExportBoltDataDlg", 0, Kind::SaveFile, "导出已选锚杆当前数据", {}},
        {26, "CModelDataSetExportCuttingLineDataDlg", 0, Kind::SaveFile, "导出切割线当前受力状态数据", {}},
        {27, "CModelDataSetExportOtherDataDlg", 0, Kind::SaveFile, "导出其他当前数据", {}},
        {29, "CModelDataSetExportDiskDataDlg", 0, Kind::SaveFile, "导出已选圆盘全程数据", {}},
        {30, "CModelDataSetExportDLDataDlg", 0, Kind::SaveFile, "导出固定线全程受力状态数据", {}},
        {31, "CModelDataSetExportDLDataDlg", 0, Kind::SaveFile, "导出可动线全程受力状态数据", {}},
        {32, "CModelDataSetExportBoltDataDlg", 0, Kind::SaveFile, "导出已选锚杆全程数据", {}},
        {33, "CModelDataSetExportCuttingLineDataDlg", 0, Kind::SaveFile, "导出切割线全程受力状态数据", {}},
        {34, "CModelDataSetExportOtherDataDlg", 0, Kind::SaveFile, "导出其他当前数据", {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.item);
        ResetSelection();
        if (*row.dialog)
            AnswerDialog(row.answer);
        DoubleClick(window->TreeItem(row.item));
        if (*row.dialog)
            EXPECT_EQ(shownDialogs, std::vector<std::string>{row.dialog});
        else
            EXPECT_TRUE(shownDialogs.empty());
        const auto& records = prompt.Records();
        // The dialog has to be part of the condition: leaf 11 has no text either, but it shows no
        // dialog and must still raise its message.
        if (row.text == nullptr && *row.dialog && row.answer < 0)
            EXPECT_TRUE(records.empty()); // a cancelled dialog runs nothing further
        else
        {
            ASSERT_FALSE(records.empty());
            EXPECT_EQ(records[0].kind, row.kind);
            if (row.text != nullptr)
            {
                // Save dialogs are told apart by their caption. For open dialogs the text is the
                // filter, such as "SL文档 (*.SL);;所有文件(*.*)", and for messages it is the message
                // itself.
                EXPECT_EQ(row.kind == Kind::SaveFile ? records[0].title : records[0].text, row.text);
            }
        }
        if (row.check)
            row.check();
        // Nothing was deleted: every "删除" was answered No.
        EXPECT_EQ(CountOf(m.Selection().SelectionLines) + CountOf(m.Selection().SelectionSquares) +
                      CountOf(m.Selection().CuttingLines),
                  3);
    }
}

TEST_F(OperationTree, EachDeleteRemovesOnlyItsOwnKind)
{
    REQUIRE_DISPLAY();
    CModelData& m = model();
    struct Row
    {
        int item;
        int lines, squares, cutting; // left afterwards
    };
    // The numbers are running totals, so the order matters. From 1 line, 1 square and 1 cutting
    // line, leaf 12 leaves 1, 0, 1, leaf 8 leaves 0, 0, 1 and leaf 20 leaves nothing.
    for (const Row& row : {Row{12, 1, 0, 1}, Row{8, 0, 0, 1}, Row{20, 0, 0, 0}})
    {
        SCOPED_TRACE(row.item);
        prompt.QueueAnswer(true);
        DoubleClick(window->TreeItem(row.item));
        EXPECT_EQ(CountOf(m.Selection().SelectionLines), row.lines);
        EXPECT_EQ(CountOf(m.Selection().SelectionSquares), row.squares);
        EXPECT_EQ(CountOf(m.Selection().CuttingLines), row.cutting);
    }
    // Imported again through their leaves.
    struct Import
    {
        int item;
        const char* file;
        const char* text;
        std::size_t (*count)(const CPostSelection&);
    };
    const auto dir = s_run->Folder();
    for (const Import& i :
         {Import{6, "d.SL", "0 0 1 1\n", [](const CPostSelection& s) { return s.SelectionLines.size(); }},
          Import{10, "e.SS", "0 0 0.2\n", [](const CPostSelection& s) { return s.SelectionSquares.size(); }},
          Import{19, "f.CutL2", "0 0 0 1\n", [](const CPostSelection& s) { return s.CuttingLines.size(); }}})
    {
        prompt.QueueFileName(WriteText(dir / i.file, i.text));
        DoubleClick(window->TreeItem(i.item));
        // The lists were emptied above, so a count of 1 can only come from this import and shows
        // that the file went to its own kind.
        EXPECT_EQ(i.count(m.Selection()), 1u) << i.file;
    }
}

TEST_F(OperationTree, DiskDataOfTheCurrentFrameAndOfTheWholeRun)
{
    REQUIRE_DISPLAY();
    model().SelectAllDisks();
    struct Row
    {
        int item;
        const char* file;
        int diskLines;
    };
    // The current-frame leaf writes one line per selected disk, the history leaf one per selected
    // disk and frame, so the count tells the two exports apart.
    for (const Row& row : {Row{22, "current.Disk", CSolvedRun::kDisks},
                           Row{29, "history.Disk", CSolvedRun::kDisks * CSolvedRun::kFrames}})
    {
        const auto path = s_run->Folder() / row.file;
        AnswerDialog(0); // ".Disk"
        prompt.QueueFileName(path.string());
        DoubleClick(window->TreeItem(row.item));
        EXPECT_EQ(CountLines(path, '('), row.diskLines) << row.file;
    }
    // The frame on show is still the last one.
    EXPECT_EQ(model().m_lCurrentFrame, CSolvedRun::kFrames - 1);
}

// Goes through six formats for each of the two disk export leaves, 12 rounds in all. The label
// shown in the format dialog is turned into an extension, and the save dialog's filter has to
// start with it, so a combo box order that no longer matches the export would show.
TEST_F(OperationTree, EachDiskFileChoiceSavesTheFormatItsLabelNames)
{
    REQUIRE_DISPLAY();
    model().SelectAllDisks();
    for (int item : {22, 29})
        for (int choice = 0; choice < 6; ++choice)
        {
            SCOPED_TRACE(std::to_string(item) + " choice " + std::to_string(choice));
            QString label;
            // `label` is captured by reference: the dialog runs inside this round's double-click,
            // while the variable is alive, and its text must be read before the dialog closes.
            AnswerNextModalDialog([&label, choice](QDialog* d) {
                auto* box = d->findChild<QComboBox*>();
                ASSERT_NE(box, nullptr);
                label = box->itemText(choice);
                box->setCurrentIndex(choice);
                ClickButton(d, "pushButtonOK");
            });
            prompt.ClearRecords();
            prompt.QueueFileName(""); // the save dialog is cancelled: nothing is written
            DoubleClick(window->TreeItem(item));
            // "以.DiskC2文件格式" names ".DiskC2": the save dialog offers that format.
            ASSERT_TRUE(label.startsWith(QStringLiteral("以.")) && label.endsWith(QStringLiteral("文件格式")))
                << label.toStdString();
            // Drops 2 characters at the front and 4 at the end, 6 in all. "以.DiskC2文件格式" has 12
            // characters, so mid(2, 6) gives "DiskC2".
            const std::string format = label.mid(2, label.size() - 6).toStdString();
            ASSERT_FALSE(prompt.Records().empty());
            EXPECT_EQ(prompt.Records()[0].kind, Kind::SaveFile);
            // rfind with position 0 looks only at the start, so a result of 0 means the filter
            // begins with the expected entry, for example "DiskC2 文档 (*.DiskC2)"; what follows is
            // free.
            EXPECT_EQ(prompt.Records()[0].text.rfind(format + " 文档 (*." + format + ")", 0), 0u)
                << label.toStdString() << " saved as " << prompt.Records()[0].text;
        }
}

TEST_F(OperationTree, GroupNodesCancelledDialogsAndAdvancedFunctions)
{
    REQUIRE_DISPLAY();
    ResetSelection();
    for (int group : {0, 5, 9, 14, 18, 21, 28})
    {
        // Read before the click, because a group may start open or closed and only the change
        // counts.
        const bool expanded = window->TreeItem(group)->isExpanded();
        DoubleClick(window->TreeItem(group));
        EXPECT_NE(window->TreeItem(group)->isExpanded(), expanded) << group; // only opens or closes
        EXPECT_TRUE(prompt.Records().empty()) << group;
        EXPECT_EQ(PendingModalAnswers(), 0) << group;
    }

    struct Row
    {
        int type;          // -1: the dialog is cancelled
        const char* next;  // the dialog the operation opens, "" none
        Kind kind;         // else its first prompt
        const char* title; // its title (messages) or caption (file dialogs)
        const char* filter;
    };
    // Type 6 is accepted yet has to behave like the cancelled row at the end: no second dialog and
    // no prompt.
    const Row rows[] = {
        {0, "CModelDataSetDiskGroupDlg", Kind::Information, nullptr, nullptr},
        {1, "", Kind::Information, "模型信息", nullptr},
        {2, "", Kind::SaveFile, "导出已选圆盘全程数据", "txt"},
        {3, "", Kind::SaveFile, nullptr, "VXF2"},
        {4, "", Kind::SaveFile, "导出X向应变全程数据", nullptr},
        {5, "", Kind::SaveFile, "导出Y向应变全程数据", nullptr},
        {6, "", Kind::Information, nullptr, nullptr},
        {-1, "", Kind::Information, nullptr, nullptr},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.type);
        ResetSelection();
        AnswerDialog(row.type);
        // This answer goes in behind the first and rejects the dialog the operation opens, so the
        // operation ends there without a prompt.
        if (*row.next)
            AnswerDialog();
        MenuEntry("帮助(&H)", "高级功能…")->trigger();
        QCoreApplication::processEvents();
        ASSERT_FALSE(shownDialogs.empty());
        EXPECT_EQ(shownDialogs[0], "CModelDataAdvancedFunctionDlg");
        if (*row.next)
        {
            ASSERT_EQ(shownDialogs.size(), 2u);
            EXPECT_EQ(shownDialogs[1], row.next);
            EXPECT_TRUE(prompt.Records().empty());
            continue;
        }
        EXPECT_EQ(shownDialogs.size(), 1u);
        if (row.type < 0 || row.type == 6)
        {
            EXPECT_TRUE(prompt.Records().empty()); // nothing runs
            continue;
        }
        // Takes the first prompt of the expected kind rather than the first prompt, so another
        // kind raised ahead of it does not fail the row. If there is none, the pointer stays null
        // and the ASSERT below stops the test.
        const CScriptedPrompt::Record* found = nullptr;
        for (const auto& r : prompt.Records())
            if (r.kind == row.kind)
            {
                found = &r;
                break;
            }
        ASSERT_NE(found, nullptr);
        if (row.title != nullptr)
        {
            EXPECT_EQ(found->title, row.title);
        }
        if (row.filter != nullptr)
        {
            EXPECT_NE(found->text.find(row.filter), std::string::npos) << found->text;
        }
    }
    // The table export and the disk history differ in their filters.
    EXPECT_EQ(model().m_lCurrentFrame, CSolvedRun::kFrames - 1);
}
} // namespace

namespace
{
// The File menu's "导出计算过程数据…": the real dialog, filled from the open file, refuses the open
// file as its target and writes the whole run under the proposed name.
// A run under a name outside ASCII, in a folder of such a name, as on a Chinese desktop: it opens
// from the File menu, takes its cutting lines from a file there, and every whole-run export and
// the process export write there under the names given.
TEST_F(OperationTree, ARunUnderNamesOutsideAsciiOpensAndExportsTheWholeRun)
{
    REQUIRE_DISPLAY();
    const std::filesystem::path folder = s_run->Folder() / "计算 任务";
    std::filesystem::create_directories(folder);
    const QDir shown(QString::fromStdString(folder.string()));
    const std::string name = "沉积 1";
    const std::filesystem::path open = folder / (name + ".VXFP2");
    std::filesystem::copy_file(s_run->ProcessFile(), open, std::filesystem::copy_options::overwrite_existing);
    // SetUp left the run open, and a second open is refused while a file is open.
    MenuEntry("文件(&F)", "关闭计算过程文件…")->trigger();
    ASSERT_FALSE(model().IsFileOpen());
    prompt.QueueFileName(open.string());
    MenuEntry("文件(&F)", "打开计算过程文件…")->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(model().IsFileOpen());
    EXPECT_EQ(model().m_strFilePathName, open.string());
    prompt.QueueFileName(WriteText(folder / (name + ".CutL2"), "0.15 -0.1 0.15 0.5\n"));
    DoubleClick(window->TreeItem(19)); // "从.CutL2文件导入"
    // Exactly one: the cutting line from SetUp must not remain beside the one just read. Item 33
    // below has this line to work on.
    ASSERT_EQ(CountOf(model().Selection().CuttingLines), 1);
    for (int item = 29; item <= 34; ++item) // "导出全程数据": disks, lines, bolts, cutting lines, other
    {
        SCOPED_TRACE(item);
        ResetSelection();
        const QString base = QString::fromStdString(name + " " + std::to_string(item));
        AnswerDialog(0);
        prompt.QueueFileName(shown.filePath(base).toStdString());
        DoubleClick(window->TreeItem(item));
        // The pattern finds the output whatever its extension. Base names differ by item, as in
        // "沉积 1 29", so earlier exports do not match.
        const QStringList written = shown.entryList({base + QStringLiteral(".*")}, QDir::Files);
        ASSERT_EQ(written.size(), 1) << (prompt.Messages().empty() ? "" : prompt.Messages().back().text);
        EXPECT_GT(QFileInfo(shown.filePath(written[0])).size(), 0);
    }
    prompt.ClearRecords();
    QString proposed;
    AnswerNextModalDialog([&](QDialog* d) {
        proposed = d->findChild<QLineEdit*>(QStringLiteral("lineEditFilePath"))->text();
        ClickButton(d, "pushButtonOK");
    });
    MenuEntry("文件(&F)", "导出计算过程数据…")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(proposed, shown.filePath(QString::fromStdString(name + "_Output.VXFP2")));
    ASSERT_FALSE(prompt.Messages().empty());
    EXPECT_EQ(prompt.Messages().back().text, "导出过程数据成功！");
    // A separate model reads the result back, which checks the written file itself and not just
    // the success message.
    CModelData copy;
    ASSERT_TRUE(copy.OpenFile(proposed.toStdString()));
    EXPECT_EQ(copy.GetFileReader().GetFrameCount(), CSolvedRun::kFrames);
}

// Makes two tries within one dialog: first the open file as the target, which is refused with an
// error, then the proposed name, which is written. That gives the two messages compared below, in
// this order.
TEST_F(OperationTree, CalculationProcessExportFromTheFileMenu)
{
    REQUIRE_DISPLAY();
    const QString openFile = QString::fromStdString(s_run->ProcessFile().string());
    QString proposed;
    AnswerNextModalDialog([&](QDialog* d) {
        shownDialogs.push_back(ClassName(*d));
        auto* path = d->findChild<QLineEdit*>(QStringLiteral("lineEditFilePath"));
        proposed = path->text();
        path->setText(openFile);
        ClickButton(d, "pushButtonOK"); // refused: the dialog stays open
        path->setText(proposed);
        ClickButton(d, "pushButtonOK");
    });
    MenuEntry("文件(&F)", "导出计算过程数据…")->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(shownDialogs, std::vector<std::string>{"CModelDataSetExportCalculationProcessDataDlg"});
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("_Output.VXFP2"))) << proposed.toStdString();
    const auto messages = prompt.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].kind, Kind::Critical);
    EXPECT_EQ(messages[0].text, "导出路径不能是当前打开的文件！");
    EXPECT_EQ(messages[1].text, "导出过程数据成功！");
    CModelData copy;
    ASSERT_TRUE(copy.OpenFile(proposed.toStdString()));
    EXPECT_EQ(copy.GetFileReader().GetFrameCount(), CSolvedRun::kFrames);
    // The output lies at the path the dialog proposed, so it is removed to leave nothing behind
    // for other tests.
    std::filesystem::remove(proposed.toStdString());
}
} // namespace
