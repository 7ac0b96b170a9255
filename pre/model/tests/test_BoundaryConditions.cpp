// The fifteen condition kinds: defaults, setters, record layout, round trips and short or foreign records.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "CBoundaryCondition.h"
#include "CDataStream.h"
#include "CPreBoundaryConditionStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <typeinfo>

namespace
{
// Runs the same checks over each condition kind from one table, then pins down details of single
// kinds. Kinds() gives a row per type id with the expected defaults and an edit that moves the
// condition away from them; the parameterised tests create conditions through the factory, edit
// them, save them and load the record into a fresh one. Flag and Table hide where a kind keeps its
// flag or time table, so the tests need not know the class. The later tests compare records with
// streams written by hand and check which setter calls are refused.
std::vector<unsigned char> Bytes(const CDataStream& s)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.Data());
    return {p, p + s.Size()};
}

// The stream comes back ready to be loaded from, as writing does not move the read position.
CDataStream Saved(const CBoundaryConditionBase& c)
{
    CDataStream s;
    c.Save(s);
    return s;
}

struct KindCase
{
    int typeId;
    const std::type_info& type;
    std::vector<double> defaultValues; // the double fields in record order
    bool defaultFlag;                  // clear flag (kind 0) or average flag (6, 8)
    // Has to leave a value, flag, list or table different from its default, or the round trip
    // would prove nothing for this kind.
    std::function<void(CBoundaryConditionBase&)> edit;
};

void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << "kind " << c.typeId;
}

// The clear flag is separate from the average flag, so kind 0 is asked through its own class. The
// others answer through the base class, with false where they have no flag.
bool Flag(const CBoundaryConditionBase& c)
{
    if (const auto* contact = dynamic_cast<const CBCInitDiskDiskContact*>(&c))
        return contact->GetClearFlag();
    return c.GetAverage();
}

const std::vector<double>& Table(const CBoundaryConditionBase& c)
{
    // Static, because the caller receives a reference and a local vector would be gone on return.
    // The other branches return references into the condition, which has to outlive their use.
    static const std::vector<double> kNone;
    if (const auto* load = dynamic_cast<const CBCTimeDependentLoad*>(&c))
        return load->GetTimeTable();
    if (const auto* velocity = dynamic_cast<const CBCTimeDependentVelocity*>(&c))
        return velocity->GetTimeTable();
    return kNone;
}

