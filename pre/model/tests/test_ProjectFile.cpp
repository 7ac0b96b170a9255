// The model part of the project file: round trips, the version check, and damaged files that must
// leave the model exactly as it was.
#include "ProjectModelFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace
{

using Log = std::vector<std::string>;

const std::string kDamaged = "Error -1 项目文件数据错误，无法读取，模型未改变！";

void WriteInt32At(std::vector<char>& bytes, std::size_t valueOffset, std::int32_t value)
{
    std::memcpy(bytes.data() + valueOffset, &value, sizeof value);
}

TEST(ProjectFile, AFullModelLoadsIntoAnotherAndSavesAgainByteForByte)
{
    CPreModel source;
    PopulateModel(source, 1);
    const std::vector<char> bytes = SavedBytes(source);
    // Save writes the sections in file order, nothing between or after them.
    EXPECT_EQ(SectionStarts(source).back(), bytes.size());

    CPreModel target;
    PopulateModel(target, 2);
    CPreDiskStore* diskHandle = &target.GetDiskStore();
    CPreDiskStoreImpl* diskImpl = target.GetDiskStore().GetImpl();
    ObservedModel observed(target);

    CDataStream stream = StreamOf(bytes);
    stream.WriteInt32(99); // the tree's data follows the model part
    ASSERT_TRUE(target.Load(stream));
    EXPECT_EQ(stream.Position(), bytes.size());
    EXPECT_EQ(SavedBytes(target), bytes);

    EXPECT_EQ(observed.log,
              (Log{"diskMaterials:Reloaded", "lineMaterials:Reloaded", "bondMaterials:Reloaded",
                   "boltMaterials:Reloaded", "conditions:Reloaded", "joints:Reloaded", "fixedLines:Reloaded",
                   "movableLines:Reloaded", "bolts:Reloaded", "disks:Reloaded", "bonds:Reloaded", "cracks:Reloaded"}));
    EXPECT_EQ(&target.GetDiskStore(), diskHandle);
    EXPECT_EQ(target.GetDiskStore().GetImpl(), diskImpl);

    // What the file does not keep comes back as its default.
    for (const auto& [id, disk] : diskImpl->GetDisks())
        EXPECT_EQ(disk->Current.Selected, 0) << id;
    ASSERT_EQ(target.GetCrackStore().GetImpl()->GetCracks().size(), 1u);
    EXPECT_EQ(target.GetCrackStore().GetImpl()->GetCracks()[0].Value, 0.0);
    EXPECT_EQ(target.GetBoundaryConditionStore().GetAll().size(), 17u);
    EXPECT_EQ(target.GetContactStore().GetDiskDiskContactCount(), 1u);
    EXPECT_EQ(target.GetContactStore().GetDiskFixedLineContactCount(), 1u);
    EXPECT_EQ(target.GetContactStore().GetDiskMovableLineContactCount(), 1u);
    EXPECT_EQ(target.GetBondStore().GetImpl()->GetBonds().size(), 4u);
    EXPECT_EQ(diskImpl->GetNextDiskId(), source.GetDiskStore().GetImpl()->GetNextDiskId());
    EXPECT_EQ(target.GetDiskMaterialStore().GetNextId(), 3);
    EXPECT_TRUE(target.CheckModel());
}

TEST(ProjectFile, TheEmptyModelTakesTheBytesItsLayoutImplies)
{
    CPreModel model;
    const std::vector<char> bytes = SavedBytes(model);
    CDataStream reserved;
    CPreModel::CreateBoundaryCondition(0)->Save(reserved);
    const std::size_t conditionSection = 5 + 2 * (5 + 5 + reserved.Size());
    // Section sizes: version STRING (tag, INT32 length, 21 bytes); four material counts; the
    // conditions; joints (count, three maps, two counters); fixed and movable lines (count,
    // four maps, two counters); bolts (as lines, plus the old-bolt count); disks (count, eight
    // maps, three counters); bonds (count, five maps, one counter); cracks; three contact counts.
    const std::vector<std::size_t> sizes{27, 5, 5, 5, 5, conditionSection, 33, 39, 39, 44, 68, 40, 5, 15};
    const std::vector<std::size_t> starts = SectionStarts(model);
    ASSERT_EQ(starts.size(), sizes.size() + 1);
    for (std::size_t i = 0; i < sizes.size(); ++i)
        EXPECT_EQ(starts[i + 1] - starts[i], sizes[i]) << "section " << i + 1;
    EXPECT_EQ(bytes.size(), starts.back());

    CPreModel loaded;
    CDataStream stream = StreamOf(bytes);
    ASSERT_TRUE(loaded.Load(stream));
    EXPECT_EQ(loaded.GetBoundaryConditionStore().GetNextId(), 0);
    EXPECT_EQ(SavedBytes(loaded), bytes);
}

struct VersionCase
{
    std::string text;
    bool passes;
    std::string number;
};

TEST(ProjectFile, TheVersionIsTheTrimmedTextAfterTheLastV)
{
    const std::vector<VersionCase> cases{
        {"KELMORATH.2D-Pre V1.1", true, ""},
        {"1.1", true, ""},
        {"Pre V 1.1 \t\r\n", true, ""},
        {"V2.0 V\t1.1", true, ""},
        {"KELMORATH.2D-Pre V1.10", false, "1.10"},
        {"KELMORATH.2D-Pre V1.2", false, "1.2"},
        {"v1.1", false, "v1.1"},
        {"", false, ""},
    };
    CPreModel empty;
    const std::vector<char> emptyBytes = SavedBytes(empty);
    const std::size_t versionBytes = SectionStarts(empty)[1];
    for (const VersionCase& c : cases)
    {
        CDataStream stream;
        stream.WriteString(c.text);
        stream.WriteRaw(emptyBytes.data() + versionBytes, emptyBytes.size() - versionBytes);
        stream.SetPosition(0);
        CPreModel model;
        PopulateModel(model, 3);
        const std::vector<char> before = SavedBytes(model);
        ObservedModel observed(model);
        EXPECT_EQ(model.Load(stream), c.passes) << c.text;
        if (c.passes)
            EXPECT_EQ(SavedBytes(model), emptyBytes) << c.text;
        else
        {
            // Without a version number the text says what stands there instead, and where.
            const std::string shown = c.number.empty() ? "文件开头的版本文字中没有版本号（字节位置 0）" : c.number;
            EXPECT_EQ(observed.log, (Log{"disks:Error -1 无法识别版本信息:" + shown})) << c.text;
            EXPECT_EQ(SavedBytes(model), before) << c.text;
        }
    }

    // An empty file, and a first value that is not a text.
    for (const bool withInt : {false, true})
    {
        CDataStream stream;
        if (withInt)
            stream.WriteInt32(11);
        stream.SetPosition(0);
        CPreModel model;
        ObservedModel observed(model);
        EXPECT_FALSE(model.Load(stream));
        EXPECT_EQ(observed.log, (Log{"disks:Error -1 无法识别版本信息:文件开头的版本文字缺失或类型不符（字节位置 0）"}));
    }
}

// Loads damaged bytes into a populated model: the load fails, the model is unchanged, and the
// disk store's observers alone hear one error.
void ExpectRefused(const std::vector<char>& damaged, const std::string& what)
{
    CPreModel model;
    PopulateModel(model, 4);
    const std::vector<char> before = SavedBytes(model);
    ObservedModel observed(model);
    CDataStream stream = StreamOf(damaged);
    EXPECT_FALSE(model.Load(stream)) << what;
    EXPECT_EQ(SavedBytes(model), before) << what;
    ASSERT_EQ(observed.log.size(), 1u) << what;
    EXPECT_EQ(observed.log[0].rfind("disks:Error -1 ", 0), 0u) << what << ": " << observed.log[0];
}

TEST(ProjectFile, AFileCutAnywhereIsRefusedAndTheModelStays)
{
    CPreModel source;
    PopulateModel(source, 5);
    const std::vector<char> bytes = SavedBytes(source);
    const std::vector<std::size_t> starts = SectionStarts(source);
    // Every section boundary, and every byte inside the smaller model below.
    for (std::size_t cut : starts)
        if (cut < bytes.size())
            ExpectRefused({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)},
                          "cut at " + std::to_string(cut));

    CPreModel small;
    PopulateModel(small, 6);
    small.GetBoundaryConditionStore().Clear();
    const std::vector<char> smallBytes = SavedBytes(small);
    CPreModel model;
    PopulateModel(model, 7);
    const std::vector<char> before = SavedBytes(model);
    // The contact store reads a contact's state values as optional (older writers left some
    // out), so the last contact's DOUBLE distance and one-value VECTOR (each element tagged) may
    // be cut off.
    const std::size_t optionalTail = 9 + 6 + 9;
    for (std::size_t cut = 0; cut < smallBytes.size(); ++cut)
    {
        CDataStream stream;
        stream.Assign(smallBytes.data(), cut);
        if (cut < smallBytes.size() - optionalTail)
            EXPECT_FALSE(model.Load(stream)) << cut << " of " << smallBytes.size();
        else if (model.Load(stream))
        {
            EXPECT_EQ(model.GetContactStore().GetDiskMovableLineContactCount(), 1u) << cut;
            CDataStream restore = StreamOf(before);
            ASSERT_TRUE(model.Load(restore));
        }
        ASSERT_EQ(SavedBytes(model), before) << cut;
    }
}

