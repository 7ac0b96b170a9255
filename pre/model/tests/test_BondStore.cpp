// Bond store: keys, making bonds, generation against brute force, cutting into micro-cracks,
// selections, regrouping, deletions and their notifications, handles.
#include "DiskModelFixture.h"
#include "RecordingObserver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

namespace
{
// Unit disks 0..3 at x = 0, 2, 4, 6 in material group "g", bonded into group "row".
struct Row : DiskModel
{
    // Neighbours stand exactly one radius sum apart, 2 = 1 + 1, so BondDisks makes the three bonds
    // 0-1, 1-2 and 2-3; the next nearest disks are 4 apart and stay unbonded. The disks are the
    // first ones added to a fresh model, which gives them the ids 0 to 3 that the key constants
    // below rely on.
    Row()
    {
        group = disks.AddMaterialGroup("g");
        for (int i = 0; i < 4; ++i)
            ids.push_back(disks.AddDisk(2.0 * i, 0.0, 1.0, group));
        bondGroup = bonds.BondDisks(ids, "row");
    }
    int group = -1;
    int bondGroup = -1;
    // In order of x, so ids[i] is the disk at x = 2i.
    std::vector<int> ids;
};

// The three keys are 2, 8 and 18, so they rise along the row. Tests that expect the lowest key or
// a list of keys depend on this order.
const std::uint64_t k01 = MakeBondKey(0, 1);
const std::uint64_t k12 = MakeBondKey(1, 2);
const std::uint64_t k23 = MakeBondKey(2, 3);
} // namespace

TEST(BondKey, IsTheCantorPairingOfTheOrderedIds)
{
    // With the smaller id a and the larger id b, the key is (a + b)(a + b + 1) / 2 + b: for 3 and
    // 5 that is 8 * 9 / 2 + 5 = 41. Ordering the ids first is what makes both argument orders give
    // the same key.
    EXPECT_EQ(CPreBondStore::MakeBondKey(3, 5), 41u);
    EXPECT_EQ(CPreBondStore::MakeBondKey(5, 3), 41u);
    EXPECT_EQ(CPreBondStore::MakeBondKey(0, 1), 2u);
    EXPECT_EQ(CPreBondStore::MakeBondKey(0, 0), 0u);
    // Large ids do not overflow 64 bits.
    const std::uint64_t big = 2147483647ull;
    // The ids add up to 2 * big - 1. Even the product before halving, (2^32 - 3)(2^32 - 2), stays
    // below 2^64, provided that the ids are widened before they are added.
    EXPECT_EQ(CPreBondStore::MakeBondKey(2147483646, 2147483647), (2 * big - 1) * (2 * big) / 2 + big);
}

TEST(BondStoreAdd, Answers)
{
    DiskModel m;
    const int g = m.disks.AddMaterialGroup("g");
    const int a = m.disks.AddDisk(0, 0, 1, g);
    const int b = m.disks.AddDisk(5, 0, 1, g);
    const int c = m.disks.AddDisk(0, 0, 1, g); // coincides with a
    const int group = m.bonds.AddGroup("bonds");
    // Disk 99 was never added. An unknown disk, a disk paired with itself and two coincident disks
    // all answer kNoBond.
    EXPECT_EQ(m.bonds.AddBond(a, 99, group), CPreBondStore::kNoBond);
    // An unknown group answers 0 instead. That is the key of the pair (0, 0), which no bond can
    // have because a disk is not bonded to itself.
    EXPECT_EQ(m.bonds.AddBond(a, b, group + 1), 0u);
    EXPECT_EQ(m.bonds.AddBond(a, a, group), CPreBondStore::kNoBond);
    EXPECT_EQ(m.bonds.AddBond(a, c, group), CPreBondStore::kNoBond);
    EXPECT_EQ(m.bonds.AddBond(b, a, group), MakeBondKey(a, b));
    // Adding an existing pair again returns its key and leaves the count at one, so a returned key
    // does not prove that a new bond was made.
    EXPECT_EQ(m.bonds.AddBond(a, b, group), MakeBondKey(a, b));
    EXPECT_EQ(m.bonds.GetBondCount(), 1);
    const CPreBond* bond = m.bonds.GetImpl()->FindBond(MakeBondKey(a, b));
    // The bond was added as (b, a), yet it stores the lower id first, in step with its key.
    EXPECT_EQ(bond->FirstDiskId, a);
    EXPECT_EQ(bond->SecondDiskId, b);
    EXPECT_EQ(bond->Length, 5.0);
}

