// Disk store: groups and ids, condition lists, selections (boundaries and thread independence),
// deletions with their sibling stores and notifications, moves, initial values, floating disks.
#include "DiskModelFixture.h"
#include "RecordingObserver.h"

#include "CPreFixedLine.h"
#include "CPreModel.h"
#include "ProcessThreads.h"
#include "ScopedThreadCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

namespace
{
std::vector<int> Ids(const std::vector<CPreDiskHandle>& handles)
{
    std::vector<int> ids;
    for (const CPreDiskHandle& h : handles)
        ids.push_back(h.GetId());
    return ids;
}

// The selection is kept on the disk itself, so a selection made through a free group can also be
// read back through the material group.
std::vector<int> SelectedIds(CPreDiskStore& store, int materialGroupId)
{
    return store.GetSelectedDiskIdsOfMaterialGroup(materialGroupId);
}

// A row of n touching unit disks along x, centres at 0, 2, 4, ...; bonded into "row".
struct BondedRow : DiskModel
{
    // With radius 1 and a spacing of 2 each disk just touches its neighbours, so n disks give n -
    // 1 bonds. In a fresh model the ids run from 0 to n - 1.
    explicit BondedRow(int n)
    {
        group = disks.AddMaterialGroup("rock");
        for (int i = 0; i < n; ++i)
            ids.push_back(disks.AddDisk(2.0 * i, 0.0, 1.0, group));
        bondGroup = bonds.BondDisks(ids, "row");
    }
    int group = -1;
    int bondGroup = -1;
    std::vector<int> ids;
};
} // namespace

TEST(DiskStoreGroups, NamesIdsAndRenames)
{
    DiskModel m;
    // A material group needs a name, while a free group may have an empty one, as the calls below
    // show.
    EXPECT_EQ(m.disks.AddMaterialGroup(""), -1);
    const int a = m.disks.AddMaterialGroup("a");
    const int b = m.disks.AddMaterialGroup("b");
    // Adding a name that exists returns the group that has it instead of making a second one.
    EXPECT_EQ(m.disks.AddMaterialGroup("a"), a);
    EXPECT_EQ(m.disks.AddFreeGroup(""), 0);
    EXPECT_EQ(m.disks.AddFreeGroup(""), 0);
    const int f = m.disks.AddFreeGroup("a"); // free and material names are separate
    EXPECT_EQ(f, 1);

    EXPECT_FALSE(m.disks.RenameMaterialGroup(a, "a")); // own name
    EXPECT_FALSE(m.disks.RenameMaterialGroup(a, "b")); // taken
    EXPECT_FALSE(m.disks.RenameMaterialGroup(a, ""));
    EXPECT_FALSE(m.disks.RenameMaterialGroup(99, "c"));
    EXPECT_TRUE(m.disks.RenameMaterialGroup(a, "c"));
    EXPECT_EQ(m.disks.AddMaterialGroup("c"), a);
    // The name can be used again but the id cannot: a new group is made, as the first one lives on
    // as "c".
    EXPECT_NE(m.disks.AddMaterialGroup("a"), a); // the old name is free again

    EXPECT_FALSE(m.disks.RenameFreeGroup(f, "")); // taken by the other free group
    // Renaming a free group to its own name succeeds, whereas the same request for a material
    // group was refused above.
    EXPECT_TRUE(m.disks.RenameFreeGroup(f, "a"));
    EXPECT_TRUE(m.disks.RenameFreeGroup(f, "z"));
    const CPreGroupList expected{{0, ""}, {1, "z"}};
    EXPECT_EQ(m.disks.ListFreeGroups(), expected);
    EXPECT_EQ(m.disks.ListMaterialGroups().front(), (std::pair<int, std::string>{a, "c"}));
    (void)b;
}

TEST(DiskStoreGroups, AddDiskRefusesUnknownGroupsAndBadGeometry)
{
    DiskModel m;
    const int g = m.disks.AddMaterialGroup("g");
    // Ids are given out one after another, so g + 1 is sure to be unknown here.
    EXPECT_EQ(m.disks.AddDisk(0, 0, 1, g + 1), -1);
    EXPECT_EQ(m.disks.AddDisk(0, 0, 0, g), -1);
    EXPECT_EQ(m.disks.AddDisk(0, 0, -1, g), -1);
    EXPECT_EQ(m.disks.AddDisk(std::nan(""), 0, 1, g), -1);
    EXPECT_EQ(m.disks.AddDisk(0, INFINITY, 1, g), -1);
    EXPECT_EQ(m.disks.GetDiskCount(), 0);
    // The refused calls used up no id, so the first disk accepted gets 0.
    EXPECT_EQ(m.disks.AddDisk(0, 0, 1, g), 0);
    EXPECT_EQ(m.disks.AddDisk(1, 0, 1, g), 1);
}

TEST(DiskStoreGroups, MaterialFollowsTheGroup)
{
    DiskModel m;
    const int g = m.disks.AddMaterialGroup("g");
    const int h = m.disks.AddMaterialGroup("h");
    // The material is set on the group before any disk exists; a disk added later takes it over
    // from its group.
    m.disks.SetMaterialGroupMaterial(g, 7);
    const int d0 = m.disks.AddDisk(0, 0, 1, g);
    const int d1 = m.disks.AddDisk(3, 0, 1, g);
    EXPECT_EQ(m.disks.GetImpl()->FindDisk(d0)->MaterialId, 7);
    // The unknown id 42 is skipped and the rest of the list is still moved. Group h has no
    // material, so the disk's material becomes -1 instead of staying 7.
    m.disks.MoveDisksToMaterialGroup({d1, 42}, h);
    EXPECT_EQ(m.disks.GetImpl()->FindDisk(d1)->MaterialId, -1);
    EXPECT_EQ(m.disks.GetImpl()->FindDisk(d1)->Current.MaterialGroupId, h);
    EXPECT_EQ(m.disks.GetMaterialGroupDiskCount(g), 1);
    EXPECT_EQ(m.disks.GetMaterialGroupDiskCount(h), 1);
    EXPECT_EQ(m.disks.GetMaterialGroupMaterialId(99), -1);
}

