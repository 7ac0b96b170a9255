// Contact and bond updates after the solve, and broken bonds turned into contacts and cracks.
#include "StepStages.h"
#include "ContactDetection.h"
#include "ContactLists.h"
#include "ContactTestScenes.h"
#include "ContactOpenClose.h"
#include "ContactUpdate.h"
#include "JointContactRules.h"
#include "PairChord.h"

#include <gtest/gtest.h>

#include <cmath>

namespace DiskDDASolver
{
namespace
{

using Testing::CSceneBond;
using Testing::CSceneDisk;
using Testing::CSceneOptions;

// Disk 0 in the middle with bonds to disks 1, 2 and 3.
class BondConversion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<CSceneDisk> disks(4);
        disks[0] = {.X = 0.0, .Y = 0.0, .R = 1.0};
        disks[1] = {.X = 2.0, .Y = 0.0, .R = 1.0};
        disks[2] = {.X = 0.0, .Y = 2.0, .R = 1.0};
        disks[3] = {.X = -2.0, .Y = 0.0, .R = 1.0};
        std::vector<CSceneBond> bonds(3);
        for (int32_t k = 0; k < 3; ++k)
            bonds[k].B = k + 1;
        CSceneOptions o;
        o.GravityY = 0.0;
        ASSERT_TRUE(Testing::BuildScene(s, w, disks, bonds, o));
        RedetectDiskContacts(s, w);
        s.d_RedetectFlag = 0;
    }
    CKernelArrays s;
    CContactWork w;
};

TEST_F(BondConversion, TensileAndShearBreaksBecomeContactsAndCracksInBothLists)
{
    s.d_BondState[0] = 12; // to disk 1, tensile
    s.d_BondState[2] = 11; // to disk 3, shear
    s.d_BondTensileLimit[2] = 2.0;
    ConvertBrokenBondsKernel(s, w);
    ASSERT_EQ(s.d_DiskBondCount[0], 1);
    EXPECT_EQ(s.d_BondOtherDisk[s.d_DiskBondStart[0]], 2) << "the remaining bond";
    ASSERT_EQ(s.d_DiskContactCount[0], 2);
    const int32_t c0 = s.d_DiskContactStart[0], c1 = c0 + 1;
    EXPECT_EQ(s.d_ContactOtherDisk[c0], 1);
    EXPECT_EQ(s.d_ContactState[c0], 0);
    EXPECT_EQ(s.d_ContactReferenceDistance[c0], 2.0);
    EXPECT_EQ(s.d_ContactOtherDisk[c1], 3);
    EXPECT_EQ(s.d_ContactState[c1], 2);
    EXPECT_EQ(s.d_DiskCrackCount[0], 2);
    EXPECT_EQ(s.d_DiskCrackCount[1], 1);
    EXPECT_EQ(s.d_DiskCrackCount[3], 1);
    EXPECT_EQ(s.d_DiskCrackCount[2], 0);
    EXPECT_EQ(s.d_CrackType[s.d_DiskCrackStart[1]], 2);
    EXPECT_EQ(s.d_CrackType[s.d_DiskCrackStart[3]], 1);
    EXPECT_EQ(s.d_CrackX1[s.d_DiskCrackStart[3]], -1.0);
    // Without friction a shear break leaves a contact closed without friction.
    s.d_DiskFrictionalCoefficient[0] = 0.0;
    s.d_BondState[s.d_DiskBondStart[0]] = 11;
    ConvertBrokenBondsKernel(s, w);
    EXPECT_EQ(s.d_ContactState[s.d_DiskContactStart[0] + 2], 1);
}

TEST_F(BondConversion, JointContactsGetOneFrictionWhereverTheyAreMade)
{
    // Disks 0 and 1 on opposite sides of a joint with different joint friction factors.
    s.d_DiskJointSide[0] = 12;
    s.d_DiskJointSide[1] = -12;
    s.d_DiskJointFrictionFactor[0] = 0.2;
    s.d_DiskJointFrictionFactor[1] = 0.8;
    s.d_DiskJointYoungModulus[0] = s.d_DiskJointYoungModulus[1] = 5e7;
    s.d_DiskJointWidth[0] = s.d_DiskJointWidth[1] = 0.9;
    s.d_BondState[0] = 11;
    s.d_BondTensileLimit[0] = 2.0; // the centre distance at the break
    ConvertBrokenBondsKernel(s, w);
    const int32_t converted = s.d_DiskContactStart[0];
    ASSERT_EQ(s.d_ContactJointType[converted], 1);
    const double friction = s.d_ContactFriction[converted];
    EXPECT_DOUBLE_EQ(friction, 0.4);
    EXPECT_DOUBLE_EQ(friction, JointContactFriction(s, 1, 0));
    EXPECT_EQ(s.d_ContactReferenceDistance[converted], 1.8);
    // The same pair found by the detection gets the same values.
    const int32_t slot = s.d_DiskContactStart[0] + 1;
    SetNewContactMaterial(s, slot, 0, 1);
    EXPECT_EQ(s.d_ContactFriction[slot], friction);
    EXPECT_EQ(s.d_ContactNormalStiffness[slot], s.d_ContactNormalStiffness[converted]);
}