TEST(BondStoreAdd, FirstBondOfAGroupTakesTheGroupMaterial)
{
    DiskModel m;
    const int g = m.disks.AddMaterialGroup("g");
    const int a = m.disks.AddDisk(0, 0, 1, g);
    const int b = m.disks.AddDisk(2, 0, 1, g);
    const int c = m.disks.AddDisk(4, 0, 1, g);
    const int group = m.bonds.AddGroup("bonds");
    // The material is set while the group is still empty, so the first bond has no other bond to
    // copy it from and must get it from the group.
    m.bonds.SetGroupMaterial(group, 5);
    m.bonds.AddBond(a, b, group);
    EXPECT_EQ(m.bonds.GetImpl()->FindBond(MakeBondKey(a, b))->MaterialId, 5);
    const int generated = m.bonds.AddGroup("generated");
    m.bonds.SetGroupMaterial(generated, 6);
    // An existing group name is reused: BondDisks adds to that group and returns its id. The same
    // material rule must hold on this path as for AddBond.
    EXPECT_EQ(m.bonds.BondDisks({b, c}, "generated"), generated);
    EXPECT_EQ(m.bonds.GetImpl()->FindBond(MakeBondKey(b, c))->MaterialId, 6);
}

TEST(BondStoreGenerate, TouchingRules)
{
    DiskModel m;
    const int g = m.disks.AddMaterialGroup("g");
    const int a = m.disks.AddDisk(0, 0, 1, g);
    const int touching = m.disks.AddDisk(2, 0, 1, g);
    // The distance to disk a lies on the limit 1 + 1 + 2e-8. The comparison is strict, so this
    // disk gets no bond.
    const int gap = m.disks.AddDisk(-2.0 - 2e-8, 0, 1, g);
    const int coincident = m.disks.AddDisk(2, 0, 1, g);
    const int far = m.disks.AddDisk(100, 100, 1, g);
    EXPECT_EQ(m.bonds.BondDisks({}, "none"), -1);
    // The unknown id 1234 is passed over. As nothing touches, the answer is -1 and no group named
    // "none" is left behind.
    EXPECT_EQ(m.bonds.BondDisks({far, gap, 1234}, "none"), -1);
    EXPECT_TRUE(m.bonds.ListGroups().empty());

    // Disk a is listed twice, which must not double its bonds. Only a-touching and a-coincident
    // qualify.
    const int group = m.bonds.BondDisks({a, touching, gap, coincident, far, a}, "touching");
    EXPECT_EQ(group, 0);
    EXPECT_EQ(m.bonds.GetBondCount(), 2);
    EXPECT_NE(m.bonds.GetImpl()->FindBond(MakeBondKey(a, touching)), nullptr);
    EXPECT_NE(m.bonds.GetImpl()->FindBond(MakeBondKey(a, coincident)), nullptr);
    EXPECT_EQ(m.bonds.GetImpl()->FindBond(MakeBondKey(touching, coincident)), nullptr); // zero length
    // A second run over the same disks makes no second bond of any pair.
    EXPECT_EQ(m.bonds.BondDisks({a, touching, coincident}, "touching"), -1);
    // The -1 above means that no new bond was made, not that the group is missing: its two bonds
    // are still there.
    EXPECT_EQ(m.bonds.GetGroupBondCount(group), 2);
}