TEST(DiskStoreGroups, ConditionListsKeepKnownIdsOnceAndCanBeEmptied)
{
    DiskModel m;
    const int c0 = m.conditions.Add(std::make_unique<CBCInitDisplacement>());
    const int c1 = m.conditions.Add(std::make_unique<CBCInitVelocity>());
    const int f = m.disks.AddFreeGroup("f");
    // The unknown 55 and the second c1 are dropped, the order of first appearance is kept, and -1
    // is let through although it names no condition.
    m.disks.SetFreeGroupConditionIds(f, {c1, 55, c0, c1, -1});
    EXPECT_EQ(m.disks.GetFreeGroupConditionIds(f), (std::vector<int>{c1, c0, -1}));
    // Removing the last condition must leave the group without any.
    m.disks.SetFreeGroupConditionIds(f, {});
    EXPECT_TRUE(m.disks.GetFreeGroupConditionIds(f).empty());
    EXPECT_TRUE(m.disks.GetFreeGroupConditionIds(f + 1).empty());
}

TEST(DiskStoreGroups, InitialValuesComeFromTheLastConditionMet)
{
    DiskModel m;
    auto first = std::make_unique<CBCInitDisplacement>();
    first->SetPair(1.0, 2.0);
    auto second = std::make_unique<CBCInitDisplacement>();
    second->SetPair(3.0, 4.0);
    auto velocity = std::make_unique<CBCInitVelocity>();
    velocity->SetTriple(5.0, 6.0, 7.0);
    const int c0 = m.conditions.Add(std::move(first));
    const int c1 = m.conditions.Add(std::move(second));
    const int c2 = m.conditions.Add(std::move(velocity));
    const int g = m.disks.AddMaterialGroup("g");
    const int d = m.disks.AddDisk(0, 0, 1, g);
    // This stored value is what the handle answers as long as no condition applies to the disk.
    m.disks.GetImpl()->FindDisk(d)->Stored.InitDisplacementX = -9.0;
    const CPreDiskHandle disk(&m.context, d);
    EXPECT_EQ(disk.GetInitDisplacementX(), -9.0);

    const int low = m.disks.AddFreeGroup("low");
    const int high = m.disks.AddFreeGroup("high");
    // The group made last, with the higher id, gets the condition with the lowest id. The result
    // 1.0 therefore shows that the order of groups decides, not the order of conditions.
    m.disks.SetFreeGroupConditionIds(high, {c0});
    m.disks.SetFreeGroupConditionIds(low, {c1, c2});
    m.disks.AddDisksToFreeGroup({d}, low);
    m.disks.AddDisksToFreeGroup({d}, high);
    EXPECT_EQ(disk.GetInitDisplacementX(), 1.0); // higher group id is met last
    EXPECT_EQ(disk.GetInitDisplacementY(), 2.0);
    // Each quantity is settled on its own: high has no velocity condition, so the one from low
    // still counts although high wins for the displacement.
    EXPECT_EQ(disk.GetInitVelocityX(), 5.0);
    EXPECT_EQ(disk.GetInitVelocityY(), 6.0);
}

TEST(DiskStoreHandles, AnswerFixedValuesWhenTheDiskIsGone)
{
    DiskModel m;
    const int g = m.disks.AddMaterialGroup("g");
    const int d = m.disks.AddDisk(1, 2, 0.5, g);
    const CPreDiskHandle handle(&m.context, d);
    EXPECT_EQ(handle.GetX(), 1.0);
    // The area is pi times the squared radius: 0.5 * 0.5 = 0.25.
    EXPECT_DOUBLE_EQ(handle.GetArea(), M_PI * 0.25);
    EXPECT_FALSE(handle.IsSelected());
    // A handle made without a model answers true, whereas one whose disk has been deleted answers
    // false below. Callers can meet both answers.
    EXPECT_TRUE(CPreDiskHandle().IsSelected());
    // The handle finds its disk by id on each call, so it can outlive the disk and then answers
    // zeros.
    m.disks.DeleteDisks({d});
    EXPECT_EQ(handle.GetX(), 0.0);
    EXPECT_EQ(handle.GetRadius(), 0.0);
    EXPECT_EQ(handle.GetArea(), 0.0);
    EXPECT_FALSE(handle.IsSelected());
    EXPECT_EQ(handle.GetInitVelocityY(), 0.0);
}

TEST(DiskStoreHandles, BoundingBox)
{
    DiskModel m;
    // The order is smallest x, largest x, smallest y, largest y. An empty store gives an inverted
    // box, smallest above largest, which the first disk then replaces.
    EXPECT_EQ(m.disks.GetBoundingBox(), (std::array<double, 4>{1e30, -1e30, 1e30, -1e30}));
    const int g = m.disks.AddMaterialGroup("g");
    m.disks.AddDisk(0, 0, 1, g);
    m.disks.AddDisk(5, -2, 0.5, g);
    // The box includes the radii: the second disk reaches x = 5 + 0.5 and y = -2 - 0.5, and the
    // first gives -1 on the left and 1 at the top.
    EXPECT_EQ(m.disks.GetBoundingBox(), (std::array<double, 4>{-1, 5.5, -2.5, 1}));
}