TEST(ProjectFile, HugeCountsFlippedTagsAndUnknownConditionsAreRefused)
{
    CPreModel source;
    PopulateModel(source, 8);
    const std::vector<char> bytes = SavedBytes(source);
    const std::vector<std::size_t> starts = SectionStarts(source);
    // Every section after the version begins with an INT32 count.
    for (std::size_t section = 1; section + 1 < starts.size(); ++section)
    {
        for (const std::int32_t count : {INT32_MAX, 1 << 24, -1})
        {
            std::vector<char> damaged = bytes;
            WriteInt32At(damaged, starts[section] + 1, count);
            ExpectRefused(damaged, "count " + std::to_string(count) + " in section " + std::to_string(section + 1));
        }
        std::vector<char> flipped = bytes;
        flipped[starts[section]] = static_cast<char>(flipped[starts[section]] ^ 0x08);
        ExpectRefused(flipped, "tag of section " + std::to_string(section + 1));
    }

    // The condition section: count, then the first condition's id and type id.
    for (const std::int32_t type : {15, -1, 1000})
    {
        std::vector<char> damaged = bytes;
        WriteInt32At(damaged, starts[5] + 5 + 5 + 1, type);
        ExpectRefused(damaged, "condition type " + std::to_string(type));
    }
}

// Offset of the value of the INT32 field `field` (0-based, counting the key as field 0) of the
// first bond record.
std::size_t FirstBondField(const std::vector<std::size_t>& starts, int field)
{
    return starts[11] + 5 + 9 + 5 * static_cast<std::size_t>(field - 1) + 1;
}