TEST(BondStoreGenerate, EqualsBruteForceOnRandomDisks)
{
    DiskModel m;
    const int g = m.disks.AddMaterialGroup("g");
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coordinate(0.0, 150.0);
    std::uniform_real_distribution<double> radius(0.2, 1.0);
    std::vector<int> ids;
    for (int i = 0; i < 10000; ++i)
        ids.push_back(m.disks.AddDisk(coordinate(random), coordinate(random), radius(random), g));
    // Some disks placed exactly touching a neighbour, the case the gap is for.
    for (int i = 0; i < 200; ++i)
    {
        // The disk is looked up again in each round and read only while the arguments are built,
        // before AddDisk changes the store. The new centre lies one radius sum to the right;
        // rounding can push that distance slightly past the sum, which the gap absorbs.
        const CPreDisk* d = m.disks.GetImpl()->FindDisk(ids[static_cast<std::size_t>(i)]);
        ids.push_back(m.disks.AddDisk(d->Current.X + d->Current.Radius + 0.5, d->Current.Y, 0.5, g));
    }
    // A result of -1 would mean that no bond was made, and the comparison below would have nothing
    // to compare.
    ASSERT_GE(m.bonds.BondDisks(ids, "all"), 0);

    // Every pair, on plain copies of the disks.
    std::vector<std::pair<int, CPreDiskData>> all;
    for (const auto& [id, disk] : m.disks.GetImpl()->GetDisks())
        all.emplace_back(id, disk->Current);
    std::set<std::uint64_t> expected;
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j)
        {
            const CPreDiskData& a = all[i].second;
            const CPreDiskData& b = all[j].second;
            const double d = std::sqrt((b.X - a.X) * (b.X - a.X) + (b.Y - a.Y) * (b.Y - a.Y));
            // The limits are written out here instead of taken from the store, so a change of the
            // touching rule in BondDisks shows up as a difference and has to be repeated here.
            if (d >= 1e-14 && d < a.Radius + b.Radius + 2e-8)
                expected.insert(MakeBondKey(all[i].first, all[j].first));
        }
    std::set<std::uint64_t> made;
    for (const auto& entry : m.bonds.GetImpl()->GetBonds())
        made.insert(entry.first);
    // Guards against a pass on nearly empty sets, which would say little about the search.
    EXPECT_GT(expected.size(), 1000u);
    EXPECT_EQ(made, expected);
}

// --- cutting ------------------------------------------------------------------------------------

TEST(BondStoreCut, CracksStandOnTheFacingRimPoints)
{
    DiskModel m;
    const int g = m.disks.AddMaterialGroup("g");
    const int a = m.disks.AddDisk(0, 0, 1, g);
    const int b = m.disks.AddDisk(1.8, 2.4, 2, g); // centre distance 3 = r1 + r2
    const int group = m.bonds.BondDisks({a, b}, "bonds");
    std::vector<std::string> log;
    // Both observers write to one log, which makes the order of notifications across the two
    // stores visible.
    RecordingObserver bondObserver("bond", log), crackObserver("crack", log);
    m.bonds.AddObserver(&bondObserver);
    m.cracks.AddObserver(&crackObserver);

    EXPECT_TRUE(m.bonds.CutBondsByLines(group, {2, 0, 0, 2}));
    EXPECT_EQ(m.bonds.GetBondCount(), 0);
    // The cracks are announced before the bonds, and each store notifies once although two cracks
    // were added.
    EXPECT_EQ(log, (std::vector<std::string>{"crack:DataChanged", "bond:DataChanged"}));
    const std::vector<CPreCrack> cracks = m.cracks.GetPrimaryCracks();
    ASSERT_EQ(cracks.size(), 2u);
    // u = (0.6, 0.8), w = (-0.8, 0.6), h = sqrt(2); both rim points are (0.6, 0.8).
    const double h = std::sqrt(2.0);
    // Each row is rim point + h * w followed by rim point - h * w, so a crack is 2h long and at
    // right angles to the bond. Disk a gives 1 * (0.6, 0.8), and disk b gives (1.8, 2.4) - 2 *
    // (0.6, 0.8), the same point because the disks just touch.
    const double expected[2][4] = {{0.6 - 0.8 * h, 0.8 + 0.6 * h, 0.6 + 0.8 * h, 0.8 - 0.6 * h},
                                   {0.6 - 0.8 * h, 0.8 + 0.6 * h, 0.6 + 0.8 * h, 0.8 - 0.6 * h}};
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_NEAR(cracks[i].X1, expected[i][0], 1e-12);
        EXPECT_NEAR(cracks[i].Y1, expected[i][1], 1e-12);
        EXPECT_NEAR(cracks[i].X2, expected[i][2], 1e-12);
        EXPECT_NEAR(cracks[i].Y2, expected[i][3], 1e-12);
        EXPECT_EQ(cracks[i].Type, CPreCrack::kPrimary);
        EXPECT_EQ(cracks[i].Value, 0.0);
    }
    EXPECT_EQ(cracks[0].ElementKey, a);
    // The two cracks of a cut differ in SecondKey: the one on the first disk repeats that disk's
    // id, the one on the second disk holds -1.
    EXPECT_EQ(cracks[0].SecondKey, a);
    EXPECT_EQ(cracks[1].ElementKey, b);
    EXPECT_EQ(cracks[1].SecondKey, -1);
}

