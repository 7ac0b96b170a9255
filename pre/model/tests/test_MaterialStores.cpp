// The four material stores: ids, copies, renames, field operations by position and the record
// layouts.
#include "CDataStream.h"
#include "CPreMaterialStores.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace
{

// GoogleTest builds a fresh fixture for each test and each store type, so store starts empty and
// the literal ids in the tests count from 0.
template <class TStore> class MaterialStoreIds : public ::testing::Test
{
protected:
    TStore store;
};

using AllStores =
    ::testing::Types<CPreDiskMaterialStore, CPreLineMaterialStore, CPreBondMaterialStore, CPreBoltMaterialStore>;
TYPED_TEST_SUITE(MaterialStoreIds, AllStores);

// One store goes through a single sequence here, so the expected ids depend on the order of the
// calls above them. Inserting another successful add or copy shifts the ids that follow.
TYPED_TEST(MaterialStoreIds, IdsOnlyGrowAndAbsentIdsAreNoError)
{
    // The fixture is a template, so its members are reached through this->; a plain store would
    // not be found by name lookup.
    auto& s = this->store;
    EXPECT_EQ(s.AddMaterial("a"), 0);
    EXPECT_EQ(s.AddMaterial("a"), 1); // names need not be unique
    EXPECT_TRUE(s.RemoveMaterial(0));
    EXPECT_FALSE(s.RemoveMaterial(0));
    // Two adds used ids 0 and 1. Removing 0 does not free it, so the next id is 2 and an old id
    // can't come to mean another material.
    EXPECT_EQ(s.AddMaterial("b"), 2);

    EXPECT_EQ(s.CopyMaterial(42, "x"), -1);
    EXPECT_EQ(s.AddMaterial("c"), 3); // a failed copy used no id
    EXPECT_FALSE(s.RenameMaterial(42, "x"));
    // Material 1 exists, so the empty name alone is the reason for the refusal.
    EXPECT_FALSE(s.RenameMaterial(1, ""));
    EXPECT_TRUE(s.RenameMaterial(1, "renamed"));
    EXPECT_FALSE(s.SetCustomVariables(42, {{"k", 1.0}}));
    EXPECT_FALSE(s.HasMaterial(0));
    EXPECT_TRUE(s.HasMaterial(1));
    EXPECT_EQ(s.GetMaterial(42), nullptr);

    // The list is expected in ascending id order, with a gap where id 0 was removed.
    const std::vector<std::pair<int, std::string>> expected{{1, "renamed"}, {2, "b"}, {3, "c"}};
    EXPECT_EQ(s.ListMaterials(), expected);

    s.Clear();
    EXPECT_TRUE(s.ListMaterials().empty());
    // Clear starts the numbering again at 0, which removing single materials does not do.
    EXPECT_EQ(s.AddMaterial("again"), 0);
}

TYPED_TEST(MaterialStoreIds, CopyTakesEveryFieldUnderTheNewName)
{
    auto& s = this->store;
    const int id = s.AddMaterial("orig");
    // Find gives write access to the record itself, so the test can fill fields directly before
    // copying.
    auto* record = s.GetImpl()->Find(id);
    record->CustomVariables = {{"p", 1.5}, {"q", -2.0}};
    // The branch must be if constexpr: a record type without columns lacks the members used
    // inside, and the discarded branch is then not instantiated for it.
    if constexpr (TypeParam::Material::kColumnCount > 0)
    {
        record->DistributionMode = 0;
        record->Columns[0] = {1.0, 2.0, 3.0};
        record->ColumnCustomVariables = {{"c", {4.0, 5.0}}};
    }
    // The call replaces the whole map instead of merging into it: p and q from above are gone and
    // a single entry is left for the copy to take.
    ASSERT_TRUE(s.SetCustomVariables(id, {{"only", 7.0}}));
    const int copy = s.CopyMaterial(id, "copy");
    ASSERT_EQ(copy, 1);
    const auto* copied = s.GetMaterial(copy);
    EXPECT_EQ(copied->Name, "copy");
    EXPECT_EQ(copied->CustomVariables, (std::map<std::string, double>{{"only", 7.0}}));
    if constexpr (TypeParam::Material::kColumnCount > 0)
    {
        EXPECT_EQ(copied->DistributionMode, 0);
        EXPECT_EQ(copied->Columns[0], (std::vector<double>{1.0, 2.0, 3.0}));
        EXPECT_EQ(copied->ColumnCustomVariables.at("c"), (std::vector<double>{4.0, 5.0}));
    }
    // The new name goes to the copy alone; the source record keeps its own.
    EXPECT_EQ(s.GetMaterial(id)->Name, "orig");
}

TEST(MaterialStores, DefaultsAndPositionalFields)
{
    CPreDiskMaterialStore disk;
    const int d = disk.AddMaterial("d");
    EXPECT_EQ(disk.GetDensity(d), 2200.0);
    EXPECT_EQ(disk.GetYoungModulus(d), 1e10);
    EXPECT_EQ(disk.GetFrictionalCoefficient(d), 0.2);
    EXPECT_EQ(disk.GetVelocityReductionIndex(d), 0.0);
    EXPECT_EQ(disk.GetAntiRollingCoefficient(d), 0.0);
    EXPECT_EQ(disk.GetCohesion(d), 0.0);
    // Reading a field of an absent id gives 0.0, which a caller can't tell from a stored zero such
    // as the default cohesion.
    EXPECT_EQ(disk.GetDensity(99), 0.0);
    disk.SetDensity(99, 5.0); // ignored
    disk.SetCohesion(d, 3.0);
    EXPECT_EQ(disk.GetMaterial(d)->Cohesion, 3.0);

    CPreLineMaterialStore line;
    const int l = line.AddMaterial("l");
    // The line store's accessors work by position, and its record starts one field later than the
    // accessor names suggest. The value given to SetDensity lands in YoungModulus, and so on up to
    // SetVelocityReductionIndex, which lands in AntiRollingCoefficient. The four different values
    // 11 to 14 make any other mapping show.
    line.SetDensity(l, 11.0);
    line.SetYoungModulus(l, 12.0);
    line.SetFrictionalCoefficient(l, 13.0);
    line.SetVelocityReductionIndex(l, 14.0);
    const CPreLineMaterial* lm = line.GetMaterial(l);
    EXPECT_EQ(lm->YoungModulus, 11.0);
    EXPECT_EQ(lm->FrictionalCoefficient, 12.0);
    EXPECT_EQ(lm->VelocityReductionIndex, 13.0);
    EXPECT_EQ(lm->AntiRollingCoefficient, 14.0);

    CPreBondMaterialStore bond;
    const int b = bond.AddMaterial("b");
    EXPECT_EQ(bond.GetBondType(b), 0);
    EXPECT_EQ(bond.GetBondCBB(b), 1);
    // The type is not stored as given: 5 reads back as 1.
    bond.SetBondType(b, 5);
    EXPECT_EQ(bond.GetBondType(b), 1);
    bond.SetBondCBB(b, 0);
    EXPECT_EQ(bond.GetBondCBB(b), 0);
    bond.SetYoungModulus(b, 3e9); // the one stiffness the tree shows as YoungModulus or ElasticFactor
    EXPECT_EQ(bond.GetMaterial(b)->Stiffness, 3e9);
    EXPECT_EQ(bond.GetYoungModulus(b), 3e9);
    // Prestress has no field of its own in the bond record; it shares VelocityReductionIndex, so
    // writing one changes the other.
    bond.SetPrestress(b, 0.5);
    EXPECT_EQ(bond.GetMaterial(b)->VelocityReductionIndex, 0.5);
    // Type 0 is a valid value and the default, so an absent id is reported as -1.
    EXPECT_EQ(bond.GetBondType(99), -1);

    CPreBoltMaterialStore bolt;
    const int t = bolt.AddMaterial("t");
    EXPECT_EQ(bolt.GetDensity(t), 0.018);
    EXPECT_EQ(bolt.GetYoungModulus(t), 2e11);
    EXPECT_EQ(bolt.GetYieldStrength(t), 8e8);
    EXPECT_EQ(bolt.GetAntiRollingCoefficient(t), 9e8);
    EXPECT_EQ(bolt.GetCohesion(t), 0.3);
    bolt.SetVelocityReductionIndex(t, 0.7);
    EXPECT_EQ(bolt.GetMaterial(t)->VelocityReductionIndex, 0.7);
    EXPECT_EQ(bolt.GetBoltType(99), -1);
}

// Saves the source, loads it into another store and saves that again. Comparing the two byte
// sequences covers whatever the section holds without naming its fields. A failed ASSERT leaves
// this helper but not the test that called it.
template <class TImpl> void ExpectSectionRoundTrip(TImpl& source)
{
    CDataStream stream;
    source.SaveSection(stream);
    stream.WriteInt32(12345); // whatever follows stays unread
    stream.SetPosition(0);
    TImpl target;
    // Loading must drop this record. If it were merged with the loaded ones, the second save would
    // differ from the first.
    target.AddMaterial("to be replaced");
    ASSERT_TRUE(target.LoadSection(stream));
    int next = 0;
    ASSERT_TRUE(stream.ReadInt32(next));
    EXPECT_EQ(next, 12345);
    CDataStream again;
    target.SaveSection(again);
    // The first stream also holds the trailing 12345, which takes 5 bytes: one tag byte and four
    // for the INT32.
    ASSERT_EQ(again.Size(), stream.Size() - 5);
    EXPECT_EQ(0, std::memcmp(again.Data(), stream.Data(), again.Size()));
}

TEST(MaterialStores, SectionsRoundTripAndIdsSetTheNextId)
{
    CPreDiskMaterialStoreImpl disks;
    for (int i = 0; i < 8; ++i)
        disks.AddMaterial("m" + std::to_string(i));
    // Leaves ids 0, 3 and 7, so the section has gaps and ids can't be rebuilt from the position of
    // a record.
    for (int id : {1, 2, 4, 5, 6})
        disks.RemoveMaterial(id);
    CPreDiskMaterial* m = disks.Find(3);
    m->DistributionMode = 0;
    m->Name = "名字";
    // Column c gets c + 1 values of 0.5 * c, for example six values of 2.5 in column 5. As the
    // lengths differ, columns that were swapped or shifted would be noticed.
    for (std::size_t c = 0; c < m->Columns.size(); ++c)
        m->Columns[c] = std::vector<double>(c + 1, 0.5 * static_cast<double>(c));
    m->CustomVariables = {{"a", 1.0}};
    m->ColumnCustomVariables = {{"b", {1.0, 2.0}}};
    ExpectSectionRoundTrip(disks);

    CDataStream stream;
    disks.SaveSection(stream);
    stream.SetPosition(0);
    CPreDiskMaterialStoreImpl loaded;
    ASSERT_TRUE(loaded.LoadSection(stream));
    // The next id is derived from the highest loaded id: 7 + 1 = 8.
    EXPECT_EQ(loaded.GetNextId(), 8); // ids 0, 3 and 7
    EXPECT_EQ(loaded.Find(3)->Columns[5].size(), 6u);

    CPreLineMaterialStoreImpl lines;
    lines.AddMaterial("l");
    lines.Find(0)->Columns[3] = {9.0};
    ExpectSectionRoundTrip(lines);
    CPreBondMaterialStoreImpl bonds;
    bonds.AddMaterial("b");
    bonds.Find(0)->CustomVariables = {{"x", 2.0}};
    bonds.Find(0)->Columns[0] = {1.0};
    ExpectSectionRoundTrip(bonds);
    CPreBoltMaterialStoreImpl bolts;
    bolts.AddMaterial("t");
    ExpectSectionRoundTrip(bolts);

    CPreBoltMaterialStoreImpl empty;
    CDataStream none;
    empty.SaveSection(none);
    none.SetPosition(0);
    // A section with no materials is valid. Loading it empties bolts, which held one material, and
    // sets its next id back to 0.
    ASSERT_TRUE(bolts.LoadSection(none));
    EXPECT_EQ(bolts.GetNextId(), 0);
    EXPECT_TRUE(bolts.GetMaterials().empty());
}

// The bond record writes its custom variables before its columns: a reader with the disk
// order would fail on it.
TEST(MaterialStores, BondRecordLayoutPutsCustomVariablesBeforeColumns)
{
    CPreBondMaterial bond;
    bond.Name = "b";
    CDataStream stream;
    SaveMaterialRecord(stream, bond);
    // STRING (tag, INT32 length, 1 byte), INT32 x3 (15), DOUBLE x6 (54), then the MAP tag 9.
    ASSERT_GT(stream.Size(), 7u + 15u + 54u);
    // The offset is 7 + 15 + 54 = 76, the first byte behind the scalar fields. A column written
    // first would put the VECTOR tag 7 here.
    EXPECT_EQ(static_cast<unsigned char>(stream.Data()[7 + 15 + 54]), 9u);
    CDataStream disk;
    SaveMaterialRecord(disk, CPreDiskMaterial{});
    // STRING (6), INT32 (5), DOUBLE x6 (54), then the first VECTOR tag 7.
    EXPECT_EQ(static_cast<unsigned char>(disk.Data()[6 + 5 + 54]), 7u);
}

TEST(MaterialStores, DamagedSectionsLeaveTheStoreAsItWas)
{
    CPreDiskMaterialStoreImpl source;
    source.AddMaterial("a");
    source.AddMaterial("b");
    CDataStream good;
    source.SaveSection(good);

    // Tries every proper prefix of the section, from no bytes to one byte short, so the data ends
    // once at each possible place.
    for (std::size_t cut = 0; cut < good.Size(); ++cut)
    {
        CDataStream stream;
        stream.Assign(good.Data(), cut);
        CPreDiskMaterialStoreImpl target;
        target.AddMaterial("kept");
        EXPECT_FALSE(target.LoadSection(stream)) << cut;
        // A failed load also puts the stream back where it started, so the caller can go on from a
        // known position.
        EXPECT_EQ(stream.Position(), 0u);
        ASSERT_EQ(target.GetMaterials().size(), 1u);
        EXPECT_EQ(target.Find(0)->Name, "kept");
        EXPECT_EQ(target.GetNextId(), 1);
    }

    // The section really holds two records. -1 is no count, 3 asks for one record more than there
    // is, and the two huge values must be refused as well, not taken as the number of records to
    // expect.
    for (int count : {-1, 3, 1 << 30, INT32_MAX})
    {
        CDataStream stream;
        stream.WriteInt32(count);
        // Skips the 5 bytes of the original count (tag and INT32), so the forged count is the sole
        // difference from a good section.
        stream.WriteRaw(good.Data() + 5, good.Size() - 5);
        stream.SetPosition(0);
        CPreDiskMaterialStoreImpl target;
        EXPECT_FALSE(target.LoadSection(stream)) << count;
    }

    CDataStream negativeId;
    // Count, id and record are complete and in the order a section has, which leaves the id of -4
    // as the reason for the refusal.
    negativeId.WriteInt32(1);
    negativeId.WriteInt32(-4);
    SaveMaterialRecord(negativeId, CPreDiskMaterial{});
    negativeId.SetPosition(0);
    CPreDiskMaterialStoreImpl target;
    EXPECT_FALSE(target.LoadSection(negativeId));
}

} // namespace
