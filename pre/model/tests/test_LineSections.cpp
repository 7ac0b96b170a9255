// The project-file sections of the four line-element stores: round trips, and short, corrupt and
// hostile sections that must fail without touching the store.
#include "CDataStream.h"
#include "LineKinds.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <set>

namespace
{
// Gives an element values other than its defaults in every field the section stores, and in one
// field it does not store (which must come back as the default).
void Scribble(CPreFixedLine& line, int seed) { line.LineParameters = {9.0, 9.0, 1.0 + seed, 2.0, 3.0, 4.0}; }

void Scribble(CPreMovableLine& line, int seed)
{
    // LineParameters[0] is not stored in the section and must come back as 0. LineParameters[2] is
    // stored and carries the seed, which the round trip checks.
    line.LineParameters = {9.0, 9.0, 1.0 + seed, 2.0, 3.0, 4.0};
    line.MoveMode = 3;
    line.ModeParameter = {1.5, 2.5, 3.5, 4.5, 5.5, 6.5 + seed};
    line.ModeFlag = false;
    line.UseModeLoad = 1;
    line.ModeLoadVx = -7.0;
    line.ModeLoadVy = 8.0;
    line.ReservedInt = 11;
    line.EndVelocity1X = 0.1;
    line.EndVelocity1Y = 0.2;
    line.EndVelocity2X = 0.3;
    line.EndVelocity2Y = 0.4;
    line.StartTime = 2.0;
    line.EndTime = 20.0;
}

void Scribble(CPreJoint& joint, int seed)
{
    joint.JointWidth = 0.02 + seed;
    joint.FrictionFactor = 0.6;
    joint.YoungModulus = 3e9;
}

void Scribble(CPreBolt& bolt, int seed)
{
    bolt.BoltType = 0;
    bolt.Diameter = 0.03 + seed;
    bolt.YoungModulus = 2e11;
    bolt.PoissonRatio = 0.3;
    bolt.YieldStrength = 4e8;
    bolt.TensileStrength = 5e8;
    bolt.UltimateElongation = 0.1;
    bolt.Prestress = 1e5;
    bolt.VelocityReductionIndex = 0.5;
    bolt.ExtraParameters[1] = 9.0;
}

template <class Kind> class LineSection : public ::testing::Test
{
protected:
    using Store = typename Kind::Store;

    // Two groups, five elements of which two are deleted, a renamed group, materials, a selection.
    static void Fill(CPreModel& model)
    {
        Store& store = Kind::Of(model);
        auto* impl = Kind::ImplOf(model.GetContext());
        const int a = store.AddGroup("A");
        const int b = store.AddGroup("B");
        store.AddGroup("gone");
        // The group named gone has id 2. Deleting it leaves a gap below the group counter, which
        // must still be saved as 3.
        store.DeleteGroup(2);
        // Even ids go to b and odd ids to a. After 1 and 4 are deleted, b holds 0 and 2, a holds
        // 3, and the next element id is 5.
        for (int i = 0; i < 5; ++i)
            Kind::Add(store, i, 0, i + 0.5, 1, i % 2 ? a : b);
        Kind::Delete(store, {1, 4});
        store.RenameGroup(b, "B renamed");
        // The call is not instantiated for kinds without a material, so their stores need not
        // offer SetGroupMaterial.
        if constexpr (Kind::kHasMaterial)
            store.SetGroupMaterial(b, 3);
        // Uses the id as seed, so each surviving element differs from the others and a mix-up
        // between records shows.
        for (int id : {0, 2, 3})
            Scribble(*impl->FindElement(id), id);
        store.SelectAll(a);
        if constexpr (std::is_same_v<Kind, BoltKind>)
        {
            CPreOldBolt old;
            old.PieceMarker = -2;
            old.StateValues[18] = 7.0;
            impl->AppendOldBolt(old);
        }
    }

    static std::string SectionOf(CPreModel& model)
    {
        CDataStream stream;
        Kind::ImplOf(model.GetContext())->SaveSection(stream);
        return {stream.Data(), stream.Size()};
    }

    CPreModel source;
    CPreModel target;
};

struct KindNames
{
    template <class Kind> static std::string GetName(int) { return Kind::kName; }
};

using Kinds = ::testing::Types<FixedLineKind, MovableLineKind, JointKind, BoltKind>;
TYPED_TEST_SUITE(LineSection, Kinds, KindNames);

TYPED_TEST(LineSection, RoundTripsIntoAStoreThatHeldOtherData)
{
    this->Fill(this->source);
    auto& targetStore = TypeParam::Of(this->target);
    targetStore.AddGroup("old");
    // Group 0 and element 0 exist in both models, so leftovers of the old content would clash with
    // the loaded ids.
    TypeParam::Add(targetStore, 0, 0, 9, 9, 0);

    const std::string bytes = this->SectionOf(this->source);
    CDataStream stream;
    stream.Assign(bytes.data(), bytes.size());
    auto* impl = TypeParam::ImplOf(this->target.GetContext());
    ASSERT_TRUE(impl->LoadSection(stream));
    EXPECT_TRUE(stream.AtEnd());

    // Saving the loaded store again must give the same bytes, which covers the stored fields
    // without naming them one by one.
    EXPECT_EQ(this->SectionOf(this->target), bytes) << "every stored field, table and counter";
    EXPECT_EQ(targetStore.ListGroups(), TypeParam::Of(this->source).ListGroups());
    // The counters come from the section and not from what is left: element 4 and group 2 were
    // deleted, yet 5 and 3 stand.
    EXPECT_EQ(impl->GetNextElementId(), 5);
    EXPECT_EQ(impl->GetNextGroupId(), 3);
    EXPECT_EQ(IdsOf(TypeParam::Members(targetStore, 1)), (std::vector<int>{0, 2}));
    const auto* e = impl->FindElement(2);
    EXPECT_EQ(e->Selected, 0) << "selection is not kept";
    EXPECT_DOUBLE_EQ(e->Length, std::hypot(0.5, 1.0)) << "the line equation is recomputed";
    EXPECT_NE(e->NormalX, 0.0);
    if constexpr (std::is_same_v<TypeParam, BoltKind>)
    {
        EXPECT_EQ(e->ExtraParameters[1], 0.0) << "not stored";
        // Element 2 was filled with seed 2, so the diameter is 0.03 + 2. In the same way the other
        // kinds expect 0.02 + 2, 1.0 + 2 and 6.5 + 2.
        EXPECT_EQ(e->Diameter, 2.03);
        ASSERT_EQ(impl->GetOldBolts().size(), 1u);
        EXPECT_EQ(impl->GetOldBolts()[0].PieceMarker, -2);
        EXPECT_EQ(impl->GetOldBolts()[0].StateValues[18], 7.0);
    }
    else if constexpr (std::is_same_v<TypeParam, JointKind>)
    {
        EXPECT_EQ(e->JointWidth, 2.02);
    }
    else
    {
        EXPECT_EQ(e->LineParameters[0], 0.0) << "not stored";
        EXPECT_EQ(e->LineParameters[2], 3.0);
        EXPECT_EQ(e->MaterialId, 3);
    }
    if constexpr (std::is_same_v<TypeParam, MovableLineKind>)
    {
        EXPECT_EQ(e->ModeParameter[5], 8.5);
        EXPECT_FALSE(e->ModeFlag);
        EXPECT_EQ(e->ReservedInt, 11);
        EXPECT_EQ(e->EndTime, 20.0);
    }
}

TYPED_TEST(LineSection, EveryShortSectionFailsAndChangesNothing)
{
    this->Fill(this->source);
    const std::string bytes = this->SectionOf(this->source);
    auto& targetStore = TypeParam::Of(this->target);
    targetStore.AddGroup("old");
    TypeParam::Add(targetStore, 0, 0, 9, 9, 0);
    const std::string before = this->SectionOf(this->target);
    auto* impl = TypeParam::ImplOf(this->target.GetContext());

    // Tries each proper prefix, from no bytes to one byte short, so the section may break off
    // inside a record, a table or a counter.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
    {
        CDataStream stream;
        stream.Assign(bytes.data(), cut);
        EXPECT_FALSE(impl->LoadSection(stream)) << cut;
        // A failed load puts the stream back where it started, so the caller can still read the
        // section from its beginning.
        EXPECT_EQ(stream.Position(), 0u) << cut;
    }
    EXPECT_EQ(this->SectionOf(this->target), before);
}

TYPED_TEST(LineSection, HostileCountsAndTagsFail)
{
    auto* impl = TypeParam::ImplOf(this->target.GetContext());
    // Fifty integers follow, far too few for either positive count, and -1 is no count at all. The
    // load has to fail on the count itself or on running out of data.
    for (int count : {INT_MAX, INT_MAX / 100, -1})
    {
        CDataStream stream;
        stream.WriteInt32(count);
        for (int i = 0; i < 50; ++i)
            stream.WriteInt32(i);
        EXPECT_FALSE(impl->LoadSection(stream)) << count;
    }
    CDataStream wrongTag;
    wrongTag.WriteDouble(0.0);
    EXPECT_FALSE(impl->LoadSection(wrongTag));
    EXPECT_EQ(impl->GetElementCount(), 0);
}

TYPED_TEST(LineSection, CorruptedBytesNeverBreakTheTables)
{
    this->Fill(this->source);
    const std::string bytes = this->SectionOf(this->source);
    auto& store = TypeParam::Of(this->target);
    auto* impl = TypeParam::ImplOf(this->target.GetContext());
    for (std::size_t at = 0; at < bytes.size(); ++at)
    {
        // These values set a byte to its extremes and to both sides of the sign bit, so ids and
        // counts can turn negative, huge or zero.
        for (unsigned char value : {0x00, 0x7f, 0x80, 0xff})
        {
            std::string corrupt = bytes;
            corrupt[at] = static_cast<char>(value);
            CDataStream stream;
            stream.Assign(corrupt.data(), corrupt.size());
            // Either outcome is allowed for a damaged section; the checks below apply when the
            // load accepts it. The target is reused, so it may carry the result of an earlier
            // pass.
            if (!impl->LoadSection(stream))
                continue;
            // Whatever loaded must be consistent: every element in the member set of its named
            // group, names unique, new ids above every loaded one.
            int members = 0;
            for (const auto& [groupId, name] : store.ListGroups())
            {
                ASSERT_EQ(store.GetGroupId(name), groupId) << at;
                for (const auto* e : TypeParam::Members(store, groupId))
                {
                    ASSERT_EQ(e->GroupId, groupId) << at;
                    ASSERT_GT(impl->GetNextElementId(), e->Id) << at;
                    ASSERT_GT(e->Length, 0.0) << at;
                    ++members;
                }
            }
            // The sum over the named groups must equal the element count, so no element is counted
            // twice or left outside a group.
            ASSERT_EQ(members, TypeParam::Count(store)) << at;
        }
    }
}

// Joint sections written field by field, to reach the table checks.
struct JointRecord
{
    int id;
    int group;
    double x1, y1, x2, y2;
};

// Writes the layout LoadSection expects: the record count, the records, the three tables and the
// two counters. The arguments are not checked against each other, which lets a test pass tables
// that disagree.
CDataStream JointSection(const std::vector<JointRecord>& records, const std::map<int, std::string>& names,
                         const std::map<std::string, int>& ids, const std::map<int, std::set<int>>& members, int nextId,
                         int nextGroupId)
{
    CDataStream stream;
    stream.WriteInt32(static_cast<int>(records.size()));
    for (const JointRecord& r : records)
    {
        stream.WriteInt32(r.id);
        stream.WriteInt32(r.group);
        stream.WriteInt32(-1);
        // After the end points come width, friction factor and modulus, at the values a new joint
        // gets by default.
        for (double v : {r.x1, r.y1, r.x2, r.y2, 0.01, 0.3, 1e9})
            stream.WriteDouble(v);
    }
    stream << names << ids << members;
    stream.WriteInt32(nextId);
    stream.WriteInt32(nextGroupId);
    return stream;
}

TEST(LineSectionTables, CountersAreRaisedAboveTheLargestIdsRead)
{
    CPreModel model;
    CPreJointStoreImpl& joints = *model.GetContext()->joints;
    // Joint 7 in group 4 is loaded with counters 2 and 1. Keeping those would hand out 7 a second
    // time later, so they are raised to 7 + 1 and 4 + 1.
    CDataStream stream = JointSection({{7, 4, 0, 0, 1, 0}}, {{4, "G"}}, {{"G", 4}}, {{4, {7}}}, 2, 1);
    ASSERT_TRUE(joints.LoadSection(stream));
    EXPECT_EQ(joints.GetNextElementId(), 8);
    EXPECT_EQ(joints.GetNextGroupId(), 5);
    EXPECT_EQ(model.GetJointStore().AddJoint(0, 1, 1, 1, 4), 8) << "a new joint never takes a loaded id";
}

TEST(LineSectionTables, MembersAreRebuiltFromTheRecords)
{
    CPreModel model;
    CPreJointStoreImpl& joints = *model.GetContext()->joints;
    // The member table names a joint that is not there and misses one that is; the zero-length
    // joint 3 is dropped.
    CDataStream stream = JointSection({{0, 0, 0, 0, 1, 0}, {1, 1, 0, 1, 1, 1}, {3, 1, 2, 2, 2, 2}},
                                      {{0, "A"}, {1, "B"}}, {{"A", 0}, {"B", 1}}, {{0, {0, 5}}, {9, {1}}}, 4, 2);
    // The records win over the member table: joint 1 says group 1, so the table's claim that it
    // belongs to 9 is dropped, as is the missing joint 5. Joint 3 runs from (2, 2) to (2, 2) and
    // is left out, which is why two remain.
    ASSERT_TRUE(joints.LoadSection(stream));
    EXPECT_EQ(IdsOf(joints.GetGroupMembers(0)), (std::vector<int>{0}));
    EXPECT_EQ(IdsOf(joints.GetGroupMembers(1)), (std::vector<int>{1}));
    EXPECT_EQ(joints.GetElementCount(), 2);
    EXPECT_EQ(joints.FindElement(3), nullptr);
    EXPECT_TRUE(joints.GetGroupMembers(9).empty()) << "a member set without a name is no group";
    EXPECT_EQ(joints.GetGroupId("B"), 1);
}

TEST(LineSectionTables, InconsistentTablesFail)
{
    struct Case
    {
        const char* name;
        CDataStream stream;
    };
    std::vector<Case> cases;
    cases.push_back({"a record in a group without a name",
                     JointSection({{0, 5, 0, 0, 1, 0}}, {{0, "A"}}, {{"A", 0}}, {{0, {}}}, 1, 1)});
    // A name can lead back to one id, so two groups called A cannot both be found by name.
    cases.push_back(
        {"two groups with one name", JointSection({}, {{0, "A"}, {1, "A"}}, {{"A", 0}}, {{0, {}}, {1, {}}}, 0, 2)});
    cases.push_back({"a negative element id", JointSection({{-4, 0, 0, 0, 1, 0}}, {{0, "A"}}, {{"A", 0}}, {}, 0, 1)});
    cases.push_back({"a negative group id", JointSection({}, {{-1, "A"}}, {{"A", -1}}, {}, 0, 0)});

    CPreModel model;
    CPreJointStore& store = model.GetJointStore();
    // Goes into a default group with id 0, so there is content a failed load could damage.
    store.AddJoint(0, 0, 1, 0, -1);
    for (Case& c : cases)
    {
        EXPECT_FALSE(model.GetContext()->joints->LoadSection(c.stream)) << c.name;
        EXPECT_EQ(c.stream.Position(), 0u) << c.name;
    }
    EXPECT_EQ(store.GetJointCount(), 1);
    EXPECT_EQ(store.GetGroupId("默认分组"), 0);
}
} // namespace