struct CutCase
{
    const char* name;
    // Flat list with four numbers per segment: x1, y1, x2, y2.
    std::vector<double> segments;
    bool cut;
};

// Carries no state of its own; each case builds a fresh model in the test body.
class BondCut : public ::testing::TestWithParam<CutCase>
{
};

// One bond from (0,0) to (10,10).
TEST_P(BondCut, CutsOnlyWhereASegmentCrossesTheBond)
{
    DiskModel m;
    const int g = m.disks.AddMaterialGroup("g");
    const int a = m.disks.AddDisk(0, 0, 1, g);
    const int b = m.disks.AddDisk(10, 10, 1, g);
    const int group = m.bonds.AddGroup("bonds");
    // The disks are about 14.1 apart with a radius sum of 2, so BondDisks would not join them.
    // AddBond does not ask for contact.
    m.bonds.AddBond(a, b, group);
    // Selection has to come before cutting, because a successful cut deletes the bond. Both calls
    // must agree on which segments cross it.
    m.bonds.SelectByCuttingLines(group, GetParam().segments, true);
    EXPECT_EQ(m.bonds.GetSelectedBondKeys(group).size(), GetParam().cut ? 1u : 0u);
    EXPECT_EQ(m.bonds.CutBondsByLines(group, GetParam().segments), GetParam().cut);
    // One cut bond leaves two cracks, one per disk, even if several segments cross it.
    EXPECT_EQ(m.cracks.GetCrackCount(), GetParam().cut ? 2 : 0);
}

