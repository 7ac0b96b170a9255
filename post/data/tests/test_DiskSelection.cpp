// Disk selections without the mouse: all, none, swap, span, circle, radius range, group range,
// bond count, and setting the group of the selected disks, with the values their dialogs accept.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "PostSelections.h"
#include "SelectionFixture.h"
#include "DiskSelectionFixture.h"
#include "SelectionText.h"

namespace
{

TEST_F(DiskSelection, AllNoneAndSwapKeepListAndFlagsEqual)
{
    OpenRow();
    model.SelectAllDisks();
    EXPECT_EQ(model.Selection().SelectedDisks, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(LastMessage(), "共有6个圆盘被选中。");
    EXPECT_EQ(Layers(), kDiskLayers);
    EXPECT_EQ(prompt.Messages().back().title, "提示");
    model.Header().Disks[2].Selected = 0;
    model.RebuildSelectedDiskList();
    model.InvertDiskSelection();
    EXPECT_EQ(model.Selection().SelectedDisks, (std::vector<int>{2}));
    model.DeselectAllDisks();
    EXPECT_TRUE(model.Selection().SelectedDisks.empty());
    EXPECT_EQ(LastMessage(), "共有0个圆盘被选中。");
    ExpectListsMatchFlags();
}

TEST_F(DiskSelection, RegionTestsFollowTheirEdges)
{
    OpenRow();
    struct Case
    {
        const char* name;
        std::function<void(CModelData&)> run;
        std::vector<int> selected;
    } cases[] = {
        // x bounds 5, 1 act as 1..5; centres on the edges x = 1 and x = 5 are outside.
        {"span", [](CModelData& m) { m.SelectDisksByCoordinateSpan(SpanParameters{5, 1, 0, 2}); }, {2, 3, 4}},
        {"span y edge", [](CModelData& m) { m.SelectDisksByCoordinateSpan(SpanParameters{-1, 9, 1, 2}); }, {}},
        // A centre on the circle is outside: (1,1) and (3,1) lie on the circle about (2,1).
        {"circle", [](CModelData& m) { m.SelectDisksByCircle(CircleParameters{2, 1, 1}); }, {2}},
        // Radii at either bound are inside.
        {"radius", [](CModelData& m) { m.SelectDisksByRadiusRange(RadiusRangeParameters{0.2, 0.4}); }, {1, 2, 3}},
        {"radius reversed", [](CModelData& m) { m.SelectDisksByRadiusRange(RadiusRangeParameters{0.4, 0.2}); }, {}},
        {"invert circle",
         [](CModelData& m) { m.SelectDisksByCircle(CircleParameters{2, 1, 1.5, true, false}); },
         {0, 4, 5}},
        // Group range 3..1 selects groups 1 to 3 (disks 2, 3, 4); -1 stays out.
        {"groups", [](CModelData& m) { m.SelectDisksByGroupRange(GroupRangeParameters{3, 1}); }, {2, 3, 4}},
        {"negative group", [](CModelData& m) { m.SelectDisksByGroupRange(GroupRangeParameters{-1, -1}); }, {0}},
    };
    for (const Case& c : cases)
    {
        model.DeselectAllDisks();
        ClearAll();
        c.run(model);
        EXPECT_EQ(model.Selection().SelectedDisks, c.selected) << c.name;
        EXPECT_EQ(Layers(), kDiskLayers) << c.name;
        EXPECT_EQ(LastMessage(), FillCount("共有%1个圆盘被选中。", static_cast<long long>(c.selected.size())))
            << c.name;
        ExpectListsMatchFlags();
    }
}

TEST_F(DiskSelection, OptionsGrowOrShrinkTheSelection)
{
    OpenRow();
    model.SelectDisksByGroupRange(GroupRangeParameters{3, 3}); // disk 4
    model.SelectDisksByCircle(CircleParameters{0, 1, 1.5});    // adds 0, 1 after 4
    EXPECT_EQ(model.Selection().SelectedDisks, (std::vector<int>{4, 0, 1}));
    // Within the selection: keeps the listed disks inside the span, in list order.
    model.SelectDisksByCoordinateSpan(SpanParameters{-0.5, 3.5, 0, 2, false, true});
    EXPECT_EQ(model.Selection().SelectedDisks, (std::vector<int>{0, 1}));
    // Within and inverted: keeps those outside the circle.
    model.SelectDisksByCircle(CircleParameters{0, 1, 0.5, true, true});
    EXPECT_EQ(model.Selection().SelectedDisks, (std::vector<int>{1}));
    ExpectListsMatchFlags();
    // Within an empty selection nothing changes and 0 is reported.
    model.DeselectAllDisks();
    model.SelectDisksByRadiusRange(RadiusRangeParameters{0, 10, false, true});
    EXPECT_TRUE(model.Selection().SelectedDisks.empty());
    EXPECT_EQ(LastMessage(), "共有0个圆盘被选中。");
}

TEST_F(DiskSelection, BondCountCountsBothDisksOfEveryBond)
{
    OpenRow(); // bond counts 1, 3, 1, 1, 1, 1
    model.SelectDisksByBondCount(3);
    EXPECT_EQ(model.Selection().SelectedDisks, (std::vector<int>{1}));
    EXPECT_EQ(LastMessage(), "被选中圆盘增加1个，共有1个圆盘被选中。");
    EXPECT_EQ(Layers(), kDiskLayers);
    ClearAll();
    model.SelectDisksByBondCount(1);
    EXPECT_EQ(model.Selection().SelectedDisks, (std::vector<int>{1, 0, 2, 3, 4, 5}));
    EXPECT_EQ(LastMessage(), "被选中圆盘增加5个，共有6个圆盘被选中。");
    ClearAll();
    model.SelectDisksByBondCount(0);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"被选中圆盘未增加。"});
    EXPECT_TRUE(Layers().empty());
    ExpectListsMatchFlags();
}