// --- selection ------------------------------------------------------------------------------------

struct SelectionCase
{
    // The name becomes part of the test's name, so it must be unique in the suite and made of
    // letters and digits.
    const char* name;
    std::function<void(CPreDiskStore&, int group)> select;
    std::vector<int> expected;
};

class DiskSelection : public ::testing::TestWithParam<SelectionCase>
{
};

// Disks: 0 at (0,0) r1; 1 at (1,0) r1 (overlaps 0); 2 at (5,0) r1; 3 at (5,5) r1; 4 at (10,10) r1.
TEST_P(DiskSelection, SelectsWhatTheRuleSays)
{
    // Each rule runs twice on a new model, once through each kind of group holding the same disks,
    // and both must select the same ones.
    for (const bool freeGroup : {false, true})
    {
        DiskModel m;
        const int g = m.disks.AddMaterialGroup("g");
        const std::vector<std::pair<double, double>> centres{{0, 0}, {1, 0}, {5, 0}, {5, 5}, {10, 10}};
        std::vector<int> ids;
        for (const auto& [x, y] : centres)
            ids.push_back(m.disks.AddDisk(x, y, 1.0, g));
        const int f = m.disks.AddFreeGroup("f");
        m.disks.AddDisksToFreeGroup(ids, f);
        GetParam().select(m.disks, freeGroup ? -f - 1 : g);
        EXPECT_EQ(SelectedIds(m.disks, g), GetParam().expected) << (freeGroup ? "free group" : "material group");
    }
}

namespace
{
// The case functions take the material group id, or -(free group id) - 1 for the free group.
bool IsFree(int group) { return group < 0; }
// For example, free group 0 is passed as -1 and comes back as -(-1) - 1 = 0. A plain minus sign
// would not do, since 0 would look like a material group.
int FreeId(int group) { return -group - 1; }

// A disk counts as hit when the point lies on its rim: (6, 0) is exactly 1 from the centre of disk
// 2. At (0.5, 0) disks 0 and 1 overlap, and just the one with the lower id is taken.
SelectionCase Point(const char* name, double x, double y, std::vector<int> expected)
{
    // The lambda captures by value because it runs long after this function has returned.
    return {name,
            [=](CPreDiskStore& s, int g) {
                IsFree(g) ? s.SelectFreeGroupByPoint(FreeId(g), x, y, true)
                          : s.SelectMaterialGroupByPoint(g, x, y, true);
            },
            expected};
}

// The centres are tested, not the rims, and the corners may come in any order. The edges differ: a
// centre at x = 5 on the right edge 5 is in, but one at y = 0 on the top edge 0 is out.
SelectionCase Rectangle(const char* name, double x1, double y1, double x2, double y2, std::vector<int> expected)
{
    return {name,
            [=](CPreDiskStore& s, int g) {
                IsFree(g) ? s.SelectFreeGroupByRectangle(FreeId(g), x1, y1, x2, y2, true)
                          : s.SelectMaterialGroupByRectangle(g, x1, y1, x2, y2, true);
            },
            expected};
}

// A disk is chosen by its centre, and the circle's own line counts as inside: the centre of disk 1
// is exactly 1 from the origin and is taken with r = 1.
SelectionCase Circle(const char* name, double cx, double cy, double r, std::vector<int> expected)
{
    return {name,
            [=](CPreDiskStore& s, int g) {
                IsFree(g) ? s.SelectFreeGroupByCircle(FreeId(g), cx, cy, r, true)
                          : s.SelectMaterialGroupByCircle(g, cx, cy, r, true);
            },
            expected};
}

// The list holds four numbers for each edge, so every corner appears twice, as the end of one edge
// and the start of the next.
SelectionCase Polygon(const char* name, std::vector<double> edges, std::vector<int> expected)
{
    return {name,
            [=](CPreDiskStore& s, int g) {
                IsFree(g) ? s.SelectFreeGroupByPolygon(FreeId(g), edges, true)
                          : s.SelectMaterialGroupByPolygon(g, edges, true);
            },
            expected};
}

SelectionCase Polyline(const char* name, std::vector<double> segments, std::vector<int> expected)
{
    return {name,
            [=](CPreDiskStore& s, int g) {
                IsFree(g) ? s.SelectFreeGroupByPolyline(FreeId(g), segments, true)
                          : s.SelectMaterialGroupByPolyline(g, segments, true);
            },
            expected};
}

// The square (4,-1)-(6,-1)-(6,1)-(4,1) as a closed edge list, shifted by dx.
std::vector<double> Square(double dx)
{
    // The shift probes the tolerance at the edge. With dx = 1.0009 the left edge is at 5.0009, so
    // the centre at x = 5 is just outside and still selected; with 1.0011 it is not, which puts
    // the limit near 0.001.
    return {4 + dx, -1, 6 + dx, -1, 6 + dx, -1, 6 + dx, 1, 6 + dx, 1, 4 + dx, 1, 4 + dx, 1, 4 + dx, -1};
}
} // namespace

