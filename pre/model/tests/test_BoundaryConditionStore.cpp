// The condition store: reserved conditions, ids, removal rules and the project section.
#include "CDataStream.h"
#include "CPreBoundaryConditionStore.h"
#include "CPreBoundaryConditionStoreImpl.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
// Checks a condition store from two sides: how it hands out, finds and removes ids, and the
// project section that SaveSection writes and LoadSection reads. A section is an int32 count
// followed by an id, a type id and the condition's own record for each entry, and several tests
// write those values by hand. Stores are compared by saving them again and comparing the bytes,
// which covers ids, names and values in one step. A failed load must leave both those bytes and
// the stream's read position as they were.
std::vector<unsigned char> Bytes(const CDataStream& s)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.Data());
    return {p, p + s.Size()};
}

// Serves as the equality test for stores. The next id is not part of a section, so tests that care
// about it check GetNextId as well.
std::vector<unsigned char> SectionBytes(const CPreBoundaryConditionStore& store)
{
    CDataStream s;
    store.GetImpl()->SaveSection(s);
    return Bytes(s);
}

// A store holding one condition of every kind, each edited away from its defaults where it has
// a pair, plus a gap in the ids left by a removal.
void Fill(CPreBoundaryConditionStore& store)
{
    // Ids run from 0 in step with the type ids, so the condition with id n is of kind n.
    for (int typeId = 0; typeId < CBoundaryConditionBase::kTypeCount; ++typeId)
    {
        auto condition = CreateBoundaryCondition(typeId);
        condition->SetName("condition " + std::to_string(typeId));
        // Kinds without a pair refuse this, and kinds without group ids refuse the next call; the
        // results are ignored because both are expected here.
        condition->SetPair(typeId, -typeId);
        condition->SetGroupIds({typeId, typeId + 1});
        store.Add(std::move(condition));
    }
    store.Remove(3);
}

TEST(ConditionStore, ANewStoreHoldsTheTwoReservedContactChoices)
{
    CPreBoundaryConditionStore store;
    EXPECT_EQ(store.GetAllIds(), (std::vector<int>{-2, -1}));
    const auto* cleared = store.GetAs<CBCInitDiskDiskContact>(-1);
    const auto* saved = store.GetAs<CBCInitDiskDiskContact>(-2);
    ASSERT_NE(cleared, nullptr);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(cleared->GetName(), "BC");
    EXPECT_EQ(saved->GetName(), "BC");
    EXPECT_TRUE(cleared->GetClearFlag());
    EXPECT_FALSE(saved->GetClearFlag());
    EXPECT_EQ(store.GetAll(), (std::vector<CBoundaryConditionBase*>{store.Get(-2), store.Get(-1)}));
}

TEST(ConditionStore, IdsStartAtZeroAndAreNeverHandedOutTwice)
{
    CPreBoundaryConditionStore store;
    EXPECT_EQ(store.Add(std::make_unique<CBCGravityField>()), 0);
    EXPECT_EQ(store.Add(std::make_unique<CBCInitLoad>()), 1);
    EXPECT_TRUE(store.Remove(1));
    // Id 1 is free again, yet the counter has moved on to 2, so an id kept elsewhere cannot come
    // to mean another condition.
    EXPECT_EQ(store.Add(std::make_unique<CBCInitLoad>()), 2);
    EXPECT_EQ(store.GetAllIds(), (std::vector<int>{-2, -1, 0, 2}));
    EXPECT_NE(store.GetAs<CBCGravityField>(0), nullptr);
    EXPECT_EQ(store.GetAs<CBCInitLoad>(0), nullptr) << "GetAs checks the kind";
}

TEST(ConditionStore, AbsentIdsAreNeverAnError)
{
    CPreBoundaryConditionStore store;
    EXPECT_EQ(store.Get(-100), nullptr);
    EXPECT_EQ(store.Get(0), nullptr);
    EXPECT_FALSE(store.Remove(CPreBoundaryConditionStore::kNoCondition));
    EXPECT_FALSE(store.Remove(5));
    EXPECT_EQ(store.GetAllIds().size(), 2u);
}

TEST(ConditionStore, TheReservedConditionsCannotBeRemoved)
{
    CPreBoundaryConditionStore store;
    EXPECT_FALSE(store.Remove(-1));
    EXPECT_FALSE(store.Remove(-2));
    EXPECT_EQ(store.GetAllIds(), (std::vector<int>{-2, -1}));
}

TEST(ConditionStore, ANullConditionIsNotStored)
{
    CPreBoundaryConditionStore store;
    EXPECT_EQ(store.Add(nullptr), CPreBoundaryConditionStore::kNoCondition);
    EXPECT_EQ(store.GetNextId(), 0);
    EXPECT_EQ(store.GetAllIds().size(), 2u);
}