TEST_F(BondConversion, LevelZeroKeepsBrokenBondsInTheList)
{
    s.d_DynamicLevel = 0;
    s.d_BondState[1] = 12;
    UpdateStepDisks({s, &w});
    EXPECT_EQ(s.d_DiskBondCount[0], 3);
    EXPECT_EQ(s.d_DiskContactCount[0], 0);
}

// A locked contact between two disks with a given normal force, slipped by the solution.
class ContactUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Testing::BuildPressedPair(s, w));
        c = s.d_DiskContactStart[0];
        s.d_ContactPointIX[c] = 0.995;
        s.d_ContactPointJX[c] = 0.995;
        s.d_ContactNormalForce[c] = -1000.0;
        s.d_ContactFriction[c] = 0.5;
        s.d_ContactShearStiffness[c] = 1e6;
    }
    CKernelArrays s;
    CContactWork w;
    int32_t c = 0;
};

TEST_F(ContactUpdateTest, LockedContactSlidesPastTheFrictionLimit)
{
    s.d_ContactState[c] = 2;
    s.d_DiskDisplacementY[1] = 4e-4; // ks·s = 400 < 500: stays locked
    UpdateContactAfterSolve(s, 0, 1, 2, c);
    EXPECT_EQ(s.d_ContactState[c], 2);
    EXPECT_NEAR(s.d_ContactShearDisplacement[c], 4e-4, 1e-15);
    UpdateContactAfterSolve(s, 0, 1, 2, c); // 800 > 500
    EXPECT_EQ(s.d_ContactState[c], 4);
    // Level 0 never starts sliding.
    s.d_ContactState[c] = 2;
    UpdateContactAfterSolve(s, 0, 1, 0, c);
    EXPECT_EQ(s.d_ContactState[c], 2);
}

TEST_F(ContactUpdateTest, SlidingLocksWhenTheSlipReverses)
{
    s.d_ContactState[c] = 3;
    s.d_ContactSlideDirectionX[c] = 0.0;
    s.d_ContactSlideDirectionY[c] = -1.0;
    s.d_DiskDisplacementY[1] = 1e-4; // against the slide direction: stays sliding
    UpdateContactAfterSolve(s, 0, 1, 2, c);
    EXPECT_EQ(s.d_ContactState[c], 3);
    s.d_DiskDisplacementY[1] = -1e-4;
    UpdateContactAfterSolve(s, 0, 1, 2, c);
    EXPECT_EQ(s.d_ContactState[c], 2);
}

TEST_F(ContactUpdateTest, NewlyClosedContactsRestart)
{
    struct Case
    {
        double Friction, Slip;
        int32_t Level, State;
    };
    for (const Case t : {Case{0.0, 1e-4, 2, 1}, Case{0.5, 0.0, 2, 2}, Case{0.5, 1e-4, 0, 2}, Case{0.5, 1e-4, 2, 4}})
    {
        s.d_ContactState[c] = 5;
        s.d_ContactFriction[c] = t.Friction;
        s.d_DiskDisplacementY[1] = t.Slip;
        UpdateContactAfterSolve(s, 0, 1, t.Level, c);
        EXPECT_EQ(s.d_ContactState[c], t.State) << t.Friction << " " << t.Slip << " " << t.Level;
        EXPECT_NEAR(s.d_ContactShearDisplacement[c], t.State == 4 ? t.Slip : 0.0, 1e-15);
    }
}