TEST(ProjectFile, BondKeysComeFromTheirDisksAndTablesHoldOnlyWhatExists)
{
    CPreModel source;
    PopulateModel(source, 9);
    const std::vector<char> bytes = SavedBytes(source);
    const std::vector<std::size_t> starts = SectionStarts(source);
    const auto& sourceBonds = source.GetBondStore().GetImpl()->GetBonds();
    const CPreBond& first = *sourceBonds.begin()->second;

    // A bond naming a disk that the file lacks is dropped, and with it its key in every table.
    {
        std::vector<char> damaged = bytes;
        WriteInt32At(damaged, FirstBondField(starts, 4), 777);
        CPreModel model;
        CDataStream stream = StreamOf(damaged);
        ASSERT_TRUE(model.Load(stream));
        const CPreBondStoreImpl& bonds = *model.GetBondStore().GetImpl();
        EXPECT_EQ(bonds.GetBonds().size(), sourceBonds.size() - 1);
        EXPECT_EQ(bonds.FindBond(first.Key), nullptr);
        for (const auto& [id, name] : bonds.ListGroups())
            for (const std::uint64_t key : *bonds.GroupMembers(id))
                EXPECT_NE(bonds.FindBond(key), nullptr);
        for (const CPreBond* bond : bonds.GetBondsOfDisk(first.FirstDiskId))
            EXPECT_NE(bond->Key, first.Key);
        EXPECT_TRUE(model.CheckModel());
    }

    // A stored key that does not match its disks is recomputed.
    {
        std::vector<char> damaged = bytes;
        const std::uint64_t wrong = 123456789;
        std::memcpy(damaged.data() + starts[11] + 5 + 1, &wrong, sizeof wrong);
        CPreModel model;
        CDataStream stream = StreamOf(damaged);
        ASSERT_TRUE(model.Load(stream));
        const CPreBondStoreImpl& bonds = *model.GetBondStore().GetImpl();
        EXPECT_EQ(bonds.FindBond(wrong), nullptr);
        ASSERT_NE(bonds.FindBond(first.Key), nullptr);
        EXPECT_EQ(bonds.FindBond(first.Key)->Key, MakeBondKey(first.FirstDiskId, first.SecondDiskId));
        EXPECT_EQ(SavedBytes(model), bytes);
    }

    // A bond of a disk with itself is dropped.
    {
        std::vector<char> damaged = bytes;
        WriteInt32At(damaged, FirstBondField(starts, 4), first.FirstDiskId);
        CPreModel model;
        CDataStream stream = StreamOf(damaged);
        ASSERT_TRUE(model.Load(stream));
        EXPECT_EQ(model.GetBondStore().GetImpl()->GetBonds().size(), sourceBonds.size() - 1);
    }
}