// Row n describes kind n. Edits use the base setters where there is one and cast to the class
// otherwise; the reference casts throw std::bad_cast if the factory made the wrong class.
// EXPECT_TRUE inside an edit catches a setter that refuses its values.
std::vector<KindCase> Kinds()
{
    return {
        {0, typeid(CBCInitDiskDiskContact), {}, false,
         [](CBoundaryConditionBase& c) { dynamic_cast<CBCInitDiskDiskContact&>(c).SetClearFlag(true); }},
        {1, typeid(CBCInitDiskFixedLineContact), {}, false,
         [](CBoundaryConditionBase& c) { EXPECT_TRUE(c.SetGroupIds({3, 1, 4})); }},
        {2, typeid(CBCInitDiskMoveLineContact), {}, false,
         [](CBoundaryConditionBase& c) { EXPECT_TRUE(c.SetGroupIds({0})); }},
        {3, typeid(CBCNonInterlockingJointModel), {}, false,
         [](CBoundaryConditionBase& c) { EXPECT_TRUE(c.SetGroupIds({-7, 2147483647})); }},
        {4, typeid(CBCInitDisplacement), {0, 0}, false,
         [](CBoundaryConditionBase& c) { EXPECT_TRUE(c.SetPair(0.25, -1e-3)); }},
        {5, typeid(CBCInitVelocity), {0, 0, 0}, false,
         [](CBoundaryConditionBase& c) { EXPECT_TRUE(c.SetTriple(1.5, -2.5, 3.14)); }},
        {6, typeid(CBCInitLoad), {0, 0}, false,
         [](CBoundaryConditionBase& c) { EXPECT_TRUE(c.SetPair(2, 3) && c.SetAverage(true)); }},
        {7, typeid(CBCGravityField), {0, -9.8}, false,
         [](CBoundaryConditionBase& c) { EXPECT_TRUE(c.SetPair(-9.8, 0)); }},
        {8, typeid(CBCConstantLoad), {0, 1.0}, false,
         [](CBoundaryConditionBase& c) { EXPECT_TRUE(c.SetPair(-4e6, 5e5) && c.SetAverage(true)); }},
        {9, typeid(CBCConstantDistributionLoad), {1, 1, 1, 0, 1, 1, 0, 0}, false,
         [](CBoundaryConditionBase& c) {
             auto& load = dynamic_cast<CBCConstantDistributionLoad&>(c);
             EXPECT_TRUE(load.SetPair(10, 20));
             // Stored as the unit vector (0, -1), so the value read back is not the one passed.
             EXPECT_TRUE(load.SetLoadDirection(0, -3));
             load.SetBeginLocation(-1, 2);
             load.SetEndLocation(3, -4);
         }},
        {10, typeid(CBCPointDisplacementConstraint), {0, 0, 1e14}, false,
         [](CBoundaryConditionBase& c) { EXPECT_TRUE(c.SetTriple(5, 6, 2e9)); }},
        {11, typeid(CBCDirectionalDisplacementConstraint), {1, 0, 0, 1e14}, false,
         [](CBoundaryConditionBase& c) {
             EXPECT_TRUE(dynamic_cast<CBCDirectionalDisplacementConstraint&>(c).Set(0, 2, 0.01, 3e10));
         }},
        {12, typeid(CBCTimeDependentLoad), {0, 1}, false,
         [](CBoundaryConditionBase& c) {
             // A named vector is needed because the setter swaps tables with its caller. After the
             // call this local holds the condition's former, empty table.
             std::vector<double> table{0, 1, 0.5, 2};
             EXPECT_TRUE(dynamic_cast<CBCTimeDependentLoad&>(c).SetDirectionAndTable(-5, 0, table));
         }},
        {13, typeid(CBCTimeDependentVelocity), {0, 1}, false,
         [](CBoundaryConditionBase& c) {
             std::vector<double> table{0, 0, 1, 0.1, 2, 0.3};
             EXPECT_TRUE(dynamic_cast<CBCTimeDependentVelocity&>(c).SetDirectionAndTable(1, 1, table));
         }},
        {14, typeid(CBCNonReflectingBoundary), {0, 0}, false,
         [](CBoundaryConditionBase& c) { EXPECT_TRUE(c.SetPair(3000, 1800)); }},
    };
}

class ConditionKind : public ::testing::TestWithParam<KindCase>
{
};

TEST_P(ConditionKind, IsCreatedWithItsDefaults)
{
    const KindCase& k = GetParam();
    const auto c = CreateBoundaryCondition(k.typeId);
    ASSERT_NE(c, nullptr);
    // Applied to a reference to a polymorphic class, typeid gives the created object's real class
    // and not the base.
    const CBoundaryConditionBase& condition = *c;
    EXPECT_EQ(typeid(condition), k.type);
    EXPECT_EQ(c->GetTypeId(), k.typeId);
    EXPECT_EQ(c->GetName(), "BC");
    EXPECT_EQ(c->GetValues(), k.defaultValues);
    EXPECT_EQ(Flag(*c), k.defaultFlag);
    EXPECT_TRUE(c->GetGroupIds().empty());
    EXPECT_TRUE(Table(*c).empty());
}

