// The controller's selection operations: the open dialog, the disk, bolt and line selection
// dialogs, the selection-line imports, deletes and chooser, with the values each dialog opens
// with and what a cancel leaves.
#include "AuxiliaryGeometryFixture.h"
#include "ControllerFixture.h"
#include "DiskSelectionFixture.h"
#include "ElementSelectionFixture.h"
#include "ModelDataOpenFixture.h"

namespace
{
using ModelDataOpenDialogs = WithController<ModelDataFixture>;

// Opens through the controller and compares the prompts in the order they were raised. Records
// holds dialogs and progress bars as well as messages, while Messages stays empty on a successful
// open.
TEST_F(ModelDataOpenDialogs, OpenAsksForTheFileWithItsCaptionAndFilter)
{
    ASSERT_TRUE(Open(SampleFile(MakeSampleHeader(4, AllQuantities()), 3)));
    EXPECT_TRUE(prompt.Messages().empty());
    // The open dialog, then the bar of the read.
    ASSERT_EQ(prompt.Records().size(), 2u);
    EXPECT_EQ(prompt.Records()[0].kind, CScriptedPrompt::Kind::OpenFile);
    EXPECT_EQ(prompt.Records()[0].title, "打开");
    EXPECT_EQ(prompt.Records()[0].text, "VXFP2 文档 (*.VXFP2);;所有文件(*.*)");
    EXPECT_EQ(prompt.Records()[1].kind, CScriptedPrompt::Kind::Progress);
    // Grows by one for the opened file; the tests below expect it to stay empty when an open is
    // cancelled or fails.
    EXPECT_EQ(inits.size(), 1u);
}

TEST_F(ModelDataOpenDialogs, RefusesASecondOpenAndIgnoresACancelledDialog)
{
    controller.OpenCalculationProcessFile(); // no answer queued: cancelled
    EXPECT_TRUE(prompt.Messages().empty());
    EXPECT_TRUE(inits.empty());

    ASSERT_TRUE(Open(SampleFile(MakeSampleHeader(2, {"BasicData"}), 2), "first.VXFP2"));
    ClearRecords();
    controller.OpenCalculationProcessFile();
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"请先关闭当前文件。"}));
    EXPECT_EQ(prompt.Records().size(), 1u) << "no file dialog while a file is open";
    EXPECT_TRUE(model.IsFileOpen());
    // The value set by the first open is kept, so the refusal comes before anything is read or
    // reset.
    EXPECT_EQ(model.m_lTotalFrames, 1);
}

// Two failures with the same message: a file holding a header record but no frame, and a path that
// does not exist. Neither may announce a file or touch the model.
TEST_F(ModelDataOpenDialogs, FilesWithoutAFrameOrUnreadableLeaveTheModelUnchanged)
{
    std::vector<char> headerOnly;
    AppendRecord(headerOnly, WriteHeader(MakeSampleHeader(2, {"BasicData"})));
    EXPECT_FALSE(Open(headerOnly));
    prompt.QueueFileName("/nonexistent/x.VXFP2");
    controller.OpenCalculationProcessFile();
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{kCannotOpen, kCannotOpen}));
    EXPECT_EQ(prompt.Messages()[0].kind, CScriptedPrompt::Kind::Information);
    EXPECT_EQ(prompt.Messages()[0].title, "提示");
    EXPECT_TRUE(inits.empty());
    // 999 was in place before the first attempt, so an open that reset the total before finding a
    // frame would show.
    EXPECT_EQ(model.m_lTotalFrames, 999) << "the model is untouched";
}

} // namespace

