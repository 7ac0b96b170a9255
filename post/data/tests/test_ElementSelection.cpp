// Selecting bolts, fixed lines and movable lines through the "设置选择方式" dialog and its
// follow-up dialogs: the six modes, the shared circle, messages and refreshed layers.
#include "SelectionFixture.h"

namespace
{
ElementSelectionParameters Mode(ElementSelectionMode mode)
{
    ElementSelectionParameters p;
    p.Mode = mode;
    return p;
}

ElementSelectionParameters Span(double x0, double x1, double y0, double y1)
{
    ElementSelectionParameters p = Mode(ElementSelectionMode::CoordinateSpan);
    p.Span = SpanParameters{x0, x1, y0, y1};
    return p;
}

ElementSelectionParameters Circle(double x, double y, double r)
{
    ElementSelectionParameters p = Mode(ElementSelectionMode::Circle);
    p.Circle = CircleParameters{x, y, r};
    return p;
}

ElementSelectionParameters Group(int g)
{
    ElementSelectionParameters p = Mode(ElementSelectionMode::Group);
    p.Group = g;
    return p;
}

class ElementSelection : public SelectionFixture
{
protected:
    void OpenLines()
    {
        AddDisk(0, 5, 0.1);
        AddFixedLine(0, 0, 2, 0, 1);     // 0
        AddFixedLine(5, 5, 6, 6, 2);     // 1
        AddFixedLine(0, 0.5, 1, 0.5, 1); // 2
        AddMovableLine(0, 1, 1, 1, 3);
        AddBolt(0, 0, 1, 0, 4);                         // 0: (1,0) exactly on the unit circle about the origin
        AddBolt(0, 0, 1.5, 0, 4);                       // 1: one end outside
        AddBrokenBolt(0, 0, 0.2, 0, 0.8, 0, 0.9, 0, 5); // 2: ends (0,0) and (0.9,0)
        header.cax1 = -1, header.cay1 = -2, header.cax2 = 7, header.cay2 = 8;
        OpenScene();
        model.SelectElements(ElementKind::FixedLine, Mode(ElementSelectionMode::Swap)); // all selected at open
        ClearAll();
    }
};

TEST_F(ElementSelection, ModesAppendToTheListInIndexOrder)
{
    OpenLines();
    struct Step
    {
        ElementSelectionParameters p;
        std::vector<int> list;
    } steps[] = {
        {Span(0, 1.9, 0, 1), {2}},  // (0,0)-(2,0) needs x up to 2
        {Span(2, 0, 1, 0), {2, 0}}, // bounds in any order; both ends inside, edges included
        {Group(2), {2, 0, 1}},
        {Group(99), {2, 0, 1}}, // nothing of group 99: list kept, size reported
        {Mode(ElementSelectionMode::Swap), {}},
        {Mode(ElementSelectionMode::Swap), {0, 1, 2}},
        {Mode(ElementSelectionMode::Clear), {}},
        {Mode(ElementSelectionMode::All), {0, 1, 2}},
    };
    for (const Step& s : steps)
    {
        ClearAll();
        model.SelectElements(ElementKind::FixedLine, s.p);
        EXPECT_EQ(model.Selection().SelectedFixedLines, s.list) << static_cast<int>(s.p.Mode);
        EXPECT_EQ(Layers(), std::vector<std::string>{"FixedLine"});
        EXPECT_EQ(MessageTexts(),
                  std::vector<std::string>{"共有" + std::to_string(s.list.size()) + "条固定线被选中。"});
        ExpectListsMatchFlags();
    }
    // Clearing an empty list: only the clearing message.
    model.SelectElements(ElementKind::MovableLine, Mode(ElementSelectionMode::Clear));
    ClearAll();
    model.SelectElements(ElementKind::MovableLine, Mode(ElementSelectionMode::Clear));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"无已选可动线。"});
    EXPECT_TRUE(Layers().empty());
}

TEST_F(ElementSelection, CircleNeedsBothEndsAndIsSharedWithTheDiskCircle)
{
    OpenLines();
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
    model.SelectBoltsByDialog();
    EXPECT_EQ(dialogs.ShownDialogs().at(1).dialog, Dialog::ElementCircle);
    EXPECT_EQ(dialogs.ShownDialogs().at(1).values, (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"输入非法。请重新输入！"});
    EXPECT_TRUE(Layers().empty());
    EXPECT_EQ(model.Selection().SelectedBolts, (std::vector<int>{0, 2}));
    dialogs.Accept({0});
    dialogs.Cancel();
    model.SelectDisksByOtherMode();
    EXPECT_EQ(dialogs.ShownDialogs().back().dialog, Dialog::DiskCircle);
    EXPECT_EQ(dialogs.ShownDialogs().back().values, (std::vector<double>{2, 3, -1, 0, 0}));

    // Fixed lines keep only a valid circle.
    model.SelectElements(ElementKind::FixedLine, Circle(9, 9, -5));
    EXPECT_EQ(model.Selection().CircleX, 2);
    EXPECT_EQ(model.Selection().CircleRadius, -1);
    model.SelectElements(ElementKind::MovableLine, Circle(9, 9, -5));
    EXPECT_EQ(model.Selection().CircleX, 9);
    ExpectListsMatchFlags();
}

TEST_F(ElementSelection, EntryPointsOpenTheirDialogsWithTheirStartingValues)
{
    OpenLines();
    dialogs.Accept({2});
    dialogs.Accept({-1, 7, -2, 8});
    model.SelectFixedLinesByDialog();
    ASSERT_EQ(dialogs.ShownDialogs().size(), 2u);
    EXPECT_EQ(dialogs.ShownDialogs()[0].dialog, Dialog::ElementSelectionMode);
    EXPECT_EQ(dialogs.ShownDialogs()[0].values, std::vector<double>{0});
    EXPECT_EQ(dialogs.ShownDialogs()[1].dialog, Dialog::ElementCoordinateSpan);
    EXPECT_EQ(dialogs.ShownDialogs()[1].values, (std::vector<double>{-1, 7, -2, 8})); // the calculation area
    EXPECT_EQ(model.Selection().SelectedFixedLines, (std::vector<int>{0, 1, 2}));

    ClearAll();
    dialogs.Accept({4});
    dialogs.Accept({3});
    model.SelectMovableLinesByDialog();
    EXPECT_EQ(dialogs.ShownDialogs().at(1).dialog, Dialog::ElementGroup);
    EXPECT_EQ(dialogs.ShownDialogs().at(1).values, std::vector<double>{0});
    EXPECT_EQ(LastMessage(), "共有1条可动线被选中。");

    // A cancel at either dialog changes nothing and says nothing.
    ClearAll();
    dialogs.Cancel();
    model.SelectBoltsByDialog();
    for (int mode : {2, 3, 4})
    {
        dialogs.Accept({double(mode)});
        dialogs.Cancel();
        model.SelectBoltsByDialog();
    }
    EXPECT_TRUE(prompt.Messages().empty());
    EXPECT_TRUE(Layers().empty());
    EXPECT_TRUE(dialogs.AllAnswersUsed());
    ExpectListsMatchFlags();
}

TEST_F(ElementSelection, KindsWithoutElementsSayNothingToSelect)
{
    AddDisk(0, 0, 0.1);
    OpenScene();
    model.SelectBoltsByDialog();
    model.SelectFixedLinesByDialog();
    model.SelectMovableLinesByDialog();
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"无锚杆可选。", "无固定线可选。", "无可动线可选。"}));
    EXPECT_TRUE(dialogs.ShownDialogs().empty());
}
} // namespace