// The expected ids are plain numbers because each run starts with an empty model, where the five
// disks get ids 0 to 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, DiskSelection,
    ::testing::Values(Point("PointOnRim", 6.0, 0.0, {2}), Point("OverlapTakesLowestId", 0.5, 0.0, {0}),
                      Point("PointInNoDisk", 3.0, 3.0, {}), Rectangle("RightEdgeIncluded", 4.0, -1.0, 5.0, 1.0, {2}),
                      Rectangle("TopEdgeExcluded", 4.0, -1.0, 6.0, 0.0, {}),
                      Rectangle("CornersInAnyOrder", 6.0, 6.0, -0.5, -1.0, {0, 1, 2, 3}),
                      Circle("CentreOnCircle", 0.0, 0.0, 1.0, {0, 1}), Polygon("CentreInside", Square(0.0), {2}),
                      Polygon("CentreNearEdge", Square(1.0009), {2}), Polygon("CentreOutside", Square(1.0011), {}),
                      Polyline("SegmentThroughDisks", {-5, 0.5, 2, 0.5}, {0, 1}),
                      Polyline("SegmentEndOnRim", {5, 2, 5, 4}, {3}),
                      Polyline("SegmentBeyondReach", {5, 1.01, 5, 3.9}, {})),
    [](const ::testing::TestParamInfo<SelectionCase>& info) { return std::string(info.param.name); });

TEST(DiskSelectionRules, ShortListsAndClearing)
{
    DiskModel m;
    const int g = m.disks.AddMaterialGroup("g");
    const int d = m.disks.AddDisk(0, 0, 1, g);
    m.disks.SelectMaterialGroupByPolygon(g, {-1, -1, 1, -1, 1, -1, 1, 1}, true); // two edges: ignored
    EXPECT_TRUE(SelectedIds(m.disks, g).empty());
    // Three numbers do not make a segment, so nothing may be selected although the first two name
    // the centre of the disk.
    m.disks.SelectMaterialGroupByPolyline(g, {0, 0, 1}, true);
    EXPECT_TRUE(SelectedIds(m.disks, g).empty());
    m.disks.SelectAllInMaterialGroup(g);
    EXPECT_EQ(SelectedIds(m.disks, g), std::vector<int>{d});
    // With false as the last argument the same rule clears the disks it finds instead of selecting
    // them.
    m.disks.SelectMaterialGroupByCircle(g, 0, 0, 5, false);
    EXPECT_TRUE(SelectedIds(m.disks, g).empty());
    // Inverting once would select the disk; the second call has to bring back the starting state.
    m.disks.InvertMaterialGroupSelection(g);
    m.disks.InvertMaterialGroupSelection(g);
    EXPECT_TRUE(SelectedIds(m.disks, g).empty());
}

TEST(DiskSelectionRules, SameResultOnOneAndEightThreads)
{
    DiskModel m;
    const int g = m.disks.AddMaterialGroup("g");
    // The fixed seed gives the same disks on each run, so a difference between thread counts can
    // be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(0.0, 100.0);
    std::uniform_real_distribution<double> radius(0.1, 0.6);
    // The group must be large enough for the selections to use a team at all; the test after this
    // one shows that a thousand disks are not.
    for (int i = 0; i < 20000; ++i)
        m.disks.AddDisk(coordinate(random), coordinate(random), radius(random), g);
    const std::vector<std::function<void()>> selections{
        [&] { m.disks.SelectMaterialGroupByCircle(g, 40, 60, 25, true); },
        [&] { m.disks.SelectMaterialGroupByRectangle(g, 10, 20, 70, 50, true); },
        [&] {
            m.disks.SelectMaterialGroupByPolygon(g, {0, 0, 100, 50, 100, 50, 20, 90, 20, 90, 0, 0}, true);
        },
        [&] {
            // The two segments are separate: they are the diagonals of the square and share no end
            // point.
            m.disks.SelectMaterialGroupByPolyline(g, {0, 0, 100, 100, 0, 100, 100, 0}, true);
        },
        [&] { m.disks.InvertMaterialGroupSelection(g); }};
    for (std::size_t s = 0; s < selections.size(); ++s)
    {
        std::vector<int> results[2];
        int run = 0;
        for (const int threads : {1, 8})
        {
            // The inversion depends on the state before it, so both runs must start from the same
            // cleared selection.
            m.disks.ClearMaterialGroupSelection(g);
            // The selection runs inside this call, which also reports the team size. Without this
            // check two serial runs could pass as a comparison of thread counts.
            EXPECT_EQ(VorexParallel::Testing::LargestTeamAt(threads, selections[s]), threads)
                << "selection " << s << ": the team did not form";
            results[run++] = SelectedIds(m.disks, g);
        }
        EXPECT_EQ(results[0], results[1]) << "selection " << s;
        // Two empty results would be equal as well and would prove nothing.
        EXPECT_FALSE(results[0].empty()) << "selection " << s;
    }
}

// A small group's selections form no OpenMP team: a team's start and barriers cost more than a
// thousand disks' tests, and a hundred times more beside other work.
TEST(DiskSelectionRules, SmallGroupSelectionsStartNoThread)
{
    DiskModel m;
    const int g = m.disks.AddMaterialGroup("g");
    // The remainder and the whole-number division lay the disks out in 25 rows of 40.
    for (int i = 0; i < 1000; ++i)
        m.disks.AddDisk(i % 40, i / 40, 0.4, g);
    // Eight threads are allowed, so a team could form if the selection asked for one; with a limit
    // of one the test would pass for nothing.
    const VorexParallel::Testing::CScopedThreadCount threads(8);
    // Threads left over from earlier tests in the same process are listed first, so that they do
    // not count as started here.
    const std::set<std::string> before = ProcessThreadIds();
    m.disks.SelectMaterialGroupByRectangle(g, 0, 0, 20, 30, true);
    m.disks.SelectMaterialGroupByCircle(g, 20, 10, 5, true);
    m.disks.InvertMaterialGroupSelection(g);
    const std::size_t selected = SelectedIds(m.disks, g).size();
    // A result between none and all shows that the selections really did their work on one thread.
    EXPECT_GT(selected, 0u);
    EXPECT_LT(selected, 1000u);
    EXPECT_EQ(ThreadsStartedSince(before).size(), 0u);
}