namespace
{
using AuxiliaryGeometryDialogs = WithController<AuxiliaryGeometry>;
using SelectionLineSelectionDialogs = WithController<SelectionLineSelection>;

TEST_F(AuxiliaryGeometryDialogs, ImportEntryPointsAskForTheFile)
{
    prompt.QueueFileName(WriteText("a.SL", "0 0 1 0"));
    controller.ImportSelectionLines();
    prompt.QueueFileName(WriteText("b.CutL2", "0 0 1 0"));
    controller.ImportCuttingLines();
    prompt.QueueFileName(WriteText("c.SS", "1 1"));
    controller.ImportSelectionSquares();
    controller.ImportSelectionSquares(); // cancelled: nothing more
    const auto& r = prompt.Records();
    // Each completed import leaves two records with its file dialog first, hence the indexes 0, 2
    // and 4; the cancelled one adds only its dialog, at 6. That makes 3 * 2 + 1 = 7.
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[0].kind, CScriptedPrompt::Kind::OpenFile);
    EXPECT_EQ(r[0].title, "选择选择线数据文件");
    EXPECT_EQ(r[0].text, "SL文档 (*.SL);;所有文件(*.*)");
    EXPECT_EQ(r[2].title, "选择切割数据文件");
    EXPECT_EQ(r[2].text, "CutL2 文档 (*.CutL2);;所有文件(*.*)");
    EXPECT_EQ(r[4].title, "选择选择框数据文件");
    EXPECT_EQ(r[4].text, "SS文档 (*.SS);;所有文件(*.*)");
    EXPECT_EQ(r[6].kind, CScriptedPrompt::Kind::OpenFile);
    EXPECT_EQ(CountOf(model.Selection().SelectionLines) + CountOf(model.Selection().CuttingLines) +
                  CountOf(model.Selection().SelectionSquares),
              3);
}

// Takes each kind of auxiliary geometry through three states: nothing to delete, a question
// answered No, and a question answered yes. Member pointers let one loop body serve the three.
TEST_F(AuxiliaryGeometryDialogs, DeletesAskFirstWithNoAsTheDefault)
{
    struct Case
    {
        void (CModelDataController::*remove)();
        int (CModelData::*import)(const std::string&);
        std::size_t (*count)(const CPostSelection&);
        const char* empty;
        const char* question;
        const char* layer;
    } cases[] = {
        {&CModelDataController::DeleteAllSelectionLines, &CModelData::ImportSelectionLines,
         [](const CPostSelection& s) { return s.SelectionLines.size(); }, "无选择线。", "确定删除所有选择线吗？",
         "SelectionLine"},
        {&CModelDataController::DeleteAllSelectionSquares, &CModelData::ImportSelectionSquares,
         [](const CPostSelection& s) { return s.SelectionSquares.size(); }, "无选择框。", "确定删除所有选择框吗？",
         "SelectionSquare"},
        {&CModelDataController::DeleteAllCuttingLines, &CModelData::ImportCuttingLines,
         [](const CPostSelection& s) { return s.CuttingLines.size(); }, "无切割线。", "确定删除所有切割线吗？",
         "CuttingLine"},
    };
    // One file serves the three importers: "1 1 2 2" gives one selection line, one square or one
    // cutting line, as the counts of 1 confirm.
    const std::string file = WriteText("any.txt", "1 1 2 2");
    for (const Case& c : cases)
    {
        ClearAll();
        (controller.*c.remove)();
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.empty});
        (model.*c.import)(file);
        ClearAll();
        (controller.*c.remove)(); // no answer queued: No, the default
        ASSERT_EQ(prompt.Messages().size(), 1u);
        EXPECT_EQ(prompt.Messages()[0].kind, CScriptedPrompt::Kind::Question);
        EXPECT_EQ(prompt.Messages()[0].title, "确定删除");
        EXPECT_EQ(prompt.Messages()[0].text, c.question);
        EXPECT_EQ(c.count(model.Selection()), 1u);
        EXPECT_TRUE(Layers().empty());
        ClearAll();
        prompt.QueueAnswer(true);
        (controller.*c.remove)();
        EXPECT_EQ(c.count(model.Selection()), 0u);
        EXPECT_EQ(Layers(), std::vector<std::string>{c.layer});
        EXPECT_EQ(prompt.Messages().size(), 1u) << "no message after deleting";
    }
}

