// Disk-disk contact terms: opening, closing, shear, sliding, joints and the assembled symmetry.
#include "StepStages.h"
#include "ContactTerms.h"
#include "ContactTestScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace DiskDDASolver
{
namespace
{

using Testing::CSceneDisk;
using Testing::CSceneOptions;

// Two unit disks at centre distance `distance` along a direction, at rest, contact detected.
class ContactTermsTest : public ::testing::Test
{
protected:
    void Build(double distance, double angle = 0.3)
    {
        std::vector<CSceneDisk> disks(2);
        disks[0] = {.X = 0.0, .Y = 0.0, .R = 1.0};
        disks[1] = {.X = distance * std::cos(angle), .Y = distance * std::sin(angle), .R = 1.0};
        nx = std::cos(angle);
        ny = std::sin(angle);
        CSceneOptions o;
        o.GravityY = 0.0;
        ASSERT_TRUE(Testing::BuildScene(s, w, disks, {}, o));
        AssembleStepSystem({s, &w}); // detection; the new contact is assembled once
        ASSERT_EQ(s.d_DiskContactCount[0], 1);
        c = s.d_DiskContactStart[0];
        p = s.d_ContactPairSlot[c];
        q = s.d_PairMirrorSlot[p];
        kn = s.d_ContactNormalStiffness[c];
    }
    void Reassemble(int32_t state)
    {
        s.d_ContactState[c] = state;
        s.d_RedetectFlag = 0;
        AssembleStepSystem({s, &w});
    }
    double DiagU(int32_t i) const { return s.d_DiagUU[i] - s.d_BaseDiagUU[i]; }

    CKernelArrays s;
    CContactWork w;
    int32_t c = 0, p = 0, q = 0;
    double kn = 0.0, nx = 0.0, ny = 0.0;
};

TEST_F(ContactTermsTest, TouchingContactThatWasNeverCompressedOpens)
{
    Build(2.0);
    EXPECT_EQ(s.d_ContactState[c], 0);
    EXPECT_EQ(s.d_PairFlag[p], 1);
    EXPECT_EQ(s.d_MirrorFlag[q], 1);
    EXPECT_EQ(DiagU(0), 0.0);
    EXPECT_EQ(DiagU(1), 0.0);
    EXPECT_EQ(s.d_ContactMinNormalForce[c], 0.0);
}

TEST_F(ContactTermsTest, OverlapCompressesTheNormalSpringSymmetrically)
{
    Build(1.99);
    EXPECT_EQ(s.d_ContactState[c], 5);
    const double fn = kn * (1.99 - 2.0);
    EXPECT_NEAR(s.d_ContactNormalForce[c], fn, 1e-9 * kn);
    EXPECT_NEAR(s.d_ContactMinNormalForce[c], fn, 1e-9 * kn);
    EXPECT_NEAR(DiagU(0), kn * nx * nx, 1e-9 * kn);
    EXPECT_NEAR(DiagU(1), kn * nx * nx, 1e-9 * kn);
    EXPECT_NEAR(s.d_PairBlockUV[p], -kn * nx * ny, 1e-9 * kn);
    // After the gather the mirror block is the transpose of the pair block.
    EXPECT_EQ(s.d_MirrorBlockUV[q], s.d_PairBlockVU[p]);
    EXPECT_EQ(s.d_MirrorBlockUR[q], s.d_PairBlockRU[p]);
    // Equal and opposite loads: the compressed spring pushes the disks apart.
    EXPECT_NEAR(s.d_LoadU[0], fn * nx, 1e-9 * kn);
    EXPECT_NEAR(s.d_LoadU[1], -fn * nx, 1e-9 * kn);
}

TEST_F(ContactTermsTest, TensionIsCarriedOnlyUpToTheCohesion)
{
    Build(1.99);
    s.d_DiskX[1] += 0.02 * nx; // now 0.01 apart: tension kn·0.01
    s.d_DiskY[1] += 0.02 * ny;
    s.d_ContactCohesion[c] = 2.0 * kn * 0.01;
    Reassemble(1);
    EXPECT_EQ(s.d_ContactState[c], 5) << "a compressed contact held by cohesion";
    EXPECT_GT(s.d_ContactNormalForce[c], 0.0);
    s.d_ContactCohesion[c] = 0.0;
    Reassemble(1);
    EXPECT_EQ(s.d_ContactState[c], 0);
    EXPECT_EQ(s.d_PairFlag[p], 1);
}

TEST_F(ContactTermsTest, LockedContactAddsTheShearSpringAndItsForce)
{
    Build(1.99);
    const double ks = s.d_ContactShearStiffness[c];
    s.d_ContactShearDisplacement[c] = 1e-3;
    Reassemble(2);
    EXPECT_EQ(s.d_ContactState[c], 2);
    EXPECT_NEAR(DiagU(0), kn * nx * nx + ks * ny * ny, 1e-9 * kn);
    EXPECT_NEAR(s.d_DiagRR[0] - s.d_BaseDiagRR[0], ks * 0.995 * 0.995, 1e-9 * kn);
    EXPECT_NEAR(s.d_LoadR[0], ks * 1e-3 * 0.995, 1e-9 * kn);
    EXPECT_NEAR(s.d_LoadR[1], ks * 1e-3 * 0.995, 1e-9 * kn);
    EXPECT_EQ(s.d_ContactPointIX[c], 0.995 * nx);
}

TEST_F(ContactTermsTest, SlidingStartsWithoutFrictionThenFollowsTheTangent)
{
    Build(1.99);
    s.d_ContactShearDisplacement[c] = 1e-3;
    Reassemble(4);
    EXPECT_EQ(s.d_ContactState[c], 3);
    EXPECT_EQ(s.d_ContactShearDisplacement[c], 0.0);
    EXPECT_DOUBLE_EQ(s.d_ContactSlideDirectionX[c], ny);
    EXPECT_DOUBLE_EQ(s.d_ContactSlideDirectionY[c], -nx);
    const double normalOnly = s.d_LoadU[0];
    Reassemble(3);
    const double ff = s.d_ContactFriction[c] * s.d_ContactNormalForce[c];
    EXPECT_NEAR(s.d_LoadU[0] - normalOnly, ff * ny, 1e-9 * kn);
    EXPECT_NEAR(s.d_LoadU[1] + s.d_LoadU[0], 0.0, 1e-9 * kn);
}

TEST_F(ContactTermsTest, JointFacesNotOppositeMakeAnOrdinaryOpenContact)
{
    Build(1.99);
    s.d_ContactJointType[c] = 1;
    s.d_DiskJointNormalX[0] = s.d_DiskJointNormalX[1] = 1.0;
    Reassemble(1);
    EXPECT_EQ(s.d_ContactJointType[c], 0);
    EXPECT_EQ(s.d_ContactState[c], 0);
    EXPECT_NEAR(s.d_ContactReferenceDistance[c], 1.99, 1e-12);
    EXPECT_EQ(s.d_PairFlag[p], 1);
}

// Disks marked on opposite sides of a joint (faces (0, 1) and (0, −1), reference the sum of the
// radii), apart: where their centres stand far nearer along the joint normal than the reference
// (centre line 0.3 rad off the joint), their faces stand far past each other and they can meet only
// with their arcs, so the contact becomes an ordinary open one at the sum of the radii, on the
// centre line, keeping the joint's stiffness; where they do not (1.4 rad, faces apart; 1.1 rad,
// faces 5 % past, as for the next partner of a disk sliding along a joint that has sunk into the
// row across it), it stays an open joint contact on the joint normal.
TEST_F(ContactTermsTest, AJointContactApartWhoseFacesStandFarPastEachOtherBecomesAnOrdinaryOne)
{
    struct CApartCase
    {
        double Angle; // of the centre line from the x axis (rad); the joint normal is the y axis
        bool Ordinary;
    };
    for (const CApartCase& a : {CApartCase{0.3, true}, CApartCase{1.4, false}, CApartCase{1.1, false}})
    {
        SCOPED_TRACE("centre line at " + std::to_string(a.Angle) + " rad");
        Build(2.1, a.Angle);
        s.d_ContactJointType[c] = 1;
        s.d_ContactReferenceDistance[c] = 2.0;
        s.d_ContactNormalStiffness[c] = 0.1 * kn;
        s.d_DiskJointNormalY[0] = 1.0;
        s.d_DiskJointNormalY[1] = -1.0;
        s.d_DiskJointWidth[0] = s.d_DiskJointWidth[1] = 1.0; // faces on the rims
        Reassemble(0);
        EXPECT_EQ(s.d_ContactState[c], 0);
        EXPECT_EQ(s.d_PairFlag[p], 1);
        EXPECT_EQ(s.d_ContactJointType[c], a.Ordinary ? 0 : 1);
        EXPECT_EQ(s.d_ContactNormalStiffness[c], 0.1 * kn);
        // A joint contact whose faces stand past takes its reference from where they stand.
        EXPECT_NEAR(s.d_ContactReferenceDistance[c], a.Ordinary ? 2.0 : std::min(2.0, 2.1 * std::sin(a.Angle)), 1e-12);
        EXPECT_NEAR(s.d_ContactNormalX[c], a.Ordinary ? nx : 0.0, 1e-12);
        EXPECT_NEAR(s.d_ContactNormalY[c], a.Ordinary ? ny : 1.0, 1e-12);
    }
}

TEST_F(ContactTermsTest, InertContactsCarryNothing)
{
    Build(1.9);
    s.d_ContactJointType[c] = -1;
    Reassemble(2);
    EXPECT_EQ(s.d_PairFlag[p], 1);
    EXPECT_EQ(DiagU(0), 0.0);
    EXPECT_EQ(s.d_LoadU[1], 0.0);
}

} // namespace
} // namespace DiskDDASolver
