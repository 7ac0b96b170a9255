// What joints, bolts and fixed lines add to the shared design: joint parameters, bolt defaults and
// old bolts, and the material rules of moves and merges.
#include "LineKinds.h"

#include <gtest/gtest.h>

namespace
{
TEST(JointStore, NewJointsCarryTheDefaultParameters)
{
    CPreModel model;
    CPreJointStore& joints = model.GetJointStore();
    const int g = joints.AddGroup("默认分组");
    // Group 42 does not exist, so the joint goes to the default group. That group was just made as
    // g, and it is reused rather than created again.
    const int id = joints.AddJoint(0, 0, 1, 0, 42);
    const CPreJoint* joint = joints.GetJointsOfGroup(g).at(0);
    EXPECT_EQ(joint->Id, id);
    EXPECT_EQ(joint->JointWidth, 0.01);
    EXPECT_EQ(joint->FrictionFactor, 0.3);
    EXPECT_EQ(joint->YoungModulus, 1e9);
    EXPECT_EQ(joint->MaterialId, -1);
    EXPECT_EQ(CPreJoint::GetFrictionFactor(nullptr), 0.0);

    // The arguments are modulus, friction factor and width, in that order, and they overwrite the
    // values of the joint already in the group.
    EXPECT_TRUE(joints.SetGroupProperties(g, 2e9, 0.4, 0.02));
    EXPECT_EQ(CPreJoint::GetYoungModulus(joint), 2e9);
    EXPECT_EQ(CPreJoint::GetFrictionFactor(joint), 0.4);
    EXPECT_EQ(CPreJoint::GetJointWidth(joint), 0.02);
    EXPECT_FALSE(joints.SetGroupProperties(99, 1, 1, 1));
}

TEST(JointStore, MovingJointsGivesTheGroupOneSetOfParameters)
{
    CPreModel model;
    CPreJointStore& joints = model.GetJointStore();
    const int source = joints.AddGroup("S");
    const int a = joints.AddJoint(0, 0, 1, 0, source);
    const int b = joints.AddJoint(0, 1, 1, 1, source);
    const auto friction = [&](int id) { return model.GetContext()->joints->FindElement(id)->FrictionFactor; };
    model.GetContext()->joints->FindElement(a)->FrictionFactor = 0.5;
    // Different values on the two joints show which one wins: b is listed last, so its 0.7 must
    // reach a as well.
    model.GetContext()->joints->FindElement(b)->FrictionFactor = 0.7;

    const int empty = joints.AddGroup("E");
    EXPECT_FALSE(joints.MoveJointsToGroup({}, empty));
    ASSERT_TRUE(joints.MoveJointsToGroup({a, b}, empty));
    EXPECT_EQ(friction(a), 0.7) << "into an empty group the last moved joint's parameters win";
    EXPECT_EQ(friction(b), 0.7);

    const int held = joints.AddGroup("H");
    const int c = joints.AddJoint(0, 2, 1, 2, held);
    joints.SetGroupProperties(held, 1e9, 0.2, 0.01);
    // a arrives with 0.5 while the group holds 0.2 through c, so the result shows whose parameters
    // survive.
    model.GetContext()->joints->FindElement(a)->FrictionFactor = 0.5;
    ASSERT_TRUE(joints.MoveJointsToGroup({a}, held));
    EXPECT_EQ(friction(a), 0.2) << "a group that holds joints keeps its parameters";
    EXPECT_EQ(friction(c), 0.2);
    EXPECT_FALSE(joints.MoveJointsToGroup({}, held));
    EXPECT_EQ(friction(c), 0.2);
}

TEST(BoltStore, NewBoltsTakeTheGroupMaterialButKeepTheirDefaults)
{
    CPreModel model;
    CPreBoltStore& bolts = model.GetBoltStore();
    // Group -1 does not exist, so the bolt falls back to a default group made on the spot. The
    // first 0 is the bolt's id, the next one the id of that group.
    EXPECT_EQ(bolts.AddBolt(0, 0, 1, 0, -1), 0);
    EXPECT_EQ(bolts.GetGroupId("默认分组"), 0);

    const int g = bolts.AddGroup("B");
    // The group is still empty here, so the 3 found on the bolt added next comes from the group
    // and not from another member.
    bolts.SetGroupMaterial(g, 3);
    bolts.AddBolt(0, 1, 1, 1, g);
    const CPreBolt* bolt = bolts.GetBoltsOfGroup(g).at(0);
    EXPECT_EQ(bolt->MaterialId, 3);
    EXPECT_EQ(bolt->BoltType, 1);
    EXPECT_EQ(bolt->Diameter, 0.018);
    EXPECT_EQ(bolt->ExtraParameters, (std::array<double, 6>{0.01, 0, 0, 0, 0, 0}));
    EXPECT_EQ(bolts.GetGroupMaterialId(g), 3);
    EXPECT_EQ(bolts.GetGroupMaterialId(bolts.AddGroup("empty")), -1);
}

TEST(BoltStore, OldBoltDataHasFiveValuesPerDrawnPiece)
{
    CPreModel model;
    CPreBoltStore& bolts = model.GetBoltStore();
    EXPECT_TRUE(bolts.GetOldBoltData().empty());
    CPreOldBolt whole;
    whole.IntegerValues = {7, 1, 9};
    // State value i holds 100 + i, so each number in the expected output tells its index: 103 is
    // StateValues[3].
    for (int i = 0; i < 19; ++i)
        whole.StateValues[i] = 100 + i;
    // The copy differs in just two fields, which together turn one piece into two and the fifth
    // value from 1 into 0.
    CPreOldBolt broken = whole;
    broken.IntegerValues[1] = 0;
    broken.PieceMarker = -1;
    model.GetContext()->bolts->AppendOldBolt(whole);
    model.GetContext()->bolts->AppendOldBolt(broken);
    const int g = bolts.AddGroup("B");
    bolts.AddBolt(0, 0, 1, 0, g);

    // Each row is x1, y1, x2, y2 and the selected flag. The broken bolt runs from values 3, 4 to
    // 7, 8 and from 5, 6 to 9, 10. The ordinary bolt added above contributes no row.
    EXPECT_EQ(bolts.GetOldBoltData(), (std::vector<double>{103, 104, 105, 106, 1,    // one piece, selected
                                                           103, 104, 107, 108, 0,    // first piece: end to inner end
                                                           105, 106, 109, 110, 0})); // second piece
    bolts.ClearOldBolts();
    EXPECT_TRUE(bolts.GetOldBoltData().empty());
    EXPECT_EQ(bolts.GetOldBoltCount(), 0);
    EXPECT_EQ(bolts.GetBoltCount(), 1) << "the bolts and groups stay";
    EXPECT_EQ(bolts.ListGroups().size(), 1u);
}

// Bolts and fixed lines unify the material of the group they move into.
template <class Kind> void CheckMaterialAfterMove()
{
    SCOPED_TRACE(Kind::kName);
    CPreModel model;
    auto& store = Kind::Of(model);
    const int none = store.AddGroup("none");
    const int three = store.AddGroup("three");
    const int five = store.AddGroup("five");
    const int a = Kind::Add(store, 0, 0, 1, 0, none);
    const int b = Kind::Add(store, 0, 1, 1, 1, three);
    const int c = Kind::Add(store, 0, 2, 1, 2, five);
    store.SetGroupMaterial(three, 3);
    store.SetGroupMaterial(five, 5);

    const int empty = store.AddGroup("empty");
    // a is listed first, but its group was given no material, so the choice passes on to b and its
    // 3.
    ASSERT_TRUE(Kind::Move(store, {a, b}, empty));
    EXPECT_EQ(store.GetGroupMaterialId(empty), 3) << "the first moved element that has a material";
    // c brings 5, but the target already holds members with 3, so all three elements must end with
    // 3.
    ASSERT_TRUE(Kind::Move(store, {c}, empty));
    EXPECT_EQ(store.GetGroupMaterialId(empty), 3) << "the target's first member decides";
    for (const auto* e : Kind::Members(store, empty))
        EXPECT_EQ(e->MaterialId, 3);
}

TEST(LineMaterials, MovingUnifiesTheMaterialOfBoltsAndFixedLines)
{
    CheckMaterialAfterMove<BoltKind>();
    CheckMaterialAfterMove<FixedLineKind>();
}

TEST(LineMaterials, MergingAppliesTheTargetMaterialToFixedLinesButNotToBolts)
{
    CPreModel model;
    CPreFixedLineStore& lines = model.GetFixedLineStore();
    const int a = lines.AddGroup("A");
    const int b = lines.AddGroup("B");
    lines.AddFixedLine(0, 0, 1, 0, a);
    lines.AddFixedLine(0, 1, 1, 1, b);
    lines.SetGroupMaterial(a, 2);
    lines.SetGroupMaterial(b, 5);
    // The first argument is the source and the second the target, so a disappears and its line
    // takes material 5.
    ASSERT_TRUE(lines.MergeGroups(a, b));
    for (const CPreFixedLine* line : lines.GetFixedLinesOfGroup(b))
        EXPECT_EQ(line->MaterialId, 5);
    // AddGroup answers the existing id for a known name, so a different id proves the merge
    // removed the old group.
    EXPECT_NE(lines.AddGroup("A"), a) << "A's name can be used again";

    CPreBoltStore& bolts = model.GetBoltStore();
    const int c = bolts.AddGroup("C");
    const int d = bolts.AddGroup("D");
    bolts.AddBolt(0, 0, 1, 0, c);
    bolts.AddBolt(0, 1, 1, 1, d);
    bolts.SetGroupMaterial(c, 2);
    bolts.SetGroupMaterial(d, 5);
    // Here d is the source. Bolt 1 moves into c, whose material is 2, and keeps its 5.
    ASSERT_TRUE(bolts.MergeGroups(d, c));
    EXPECT_EQ(IdsOf(bolts.GetBoltsOfGroup(c)), (std::vector<int>{0, 1}));
    EXPECT_EQ(bolts.GetBoltsOfGroup(c)[1]->MaterialId, 5) << "merged bolts keep their own material";
}
} // namespace