TEST(ProjectFile, NextIdsStayAboveEveryIdRead)
{
    CPreModel source;
    PopulateModel(source, 10);
    const std::vector<char> bytes = SavedBytes(source);
    const std::vector<std::size_t> starts = SectionStarts(source);
    const CPreDiskStoreImpl& sourceDisks = *source.GetDiskStore().GetImpl();
    const int largestDisk = sourceDisks.GetDisks().rbegin()->first;

    std::vector<char> damaged = bytes;
    // The disk section ends with the three counters; the bond section with one.
    for (int counter = 0; counter < 3; ++counter)
        WriteInt32At(damaged, starts[11] - 15 + 5 * static_cast<std::size_t>(counter) + 1, 0);
    WriteInt32At(damaged, starts[12] - 5 + 1, 0);
    CPreModel model;
    CDataStream stream = StreamOf(damaged);
    ASSERT_TRUE(model.Load(stream));
    CPreDiskStoreImpl& disks = *model.GetDiskStore().GetImpl();
    EXPECT_GE(disks.GetNextDiskId(), largestDisk + 1);
    EXPECT_EQ(disks.GetNextMaterialGroupId(), 2);
    EXPECT_EQ(disks.GetNextFreeGroupId(), 1);
    EXPECT_EQ(model.GetBondStore().GetImpl()->GetNextGroupId(), 1);
    const int group = disks.ListMaterialGroups().front().first;
    const int newDisk = disks.AddDisk(50.0, 50.0, 1.0, group);
    EXPECT_GT(newDisk, largestDisk);
    EXPECT_EQ(disks.GetDiskCount(), sourceDisks.GetDiskCount() + 1);

    // A larger counter from the file is kept.
    CPreModel again;
    CDataStream original = StreamOf(bytes);
    ASSERT_TRUE(again.Load(original));
    EXPECT_EQ(again.GetDiskStore().GetImpl()->GetNextDiskId(), sourceDisks.GetNextDiskId());
    EXPECT_GT(sourceDisks.GetNextDiskId(), largestDisk + 1);
}

TEST(ProjectFile, RandomDamageNeverLeavesAHalfLoadedModel)
{
    CPreModel source;
    PopulateModel(source, 11);
    const std::vector<char> bytes = SavedBytes(source);
    CPreModel model;
    PopulateModel(model, 12);
    const std::vector<char> before = SavedBytes(model);
    std::uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int round = 0; round < 300; ++round)
    {
        std::vector<char> damaged = bytes;
        for (int flips = 1 + static_cast<int>(next() % 3); flips > 0; --flips)
            damaged[next() % damaged.size()] = static_cast<char>(next());
        CDataStream stream = StreamOf(damaged);
        if (model.Load(stream))
        {
            // Whatever loaded is a whole model: it saves and loads again.
            CDataStream again;
            model.Save(again);
            again.SetPosition(0);
            CPreModel copy;
            ASSERT_TRUE(copy.Load(again)) << round;
            CDataStream restore = StreamOf(before);
            ASSERT_TRUE(model.Load(restore));
        }
        ASSERT_EQ(SavedBytes(model), before) << round;
    }
}

} // namespace
