// Selection lines, selection squares and cutting lines: importing, deleting, and selecting
// disks by distance to or sweep of the selection lines and by the selection squares; the
// parallel selections give the same lists at any thread count.
#include "SelectionFixture.h"
#include "AuxiliaryGeometryFixture.h"
#include "ScopedThreadCount.h"

#include <random>

namespace
{

// Runs imports of small text files and selections over scenes opened from a process file. The
// import tests check the returned count, the messages, the refreshed layers and the stored
// geometry together, and clear the records between steps so that each check sees one call. The
// selection tests open a scene first, then select and compare SelectedDisks, which holds disk
// indices. The last test repeats five selections with one thread and with eight.
TEST_F(AuxiliaryGeometry, ImportsAppendAndReportWhatTheyAdded)
{
    // Points in one section are joined in a chain and ';' starts a new section: three points give
    // two lines, the two points after it give one, so 3 in total.
    const std::string sl = WriteText("a.SL", "0,0, 1,0, 1,1\n;\n2 2 3 3\n");
    EXPECT_EQ(model.ImportSelectionLines(sl), 3);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"新增3条选择线。"});
    EXPECT_EQ(prompt.Messages()[0].kind, CScriptedPrompt::Kind::Information);
    EXPECT_EQ(Layers(), std::vector<std::string>{"SelectionLine"});
    // Importing the same file again appends a second copy, duplicates included. Index 4 is then
    // the copy's (1,0)-(1,1) and index 5 its (2,2)-(3,3).
    EXPECT_EQ(model.ImportSelectionLines(sl), 3);
    ASSERT_EQ(CountOf(model.Selection().SelectionLines), 6);
    EXPECT_EQ(model.Selection().SelectionLines[4].X1, 1);
    EXPECT_EQ(model.Selection().SelectionLines[5].Y2, 3);

    ClearAll();
    // The repeated point (1,0) makes a piece of zero length. Only one of the two pieces around it
    // is added, and the warning comes before the count.
    EXPECT_EQ(model.ImportCuttingLines(WriteText("b.CutL2", "0 0 1 0 1 0 2 0")), 1);
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"数据有误：2点之间长度为0。部分数据被忽略。", "新增1条切割线。"}));
    EXPECT_EQ(prompt.Messages()[0].kind, CScriptedPrompt::Kind::Warning);
    EXPECT_EQ(Layers(), std::vector<std::string>{"CuttingLine"});
    EXPECT_EQ(CountOf(model.Selection().CuttingLines), 1);
    EXPECT_EQ(CountOf(model.Selection().SelectionLines), 6) << "the two lists are separate";

    ClearAll();
    // With no side given the square gets side 1, so centre 5 spans 4.5 to 5.5.
    EXPECT_EQ(model.ImportSelectionSquares(WriteText("c.SS", "5 5\n")), 1);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"新增1条选择框。"});
    EXPECT_EQ(Layers(), std::vector<std::string>{"SelectionSquare"});
    EXPECT_EQ(model.Selection().SelectionSquares[0].XMin, 4.5);
    EXPECT_EQ(model.Selection().SelectionSquares[0].YMax, 5.5);
}

TEST_F(AuxiliaryGeometry, ImportsThatAddNothingChangeNothing)
{
    // Each text must add nothing, even where part of it is valid: a good square before a zero side
    // or an overflowing 1e999 is dropped too. For lines, five numbers leave half a point, which
    // discards the whole section. The messages are compared in order, section faults first and the
    // final "nothing added" last.
    struct Case
    {
        int (CModelData::*import)(const std::string&);
        std::string text;
        std::vector<std::string> messages;
    } cases[] = {
        {&CModelData::ImportSelectionSquares, "5 5\n5 5 0\n", {"选择框边长为负数，文件数据无效。"}},
        {&CModelData::ImportSelectionSquares, "# 1 2 3\n   \n", {"选择框数目未增加，数据文件无效。"}},
        {&CModelData::ImportSelectionSquares, "1 1 1\n1e999 1 1\n", {"选择框数目未增加，数据文件无效。"}},
        {&CModelData::ImportSelectionLines,
         "0 0 1 1\n2\n",
         {"数据有误：坐标不完整。部分数据被忽略。", "选择线数目未增加，数据文件无效。"}},
        {&CModelData::ImportCuttingLines,
         "0 0 1\n;\n0 0 1e400 1\n",
         {"数据有误：部分数据段不足以构成一条线段。该部分数据被忽略。", "数据有误：坐标不完整。部分数据被忽略。",
          "切割线数目未增加，数据文件无效。"}},
        {&CModelData::ImportCuttingLines, "# 1 2 3\n", {"切割线数目未增加，数据文件无效。"}},
    };
    int k = 0;
    for (const Case& c : cases)
    {
        ClearAll();
        EXPECT_EQ((model.*c.import)(WriteText(std::to_string(k++).append(".txt"), c.text)), 0) << c.text;
        EXPECT_EQ(MessageTexts(), c.messages) << c.text;
        EXPECT_TRUE(Layers().empty()) << c.text;
    }
    // The cases share one model, so a zero sum here shows that none of them left anything behind.
    EXPECT_EQ(CountOf(model.Selection().SelectionSquares) + CountOf(model.Selection().SelectionLines) +
                  CountOf(model.Selection().CuttingLines),
              0);
    ClearAll();
    EXPECT_EQ(model.ImportSelectionLines((std::filesystem::temp_directory_path() / "no such dir/x.SL").string()), 0);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"文件无法打开！"});
}