// Accepting 1 in the chooser leads to the scan vector dialog, 0 to the distance dialog. A zero
// vector has no direction to scan in, so it is refused with a warning, yet it is stored all the
// same and the dialog opens with it next time.
TEST_F(SelectionLineSelectionDialogs, ZeroScanVectorIsRefusedButStored)
{
    OpenNearSegment();
    dialogs.Accept({1});
    dialogs.Accept({0, 0});
    controller.SelectDisksBySelectionLines();
    EXPECT_EQ(dialogs.ShownDialogs().at(0).dialog, Dialog::SelectionLineSelection);
    EXPECT_EQ(dialogs.ShownDialogs().at(1).values, (std::vector<double>{0, 1})); // the initial vector
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].kind, CScriptedPrompt::Kind::Warning);
    EXPECT_EQ(prompt.Messages()[0].title, "输入错误");
    EXPECT_EQ(prompt.Messages()[0].text, "扫描向量不能为零向量。");
    EXPECT_TRUE(Layers().empty());
    EXPECT_TRUE(model.Selection().SelectedDisks.empty());
    // Runs the operation again only to see the values the vector dialog opens with: {0, 0}, where
    // the first run showed {0, 1}. The cancel ends it without another warning.
    dialogs.Accept({1});
    dialogs.Cancel();
    controller.SelectDisksBySelectionLines();
    EXPECT_EQ(dialogs.ShownDialogs().back().values, (std::vector<double>{0, 0}));

    // The distance dialog opens with the largest radius; a cancel does nothing.
    ClearAll();
    dialogs.Accept({0});
    dialogs.Cancel();
    controller.SelectDisksBySelectionLines();
    EXPECT_EQ(dialogs.ShownDialogs().at(1).dialog, Dialog::SelectionLineDistance);
    EXPECT_NEAR(dialogs.ShownDialogs().at(1).values.at(0), 0.1, 1e-12);
    EXPECT_TRUE(prompt.Messages().empty());
    EXPECT_TRUE(Layers().empty());
}

// Walks through the ways a selection can end before it starts: no squares, no disks left to select
// and no selection lines, each with its own message. In between, one selection by squares goes
// through.
TEST_F(SelectionLineSelectionDialogs, NothingToSelectOrNothingToSelectWith)
{
    OpenNearSegment();
    model.SelectDisksBySelectionSquares();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"无选择框。"});
    ASSERT_EQ(model.ImportSelectionSquares(WriteText("q.SS", "2 0 1\n2 3 0.2\n")), 2);
    ClearAll();
    model.SelectDisksBySelectionSquares(); // disk 1 at y = 0.1 inside; (2, 3) is a centre on no edge
    EXPECT_EQ(model.Selection().SelectedDisks, (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(Layers(), kDiskLayers);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"共有4个圆盘被选中。"});
    ClearAll();
    // With the disks all selected there is nothing to add, so both operations stop with the same
    // message although squares and lines are present; the controller does so before its chooser.
    model.SelectAllDisks();
    ClearAll();
    model.SelectDisksBySelectionSquares();
    controller.SelectDisksBySelectionLines();
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"无待选圆盘。", "无待选圆盘。"}));
    EXPECT_TRUE(dialogs.ShownDialogs().empty());
    model.DeselectAllDisks();
    prompt.QueueAnswer(true);
    controller.DeleteAllSelectionLines();
    ClearAll();
    controller.SelectDisksBySelectionLines();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"无选择线。"});
}

} // namespace

namespace
{
using DiskSelectionDialogs = WithController<DiskSelection>;

// Selecting all without a file is not an error and reports 0, while the two dialog operations warn
// that there are no disks and open nothing. The expected list holds the three messages in call
// order.
TEST_F(DiskSelectionDialogs, WithoutAFileCountsZeroOrWarnsNoDisks)
{
    model.SelectAllDisks();
    EXPECT_EQ(LastMessage(), "共有0个圆盘被选中。");
    controller.SelectDisksByCoordinateSpan();
    controller.SelectDisksByOtherMode();
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"共有0个圆盘被选中。", "无圆盘。", "无圆盘。"}));
    EXPECT_TRUE(dialogs.ShownDialogs().empty());
}

