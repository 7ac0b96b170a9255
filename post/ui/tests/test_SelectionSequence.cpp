// A long random sequence of every selection operation over a model with disks, bonds, fixed
// and movable lines and bolts (one broken): after each operation every list equals its kind's
// flagged records, and the operation refreshed only the layers of its kind.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "ControllerFixture.h"
#include "SelectionFixture.h"

#include <random>

namespace
{
using SelectionSequence = WithController<SelectionFixture>;

// The test keeps one model through all 400 steps, so each operation starts from the selection the
// earlier ones left. A step picks an operation at random, runs it, then compares the refreshed
// layers with the set allowed for that operation and all lists with the flags.
TEST_F(SelectionSequence, EveryOperationKeepsListsEqualToFlags)
{
    // The fixed seed makes a failing step repeat when the same build runs again. Another compiler
    // may give another sequence, because the order in which function arguments are evaluated and
    // the algorithm of uniform_real_distribution are not fixed by the standard.
    std::mt19937 random(2024);
    std::uniform_real_distribution<double> coordinate(-1, 11), unit(0, 1);
    // Radii lie between 0.1 and 0.5 and groups between 0 and 3, the same ranges from which the
    // radius and group operations below draw their limits.
    for (int i = 0; i < 60; ++i)
        AddDisk(coordinate(random), coordinate(random), 0.1 + 0.4 * unit(random), static_cast<int>(random() % 4));
    // Each even disk is bonded to the next disk or the one after it, capped at the last index: for
    // i = 58 the draw gives 59 or 60, and 60 becomes 59. A disk thus has 0, 1 or 2 bonds, the
    // values SelectDisksByBondCount is called with.
    for (int i = 0; i + 1 < 60; i += 2)
        AddBond(i, std::min(i + 1 + static_cast<int>(random() % 2), 59));
    for (int i = 0; i < 5; ++i)
        AddFixedLine(coordinate(random), coordinate(random), coordinate(random), coordinate(random), i % 2);
    for (int i = 0; i < 3; ++i)
        AddMovableLine(coordinate(random), coordinate(random), coordinate(random), coordinate(random), i);
    for (int i = 0; i < 4; ++i)
        AddBolt(coordinate(random), coordinate(random), coordinate(random), coordinate(random), i % 2, i == 0);
    AddBrokenBolt(1, 1, 2, 2, 6, 6, 7, 7, 1);
    OpenScene();
    // Checking once before the first operation separates a fault in the setup from one caused by a
    // step.
    ExpectListsMatchFlags();
    // ASSERT ends the test if either import does not yield exactly one item, since the operations
    // on selection lines and squares below depend on them.
    ASSERT_EQ(model.ImportSelectionLines(files.Write("l.SL", {'1', ' ', '1', ' ', '9', ' ', '4'}).string()), 1);
    ASSERT_EQ(model.ImportSelectionSquares(files.Write("q.SS", {'5', ' ', '5', ' ', '3'}).string()), 1);

    // The layer sets are upper limits: a step may refresh fewer layers than its set names, but no
    // others.
    const std::set<std::string> diskLayers{"ColorBarAutoNumericalRange", "Disk", "Bond"};
    auto x = [&] { return coordinate(random); };
    // Builds a closed polygon of 3 to 5 random corners as a flat list of x1, y1, x2, y2 per edge.
    // The modulo joins the last corner to the first, so 3 corners give 3 edges and 12 numbers. The
    // edges may cross, as the corners are not sorted.
    auto edges = [&] {
        std::vector<std::pair<double, double>> v(3 + random() % 3);
        for (auto& p : v)
            p = {x(), x()};
        std::vector<double> e;
        for (std::size_t i = 0; i < v.size(); ++i)
            e.insert(e.end(), {v[i].first, v[i].second, v[(i + 1) % v.size()].first, v[(i + 1) % v.size()].second});
        return e;
    };
    // Each entry pairs the layers it may refresh with the call to make. The random arguments are
    // drawn inside the lambda, so an entry picked twice runs with new values. An empty set means
    // that no layer at all may be refreshed.
    const std::vector<std::pair<std::set<std::string>, std::function<void()>>> operations = {
        {diskLayers, [&] { model.SelectAllDisks(); }},
        {diskLayers, [&] { model.DeselectAllDisks(); }},
        {diskLayers, [&] { model.InvertDiskSelection(); }},
        {diskLayers, [&] { model.SelectDisksByCoordinateSpan(SpanParameters{x(), x(), x(), x(), random() % 2 == 0, random() % 2 == 0}); }},
        {diskLayers, [&] { model.SelectDisksByCircle(CircleParameters{x(), x(), 3 * unit(random), random() % 2 == 0, random() % 2 == 0}); }},
        {diskLayers, [&] { model.SelectDisksByRadiusRange(RadiusRangeParameters{0.5 * unit(random), 0.5 * unit(random), random() % 2 == 0, random() % 2 == 0}); }},
        {diskLayers, [&] { model.SelectDisksByGroupRange(GroupRangeParameters{static_cast<int>(random() % 4), static_cast<int>(random() % 4)}); }},
        {diskLayers, [&] { model.SelectDisksByBondCount(static_cast<int>(random() % 3)); }},
        {{}, [&] { model.SetSelectedDiskGroup(static_cast<int>(random() % 4)); }},
        {diskLayers, [&] { model.SelectDiskAtPoint(x(), x(), random() % 2 == 0); }},
        {diskLayers, [&] { model.SelectDisksInRectangle(x(), x(), x(), x(), random() % 2 == 0); }},
        {diskLayers, [&] { model.SelectDisksInCircle(x(), x(), 4 * unit(random), random() % 2 == 0); }},
        {diskLayers, [&] { model.SelectDisksInPolygon(edges(), random() % 2 == 0); }},
        {{"FixedLine"}, [&] { model.SelectFixedLineAtPoint(x(), x(), random() % 2 == 0); }},
        {{"FixedLine"}, [&] { model.SelectFixedLinesInRectangle(x(), x(), x(), x(), random() % 2 == 0); }},
        {{"FixedLine"}, [&] { model.SelectFixedLinesInCircle(x(), x(), 6 * unit(random), random() % 2 == 0); }},
        {{"FixedLine"}, [&] { model.SelectFixedLinesInPolygon(edges(), random() % 2 == 0); }},
        {{"MovableLine"}, [&] { model.SelectMovableLinesInRectangle(x(), x(), x(), x(), random() % 2 == 0); }},
        {{"MovableLine"}, [&] { model.SelectMovableLinesInCircle(x(), x(), 6 * unit(random), random() % 2 == 0); }},
        {{"MovableLine"}, [&] { model.SelectMovableLinesInPolygon(edges(), random() % 2 == 0); }},
        {{"Bolt"}, [&] { model.SelectBoltAtPoint(x(), x(), random() % 2 == 0); }},
        {{"Bolt"}, [&] { model.SelectBoltsInRectangle(x(), x(), x(), x(), random() % 2 == 0); }},
        {{"Bolt"}, [&] { model.SelectBoltsInCircle(x(), x(), 6 * unit(random), random() % 2 == 0); }},
        {{"Bolt"}, [&] { model.SelectBoltsInPolygon(edges(), random() % 2 == 0); }},
        {{"Disk", "ColorBarAutoNumericalRange"}, [&] { model.SelectDisksBySelectionLineDistance(unit(random)); }},
        {{"Disk", "ColorBarAutoNumericalRange"}, [&] { model.SelectDisksBySelectionLineScan(ScanVectorParameters{x(), x()}); }},
        {{"Disk", "ColorBarAutoNumericalRange"}, [&] { model.SelectDisksBySelectionSquares(); }},
        // Dialog entry points that the user cancels change nothing.
        {{}, [&] { dialogs.Accept({double(random() % 4)}); dialogs.Cancel(); controller.SelectDisksByOtherMode(); }},
        {{}, [&] { dialogs.Cancel(); controller.SelectDisksByCoordinateSpan(); }},
    };
    // The two arrays are parallel: index k must name the same kind in both, or a correct refresh
    // would be reported as a wrong one.
    const ElementKind kinds[] = {ElementKind::FixedLine, ElementKind::MovableLine, ElementKind::Bolt};
    const char* kindLayers[] = {"FixedLine", "MovableLine", "Bolt"};
    for (int step = 0; step < 400; ++step)
    {
        // This has to come before the operation, because the check at the end of the step charges
        // everything in Layers() to this step.
        ClearAll();
        std::set<std::string> allowed;
        std::string name;
        // The range is one larger than the table. The extra value, equal to operations.size(),
        // leads to the element selection below, so that branch is as likely as any single table
        // entry.
        const std::size_t pick = random() % (operations.size() + 1);
        if (pick < operations.size())
        {
            allowed = operations[pick].first;
            operations[pick].second();
            name = "operation " + std::to_string(pick);
        }
        else
        {
            const int k = static_cast<int>(random() % 3);
            ElementSelectionParameters p;
            // The mode is drawn from the values 0 to 5. Span, circle and group are all filled in
            // whatever the mode, so no mode runs on values left unset here.
            p.Mode = static_cast<ElementSelectionMode>(random() % 6);
            p.Span = SpanParameters{x(), x(), x(), x()};
            // The radius runs from -1 to 7, so about one circle in eight has a negative radius and
            // that input is covered too.
            p.Circle = CircleParameters{x(), x(), 8 * unit(random) - 1};
            p.Group = static_cast<int>(random() % 3);
            allowed = {kindLayers[k]};
            model.SelectElements(kinds[k], p);
            name = std::string("element selection of ") + kindLayers[k];
        }
        // EXPECT lets the loop go on, so a step that refreshes several wrong layers reports each
        // of them by name.
        for (const std::string& layer : Layers())
            EXPECT_TRUE(allowed.count(layer)) << name << " refreshed " << layer;
        ExpectListsMatchFlags();
        // Failed EXPECT checks do not end the test by themselves. Stopping here names the first
        // bad step, before later steps build on its state and bury it in follow-on failures.
        if (HasFailure())
            FAIL() << "at step " << step << ", " << name;
    }
}
} // namespace
