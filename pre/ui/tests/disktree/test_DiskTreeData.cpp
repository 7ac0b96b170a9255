// The plain computations behind the disk, bond and micro-crack nodes, over a real model.
#include "DiskTreeData.h"

#include "CBoundaryCondition.h"
#include "CPreCrackStoreImpl.h"
#include "CPreModel.h"
#include "RegisterPreFileFormats.h"

#include <gtest/gtest.h>

#include <QVariant>

#include <memory>

namespace
{
// Fixture holding one model and a material group "g". Members are initialised in declaration
// order, so model has to stay first: the two store references and the AddMaterialGroup call all
// reach into it. GoogleTest builds a new fixture object for each test, so ids and selections do
// not carry over from one test to the next.
struct DiskModel : ::testing::Test
{
    CPreModel model;
    CPreDiskStore& disks = model.GetDiskStore();
    CPreBondStore& bonds = model.GetBondStore();
    int group = disks.AddMaterialGroup("g");
};

CPreCrack Crack(int type, double x1, double y1, double x2, double y2)
{
    CPreCrack crack;
    crack.Type = type;
    crack.X1 = x1, crack.Y1 = y1, crack.X2 = x2, crack.Y2 = y2;
    return crack;
}
} // namespace

// Follows one material group from empty to two disks, then compares the packed floats with what
// the disk handles report. Each disk takes eight floats: x, y, radius, initial velocity x and y,
// initial displacement x and y, and a selected flag.
TEST_F(DiskModel, DiskGroupStatisticsAndFloats)
{
    const CDiskGroupStatistics empty = ComputeDiskGroupStatistics(model, false, group);
    EXPECT_EQ(empty.diskCount, 0);
    // A group without disks must report plain zeros, not the starting values of a minimum or
    // maximum search.
    for (double v : {empty.xmin, empty.xmax, empty.ymin, empty.ymax, empty.rmin, empty.rmax, empty.area})
        EXPECT_EQ(v, 0.0);
    EXPECT_TRUE(empty.vertData.isEmpty());

    const int id = disks.AddDisk(1.0, 2.0, 0.5, group);
    // Selected before the statistics are taken, because they are a snapshot: the flag at index 7
    // is expected to be 1 further down.
    disks.SelectAllInMaterialGroup(group);
    const CDiskGroupStatistics one = ComputeDiskGroupStatistics(model, false, group);
    EXPECT_EQ(one.diskCount, 1);
    // Disk bounds include the radius: the centre (1, 2) with radius 0.5 spans 0.5 to 1.5 in x and
    // 1.5 to 2.5 in y.
    EXPECT_DOUBLE_EQ(one.xmin, 0.5);
    EXPECT_DOUBLE_EQ(one.xmax, 1.5);
    EXPECT_DOUBLE_EQ(one.ymin, 1.5);
    EXPECT_DOUBLE_EQ(one.ymax, 2.5);
    EXPECT_DOUBLE_EQ(one.rmin, 0.5);
    EXPECT_DOUBLE_EQ(one.rmax, 0.5);
    EXPECT_NEAR(one.area, 3.14159265358979 * 0.25, 1e-12);
    // An assertion rather than an expectation, since the lines below index straight into the data
    // and would read out of range if it were shorter.
    ASSERT_EQ(one.vertData.size(), 8);
    EXPECT_EQ(one.vertData[0], 1.0f);
    EXPECT_EQ(one.vertData[2], 0.5f);
    EXPECT_EQ(one.vertData[7], 1.0f);

    // Initial values come from the conditions of the disk's free groups, the last one met
    // winning, exactly as the disk handle reports them.
    const int second = disks.AddDisk(5.0, 5.0, 1.0, group);
    const int free1 = disks.AddFreeGroup("f1");
    const int free2 = disks.AddFreeGroup("f2");
    auto velocity = std::make_unique<CBCInitVelocity>();
    velocity->SetTriple(3.0, 4.0, 0.0);
    auto displacement = std::make_unique<CBCInitDisplacement>();
    displacement->SetPair(-1.0, -2.0);
    auto later = std::make_unique<CBCInitVelocity>();
    later->SetTriple(7.0, 8.0, 0.0);
    CPreBoundaryConditionStore& conditions = model.GetBoundaryConditionStore();
    // f1 carries a velocity and a displacement, f2 only a velocity. The disk "second" joins both
    // groups below, so its velocity has two candidates and its displacement just one.
    disks.SetFreeGroupConditionIds(free1,
                                   {conditions.Add(std::move(velocity)), conditions.Add(std::move(displacement))});
    disks.SetFreeGroupConditionIds(free2, {conditions.Add(std::move(later))});
    disks.AddDisksToFreeGroup({id, second}, free1);
    disks.AddDisksToFreeGroup({second}, free2);
    const CDiskGroupStatistics both = ComputeDiskGroupStatistics(model, false, group);
    const std::vector<CPreDiskHandle> handles = disks.GetDisksOfMaterialGroup(group);
    ASSERT_EQ(both.vertData.size(), 16);
    // Block i of the floats must describe handle i, so this also fixes the order: the data follows
    // GetDisksOfMaterialGroup.
    for (std::size_t i = 0; i < handles.size(); ++i)
    {
        const float* f = both.vertData.constData() + i * 8;
        EXPECT_EQ(f[3], static_cast<float>(handles[i].GetInitVelocityX()));
        EXPECT_EQ(f[4], static_cast<float>(handles[i].GetInitVelocityY()));
        EXPECT_EQ(f[5], static_cast<float>(handles[i].GetInitDisplacementX()));
        EXPECT_EQ(f[6], static_cast<float>(handles[i].GetInitDisplacementY()));
    }
    // The second disk starts at float 8. Its x velocity is 7 from f2, which overrides the 3 of f1,
    // while its x displacement stays -1 because f2 has no displacement to replace it.
    EXPECT_EQ(both.vertData[8 + 3], 7.0f);
    EXPECT_EQ(both.vertData[8 + 5], -1.0f);
    // The flag says which kind of group the id names: true reads free2 as a free group, false
    // would read the number as a material group.
    const CDiskGroupStatistics ofFree = ComputeDiskGroupStatistics(model, true, free2);
    EXPECT_EQ(ofFree.diskCount, 1);
    // Small groups in a large store are read member by member, large ones by a walk over the
    // store: both give the same.
    const int filler = disks.AddMaterialGroup("filler");
    // With these 40 disks the store holds 42, so the two disks of the group become a small share
    // of it. The filler sits at x = 100 and beyond, and any of it leaking into the results would
    // change the compared data.
    for (int k = 0; k < 40; ++k)
        disks.AddDisk(100.0 + k, 0.0, 0.25, filler);
    EXPECT_EQ(ComputeDiskGroupStatistics(model, false, group).vertData, both.vertData);
    EXPECT_EQ(ComputeDiskGroupStatistics(model, true, free2).vertData, ofFree.vertData);
}