TEST_F(DiskSelectionDialogs, BondCountWithoutBondsWarnsBeforeAnyDialog)
{
    AddDisk(0, 0, 0.1);
    AddDisk(1, 0, 0.1);
    OpenScene();
    controller.SelectDisksByBondCount();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"无粘结单元。"});
    EXPECT_TRUE(dialogs.ShownDialogs().empty());
}

// Runs one dialog after another on the same six disks without deselecting. The selections add to
// the list, from {2, 3, 4} up to {2, 3, 4, 5, 0, 1}, so the expected lists depend on the order of
// the steps.
TEST_F(DiskSelectionDialogs, EntryPointsRunTheirDialogsWithTheStoredValues)
{
    OpenRow();
    // The span dialog opens with zeros; its values and options are stored sorted.
    dialogs.Accept({5, 1, 2, 0, 0, 0});
    // X is entered as 5 to 1 and Y as 2 to 0. The bounds are put in order, giving SpanXMin 1 and
    // SpanXMax 5; left as typed, the range would be empty.
    controller.SelectDisksByCoordinateSpan();
    ASSERT_EQ(dialogs.ShownDialogs().size(), 1u);
    EXPECT_EQ(dialogs.ShownDialogs()[0].dialog, Dialog::DiskCoordinateSpan);
    EXPECT_EQ(dialogs.ShownDialogs()[0].values, (std::vector<double>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(model.Selection().SelectedDisks, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(model.Selection().SpanXMin, 1);
    EXPECT_EQ(model.Selection().SpanXMax, 5);

    // Circle: opens with the stored circle; a negative radius warns and resets it to 1.
    ClearAll();
    dialogs.Accept({0});
    dialogs.Accept({7, 8, -2, 0, 0});
    controller.SelectDisksByOtherMode();
    EXPECT_EQ(dialogs.ShownDialogs().at(1).values, (std::vector<double>{0, 0, 1.0, 0, 0}));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"输入非法。请重新输入！"});
    EXPECT_EQ(prompt.Messages()[0].kind, CScriptedPrompt::Kind::Warning);
    // The centre typed with the bad radius is kept and only the radius goes back to 1.0. Bolts
    // treat a bad radius differently: there -1 stays stored.
    EXPECT_EQ(model.Selection().CircleX, 7);
    EXPECT_EQ(model.Selection().CircleRadius, 1.0);
    EXPECT_TRUE(Layers().empty());

    // Radius range: opens with the frame's radius range.
    ClearAll();
    dialogs.Accept({1});
    dialogs.Accept({0.55, 0.65, 0, 0});
    controller.SelectDisksByOtherMode();
    EXPECT_EQ(dialogs.ShownDialogs().at(1).dialog, Dialog::DiskRadiusRange);
    EXPECT_NEAR(dialogs.ShownDialogs().at(1).values.at(0), 0.1, 1e-12);
    EXPECT_NEAR(dialogs.ShownDialogs().at(1).values.at(1), 0.6, 1e-12);
    EXPECT_EQ(model.Selection().SelectedDisks, (std::vector<int>{2, 3, 4, 5}));

    // Group range and bond count from the chooser.
    ClearAll();
    dialogs.Accept({2});
    dialogs.Accept({-1, -1});
    controller.SelectDisksByOtherMode();
    EXPECT_EQ(dialogs.ShownDialogs().at(1).values, (std::vector<double>{0, 0}));
    // The list is in order of selection, not of number: disk 0, whose group is -1, comes after
    // disk 5.
    EXPECT_EQ(model.Selection().SelectedDisks, (std::vector<int>{2, 3, 4, 5, 0}));
    ClearAll();
    dialogs.Accept({3});
    dialogs.Accept({3});
    controller.SelectDisksByOtherMode();
    EXPECT_EQ(dialogs.ShownDialogs().at(1).dialog, Dialog::DiskBondCount);
    EXPECT_EQ(dialogs.ShownDialogs().at(1).values, (std::vector<double>{1}));
    EXPECT_EQ(model.Selection().SelectedDisks, (std::vector<int>{2, 3, 4, 5, 0, 1}));

    // The group dialog proposes the group of the first listed disk; no refresh follows.
    ClearAll();
    dialogs.Accept({42});
    controller.SetSelectedDiskGroup();
    // Disk 2 stands first in the list, so its group 1 is proposed, not the -1 of disk 0.
    EXPECT_EQ(dialogs.ShownDialogs().at(0).values, (std::vector<double>{1})); // disk 2's group
    EXPECT_EQ(LastMessage(), "给6个圆盘设置组号。");
    EXPECT_TRUE(Layers().empty());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(model.Header().Disks[i].GroupId, 42);
    ExpectListsMatchFlags();
}

// Cancels each dialog in turn, including the second one behind each chooser entry, and compares
// selection, stored circle and group with the values before.
TEST_F(DiskSelectionDialogs, CancelledDialogsChangeNothing)
{
    OpenRow();
    model.SelectDisksByCircle(CircleParameters{0, 1, 0.5});
    // A copy, since a reference would follow the model's list and compare it with itself.
    const auto before = model.Selection().SelectedDisks;
    const double circleX = model.Selection().CircleX;
    ClearAll();
    dialogs.Cancel();
    controller.SelectDisksByCoordinateSpan();
    // The chooser entries 0 to 3 are circle, radius range, group range and bond count. The chooser
    // is accepted, so the cancel falls in the second dialog.
    for (int op = 0; op < 4; ++op)
    {
        dialogs.Accept({double(op)});
        dialogs.Cancel();
        controller.SelectDisksByOtherMode();
    }
    dialogs.Cancel();
    controller.SetSelectedDiskGroup();
    EXPECT_TRUE(prompt.Messages().empty());
    EXPECT_TRUE(Layers().empty());
    EXPECT_EQ(model.Selection().SelectedDisks, before);
    EXPECT_EQ(model.Selection().CircleX, circleX);
    EXPECT_EQ(model.Header().Disks[0].GroupId, -1);
    // Unused answers would mean a dialog did not open, in which case the checks above would prove
    // little.
    EXPECT_TRUE(dialogs.AllAnswersUsed());
    model.DeselectAllDisks();
    ClearAll();
    controller.SetSelectedDiskGroup();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"无选中圆盘。"});
}
} // namespace