// A frame whose bond names a disk outside the model fails to load; the bond count then works
// on the frame still loaded and never leaves its count array.
TEST_F(DiskSelection, ABondNamingAMissingDiskFailsItsFrame)
{
    for (int i = 0; i < 3; ++i)
        AddDisk(i, 0, 0.1);
    AddBond(0, 1);
    ProcessFileTest::Frame hostile = frame;
    hostile.bonds = {{0, 1}, {1, 7}};
    hostile.bondForces.resize(2);
    const auto path = files.Write("hostile.VXFP2", ProcessFileTest::WriteFile(header, {hostile, frame}));
    ASSERT_TRUE(model.OpenFile(path.string()));
    EXPECT_FALSE(model.LoadFrame(0));
    EXPECT_EQ(CountOf(model.Frame().Bonds), 1);
    ClearAll();
    model.SelectDisksByBondCount(1);
    EXPECT_EQ(model.Selection().SelectedDisks, (std::vector<int>{0, 1}));
    model.SelectDisksByBondCount(0);
    EXPECT_EQ(model.Selection().SelectedDisks, (std::vector<int>{0, 1, 2}));
    ExpectListsMatchFlags();
}

// The selections are functions of the values alone: no file, no model, no prompt. Each returns
// the layer to pack again and the notice the model shows.
TEST(SelectionsOverValues, ReturnTheLayerAndTheNoticeWithoutAModel)
{
    CPostHeader header;
    CPostSelection selection;
    for (int i = 0; i < 3; ++i)
    {
        CPostDisk d;
        d.X = i, d.Radius = 0.1 * (i + 1), d.GroupId = i;
        header.Disks.push_back(d);
    }
    struct Case
    {
        const char* name;
        std::function<SelectionOutcome()> run;
        const char* layer;
        bool warning;
        std::string notice;
        std::vector<int> selected;
    } cases[] = {
        {"all", [&] { return DiskSelections::SelectAll(header, selection); }, "Disk", false, "共有3个圆盘被选中。",
         {0, 1, 2}},
        {"none", [&] { return DiskSelections::DeselectAll(header, selection); }, "Disk", false, "共有0个圆盘被选中。",
         {}},
        {"groups", [&] { return DiskSelections::ByGroupRange(header, selection, {2, 1}); }, "Disk", false,
         "共有2个圆盘被选中。", {1, 2}},
        {"swap", [&] { return DiskSelections::Invert(header, selection); }, "Disk", false, "共有1个圆盘被选中。", {0}},
        {"refused circle", [&] { return DiskSelections::ByCircle(header, selection, {0, 0, -1}); }, nullptr, true,
         "输入非法。请重新输入！", {0}},
        {"group set", [&] { return DiskSelections::SetGroup(header, selection, 9); }, nullptr, false,
         "给1个圆盘设置组号。", {0}},
        {"no bolts", [&] { return ElementSelections::Select(header, selection, ElementKind::Bolt, {}); }, nullptr,
         false, "无锚杆可选。", {0}},
        {"zero scan", [&] { return DiskSelections::BySelectionLineScan(header, selection, {0, 0}); }, nullptr, true,
         "扫描向量不能为零向量。", {0}},
        {"square", [&] {
             CPostSelectionSquare square;
             square.XMin = 1.5, square.YMin = -1, square.XMax = 2.5, square.YMax = 1;
             selection.SelectionSquares.push_back(square);
             return DiskSelections::BySelectionSquares(header, selection);
         }, "Disk", false, "共有2个圆盘被选中。", {0, 2}},
    };
    for (const Case& c : cases)
    {
        const SelectionOutcome outcome = c.run();
        EXPECT_STREQ(outcome.layer, c.layer) << c.name;
        EXPECT_EQ(outcome.warning, c.warning) << c.name;
        EXPECT_EQ(outcome.notice, c.notice) << c.name;
        EXPECT_EQ(selection.SelectedDisks, c.selected) << c.name;
    }
    EXPECT_STREQ(DiskSelections::BySelectionLineScan(header, selection, {0, 0}).title, "输入错误");
    EXPECT_EQ(selection.CircleRadius, 1.0) << "a refused radius is stored as 1";
    EXPECT_EQ(header.Disks[0].GroupId, 9);
    EXPECT_EQ(header.Disks[1].GroupId, 1);
}
} // namespace