// --- deleting ---------------------------------------------------------------------------------------

TEST(DiskStoreDelete, BulkDeleteRemovesBondsCracksContactsAndNotifiesEachStoreOnce)
{
    BondedRow m(5);
    ASSERT_EQ(m.bonds.GetBondCount(), 4);
    // The values are type, both end points, Value, ElementKey and SecondKey. Of the three cracks
    // just this one has disk 1 as its element key.
    m.cracks.GetImpl()->Append({0, 0, 0, 1, 1, 0, m.ids[1], -1});
    m.cracks.GetImpl()->Append({0, 0, 0, 1, 1, 0, m.ids[4], -1});
    m.cracks.GetImpl()->Append({0, 0, 0, 1, 1, 0, m.ids[3], m.ids[1]});
    ASSERT_TRUE(m.Contact(m.ids[0], m.ids[1]));
    ASSERT_TRUE(m.Contact(m.ids[3], m.ids[4]));
    std::vector<std::string> log;
    RecordingObserver diskObserver("disk", log), bondObserver("bond", log), crackObserver("crack", log);
    m.disks.AddObserver(&diskObserver);
    m.bonds.AddObserver(&bondObserver);
    m.cracks.AddObserver(&crackObserver);

    // The list names disk 1 twice and an unknown id, and each store still notifies once. The disk
    // store comes last, when bonds and cracks are already up to date.
    m.disks.DeleteDisks({m.ids[1], m.ids[1], 77});
    EXPECT_EQ(log, (std::vector<std::string>{"bond:DataChanged", "crack:DataChanged", "disk:DataChanged"}));
    EXPECT_EQ(m.disks.GetDiskCount(), 4);
    // Of the bonds 0-1, 1-2, 2-3 and 3-4 the first two had disk 1 as an end, so disk 0 is left
    // without any.
    EXPECT_EQ(m.bonds.GetBondCount(), 2);
    EXPECT_TRUE(m.bonds.GetBondsOfDisk(m.ids[0]).empty());
    EXPECT_EQ(m.cracks.GetCrackCount(), 2); // the second key plays no part
    EXPECT_EQ(m.Contacts().GetDiskDiskContactCount(), 1u);
    EXPECT_EQ(m.disks.GetMaterialGroupDiskCount(m.group), 4);
}

TEST(DiskStoreDelete, DeletingEveryDiskKeepsGroupsAndCounters)
{
    BondedRow m(3);
    const int f = m.disks.AddFreeGroup("f");
    const int c = m.conditions.Add(std::make_unique<CBCInitDisplacement>());
    m.disks.SetFreeGroupConditionIds(f, {c});
    m.disks.AddDisksToFreeGroup(m.ids, f);
    m.disks.SetMaterialGroupMaterial(m.group, 3);
    m.bonds.SetGroupMaterial(m.bondGroup, 4);
    m.cracks.GetImpl()->Append({});
    ASSERT_TRUE(m.Contact(m.ids[0], m.ids[2]));
    std::vector<std::string> log;
    RecordingObserver diskObserver("disk", log), bondObserver("bond", log), crackObserver("crack", log);
    m.disks.AddObserver(&diskObserver);
    m.bonds.AddObserver(&bondObserver);
    m.cracks.AddObserver(&crackObserver);

    // Naming every disk leads to a different path than a partial deletion: the disk store reports
    // first, and disks and bonds send AllRemoved instead of DataChanged.
    m.disks.DeleteDisks(m.ids);
    EXPECT_EQ(log, (std::vector<std::string>{"disk:AllRemoved", "bond:AllRemoved", "crack:DataChanged"}));
    EXPECT_EQ(m.disks.GetDiskCount(), 0);
    EXPECT_EQ(m.bonds.GetBondCount(), 0);
    EXPECT_EQ(m.cracks.GetCrackCount(), 0);
    EXPECT_EQ(m.Contacts().GetDiskDiskContactCount(), 0u);
    // The groups the tree shows stay, with their conditions and materials; ids are not reused.
    EXPECT_EQ(m.disks.ListFreeGroups().size(), 1u);
    EXPECT_EQ(m.disks.GetFreeGroupConditionIds(f), std::vector<int>{c});
    EXPECT_EQ(m.disks.GetFreeGroupDiskCount(f), 0);
    EXPECT_EQ(m.disks.GetMaterialGroupMaterialId(m.group), 3);
    EXPECT_EQ(m.bonds.GetGroupMaterialId(m.bondGroup), 4);
    // The disks had ids 0 to 2. The counters go on from there, so an old id held elsewhere cannot
    // come to mean a new disk.
    EXPECT_EQ(m.disks.AddDisk(0, 0, 1, m.group), 3);
    EXPECT_EQ(m.disks.AddMaterialGroup("new"), m.group + 1);
    EXPECT_EQ(m.disks.AddFreeGroup("new"), f + 1);
    EXPECT_EQ(m.bonds.AddGroup("new"), m.bondGroup + 1);
}