namespace
{
using ElementSelectionDialogs = WithController<ElementSelection>;

// Follows one stored circle through bolts, disks, fixed lines and movable lines, which share it
// but differ in what they keep when the radius is negative.
TEST_F(ElementSelectionDialogs, CircleNeedsBothEndsAndIsSharedWithTheDiskCircle)
{
    OpenLines();
    // Swapping twice brings the selection back to where it began, which the assertion below
    // requires to be empty.
    model.SelectElements(ElementKind::Bolt, Mode(ElementSelectionMode::Swap));
    model.SelectElements(ElementKind::Bolt, Mode(ElementSelectionMode::Swap));
    ASSERT_TRUE(model.Selection().SelectedBolts.empty());
    ClearAll();
    model.SelectElements(ElementKind::Bolt, Circle(0, 0, 1));
    EXPECT_EQ(model.Selection().SelectedBolts, (std::vector<int>{0, 2})); // broken bolt by its ends only
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"共有2根锚杆被选中。"});
    EXPECT_EQ(Layers(), std::vector<std::string>{"Bolt"});

    // A radius of -1 on bolts is refused but kept: the disk circle dialog opens with it.
    ClearAll();
    dialogs.Accept({3}); // circle mode
    dialogs.Accept({2, 3, -1});
    controller.SelectBoltsByDialog();
    EXPECT_EQ(dialogs.ShownDialogs().at(1).dialog, Dialog::ElementCircle);
    EXPECT_EQ(dialogs.ShownDialogs().at(1).values, (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"输入非法。请重新输入！"});
    EXPECT_TRUE(Layers().empty());
    EXPECT_EQ(model.Selection().SelectedBolts, (std::vector<int>{0, 2}));
    dialogs.Accept({0});
    dialogs.Cancel();
    controller.SelectDisksByOtherMode();
    EXPECT_EQ(dialogs.ShownDialogs().back().dialog, Dialog::DiskCircle);
    // The first three values are those typed for the bolts, which shows the circle is shared; the
    // disk dialog has two more values.
    EXPECT_EQ(dialogs.ShownDialogs().back().values, (std::vector<double>{2, 3, -1, 0, 0}));

    // Fixed lines keep only a valid circle.
    model.SelectElements(ElementKind::FixedLine, Circle(9, 9, -5));
    // Still 2 and -1 from the bolts: the circle at (9, 9) with radius -5 was dropped whole.
    EXPECT_EQ(model.Selection().CircleX, 2);
    EXPECT_EQ(model.Selection().CircleRadius, -1);
    // Movable lines store the circle even when its radius is negative, so X becomes 9.
    model.SelectElements(ElementKind::MovableLine, Circle(9, 9, -5));
    EXPECT_EQ(model.Selection().CircleX, 9);
    ExpectListsMatchFlags();
}