TEST(ConditionStore, ClearEmptiesAllAndEnsureRestoresOnlyWhatIsMissing)
{
    CPreBoundaryConditionStore store;
    store.Add(std::make_unique<CBCGravityField>());
    store.Clear();
    EXPECT_TRUE(store.GetAllIds().empty());
    EXPECT_EQ(store.GetNextId(), 0);

    // Goes past Add to place a condition on a reserved id. Its clear flag is false by default,
    // whereas the store's own -1 has it set, so the flag shows below whether
    // EnsureReservedConditions kept this object or made a new one.
    store.GetImpl()->Insert(-1, std::make_unique<CBCInitDiskDiskContact>());
    store.Get(-1)->SetName("kept");
    store.EnsureReservedConditions();
    EXPECT_EQ(store.GetAllIds(), (std::vector<int>{-2, -1}));
    EXPECT_EQ(store.Get(-1)->GetName(), "kept");
    EXPECT_FALSE(store.GetAs<CBCInitDiskDiskContact>(-1)->GetClearFlag()) << "a present -1 is not replaced";
    EXPECT_EQ(store.Add(std::make_unique<CBCGravityField>()), 0);
}

TEST(ConditionStore, InsertKeepsTheNextIdAboveEveryId)
{
    CPreBoundaryConditionStore store;
    store.GetImpl()->Insert(7, std::make_unique<CBCGravityField>());
    EXPECT_EQ(store.Add(std::make_unique<CBCGravityField>()), 8);
    // INT_MAX has no successor, as adding one would overflow, so the next Add must refuse. The
    // store then holds -2, -1, 7, 8 and INT_MAX.
    store.GetImpl()->Insert(INT_MAX, std::make_unique<CBCGravityField>());
    EXPECT_EQ(store.Add(std::make_unique<CBCGravityField>()), CPreBoundaryConditionStore::kNoCondition)
        << "no id is left to hand out; nothing is overwritten";
    EXPECT_EQ(store.GetAllIds().size(), 5u);
}

TEST(ConditionSection, RoundTripReplacesTheContentOfAnotherStore)
{
    CPreBoundaryConditionStore source;
    Fill(source);
    source.GetAs<CBCInitDiskDiskContact>(-1)->SetName("clear");
    CDataStream s;
    source.GetImpl()->SaveSection(s);

    CPreBoundaryConditionStore target;
    target.Add(std::make_unique<CBCGravityField>());
    target.Clear();
    // Ids 0 to 39 would outlast the source's 0 to 14 if loading merged instead of replacing, and
    // the counter would stay at 40 rather than drop to 15.
    for (int i = 0; i < 40; ++i)
        target.Add(std::make_unique<CBCInitVelocity>());
    ASSERT_TRUE(target.GetImpl()->LoadSection(s));
    EXPECT_TRUE(s.AtEnd());
    EXPECT_EQ(target.GetAllIds(), source.GetAllIds());
    EXPECT_EQ(SectionBytes(target), SectionBytes(source));
    EXPECT_EQ(target.GetNextId(), 15);
    EXPECT_EQ(target.Get(-1)->GetName(), "clear");
    EXPECT_EQ(target.Get(9)->GetTypeId(), 9);
}

TEST(ConditionSection, ASectionWithOnlyTheReservedPairLeavesNextIdZero)
{
    CPreBoundaryConditionStore source;
    CDataStream s;
    source.GetImpl()->SaveSection(s);
    CPreBoundaryConditionStore target;
    Fill(target);
    ASSERT_TRUE(target.GetImpl()->LoadSection(s));
    EXPECT_EQ(target.GetAllIds(), (std::vector<int>{-2, -1}));
    EXPECT_EQ(target.GetNextId(), 0);
}

TEST(ConditionSection, MissingReservedConditionsAreAddedAfterLoading)
{
    CDataStream s;
    // One entry with id 4 and type id 7; neither reserved condition is in the section.
    s.WriteInt32(1);
    s.WriteInt32(4);
    s.WriteInt32(7);
    CBCGravityField().Save(s);
    CPreBoundaryConditionStore target;
    ASSERT_TRUE(target.GetImpl()->LoadSection(s));
    EXPECT_EQ(target.GetAllIds(), (std::vector<int>{-2, -1, 4}));
    EXPECT_TRUE(target.GetAs<CBCInitDiskDiskContact>(-1)->GetClearFlag());
    EXPECT_EQ(target.GetNextId(), 5);
}