TEST(DiskStoreDelete, GroupDeletions)
{
    BondedRow m(4);
    const int other = m.disks.AddMaterialGroup("other");
    // This disk keeps the store from becoming empty, so the deletions before the last one take the
    // partial path.
    const int lone = m.disks.AddDisk(50, 50, 1, other);
    const int f = m.disks.AddFreeGroup("f");
    m.disks.AddDisksToFreeGroup({m.ids[0], m.ids[1]}, f);

    // This drops the group alone: the disks stay, and their own sets of free groups must forget
    // it.
    m.disks.DeleteFreeGroup(f);
    EXPECT_EQ(m.disks.GetDiskCount(), 5);
    EXPECT_TRUE(m.disks.ListFreeGroups().empty());
    EXPECT_TRUE(m.disks.GetImpl()->FindDisk(m.ids[0])->FreeGroups.empty());

    const int f2 = m.disks.AddFreeGroup("f2");
    m.disks.AddDisksToFreeGroup({m.ids[0], m.ids[1]}, f2);
    std::vector<std::string> log;
    RecordingObserver diskObserver("disk", log), bondObserver("bond", log), crackObserver("crack", log);
    m.disks.AddObserver(&diskObserver);
    m.bonds.AddObserver(&bondObserver);
    m.cracks.AddObserver(&crackObserver);
    // Disks 0 and 1 go, and with them the bonds 0-1 and 1-2, so 2-3 remains. The crack store
    // notifies even though it holds no cracks.
    m.disks.DeleteFreeGroupAndDisks(f2);
    EXPECT_EQ(log, (std::vector<std::string>{"bond:DataChanged", "crack:DataChanged", "disk:DataChanged"}));
    EXPECT_EQ(m.disks.GetDiskCount(), 3);
    EXPECT_EQ(m.bonds.GetBondCount(), 1);
    EXPECT_TRUE(m.disks.ListFreeGroups().empty());

    log.clear();
    m.disks.DeleteMaterialGroup(m.group);
    EXPECT_EQ(log, (std::vector<std::string>{"bond:DataChanged", "crack:DataChanged", "disk:DataChanged"}));
    EXPECT_EQ(m.disks.GetDiskCount(), 1);
    EXPECT_EQ(m.disks.ListMaterialGroups(), (CPreGroupList{{other, "other"}}));
    // The last populated group goes the whole-store way, and its entries go with it.
    m.disks.DeleteMaterialGroup(other);
    EXPECT_EQ(m.disks.GetDiskCount(), 0);
    EXPECT_TRUE(m.disks.ListMaterialGroups().empty());
    EXPECT_EQ(m.disks.GetMaterialGroupMaterialId(other), -1);
    (void)lone;
}

// --- moving -----------------------------------------------------------------------------------------

TEST(DiskStoreMove, TranslatingPartOfABondedBlockCutsExactlyTheCrossingBonds)
{
    // A 6 x 6 square lattice of touching unit disks: bonds join horizontal and vertical neighbours.
    DiskModel m;
    const int g = m.disks.AddMaterialGroup("g");
    std::vector<int> ids, left;
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 6; ++col)
        {
            // Ids are pushed row by row, so ids[row * 6 + col] is the disk in that place; left
            // gets the 18 disks of columns 0 to 2.
            ids.push_back(m.disks.AddDisk(2.0 * col, 2.0 * row, 1.0, g));
            if (col < 3)
                left.push_back(ids.back());
        }
    m.bonds.BondDisks(ids, "block");
    // Each of the 6 rows and 6 columns has 5 bonds, 60 in all. Diagonal neighbours are about 2.83
    // apart and do not touch.
    ASSERT_EQ(m.bonds.GetBondCount(), 2 * 6 * 5);
    m.cracks.GetImpl()->Append({0, 0.5, 0.5, 1.5, 1.5, 0, left[0], -1});
    std::vector<std::string> log;
    RecordingObserver diskObserver("disk", log), bondObserver("bond", log), crackObserver("crack", log);
    m.disks.AddObserver(&diskObserver);
    m.bonds.AddObserver(&bondObserver);
    m.cracks.AddObserver(&crackObserver);

    std::vector<int> listed = left;
    listed.push_back(left[0]); // listed twice, moved once
    m.disks.TranslateDisks(listed, -10.0, 3.0);
    // The order differs from a deletion: here the disks report first, then the bonds and the
    // cracks.
    EXPECT_EQ(log, (std::vector<std::string>{"disk:DataChanged", "bond:DataChanged", "crack:DataChanged"}));
    // The six bonds between columns 2 and 3 cross the cut.
    EXPECT_EQ(m.bonds.GetBondCount(), 2 * 6 * 5 - 6);
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(m.bonds.GetImpl()->FindBond(MakeBondKey(ids[row * 6 + 2], ids[row * 6 + 3])), nullptr);
    EXPECT_EQ(m.disks.GetImpl()->FindDisk(left[0])->Current.X, -10.0);
    EXPECT_EQ(m.disks.GetImpl()->FindDisk(left[0])->Current.Y, 3.0);
    const CPreCrack crack = m.cracks.GetCracksOfKey(left[0]).at(0);
    // Cracks travel with the disk of their element key: X1 becomes 0.5 - 10 = -9.5 and Y2 becomes
    // 1.5 + 3 = 4.5.
    EXPECT_EQ(crack.X1, -9.5);
    EXPECT_EQ(crack.Y2, 4.5);
}

