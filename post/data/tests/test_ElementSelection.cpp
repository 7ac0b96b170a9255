// Selecting bolts, fixed lines and movable lines with the values of the "设置选择方式" dialog and
// its follow-up dialogs: the six modes, the shared circle, messages and refreshed layers.
#include "SelectionFixture.h"
#include "ElementSelectionFixture.h"

namespace
{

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

} // namespace