TEST(ConditionSection, EveryTruncationFailsAndLeavesTheStoreAsItWas)
{
    CPreBoundaryConditionStore source;
    Fill(source);
    CDataStream full;
    source.GetImpl()->SaveSection(full);

    CPreBoundaryConditionStore target;
    target.Add(std::make_unique<CBCConstantLoad>());
    const auto before = SectionBytes(target);
    // Each proper prefix is tried, so cuts fall inside the count, between fields and inside
    // records. Many come after complete entries, which means the loader cannot put entries into
    // the store for good before the whole section has been read.
    for (std::size_t cut = 0; cut < full.Size(); ++cut)
    {
        CDataStream s;
        s.Assign(full.Data(), cut);
        EXPECT_FALSE(target.GetImpl()->LoadSection(s)) << "cut at " << cut;
        EXPECT_EQ(s.Position(), 0u);
        EXPECT_EQ(SectionBytes(target), before) << "cut at " << cut;
    }
    EXPECT_EQ(target.GetNextId(), 1);
}

struct HostileSection
{
    const char* what;
    std::function<void(CDataStream&)> write;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HostileSection; otherwise failures show raw bytes.
void PrintTo(const HostileSection& h, std::ostream* os) { *os << h.what; }

class ConditionSectionHostile : public ::testing::TestWithParam<HostileSection>
{
};

TEST_P(ConditionSectionHostile, IsRefusedWithoutChangingTheStore)
{
    CDataStream s;
    GetParam().write(s);
    CPreBoundaryConditionStore target;
    target.Add(std::make_unique<CBCInitDisplacement>());
    const auto before = SectionBytes(target);
    EXPECT_FALSE(target.GetImpl()->LoadSection(s));
    EXPECT_EQ(SectionBytes(target), before);
    EXPECT_EQ(s.Position(), 0u);
}

// Test names take the index because GoogleTest allows only letters, digits and underscores in
// them, and the labels contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConditionSectionHostile,
    ::testing::Values(HostileSection{"empty stream", [](CDataStream&) {}},
                      HostileSection{"count of another kind", [](CDataStream& s) { s.WriteDouble(1); }},
                      HostileSection{"negative count", [](CDataStream& s) { s.WriteInt32(-1); }},
                      HostileSection{"huge count",
                                     [](CDataStream& s) {
                                         // The single entry after the count is valid, so the load
                                         // has to fail on the count itself or on running out of
                                         // data.
                                         s.WriteInt32(INT_MAX);
                                         s.WriteInt32(0);
                                         s.WriteInt32(7);
                                         CBCGravityField().Save(s);
                                     }},
                      HostileSection{"unknown type id",
                                     [](CDataStream& s) {
                                         s.WriteInt32(1);
                                         s.WriteInt32(0);
                                         s.WriteInt32(15);
                                         CBCGravityField().Save(s);
                                     }},
                      HostileSection{"reserved id of another kind",
                                     [](CDataStream& s) {
                                         s.WriteInt32(1);
                                         // Id -1 belongs to a CBCInitDiskDiskContact; accepting a
                                         // gravity condition there would make a typed lookup of -1
                                         // return null.
                                         s.WriteInt32(-1);
                                         s.WriteInt32(7);
                                         CBCGravityField().Save(s);
                                     }},
                      HostileSection{"record of another kind",
                                     [](CDataStream& s) {
                                         s.WriteInt32(1);
                                         s.WriteInt32(0);
                                         // Type 6 reads a name, two doubles and a flag. A gravity
                                         // record supplies the first three, so only the last read
                                         // fails, and the whole section must still be refused.
                                         s.WriteInt32(6);
                                         CBCGravityField().Save(s); // no average flag follows
                                     }}),
    [](const ::testing::TestParamInfo<HostileSection>& info) { return "Case" + std::to_string(info.index); });

TEST(ConditionSection, ALaterEntryWithTheSameIdReplacesTheEarlierOne)
{
    CDataStream s;
    s.WriteInt32(2);
    // Both entries carry id 3, first as gravity (7), then as an initial displacement (4). The
    // count is 2 but one condition results, so the count cannot be taken as the number of ids
    // stored.
    for (int typeId : {7, 4})
    {
        s.WriteInt32(3);
        s.WriteInt32(typeId);
        CreateBoundaryCondition(typeId)->Save(s);
    }
    CPreBoundaryConditionStore target;
    ASSERT_TRUE(target.GetImpl()->LoadSection(s));
    EXPECT_NE(target.GetAs<CBCInitDisplacement>(3), nullptr);
    EXPECT_EQ(target.GetAllIds(), (std::vector<int>{-2, -1, 3}));
}
} // namespace