TEST(DiskStoreMove, RotatingEverythingKeepsEveryBondAndItsLength)
{
    BondedRow m(4);
    // The angle is in degrees and turns counter-clockwise. Disk 1 at (2, 0) lies (1, -1) from the
    // centre (1, 1); a quarter turn makes that (1, 1), so it ends at (2, 2), apart from rounding.
    m.disks.RotateDisks(m.ids, 1.0, 1.0, 90.0);
    EXPECT_EQ(m.bonds.GetBondCount(), 3);
    const CPreDisk* d1 = m.disks.GetImpl()->FindDisk(m.ids[1]);
    EXPECT_NEAR(d1->Current.X, 2.0, 1e-12);
    EXPECT_NEAR(d1->Current.Y, 2.0, 1e-12);
    for (const CPreBond* bond : m.bonds.GetBondsOfDisk(m.ids[1]))
        EXPECT_NEAR(bond->Length, 2.0, 1e-12);
}

TEST(DiskStoreMove, MovingDropsContactsWithUnmovedDisksAndLineContactsOfMovedDisks)
{
    BondedRow m(4);
    CPreFixedLine line;
    line.Id = 5;
    // The helper fills both sides by hand, since this line belongs to no line store; its pointer
    // and id agree, as the contact store demands.
    auto lineContact = [&](int disk) {
        auto c = std::make_unique<CPreDiskFixedLineContact>();
        c->Line = &line;
        c->LineId = 5;
        c->DiskId = disk;
        c->Disk = m.disks.GetImpl()->FindDisk(disk);
        return m.Contacts().AddDiskFixedLineContact(std::move(c));
    };
    ASSERT_TRUE(m.Contact(m.ids[0], m.ids[1]));
    ASSERT_TRUE(m.Contact(m.ids[1], m.ids[2]));
    ASSERT_TRUE(m.Contact(m.ids[2], m.ids[3]));
    ASSERT_TRUE(lineContact(m.ids[0]));
    ASSERT_TRUE(lineContact(m.ids[3]));

    // Disks 0 and 1 move together, so their contact stays valid, and 2-3 did not move at all. Only
    // 1-2 joins a moved disk to an unmoved one and is dropped. Lines do not move along, so disk 0
    // loses its line contact.
    m.disks.TranslateDisks({m.ids[0], m.ids[1]}, 0.0, 5.0);
    const auto pairs = m.Contacts().GetDiskDiskContacts();
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0]->FirstDiskId, m.ids[0]);
    EXPECT_EQ(pairs[0]->SecondDiskId, m.ids[1]);
    EXPECT_EQ(pairs[1]->FirstDiskId, m.ids[2]);
    const auto lines = m.Contacts().GetDiskFixedLineContacts();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->DiskId, m.ids[3]);
}

TEST(DiskStoreFloating, FindsDisksWithoutBondsOrContacts)
{
    BondedRow m(3);
    const int a = m.disks.AddDisk(20, 0, 1, m.group);
    const int b = m.disks.AddDisk(30, 0, 1, m.group);
    const int c = m.disks.AddDisk(40, 0, 1, m.group);
    const int d = m.disks.AddDisk(41.5, 0, 1, m.group);
    ASSERT_TRUE(m.Contact(c, d));
    // The row is held by bonds, c and d by their contact. Either is enough, so just a and b are
    // floating.
    EXPECT_EQ(m.disks.FindFloatingDisks(), (std::vector<int>{a, b}));
    EXPECT_EQ(Ids(m.disks.GetDisksOfMaterialGroup(m.group)).size(), 7u);
}

TEST(DiskStoreLoading, ClearAndInsertKeepCountersAboveTheIdsRead)
{
    DiskModel m;
    m.disks.AddMaterialGroup("old");
    m.disks.AddDisk(0, 0, 1, 0);
    CPreDiskStoreImpl& impl = *m.disks.GetImpl();
    // Unlike a deletion of all disks, this also drops the groups and sets the id counters back to
    // zero.
    impl.Clear();
    EXPECT_EQ(m.disks.GetDiskCount(), 0);
    EXPECT_TRUE(m.disks.ListMaterialGroups().empty());
    EXPECT_EQ(impl.GetNextDiskId(), 0);

    EXPECT_TRUE(impl.InsertMaterialGroup(4, "m", 9));
    // Ids and names must both be new: this call repeats the id, the next one the name, and the
    // last one has a negative id.
    EXPECT_FALSE(impl.InsertMaterialGroup(4, "other", 9));
    EXPECT_FALSE(impl.InsertMaterialGroup(5, "m", 9));
    EXPECT_FALSE(impl.InsertMaterialGroup(-1, "x", 9));
    EXPECT_TRUE(impl.InsertFreeGroup(2, "f", {-1}));
    const auto disk = [](int id, int group, double radius) {
        auto d = std::make_unique<CPreDisk>();
        d->Id = id;
        d->Current.MaterialGroupId = group;
        d->Current.Radius = radius;
        // Free group 7 does not exist. The disk is still accepted, and the unknown entry is taken
        // out of its set.
        d->FreeGroups = {2, 7};
        return d;
    };
    EXPECT_TRUE(impl.InsertDisk(disk(10, 4, 1.0)));
    EXPECT_FALSE(impl.InsertDisk(disk(10, 4, 1.0))); // id taken
    EXPECT_FALSE(impl.InsertDisk(disk(11, 3, 1.0))); // no such group
    EXPECT_FALSE(impl.InsertDisk(disk(12, 4, 0.0))); // no radius
    EXPECT_FALSE(impl.InsertDisk(disk(-1, 4, 1.0)));
    EXPECT_FALSE(impl.InsertDisk(nullptr));
    EXPECT_EQ(impl.FindDisk(10)->MaterialId, 9);
    EXPECT_EQ(impl.FindDisk(10)->FreeGroups, std::set<int>{2});
    EXPECT_EQ(m.disks.GetFreeGroupDiskCount(2), 1);
    // The next id is one above the highest accepted. The refused disks 11 and 12 do not count, so
    // 11 is given out; likewise material group 5, refused above, is now used.
    EXPECT_EQ(m.disks.AddDisk(0, 0, 1, 4), 11);
    EXPECT_EQ(m.disks.AddMaterialGroup("n"), 5);
    EXPECT_EQ(m.disks.AddFreeGroup("g"), 3);
}