// Checks counts, bounds and packed floats of bond groups. Each bond takes eleven floats: x, y and
// radius of disk 1, the same for disk 2, the initial velocity and displacement of disk 1 alone,
// and a selected flag.
TEST_F(DiskModel, BondGroupStatisticsAndFloats)
{
    const int bondGroup = bonds.AddGroup("b");
    const CBondGroupStatistics empty = ComputeBondGroupStatistics(model, bondGroup);
    EXPECT_EQ(empty.bondCount, 0);
    EXPECT_EQ(empty.diskCount, 0u);
    for (double v : {empty.xmin, empty.xmax, empty.ymin, empty.ymax, empty.rmin, empty.rmax, empty.area})
        EXPECT_EQ(v, 0.0);
    EXPECT_TRUE(empty.vertData.isEmpty());

    // Two bonds over radii (1, 2) and (1.5, 10); the middle disk shared: three disks.
    const int a = disks.AddDisk(0.0, 0.0, 1.0, group);
    const int b = disks.AddDisk(3.0, 0.0, 2.0, group);
    const int c = disks.AddDisk(3.0, 20.0, 10.0, group);
    const int d = disks.AddDisk(-5.0, 1.0, 1.5, group);
    bonds.AddBond(a, b, bondGroup);
    bonds.AddBond(d, c, bondGroup);
    CBondGroupStatistics stats = ComputeBondGroupStatistics(model, bondGroup);
    EXPECT_EQ(stats.bondCount, 2);
    // The two bonds a-b and d-c have no disk in common, so four distinct disks are counted.
    EXPECT_EQ(stats.diskCount, 4u);
    EXPECT_DOUBLE_EQ(stats.rmin, 1.0);
    EXPECT_DOUBLE_EQ(stats.rmax, 10.0);
    // Unlike the disk statistics, these bounds run over disk centres: d has its centre at x = -5
    // with radius 1.5 and gives -5, not -6.5, and c gives a ymax of 20, not 30.
    EXPECT_DOUBLE_EQ(stats.xmin, -5.0);
    EXPECT_DOUBLE_EQ(stats.ymax, 20.0);

    const int chain = bonds.AddGroup("chain");
    bonds.AddBond(a, b, chain);
    // The pair a-b already has a bond in bondGroup, so it is moved by its key to be sure that
    // chain holds it. Together with b-c the chain then has two bonds.
    bonds.MoveBondsToGroup({CPreBondStore::MakeBondKey(a, b)}, chain);
    bonds.AddBond(b, c, chain);
    stats = ComputeBondGroupStatistics(model, chain);
    EXPECT_EQ(stats.bondCount, 2);
    // Disk b belongs to both bonds and counts once: a, b, c make three.
    EXPECT_EQ(stats.diskCount, 3u);

    bonds.SelectAll(chain);
    // Index 21 is 11 + 10, the selected flag of the second bond; index 10 below is that of the
    // first. The statistics are computed anew after each change of selection, as an earlier result
    // does not follow it.
    EXPECT_EQ(ComputeBondGroupStatistics(model, chain).vertData[21], 1.0f);
    bonds.ClearSelection(chain);
    EXPECT_EQ(ComputeBondGroupStatistics(model, chain).vertData[10], 0.0f);
    // Inverting the cleared selection selects both bonds, which is why the flag of the first one
    // is 1 at the end of the test.
    bonds.InvertSelection(chain);
    stats = ComputeBondGroupStatistics(model, chain);
    const std::vector<CPreBondHandle> handles = bonds.GetBondsOfGroup(chain);
    ASSERT_EQ(stats.vertData.size(), 22);
    for (std::size_t i = 0; i < handles.size(); ++i)
    {
        const float* f = stats.vertData.constData() + i * 11;
        const float expected[11] = {float(handles[i].GetDisk1X()),
                                    float(handles[i].GetDisk1Y()),
                                    float(handles[i].GetDisk1Radius()),
                                    float(handles[i].GetDisk2X()),
                                    float(handles[i].GetDisk2Y()),
                                    float(handles[i].GetDisk2Radius()),
                                    float(handles[i].GetDisk1InitVelocityX()),
                                    float(handles[i].GetDisk1InitVelocityY()),
                                    float(handles[i].GetDisk1InitDisplacementX()),
                                    float(handles[i].GetDisk1InitDisplacementY()),
                                    handles[i].IsSelected() ? 1.0f : 0.0f};
        for (int k = 0; k < 11; ++k)
            EXPECT_EQ(f[k], expected[k]) << "bond " << i << " float " << k;
    }
    EXPECT_EQ(stats.vertData[10], 1.0f);
}

