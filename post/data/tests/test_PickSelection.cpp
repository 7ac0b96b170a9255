// Picks in the view: point, rectangle, circle and polygon for disks, fixed lines, movable
// lines and bolts, with their edges, tolerances, messages and refreshed layers.
#include "SelectionFixture.h"

namespace
{
// The layers a disk pick refreshes, in order. Tests compare them with the recorded layers even
// where the pick changes nothing.
const std::vector<std::string> kDiskPickLayers{"ColorBarAutoNumericalRange", "Disk", "Bond"};

std::vector<double> Polygon(const std::vector<std::pair<double, double>>& v)
{
    // Builds the edge list that the polygon picks take, four numbers per edge. The modulo joins
    // the last corner to the first, so four corners give 16 numbers and a closed outline.
    std::vector<double> edges;
    for (std::size_t i = 0; i < v.size(); ++i)
    {
        const auto& a = v[i];
        const auto& b = v[(i + 1) % v.size()];
        edges.insert(edges.end(), {a.first, a.second, b.first, b.second});
    }
    return edges;
}

// The tests share one pattern: open the scene, pick, then compare the selection, the refreshed
// layers and the messages. ClearAll drops recorded layers and messages between picks but leaves
// the selection as it is.
class PickSelection : public SelectionFixture
{
protected:
    // Disks around the unit square, smallest radius 0.01; two fixed lines, a movable line,
    // an intact bolt and a broken bolt whose second piece lies near (5, 5).
    void OpenPickScene()
    {
        // Indices follow the order of adding, and the tests name disks by them. Disks start
        // unselected, while lines and bolts start selected, which is why several tests deselect
        // those first.
        AddDisk(1, 0.5, 0.01); // 0: on the right edge
        AddDisk(0.5, 0, 0.02); // 1: on the bottom edge
        AddDisk(0.5, 1, 0.02); // 2: on the top edge
        AddDisk(3, 3, 0.5);    // 3
        AddDisk(3.2, 3, 0.5);  // 4: overlaps 3
        AddFixedLine(0, -2, 2, -2);
        AddFixedLine(0, -3, 2, -3);
        AddMovableLine(0, -4, 2, -4);
        AddBolt(10, 0, 12, 0);
        AddBrokenBolt(0, 5, 1, 5, 4.8, 5, 6, 5); // pieces (0,5)-(1,5) and (6,5)-(4.8,5)
        OpenScene();
    }
};

TEST_F(PickSelection, RectangleHitsCentresOnItsLeftRightAndBottomEdgesOnly)
{
    OpenPickScene();
    // The corners are given in reverse order on purpose. Disk 2 at (0.5, 1) lies on the top edge
    // and is not hit.
    model.SelectDisksInRectangle(1, 1, 0, 0, true);
    EXPECT_EQ(model.Selection().SelectedDisks, (std::vector<int>{0, 1}));
    EXPECT_EQ(Layers(), kDiskPickLayers);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"新增2个圆盘被选中，共有2个圆盘被选中。"});
    ExpectListsMatchFlags();
}

TEST_F(PickSelection, CircleRemovesThenAddsWithTheirMessages)
{
    OpenPickScene();
    // Each point is the centre of the disk it is meant to pick, so disks 0 and 1 are selected
    // before the circle.
    model.SelectDiskAtPoint(1, 0.5, true);
    model.SelectDiskAtPoint(0.5, 0, true);
    ClearAll();
    // Holds disks 0, 1 (selected) and 2 (not).
    model.SelectDisksInCircle(0.5, 0.5, 0.6, false);
    // All three centres are 0.5 from the circle's centre, but the count is 2: disk 2 was not
    // selected, so deselecting it changes nothing.
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"2个圆盘被弃选，仍有0个圆盘被选中。"});
    model.SelectDisksInCircle(0.5, 0.5, 0.6, true);
    EXPECT_EQ(LastMessage(), "新增3个圆盘被选中，共有3个圆盘被选中。");
    // Exactly at the radius is inside; a negative radius hits nothing but still refreshes.
    ClearAll();
    // Disk 3 at (3, 3) is exactly 1 away and is hit; disk 4 at (3.2, 3) is about 1.02 away and is
    // not.
    model.SelectDisksInCircle(3, 4, 1.0, true);
    EXPECT_EQ(model.Selection().SelectedDisks, (std::vector<int>{0, 1, 2, 3}));
    ClearAll();
    model.SelectDisksInCircle(3, 3, -1, false);
    EXPECT_EQ(Layers(), kDiskPickLayers);
    EXPECT_TRUE(prompt.Messages().empty());
    ExpectListsMatchFlags();
}