// Each entry point opens the mode dialog first; modes 2, 3 and 4 (span, circle, group) lead to a
// second dialog with its own starting values.
TEST_F(ElementSelectionDialogs, EntryPointsOpenTheirDialogsWithTheirStartingValues)
{
    OpenLines();
    dialogs.Accept({2});
    dialogs.Accept({-1, 7, -2, 8});
    controller.SelectFixedLinesByDialog();
    ASSERT_EQ(dialogs.ShownDialogs().size(), 2u);
    EXPECT_EQ(dialogs.ShownDialogs()[0].dialog, Dialog::ElementSelectionMode);
    EXPECT_EQ(dialogs.ShownDialogs()[0].values, std::vector<double>{0});
    EXPECT_EQ(dialogs.ShownDialogs()[1].dialog, Dialog::ElementCoordinateSpan);
    EXPECT_EQ(dialogs.ShownDialogs()[1].values, (std::vector<double>{-1, 7, -2, 8})); // the calculation area
    EXPECT_EQ(model.Selection().SelectedFixedLines, (std::vector<int>{0, 1, 2}));

    ClearAll();
    dialogs.Accept({4});
    dialogs.Accept({3});
    controller.SelectMovableLinesByDialog();
    EXPECT_EQ(dialogs.ShownDialogs().at(1).dialog, Dialog::ElementGroup);
    EXPECT_EQ(dialogs.ShownDialogs().at(1).values, std::vector<double>{0});
    EXPECT_EQ(LastMessage(), "共有1条可动线被选中。");

    // A cancel at either dialog changes nothing and says nothing.
    ClearAll();
    dialogs.Cancel();
    controller.SelectBoltsByDialog();
    // These modes open a second dialog, where the cancel falls. With the cancel above, this uses 1
    // + 3 * 2 = 7 answers, which AllAnswersUsed confirms.
    for (int mode : {2, 3, 4})
    {
        dialogs.Accept({double(mode)});
        dialogs.Cancel();
        controller.SelectBoltsByDialog();
    }
    EXPECT_TRUE(prompt.Messages().empty());
    EXPECT_TRUE(Layers().empty());
    EXPECT_TRUE(dialogs.AllAnswersUsed());
    ExpectListsMatchFlags();
}

// The scene has one disk but no bolts or lines, so each entry point stops at the message for its
// own kind before the mode dialog.
TEST_F(ElementSelectionDialogs, KindsWithoutElementsSayNothingToSelect)
{
    AddDisk(0, 0, 0.1);
    OpenScene();
    controller.SelectBoltsByDialog();
    controller.SelectFixedLinesByDialog();
    controller.SelectMovableLinesByDialog();
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"无锚杆可选。", "无固定线可选。", "无可动线可选。"}));
    EXPECT_TRUE(dialogs.ShownDialogs().empty());
}
} // namespace