// Six disks in a row, spread over two material groups and a free group that overlaps both. A disk
// reached through several groups must be listed once, and the result must be in ascending id order
// whatever order the groups are given in.
TEST_F(DiskModel, SelectedDisksOfOverlappingGroupsAreAscendingAndUnique)
{
    std::vector<int> ids;
    for (int i = 0; i < 6; ++i)
        ids.push_back(disks.AddDisk(i * 3.0, 0.0, 1.0, group));
    const int other = disks.AddMaterialGroup("h");
    disks.MoveDisksToMaterialGroup({ids[0], ids[1]}, other);
    const int free = disks.AddFreeGroup("f");
    disks.AddDisksToFreeGroup({ids[5], ids[0], ids[3]}, free);
    disks.SelectAllInFreeGroup(free);
    // The points are disk centres, 3 apart with radius 1, so each picks one disk. These picks add
    // to the selection made through the free group: ids[3] and ids[5] are still expected from
    // "group" afterwards.
    disks.SelectMaterialGroupByPoint(group, 6.0, 0.0, true); // ids[2]
    disks.SelectMaterialGroupByPoint(other, 3.0, 0.0, true); // ids[1]
    // First with the groups holding the whole store, then beside a large unrelated group.
    for (const bool withFiller : {false, true})
    {
        if (withFiller)
        {
            const int filler = disks.AddMaterialGroup("filler");
            for (int k = 0; k < 40; ++k)
                disks.AddDisk(100.0 + k, 0.0, 0.25, filler);
            // The filler is selected too, so a walk over the store that forgot to test group
            // membership would return 40 extra ids.
            disks.SelectAllInMaterialGroup(filler);
        }
        // ids[4] is missing because nothing selected it. ids[0] is reached through both "other"
        // and the free group, ids[3] and ids[5] through both "group" and the free group.
        EXPECT_EQ(CollectSelectedDiskIds(model, {group, other}, {free}),
                  (std::vector<int>{ids[0], ids[1], ids[2], ids[3], ids[5]}));
        EXPECT_EQ(CollectSelectedDiskIds(model, {group}, {}), (std::vector<int>{ids[2], ids[3], ids[5]}));
        EXPECT_EQ(CollectSelectedDiskIds(model, {}, {free}), (std::vector<int>{ids[0], ids[3], ids[5]}));
        EXPECT_EQ(CollectSelectedDiskIds(model, {}, {}), std::vector<int>{});
    }
}