TEST_F(PickSelection, PointPickMarksTheLowestIndexAndAlwaysRefreshes)
{
    OpenPickScene();
    // The point is 0.1 from the centres of both overlapping disks, so both contain it and the
    // lower index, 3, is taken.
    model.SelectDiskAtPoint(3.1, 3, true);
    EXPECT_EQ(model.Selection().SelectedDisks, (std::vector<int>{3}));
    EXPECT_TRUE(prompt.Messages().empty());
    ClearAll();
    // The distance is 0.6 to disk 3 and 0.4 to disk 4, with radii of 0.5.
    model.SelectDiskAtPoint(3.6, 3, false); // only disk 4, unselected
    EXPECT_EQ(model.Selection().SelectedDisks, (std::vector<int>{3}));
    EXPECT_EQ(Layers(), kDiskPickLayers);
    ClearAll();
    model.SelectDiskAtPoint(100, 100, true);
    EXPECT_EQ(Layers(), kDiskPickLayers);
}

TEST_F(PickSelection, LinePointPickUsesThreeTenthsOfTheSmallestRadius)
{
    OpenPickScene(); // smallest radius 0.01: tolerance 0.003
    // The fixed lines start selected, so they are deselected before an added one can be told
    // apart.
    model.SelectFixedLinesInRectangle(-10, -10, 10, 10, false);
    EXPECT_EQ(LastMessage(), "2条固定线被弃选，仍有0条固定线被选中。");
    // Distances from the first line, (0, -2) to (2, -2): 0.002 hits, 0.004 misses, 0.0025 past the
    // right end hits, 0.004 past the left end misses.
    struct Case
    {
        double x, y;
        bool hit;
    } cases[] = {{1, -2.002, true}, {1, -1.996, false}, {2.0025, -2, true}, {-0.004, -2, false}};
    for (const Case& c : cases)
    {
        // Takes back the hit of the case before, which would otherwise show up in this one.
        model.SelectFixedLinesInRectangle(-10, -10, 10, 10, false);
        ClearAll();
        model.SelectFixedLineAtPoint(c.x, c.y, true);
        EXPECT_EQ(model.Selection().SelectedFixedLines, c.hit ? std::vector<int>{0} : std::vector<int>{})
            << c.x << "," << c.y;
        EXPECT_EQ(Layers(), std::vector<std::string>{"FixedLine"});
        EXPECT_TRUE(prompt.Messages().empty());
    }
    // The movable line is still selected from the start. The point is 0.002 away, within the
    // tolerance, so this pick removes it.
    model.SelectMovableLineAtPoint(1, -4.002, false);
    EXPECT_TRUE(model.Selection().SelectedMovableLines.empty());
    ExpectListsMatchFlags();
}

TEST_F(PickSelection, PolygonHitsACentreJustOutsideAnEdge)
{
    OpenPickScene();
    // Disk 0 at (1, 0.5) lies 0.0005 outside the right edge x = 0.9995.
    model.SelectDisksInPolygon(Polygon({{0.2, 0.2}, {0.9995, 0.2}, {0.9995, 0.8}, {0.2, 0.8}}), true);
    EXPECT_EQ(model.Selection().SelectedDisks, (std::vector<int>{0}));
    ClearAll();
    model.SelectDisksInPolygon({}, true); // no edge: nothing hit, still refreshed
    EXPECT_EQ(Layers(), kDiskPickLayers);
}