// A cut needs a crossing inside both the bond and the segment. Across meets the bond at (5, 5),
// while the segment from (0, 6) to (2, 6) ends before its line would reach the bond at (6, 6).
// Meeting the bond only at its end (10, 10), lying along it or running parallel to it does not
// count. Three numbers make no full segment, so nothing is cut.
INSTANTIATE_TEST_SUITE_P(Cases, BondCut,
                         ::testing::Values(CutCase{"Across", {0, 10, 10, 0}, true},
                                           CutCase{"ShortSegmentWhoseEndsProjectOutside", {4.9, 5, 5.1, 5}, true},
                                           CutCase{"TwoSegmentsOneBond", {3, 4, 4, 3, 6, 7, 7, 6}, true},
                                           CutCase{"OnlyTheSegmentLineCrossesTheBond", {0, 6, 2, 6}, false},
                                           CutCase{"TouchesTheBoxCorner", {10, 10, 12, 8}, false},
                                           CutCase{"AlongTheBond", {2, 2, 8, 8}, false},
                                           CutCase{"ParallelBeside", {0, 1, 9, 10}, false},
                                           CutCase{"TooFewNumbers", {0, 10, 10}, false}),
                         [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

TEST(BondStoreCut, PartialCutLeavesTheOtherBonds)
{
    Row m;
    EXPECT_FALSE(m.bonds.CutBondsByLines(m.bondGroup + 1, {3, -2, 3, 2}));
    // The segments at x = 3 and x = 3.5 both cross bond 1-2, which runs from x = 2 to x = 4. It is
    // cut once, leaving two cracks and not four.
    EXPECT_TRUE(m.bonds.CutBondsByLines(m.bondGroup, {3, -2, 3, 2, 3.5, -2, 3.5, 2}));
    EXPECT_EQ(m.bonds.GetBondCount(), 2);
    EXPECT_EQ(m.bonds.GetImpl()->FindBond(k12), nullptr);
    EXPECT_EQ(m.cracks.GetCrackCount(), 2);
}

// --- selection ----------------------------------------------------------------------------------

struct BondSelectionCase
{
    const char* name;
    // Receives the store and the id of the bonded group, and applies one or more selection calls
    // to it.
    std::function<void(CPreBondStore&, int)> select;
    // Compared as a vector, so order counts: lower keys come first.
    std::vector<std::uint64_t> expected;
};

class BondSelection : public ::testing::TestWithParam<BondSelectionCase>
{
};

TEST_P(BondSelection, SelectsWhatTheRuleSays)
{
    // A new row for each case, so no selection carries over from one case to the next.
    Row m;
    GetParam().select(m.bonds, m.bondGroup);
    EXPECT_EQ(m.bonds.GetSelectedBondKeys(m.bondGroup), GetParam().expected);
}

// The last argument of the SelectBy calls is true to select and false to deselect. A point hits a
// bond within some width around its axis, so (3, 0.5) selects 1-2 and (3, 1.1) selects nothing.
// One centre inside a circle is enough, but a rectangle needs both: x from 1 to 5 holds the
// centres at 2 and 4, which only bond 1-2 has as its pair. Centres lying on the top edge, y = 0,
// are outside.
INSTANTIATE_TEST_SUITE_P(
    Cases, BondSelection,
    ::testing::Values(
        BondSelectionCase{"PointOnOneBond", [](CPreBondStore& s, int g) { s.SelectByPoint(g, 3, 0.5, true); }, {k12}},
        BondSelectionCase{
            "PointOnTwoTakesLowestKey", [](CPreBondStore& s, int g) { s.SelectByPoint(g, 2, 0.5, true); }, {k01}},
        BondSelectionCase{
            "PointBeyondTheEnd", [](CPreBondStore& s, int g) { s.SelectByPoint(g, 6.5, 0.5, true); }, {k23}},
        BondSelectionCase{"PointOffEveryBond", [](CPreBondStore& s, int g) { s.SelectByPoint(g, 3, 1.1, true); }, {}},
        BondSelectionCase{
            "CircleAroundOneCentre", [](CPreBondStore& s, int g) { s.SelectByCircle(g, 0, 0, 0.5, true); }, {k01}},
        BondSelectionCase{"CircleAroundSharedCentre",
                          [](CPreBondStore& s, int g) { s.SelectByCircle(g, 4, 0, 0.5, true); },
                          {k12, k23}},
        BondSelectionCase{"RectangleHoldsBothCentres",
                          [](CPreBondStore& s, int g) { s.SelectByRectangle(g, 1, -1, 5, 1, true); },
                          {k12}},
        BondSelectionCase{
            "RectangleTopEdgeExcluded", [](CPreBondStore& s, int g) { s.SelectByRectangle(g, 1, -1, 5, 0, true); }, {}},
        BondSelectionCase{"Polygon",
                          [](CPreBondStore& s, int g) {
                              // The polygon is passed as edges, not corners: four edges of x1, y1,
                              // x2, y2 make 16 numbers, and each corner appears twice.
                              s.SelectByPolygon(g, {1, -1, 5, -1, 5, -1, 5, 1, 5, 1, 1, 1, 1, 1, 1, -1}, true);
                          },
                          {k12}},
        BondSelectionCase{"CuttingLines",
                          [](CPreBondStore& s, int g) {
                              // The segment at x = 3 crosses only the bond that runs from x = 2 to
                              // x = 4.
                              s.SelectByCuttingLines(g, {3, -2, 3, 2}, true);
                          },
                          {k12}},
        BondSelectionCase{"AllThenInvert",
                          [](CPreBondStore& s, int g) {
                              // All three bonds are selected, 1-2 is taken out again, and the
                              // inversion then leaves 1-2 as the only selected one.
                              s.SelectAll(g);
                              s.SelectByPoint(g, 3, 0.5, false);
                              s.InvertSelection(g);
                          },
                          {k12}}),
    [](const ::testing::TestParamInfo<BondSelectionCase>& info) { return std::string(info.param.name); });

// --- regrouping and deleting --------------------------------------------------------------------

TEST(BondStoreGroups, MoveAndMergeKeepMaterialsInStep)
{
    Row m;
    const int other = m.bonds.AddGroup("other");
    m.bonds.SetGroupMaterial(m.bondGroup, 3);
    // A group without material takes that of the first moved bond that has one.
    m.bonds.MoveBondsToGroup({999, k12}, other);
    // Key 999 matches no bond and is skipped. The first real bond, 1-2, brings material 3 from its
    // old group.
    EXPECT_EQ(m.bonds.GetGroupMaterialId(other), 3);
    EXPECT_EQ(m.bonds.GetGroupBondCount(m.bondGroup), 2);
    m.bonds.SetGroupMaterial(other, 8);
    m.bonds.MoveBondsToGroup({k01}, other);
    // The target now has material 8, so the moved bond takes that value instead of changing the
    // group.
    EXPECT_EQ(m.bonds.GetImpl()->FindBond(k01)->MaterialId, 8);

    // Merging a group into itself must change nothing; treating it as a normal merge would remove
    // the group that is meant to receive the bonds.
    m.bonds.MergeGroups(other, other);
    EXPECT_EQ(m.bonds.ListGroups().size(), 2u);
    // The first group is emptied into the second and then disappears. Its two bonds join the one
    // left in "row", and they take on that group's material 3 in place of 8.
    m.bonds.MergeGroups(other, m.bondGroup);
    EXPECT_EQ(m.bonds.ListGroups(), (CPreGroupList{{m.bondGroup, "row"}}));
    EXPECT_EQ(m.bonds.GetGroupBondCount(m.bondGroup), 3);
    for (const CPreBondHandle& h : m.bonds.GetBondsOfGroup(m.bondGroup))
        EXPECT_EQ(m.bonds.GetImpl()->FindBond(h.GetKey())->MaterialId, 3);
    // The material entry goes with the group, so the old id answers -1.
    EXPECT_EQ(m.bonds.GetGroupMaterialId(other), -1);

    // An empty name and a name already used by another group are refused; BondDisks finds groups
    // by name, so names have to stay unique.
    EXPECT_FALSE(m.bonds.RenameGroup(m.bondGroup, ""));
    const int third = m.bonds.AddGroup("third");
    EXPECT_FALSE(m.bonds.RenameGroup(third, "row"));
    EXPECT_TRUE(m.bonds.RenameGroup(third, "fourth"));
}

TEST(BondStoreDelete, BulkDeletionsNotifyOnce)
{
    Row m;
    std::vector<std::string> log;
    RecordingObserver observer("bond", log);
    m.bonds.AddObserver(&observer);
    // The repeated key and the unknown key 12345 are ignored, and the whole call sends a single
    // notification.
    m.bonds.DeleteBonds({k01, k01, k12, 12345});
    EXPECT_EQ(log, std::vector<std::string>{"bond:DataChanged"});
    EXPECT_EQ(m.bonds.GetBondCount(), 1);
    // Disk 1 had just the two deleted bonds, so its list must be empty too and not only the
    // store's count lower.
    EXPECT_TRUE(m.bonds.GetBondsOfDisk(m.ids[1]).empty());
    log.clear();
    m.bonds.RemoveBondsOfDisk(m.ids[3]);
    EXPECT_EQ(log, std::vector<std::string>{"bond:DataChanged"});
    EXPECT_EQ(m.bonds.GetBondCount(), 0);
    log.clear();
    m.bonds.DeleteGroup(m.bondGroup); // empty: nothing to tell
    EXPECT_TRUE(log.empty());
    // The empty group is gone although no observer was told, so a missing notification does not
    // mean that the list of groups is unchanged.
    EXPECT_TRUE(m.bonds.ListGroups().empty());
}

TEST(BondStoreDelete, DeleteGroupAndClear)
{
    Row m;
    std::vector<std::string> log;
    RecordingObserver observer("bond", log);
    m.bonds.AddObserver(&observer);
    m.bonds.SetGroupMaterial(m.bondGroup, 2);
    m.bonds.DeleteGroup(m.bondGroup);
    // The observer was already attached when the material was set, yet the log holds just the one
    // entry from the deletion.
    EXPECT_EQ(log, std::vector<std::string>{"bond:DataChanged"});
    EXPECT_EQ(m.bonds.GetBondCount(), 0);
    EXPECT_EQ(m.bonds.GetGroupMaterialId(m.bondGroup), -1);

    // The same disks can be bonded again, which requires that the deletion also released their
    // pairs.
    const int again = m.bonds.BondDisks(m.ids, "again");
    m.bonds.SetGroupMaterial(again, 4);
    m.bonds.GetImpl()->Clear();
    EXPECT_EQ(m.bonds.GetBondCount(), 0);
    EXPECT_EQ(m.bonds.GetGroupMaterialId(again), -1);
    // Clear starts group numbering over at 0, so a group id kept from before it may later name a
    // different group.
    EXPECT_EQ(m.bonds.AddGroup("fresh"), 0);
}

TEST(BondHandle, AccessorsAndGoneBonds)
{
    DiskModel m;
    const int g = m.disks.AddMaterialGroup("g");
    const int a = m.disks.AddDisk(0, 0, 1, g);
    // The centres are 2.5 apart, equal to 1 + 1.5, so the disks touch and BondDisks joins them.
    const int b = m.disks.AddDisk(2.5, 0, 1.5, g);
    const int group = m.bonds.BondDisks({a, b}, "bonds");
    const std::vector<CPreBondHandle> handles = m.bonds.GetBondsOfGroup(group);
    ASSERT_EQ(handles.size(), 1u);
    const CPreBondHandle& h = handles[0];
    EXPECT_EQ(h.GetDisk1Id(), a);
    EXPECT_EQ(h.GetDisk2Id(), b);
    EXPECT_EQ(h.GetDisk2X(), 2.5);
    EXPECT_EQ(h.GetMaxRadius(), 1.5);
    EXPECT_EQ(h.GetMinRadius(), 1.0);
    EXPECT_DOUBLE_EQ(h.GetArea(), 4.0 * M_PI);
    EXPECT_FALSE(h.IsSelected());
    EXPECT_EQ(h.GetDisk1InitDisplacementX(), 0.0);

    // The handle outlives its bond and answers from fallbacks afterwards: -1 for disk ids,
    // coordinates and area, but 0 for the initial velocity. A caller that tests only for -1 would
    // miss the latter.
    m.bonds.DeleteBonds({h.GetKey()});
    EXPECT_EQ(h.GetDisk1Id(), -1);
    EXPECT_EQ(h.GetDisk1X(), -1.0);
    EXPECT_EQ(h.GetArea(), -1.0);
    EXPECT_EQ(h.GetDisk1InitVelocityX(), 0.0);
    // A handle without a bond reports itself as selected, as does a default-constructed one, so
    // IsSelected cannot serve as a test that the bond exists.
    EXPECT_TRUE(h.IsSelected());
    EXPECT_TRUE(CPreBondHandle().IsSelected());
}