// Each crack gives four floats, x1 y1 x2 y2, with both ends moved along the line from its
// midpoint. For (0, 0)-(2, 4) the midpoint is (1, 2), so scale 2 gives (-1, -2)-(3, 6), and scale
// 0 folds both ends onto (1, 2).
TEST(CrackData, ScalingAboutTheMidpoint)
{
    const std::vector<CPreCrack> cracks = {Crack(0, 0.0, 0.0, 2.0, 4.0), Crack(0, -1.0, 1.0, 1.0, 1.0)};
    struct Case
    {
        double scale;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {1.0, {0, 0, 2, 4, -1, 1, 1, 1}}, {0.0, {1, 2, 1, 2, 0, 1, 0, 1}}, {2.0, {-1, -2, 3, 6, -2, 1, 2, 1}}};
    for (const Case& c : cases)
    {
        const QList<float> out = ScaleCrackSegments(cracks, c.scale);
        EXPECT_EQ(std::vector<float>(out.begin(), out.end()), c.expected) << "scale " << c.scale;
    }
}

// A line holds the type and four coordinates, each followed by a space, the last one included.
// Numbers keep six significant digits, so 1234567 is written as 1.23457e+06. Empty lists add
// nothing, not even a line break.
TEST(CrackData, MicroCrackLinesInKindOrderWithShortFloats)
{
    EXPECT_EQ(FormatMicroCrackLines({}, {}, {Crack(2, 0.1, 0.2, 0.3, 0.4)}), "2 0.1 0.2 0.3 0.4 \n");
    EXPECT_EQ(FormatMicroCrackLines({Crack(0, 1234567.0, 0.0, -2.5, 1e-7)}, {Crack(1, 1, 2, 3, 4)}, {}),
              "0 1.23457e+06 0 -2.5 1e-07 \n1 1 2 3 4 \n");
    EXPECT_EQ(FormatMicroCrackLines({}, {}, {}), "");
}