TEST_P(ConditionKind, IsFoundByIdEditedSavedAndLoadedBackEqual)
{
    const KindCase& k = GetParam();
    CPreBoundaryConditionStore store;
    // Left unedited, this one supplies the default record that the edited one is compared with.
    const int untouchedId = store.Add(CreateBoundaryCondition(k.typeId));
    const int id = store.Add(CreateBoundaryCondition(k.typeId));
    CBoundaryConditionBase* edited = store.Get(id);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->GetTypeId(), k.typeId);
    edited->SetName("边界条件 1");
    k.edit(*edited);

    const CDataStream defaults = Saved(*store.Get(untouchedId));
    CDataStream stream = Saved(*store.Get(id));
    ASSERT_NE(Bytes(stream), Bytes(defaults)) << "the edit must change the record";

    const auto loaded = CreateBoundaryCondition(k.typeId);
    EXPECT_TRUE(loaded->Load(stream));
    EXPECT_TRUE(stream.AtEnd());
    EXPECT_EQ(loaded->GetName(), "边界条件 1");
    EXPECT_EQ(loaded->GetValues(), edited->GetValues());
    EXPECT_EQ(Flag(*loaded), Flag(*edited));
    EXPECT_EQ(loaded->GetGroupIds(), edited->GetGroupIds());
    EXPECT_EQ(Table(*loaded), Table(*edited));
    EXPECT_EQ(Bytes(Saved(*loaded)), Bytes(Saved(*edited)));
}

TEST_P(ConditionKind, ARecordCutShortKeepsDefaultsAndReportsIt)
{
    const KindCase& k = GetParam();
    const auto edited = CreateBoundaryCondition(k.typeId);
    k.edit(*edited);
    const CDataStream full = Saved(*edited);
    const auto defaults = CreateBoundaryCondition(k.typeId);

    // Cuts fall between fields and inside them. For kind 4, saved as (0.25, -0.001), a cut right
    // after the first double gives (0.25, 0): the saved value, then the default. A half-read
    // number must not be stored.
    for (std::size_t cut = 0; cut < full.Size(); ++cut)
    {
        CDataStream shortStream;
        shortStream.Assign(full.Data(), cut);
        const auto loaded = CreateBoundaryCondition(k.typeId);
        EXPECT_FALSE(loaded->Load(shortStream)) << "cut at " << cut;
        // Every field is either what was saved or its default, never anything else.
        const auto values = loaded->GetValues();
        for (std::size_t i = 0; i < values.size(); ++i)
        {
            EXPECT_TRUE(values[i] == edited->GetValues()[i] || values[i] == defaults->GetValues()[i])
                << "cut at " << cut << ", value " << i;
        }
        // Lists and tables are taken whole or not at all, so a partial one may not appear.
        EXPECT_TRUE(loaded->GetGroupIds().empty() || loaded->GetGroupIds() == edited->GetGroupIds());
        EXPECT_TRUE(Table(*loaded).empty() || Table(*loaded) == Table(*edited));
    }
}

TEST_P(ConditionKind, AStreamOfAnotherKindLeavesEveryDefault)
{
    const KindCase& k = GetParam();
    // The records hold no 64-bit integers, so a read meets a kind of value it does not expect.
    CDataStream foreign;
    for (int i = 0; i < 12; ++i)
        foreign.WriteInt64(i);
    const auto loaded = CreateBoundaryCondition(k.typeId);
    EXPECT_FALSE(loaded->Load(foreign));
    EXPECT_EQ(foreign.Position(), 0u) << "nothing of another kind is consumed";
    // The name differs from the other fields: a failed read empties it instead of leaving "BC".
    EXPECT_EQ(loaded->GetName(), "");
    EXPECT_EQ(loaded->GetValues(), k.defaultValues);
    EXPECT_EQ(Flag(*loaded), k.defaultFlag);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, ConditionKind, ::testing::ValuesIn(Kinds()),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                             return "Kind" + std::to_string(info.param.typeId);
                         });