TEST(DiskStoreInModel, TheModelWiresDisksBondsCracksAndContacts)
{
    CPreModel model;
    CPreDiskStore& disks = model.GetDiskStore();
    const int g = disks.AddMaterialGroup("g");
    const int a = disks.AddDisk(0, 0, 1, g);
    const int b = disks.AddDisk(2, 0, 1, g);
    const int c = disks.AddDisk(10, 0, 1, g);
    // Disk c is 8 away from b and gets no bond, so a-b is the only one. The 0 is the id of the new
    // bond group.
    EXPECT_EQ(model.GetBondStore().BondDisks({a, b, c}, "bonds"), 0);
    EXPECT_EQ(CPreBondHandle(model.GetContext(), MakeBondKey(a, b)).GetDisk2X(), 2.0);
    model.GetContext()->cracks->Append({0, 0, 0, 1, 1, 0, a, a});
    auto contact = std::make_unique<CPreDiskDiskContact>();
    contact->FirstDiskId = a;
    contact->SecondDiskId = c;
    contact->FirstDisk = model.GetContext()->disks->FindDisk(a);
    contact->SecondDisk = model.GetContext()->disks->FindDisk(b); // disagrees with the id
    EXPECT_EQ(model.GetContactStore().AddDiskDiskContact(std::move(contact)), nullptr);
    contact = std::make_unique<CPreDiskDiskContact>();
    contact->FirstDiskId = a;
    contact->SecondDiskId = c;
    contact->FirstDisk = model.GetContext()->disks->FindDisk(a);
    contact->SecondDisk = model.GetContext()->disks->FindDisk(c);
    EXPECT_NE(model.GetContactStore().AddDiskDiskContact(std::move(contact)), nullptr);
    // Disk a is bonded to b and in contact with c, so each of the three has some link.
    EXPECT_EQ(disks.FindFloatingDisks(), std::vector<int>{});

    // All links ran through a. Deleting it must reach the bond, crack and contact stores, which
    // leaves b and c floating.
    disks.DeleteDisks({a});
    EXPECT_EQ(model.GetBondStore().GetBondCount(), 0);
    EXPECT_EQ(model.GetCrackStore().GetCrackCount(), 0);
    EXPECT_EQ(model.GetContactStore().GetDiskDiskContactCount(), 0u);
    EXPECT_EQ(disks.FindFloatingDisks(), (std::vector<int>{b, c}));
}

TEST(DiskSelectionRules, SelectionsFollowEveryMembershipChange)
{
    BondedRow m(4);
    const auto selectAll = [&](int group, bool free) {
        free ? m.disks.SelectFreeGroupByCircle(group, 0, 0, 100, true)
             : m.disks.SelectMaterialGroupByCircle(group, 0, 0, 100, true);
    };
    const auto clearAll = [&] {
        // The flags are cleared on the disks directly, without a selection call that might refresh
        // the lists under test.
        for (const auto& [id, disk] : m.disks.GetImpl()->GetDisks())
            disk->Current.Selected = 0;
    };
    const int f = m.disks.AddFreeGroup("f");
    selectAll(f, true); // cached empty
    m.disks.AddDisksToFreeGroup({m.ids[0], m.ids[2]}, f);
    selectAll(f, true);
    EXPECT_EQ(SelectedIds(m.disks, m.group), (std::vector<int>{m.ids[0], m.ids[2]}));

    clearAll();
    selectAll(m.group, false);
    // The selection just before has used the group's list, so the new disk must find its way into
    // it afterwards.
    const int added = m.disks.AddDisk(9, 9, 1, m.group);
    m.disks.DeleteDisks({m.ids[1]}); // a cached pointer to it would now dangle
    const int other = m.disks.AddMaterialGroup("other");
    m.disks.MoveDisksToMaterialGroup({m.ids[3]}, other);
    clearAll();
    selectAll(m.group, false);
    // Disk 0 lies at the point and is cleared through the free group. Disk 1 is deleted and disk 3
    // is in the other group, so ids[2] and added remain.
    m.disks.SelectFreeGroupByPoint(f, 0, 0, false);
    EXPECT_EQ(SelectedIds(m.disks, m.group), (std::vector<int>{m.ids[2], added}));

    // This deletes disks 0 and 2, which are in the material group too, so that group's list must
    // drop them as well.
    m.disks.DeleteFreeGroupAndDisks(f);
    selectAll(m.group, false);
    EXPECT_EQ(SelectedIds(m.disks, m.group), std::vector<int>{added});
    // Both groups had disks until now; selecting in them afterwards must not visit a destroyed
    // one.
    m.disks.RemoveAllDisks();
    selectAll(m.group, false);
    selectAll(other, false);
    EXPECT_TRUE(SelectedIds(m.disks, m.group).empty());
}