// Writes a free group's conditions from a CFreeGroupConditions and reads them back. The disk
// contact choice is stored as a negative id in the group's list, while the line and joint contacts
// become conditions in the store, whose ids Encode writes back into the struct.
TEST_F(DiskModel, FreeGroupConditionsEncodeAndDecode)
{
    const int free = disks.AddFreeGroup("f");
    CPreBoundaryConditionStore& store = model.GetBoundaryConditionStore();
    struct Case
    {
        int contact;
        int expectedId;
    };
    for (const Case c : {Case{1, -1}, Case{2, -2}})
    {
        CFreeGroupConditions conditions;
        conditions.saveDiskContact = c.contact;
        EncodeFreeGroupConditions(model, free, conditions);
        // The whole list is compared, so the second round also shows that -2 replaces the -1 of
        // the first instead of joining it.
        EXPECT_EQ(disks.GetFreeGroupConditionIds(free), std::vector<int>{c.expectedId});
        EXPECT_EQ(DecodeFreeGroupConditions(model, free).saveDiskContact, c.contact);
    }

    CFreeGroupConditions conditions;
    conditions.fixedLineGroupIds = {4, 2};
    conditions.jointGroupIds = {7};
    EncodeFreeGroupConditions(model, free, conditions);
    // Encode has filled in this id. The same struct is passed again below, so the second call can
    // find the condition it made and change its groups in place.
    const int fixedId = conditions.fixedLineBCId;
    ASSERT_GE(fixedId, 0);
    // No movable line groups were given, so no condition is created for them and the id stays
    // kNone.
    EXPECT_EQ(conditions.movableLineBCId, CFreeGroupConditions::kNone);
    conditions.fixedLineGroupIds = {9};
    EncodeFreeGroupConditions(model, free, conditions);
    EXPECT_EQ(conditions.fixedLineBCId, fixedId); // applied twice: one condition, same id
    const CFreeGroupConditions decoded = DecodeFreeGroupConditions(model, free);
    EXPECT_EQ(decoded.fixedLineBCId, fixedId);
    EXPECT_EQ(decoded.fixedLineGroupIds, std::vector<int>{9});
    EXPECT_EQ(decoded.jointBCId, conditions.jointBCId);
    EXPECT_EQ(decoded.jointGroupIds, std::vector<int>{7});
    ASSERT_NE(store.GetAs<CBCInitDiskFixedLineContact>(fixedId), nullptr);

    // Kept now because the next Encode resets the field to kNone, and the id is still needed to
    // check that the condition has left the store.
    const int jointId = conditions.jointBCId;
    // An empty group list means the contact is not wanted: Encode then removes the condition from
    // the store as well as its id from the free group.
    conditions.fixedLineGroupIds.clear();
    conditions.jointGroupIds.clear();
    EncodeFreeGroupConditions(model, free, conditions);
    EXPECT_EQ(conditions.fixedLineBCId, CFreeGroupConditions::kNone);
    EXPECT_EQ(conditions.jointBCId, CFreeGroupConditions::kNone);
    EXPECT_EQ(store.Get(fixedId), nullptr);
    EXPECT_EQ(store.Get(jointId), nullptr);
    EXPECT_TRUE(disks.GetFreeGroupConditionIds(free).empty());
    // An id the condition store no longer holds is skipped when decoding.
    disks.SetFreeGroupConditionIds(free, {-1, 12345});
    EXPECT_EQ(DecodeFreeGroupConditions(model, free).otherConditionIds, std::vector<int>{});
}