TEST(ConditionFactory, TypeIdsOutsideTheFamilyGiveNull)
{
    // Covers both neighbours of the valid range 0 to 14 and the extremes of int, where an
    // unchecked table index would be far out of bounds.
    for (int typeId : {-1, 15, 100, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        EXPECT_EQ(CreateBoundaryCondition(typeId), nullptr) << typeId;
}

// The expected bytes come from stream calls in the required order. Swapping two fields in Save and
// Load together would pass a round trip but shows up here.
TEST(ConditionRecord, InitLoadLayoutIsNameThenFxFyAndAverage)
{
    CBCInitLoad load;
    load.SetPair(2, 3);
    load.SetAverage(true);
    CDataStream expected;
    expected.WriteString("BC");
    expected.WriteDouble(2);
    expected.WriteDouble(3);
    expected.WriteBool(true);
    EXPECT_EQ(Bytes(Saved(load)), Bytes(expected));
}

TEST(ConditionRecord, TimeTableComesAfterTheDirection)
{
    CBCTimeDependentVelocity velocity;
    std::vector<double> table{0, 1, 2, 3};
    velocity.SetDirectionAndTable(0, 2, table);
    CDataStream expected;
    expected.WriteString("BC");
    expected.WriteDouble(0);
    expected.WriteDouble(1);
    // A new vector is written out because the setter swapped the local one away; that now holds
    // the old, empty table.
    expected << std::vector<double>{0, 1, 2, 3};
    EXPECT_EQ(Bytes(Saved(velocity)), Bytes(expected));
}

TEST(ConditionRecord, GroupIdsAreAVectorOfInt32)
{
    CBCNonInterlockingJointModel joints;
    joints.SetGroupIds({5, 7});
    CDataStream expected;
    expected.WriteString("BC");
    expected << std::vector<int>{5, 7};
    EXPECT_EQ(Bytes(Saved(joints)), Bytes(expected));
}

TEST(ConditionRecord, AMissingNameLoadsEmptyAndTheValuesStillRead)
{
    CDataStream s;
    // The name is left out. The failed string read consumes nothing, so 2 and 3 still land in the
    // pair and the flag is read as well; Load reports the failure all the same.
    s.WriteDouble(2);
    s.WriteDouble(3);
    s.WriteBool(true);
    CBCInitLoad load;
    EXPECT_FALSE(load.Load(s));
    EXPECT_EQ(load.GetName(), "");
    EXPECT_EQ(load.GetPair(), std::make_pair(2.0, 3.0));
    EXPECT_TRUE(load.GetAverage());
}

TEST(ConditionRecord, ARecordEndingEarlyKeepsTheRemainingDefaults)
{
    CDataStream s;
    s.WriteString("early");
    s.WriteDouble(7);
    CBCDirectionalDisplacementConstraint constraint;
    EXPECT_FALSE(constraint.Load(s));
    EXPECT_EQ(constraint.GetName(), "early");
    // The 7 replaced the default 1 of the direction and was not scaled to a unit vector: Load
    // stores what the record holds, while Set normalises.
    EXPECT_EQ(constraint.Get(), (std::array<double, 4>{7, 0, 0, 1e14}));
}

TEST(ConditionRecord, ByteReversedStreamsRoundTrip)
{
    CBCConstantDistributionLoad load;
    load.SetBeginLocation(1.5, -2.5);
    CDataStream s;
    s.SetByteOrderFlag(0);
    load.Save(s);
    s.SetPosition(0);
    CBCConstantDistributionLoad back;
    EXPECT_TRUE(back.Load(s));
    EXPECT_EQ(back.GetBeginLocation(), std::make_pair(1.5, -2.5));
}

TEST(ConditionSetters, DirectionsAreStoredAsUnitVectors)
{
    CBCConstantDistributionLoad load;
    EXPECT_TRUE(load.SetLoadDirection(3, 4));
    // The length of (3, 4) is 5, giving 3/5 and 4/5.
    EXPECT_DOUBLE_EQ(load.GetLoadDirection().first, 0.6);
    EXPECT_DOUBLE_EQ(load.GetLoadDirection().second, 0.8);

    CBCDirectionalDisplacementConstraint constraint;
    EXPECT_EQ(constraint.Get(), (std::array<double, 4>{1, 0, 0, 1e14}));
    // Squaring 1e-200 underflows to zero, so a length taken as the root of x*x + y*y would make
    // this look like a zero vector. The result has to be (-1, 0), with 0.5 and 7 kept as given.
    EXPECT_TRUE(constraint.Set(-1e-200, 0, 0.5, 7));
    EXPECT_EQ(constraint.Get(), (std::array<double, 4>{-1, 0, 0.5, 7})) << "tiny vectors still have a direction";
}

TEST(ConditionSetters, ZeroAndNonFiniteDirectionsAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Zero has no direction, whatever its sign; NaN and infinity would give NaN components when
    // divided by the length.
    for (auto [x, y] : {std::pair{0.0, 0.0}, std::pair{-0.0, 0.0}, std::pair{nan, 1.0}, std::pair{inf, 0.0}})
    {
        CBCConstantDistributionLoad load;
        EXPECT_FALSE(load.SetLoadDirection(x, y));
        EXPECT_EQ(load.GetLoadDirection(), std::make_pair(1.0, 0.0));

        CBCDirectionalDisplacementConstraint constraint;
        // The two nines would be valid alone, yet they must not be stored with a refused
        // direction, so the direction has to be checked before anything is written.
        EXPECT_FALSE(constraint.Set(x, y, 9, 9));
        EXPECT_EQ(constraint.Get(), (std::array<double, 4>{1, 0, 0, 1e14})) << "the whole call is refused";

        CBCTimeDependentLoad timed;
        std::vector<double> table{0, 1};
        EXPECT_FALSE(timed.SetDirectionAndTable(x, y, table));
        EXPECT_EQ(timed.GetDirection(), std::make_pair(0.0, 1.0));
        EXPECT_TRUE(timed.GetTimeTable().empty());
        EXPECT_EQ(table, (std::vector<double>{0, 1})) << "the caller keeps its table";
    }
}

TEST(ConditionSetters, TheTimeTableIsExchangedWithTheCallers)
{
    CBCTimeDependentLoad timed;
    std::vector<double> first{0, 1, 1, 2};
    EXPECT_TRUE(timed.SetDirectionAndTable(2, 0, first));
    EXPECT_TRUE(first.empty());
    std::vector<double> second{0, 5};
    EXPECT_TRUE(timed.SetDirectionAndTable(0, -1, second));
    EXPECT_EQ(second, (std::vector<double>{0, 1, 1, 2})) << "the caller gets the old table back";
    EXPECT_EQ(timed.GetTimeTable(), (std::vector<double>{0, 5}));
    EXPECT_EQ(timed.GetDirection(), std::make_pair(0.0, -1.0));

    // Passes the condition its own table by reference. A swap with itself changes nothing, whereas
    // clearing the member before copying would lose the data.
    auto& own = const_cast<std::vector<double>&>(timed.GetTimeTable());
    EXPECT_TRUE(timed.SetDirectionAndTable(1, 0, own));
    EXPECT_EQ(timed.GetTimeTable(), (std::vector<double>{0, 5})) << "its own table stays";
}

// Refusal means a false result, and the getter of a missing field returns zeros. Velocity holds
// three values, yet SetPair does not write the first two of them.
TEST(ConditionSetters, SettersOfFieldsAKindLacksChangeNothing)
{
    CBCGravityField gravity;
    EXPECT_FALSE(gravity.SetTriple(1, 2, 3));
    EXPECT_FALSE(gravity.SetAverage(true));
    EXPECT_FALSE(gravity.SetGroupIds({1}));
    EXPECT_EQ(gravity.GetValues(), (std::vector<double>{0, -9.8}));
    EXPECT_EQ(gravity.GetTriple(), (std::array<double, 3>{0, 0, 0}));

    CBCInitDiskDiskContact contact;
    EXPECT_FALSE(contact.SetPair(1, 2));
    EXPECT_FALSE(contact.SetAverage(true)) << "the clear flag is not an average flag";
    EXPECT_FALSE(contact.GetClearFlag());

    CBCInitVelocity velocity;
    EXPECT_FALSE(velocity.SetPair(1, 2));
    EXPECT_EQ(velocity.GetPair(), std::make_pair(0.0, 0.0));
}
} // namespace