TEST_F(SelectionLineSelection, DistanceZeroTakesOnlyCentresOnTheSegment)
{
    OpenNearSegment();
    model.SelectDisksBySelectionLineDistance(0);
    EXPECT_EQ(model.Selection().SelectedDisks, std::vector<int>{0});
    EXPECT_EQ(Layers(), kDiskLayers);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"共有1个圆盘被选中。"});
    // Nothing is deselected in between, so disk 0 is selected already and must still be listed
    // only once.
    model.SelectDisksBySelectionLineDistance(0.1); // at most the threshold, also past an end
    EXPECT_EQ(model.Selection().SelectedDisks, (std::vector<int>{0, 1, 2, 3}));
    ExpectListsMatchFlags();
}

TEST_F(SelectionLineSelection, ScanSweepsAlongTheVectorAndTouchesAlongIt)
{
    OpenNearSegment();
    // Sweeping upwards: every disk above the segment within its x range, plus those touching it.
    model.SelectDisksBySelectionLineScan(ScanVectorParameters{0, 2});
    EXPECT_EQ(model.Selection().SelectedDisks, (std::vector<int>{0, 1, 2, 3, 4}));
    // Cleared so that the next list comes from the second vector alone.
    model.DeselectAllDisks();
    // A vector parallel to the segment sweeps nothing: only the disks that touch it.
    model.SelectDisksBySelectionLineScan(ScanVectorParameters{-1, 0});
    EXPECT_EQ(model.Selection().SelectedDisks, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(model.Selection().ScanVectorX, -1);
    ExpectListsMatchFlags();
}

TEST_F(SelectionLineSelection, CentresOnASquaresEdgeStayOut)
{
    // The square of side 1 around (0.5, 0.5) spans 0 to 1 on both axes. Disk 0 lies on its corner,
    // disk 1 on its right edge and disk 2 at its centre. These values are exact in binary, so the
    // edge comparison has no rounding in it.
    AddDisk(0, 0, 0.1);
    AddDisk(1, 0.5, 0.1);
    AddDisk(0.5, 0.5, 0.1);
    OpenScene();
    model.ImportSelectionSquares(WriteText("q.SS", "0.5 0.5 1"));
    model.SelectDisksBySelectionSquares();
    EXPECT_EQ(model.Selection().SelectedDisks, std::vector<int>{2});
}

// The bond-count, selection-line and selection-square selections on 10^5 disks give the same
// lists with one thread and with eight.
TEST_F(AuxiliaryGeometry, ParallelSelectionsDoNotDependOnTheThreadCount)
{
    constexpr int kColumns = 400, kRows = 250;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> jitter(-0.2, 0.2), radius(0.2, 0.5);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            AddDisk(c + jitter(random), r + jitter(random), radius(random));
    // About two thirds of the disks get a bond, to the next index or to the disk one row further:
    // from 5 that is 6, or 5 + 1 + 399 = 405. The loop bound keeps i + 400 inside the grid, and
    // ascending i meets the order AddBond requires.
    for (int i = 0; i + kColumns < kColumns * kRows; ++i)
        if (random() % 3 != 0)
            AddBond(i, i + 1 + static_cast<int>(random() % 2) * (kColumns - 1));
    OpenScene();
    ASSERT_TRUE(model.IsFileOpen());
    model.ImportSelectionLines(WriteText("l.SL", "10 10 50 30 90 10\n;\n300 200 350 120\n;\n200 0 201 249\n"));
    model.ImportSelectionSquares(WriteText("q.SS", "100 100 30\n250 60 17.5\n"));

    auto run = [&](int threads, const std::function<void()>& select) {
        model.DeselectAllDisks();
        // The team size is checked because a run that silently used one thread would make the
        // comparison below prove nothing.
        const int team = VorexParallel::Testing::LargestTeamAt(threads, select);
        EXPECT_EQ(team, threads) << "the selection's team did not form";
        return model.Selection().SelectedDisks;
    };
    const std::pair<const char*, std::function<void()>> selections[] = {
        {"bond count 2", [&] { model.SelectDisksByBondCount(2); }},
        {"distance", [&] { model.SelectDisksBySelectionLineDistance(3.5); }},
        {"scan",
         [&] {
             model.SelectDisksBySelectionLineScan(ScanVectorParameters{0.3, -1});
         }},
        {"squares", [&] { model.SelectDisksBySelectionSquares(); }},
        {"polygon",
         [&] {
             // The polygon is passed as edges, four numbers each, so every corner of this triangle
             // appears twice.
             model.SelectDisksInPolygon({0, 0, 300, 50, 300, 50, 100, 240, 100, 240, 0, 0}, true);
         }},
    };
    for (const auto& [name, select] : selections)
    {
        SCOPED_TRACE(name);
        const std::vector<int> one = run(1, select);
        const std::vector<int> eight = run(8, select);
        // An empty or a complete list could agree at both thread counts by accident, so the size
        // must lie strictly between 100 and the 100000 disks.
        EXPECT_GT(one.size(), 100u) << name;
        EXPECT_LT(one.size(), 100000u) << name;
        // The lists are compared unsorted: the order of the indices must not depend on the threads
        // either.
        EXPECT_EQ(one, eight) << name;
        ExpectListsMatchFlags();
    }
}
} // namespace