TEST_F(PickSelection, BrokenBoltsAreHitByTheirPieces)
{
    OpenPickScene();
    // The bolts start selected; the cases below need an empty selection to show what each pick
    // adds.
    model.SelectBoltsInRectangle(-10, -10, 20, 20, false);
    ASSERT_TRUE(model.Selection().SelectedBolts.empty());
    struct Case
    {
        const char* name;
        // A callable per case lets rectangle, circle, polygon and point picks share one loop and
        // the same checks.
        std::function<void(CModelData&)> pick;
        std::vector<int> bolts;
    } cases[] = {
        // The rectangle tests the broken bolt's first piece only.
        {"rectangle around the second piece", [](CModelData& m) { m.SelectBoltsInRectangle(4, 4, 7, 6, true); }, {}},
        {"rectangle around the first piece", [](CModelData& m) { m.SelectBoltsInRectangle(-1, 4, 0.5, 6, true); }, {1}},
        {"circle around the second piece", [](CModelData& m) { m.SelectBoltsInCircle(5.4, 5, 0.7, true); }, {1}},
        {"polygon around the second piece",
         [](CModelData& m) {
             // The outline holds both ends of the second piece, (6, 5) and (4.8, 5), and neither
             // end of the first.
             m.SelectBoltsInPolygon(Polygon({{4.5, 4}, {7, 4}, {7, 6}, {4.5, 6}}), true);
         },
         {1}},
        {"point on the second piece", [](CModelData& m) { m.SelectBoltAtPoint(5.5, 5.001, true); }, {1}},
        {"point on the gap", [](CModelData& m) { m.SelectBoltAtPoint(3, 5, true); }, {}},
        {"intact bolt by its end", [](CModelData& m) { m.SelectBoltsInCircle(12, 1, 1, true); }, {0}},
    };
    for (const Case& c : cases)
    {
        model.SelectBoltsInRectangle(-10, -10, 20, 20, false);
        ClearAll();
        c.pick(model);
        EXPECT_EQ(model.Selection().SelectedBolts, c.bolts) << c.name;
        EXPECT_EQ(Layers(), std::vector<std::string>{"Bolt"}) << c.name;
        EXPECT_TRUE(prompt.Messages().empty()) << c.name;
        ExpectListsMatchFlags();
    }
}

TEST_F(PickSelection, EmptyKindsAndInvalidFramesReturnBeforeAnyRefresh)
{
    OpenPickScene();
    // With a negative radius these kinds return without a refresh, unlike disks, whose layers are
    // refreshed even then.
    model.SelectFixedLinesInCircle(0, 0, -1, false);
    model.SelectMovableLinesInCircle(0, 0, -1, false);
    model.SelectBoltsInCircle(0, 0, -1, false);
    // Three numbers do not make a whole edge, so this counts as an empty polygon.
    model.SelectFixedLinesInPolygon({0, 0, 1}, false);
    model.SelectBoltsInPolygon({}, false);
    EXPECT_TRUE(Layers().empty());
    // Movable lines refresh even for an empty polygon.
    model.SelectMovableLinesInPolygon({}, false);
    EXPECT_EQ(Layers(), std::vector<std::string>{"MovableLine"});
    // Adding by a rectangle that holds only selected fixed lines: no message.
    ClearAll();
    // Both fixed lines are still selected from the start, so adding them changes no flag, yet the
    // layer is refreshed.
    model.SelectFixedLinesInRectangle(-1, -5, 3, 0, true);
    EXPECT_TRUE(prompt.Messages().empty());
    EXPECT_EQ(Layers(), std::vector<std::string>{"FixedLine"});
    // Movable lines report nothing.
    model.SelectMovableLinesInRectangle(-1, -5, 3, 0, false);
    EXPECT_TRUE(prompt.Messages().empty());
    EXPECT_TRUE(model.Selection().SelectedMovableLines.empty());

    CModelData empty;
    empty.SetPrompt(&prompt);
    int emitted = 0;
    // Connected without a receiver, the lambda runs directly during each emission, so the count is
    // complete when it is checked.
    QObject::connect(&empty, &CModelData::DataChanged,
                     [&emitted](int, const float*, const std::string&) { ++emitted; });
    empty.SelectDiskAtPoint(0, 0, true);
    empty.SelectDisksInRectangle(0, 0, 1, 1, true);
    empty.SelectFixedLineAtPoint(0, 0, true);
    empty.SelectBoltsInCircle(0, 0, 1, true);
    // One whole edge is passed, so it is the missing frame and not an empty polygon that stops
    // this pick.
    empty.SelectMovableLinesInPolygon({0, 0, 1, 1}, true);
    EXPECT_EQ(emitted, 0);
}
} // namespace