// The joint normal between two disks marked across a horizontal joint (the lower disk's face
// (0, 1), the upper one's (0, −1)) whose faces turned by ti and tk with their disks: a block that
// pitches on a body that does not turn, or both turned opposite ways, keeps the normal; two sides
// that turn as one carry it with them; where both turned beyond the few degrees of a pitch, the
// face that turned less carries the other's edge and the normal is that face's (a block turned 10°
// on a body turned 6° pitches 4° on the body's face, whichever of the two is the lower).
TEST(JointNormal, TwoSidesThatTurnApartGiveTheNormalOfTheFaceThatTurnedLess)
{
    const double degree = std::acos(-1.0) / 180;
    struct CTurnCase
    {
        double Lower, Upper, Normal; // degrees
    };
    const CTurnCase cases[] = {
        {0, 3, 0},    {0, 30, 0},   {3, -2, 0},   {4, 4, 4},     {4, 4.5, 3},
        {6, 10, 6},   {10, 6, 6},   {-6, -10, -6}, {8, 20, 8},   {30, 2, 0},
    };
    for (const CTurnCase& t : cases)
    {
        const double ti = t.Lower * degree, tk = t.Upper * degree;
        double nx = 0, ny = 0;
        ASSERT_TRUE(JointNormalOfPair(-std::sin(ti), std::cos(ti), ti, std::sin(tk), -std::cos(tk), tk, nx, ny));
        EXPECT_NEAR(std::atan2(-nx, ny) / degree, t.Normal, 1e-9) << "faces turned " << t.Lower << " and " << t.Upper;
    }
}


// A held pair whose secant the passes still leave short of its solved distance on the step's last
// allowed pass counts as unsettled, and its update keeps that
// shortfall out of its spring: a bond's fibres, and a cohesive contact's stretch, take the secant's
// stretch a·Δd the step's terms worked on, not the distance the disks' straight-line motion made.
// Here disk 1 turns about disk 0 the other way than its velocity predicts, so that the secant
// taken towards the predicted end falls short of the solved distance by about Δd²/L.
TEST(HeldPairShortfall, APairLeftShortAtTheCapKeepsTheShortfallOutOfItsSpring)
{
    for (const bool bonded : {true, false})
    {
        SCOPED_TRACE(bonded ? "bond" : "cohesive contact");
        const double L = bonded ? 2.0 : 1.99, turn = 0.1, dt = 1e-2;
        std::vector<CSceneDisk> disks(2);
        disks[0] = {.X = 0.0, .Y = 0.0, .R = 1.0};
        disks[1] = {.X = L, .Y = 0.0, .R = 1.0, .VX = 0.0, .VY = turn / dt};
        CSceneOptions o;
        o.GravityY = 0.0;
        o.TimeStep = dt;
        o.Cohesion = bonded ? 0.0 : 1e12;
        std::vector<CSceneBond> bonds;
        if (bonded)
            bonds.push_back({.A = 0, .B = 1});
        CKernelArrays s;
        CContactWork w;
        ASSERT_TRUE(Testing::BuildScene(s, w, disks, bonds, o));
        AssembleStepSystem({s, &w});
        ASSERT_EQ(s.d_DiskBondCount[0] + s.d_DiskContactCount[0], 1);
        const int32_t c = s.d_DiskContactStart[0];
        const double e1 = bonded ? s.d_BondNormalDeformation1[0] : 0.0;
        const double d0 = bonded ? 0.0 : s.d_ContactReferenceDistance[c];
        // The solution: disk 1 turns by -turn where its velocity predicts +turn.
        for (int32_t i = 0; i < 2; ++i)
            s.d_DiskDisplacementX[i] = s.d_DiskDisplacementY[i] = s.d_DiskRotation[i] = 0.0;
        const double my = -turn;
        s.d_DiskDisplacementY[1] = my;
        s.m_LastOpenClosePass = 1;
        s.d_SolveStepEnergyReference = 1.0;
        CheckDiskContactStates(s, w);
        EXPECT_GE(s.d_UnsettledContactCount, 1);
        // The secant's row a = (D + P)/(L + |P|) towards the predicted end P = D + e, e = (0, turn).
        const double lp = std::hypot(L, turn);
        const double secant = (0.0 + turn) / (L + lp) * my;
        UpdateContactsAndBondsKernel(s);
        if (bonded)
            EXPECT_NEAR(s.d_BondNormalDeformation1[0] - e1, secant, 1e-12);
        else
            EXPECT_NEAR((std::hypot(L, my) - s.d_ContactReferenceDistance[c]) - (L - d0), secant, 1e-12);
    }
}

} // namespace
} // namespace DiskDDASolver