// Covers the text of the file dialogs' filters and the completion of a chosen path. The formats
// are registered first, since the extension lists are read from the store afterwards.
TEST(DiskFilters, FiltersOfTheRegisteredFormatsAndCompletedPaths)
{
    RegisterPreFileFormats();
    CPreModel model;
    const std::vector<std::string> imports = model.GetDiskStore().ListImportExtensions();
    const std::vector<std::string> exports = model.GetDiskStore().ListExportExtensions();
    // The import filter opens with one entry that joins all the extensions, followed by one entry
    // for each. The export filter has no joined entry and starts directly with disk.
    EXPECT_EQ(MakeDiskImportFilter(imports),
              QStringLiteral("颗粒文件(*.disk *.disk2 *.diskc2);;disk文件(*.disk);;disk2文件(*.disk2);;"
                             "diskc2文件(*.diskc2)"));
    const QString exportFilter = MakeDiskExportFilter(exports);
    EXPECT_EQ(exportFilter.split(QStringLiteral(";;")).size(), 5);
    EXPECT_TRUE(exportFilter.startsWith(QStringLiteral("disk文件(*.disk);;")));
    EXPECT_TRUE(exportFilter.endsWith(QStringLiteral(";;vtk文件(*.vtk)")));

    struct Case
    {
        const char* chosen;
        const char* filter;
        const char* expected;
    };
    // In order: a bare name takes the extension of the chosen filter; a listed extension in any
    // letter case is kept even when the filter differs; without a filter .disk, the first export
    // entry, is used; an empty path stays empty instead of turning into a bare extension.
    const Case cases[] = {{"/tmp/a", "disk2文件(*.disk2)", "/tmp/a.disk2"},
                          {"/tmp/a.Disk", "disk2文件(*.disk2)", "/tmp/a.Disk"},
                          {"/tmp/a", "", "/tmp/a.disk"},
                          {"", "disk文件(*.disk)", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(CompleteExportPath(QString::fromUtf8(c.chosen), QString::fromUtf8(c.filter), exports),
                  QString::fromUtf8(c.expected))
            << c.chosen << " " << c.filter;
    EXPECT_TRUE(HasListedExtension("/x/a.DISK2", exports));
    EXPECT_FALSE(HasListedExtension("/x/a.txt", exports));
    // A file merely named "disk" has no extension, so the dot must be part of the match.
    EXPECT_FALSE(HasListedExtension("/x/disk", exports));
}

// Asking for several groups in one call must give, position by position, what asking for each
// alone gives. Even-numbered disks go to "group", odd ones to "other", and radii grow by 0.1 so
// that a mixed-up disk shows in the bounds or the area.
TEST_F(DiskModel, StatisticsOfSeveralGroupsMatchEachGroupAlone)
{
    const int other = disks.AddMaterialGroup("h");
    const int f1 = disks.AddFreeGroup("f1");
    const int f2 = disks.AddFreeGroup("f2");
    std::vector<int> ids;
    for (int k = 0; k < 12; ++k)
        ids.push_back(disks.AddDisk(k * 3.0, k % 3, 0.5 + 0.1 * k, k % 2 == 0 ? group : other));
    disks.AddDisksToFreeGroup({ids[1], ids[4], ids[7]}, f1);
    // ids[4] is in f1 as well, so a single walk over the store has to credit it to both free
    // groups.
    disks.AddDisksToFreeGroup({ids[4], ids[9]}, f2);
    // Selects ids[1], centred at (3, 1), so that the compared floats contain both set and unset
    // flags.
    disks.SelectMaterialGroupByPoint(other, 3.0, 1.0, true);
    const int empty = disks.AddMaterialGroup("empty");
    const auto check = [&](bool freeGroup, const std::vector<int>& groups) {
        const std::vector<CDiskGroupStatistics> all = ComputeDiskGroupStatistics(model, freeGroup, groups);
        ASSERT_EQ(all.size(), groups.size());
        for (std::size_t k = 0; k < groups.size(); ++k)
        {
            const CDiskGroupStatistics one = ComputeDiskGroupStatistics(model, freeGroup, groups[k]);
            EXPECT_EQ(all[k].diskCount, one.diskCount) << k;
            EXPECT_EQ(all[k].xmin, one.xmin) << k;
            EXPECT_EQ(all[k].rmax, one.rmax) << k;
            // Compared exactly, without a tolerance: both ways must add the areas in an order that
            // gives the same rounding.
            EXPECT_EQ(all[k].area, one.area) << k;
            EXPECT_EQ(all[k].vertData, one.vertData) << k;
        }
    };
    // Groups holding the whole store (one walk), then a few small ones beside many other disks.
    check(false, {other, empty, group, other});
    check(true, {f2, f1});
    const int filler = disks.AddMaterialGroup("filler");
    for (int k = 0; k < 60; ++k)
        disks.AddDisk(200.0 + k, 0.0, 0.25, filler);
    check(false, {other, group});
    check(true, {f1, f2});
    // Index 1 is f2, the second id asked for, with its two disks ids[4] and ids[9].
    EXPECT_EQ(ComputeDiskGroupStatistics(model, true, std::vector<int>{f1, f2})[1].diskCount, 2);
}
