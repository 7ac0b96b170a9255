// Open-close check of disk-disk contacts, and a head-on elastic collision of two equal disks.
#include "StepStages.h"
#include "ContactCodes.h"
#include "ContactOpenClose.h"
#include "ContactReach.h"
#include "ContactTestScenes.h"
#include "KernelSolve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace DiskDDASolver
{
namespace
{

using Testing::CSceneDisk;
using Testing::CSceneOptions;

// Two unit disks on the x axis with a gap, at rest, assembled once (their contact is open).
class OpenCloseCheck : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<CSceneDisk> disks(2);
        disks[0] = {.X = 0.0, .Y = 0.0, .R = 1.0};
        disks[1] = {.X = 2.0 + gap, .Y = 0.0, .R = 1.0};
        CSceneOptions o;
        o.GravityY = 0.0;
        ASSERT_TRUE(Testing::BuildScene(s, w, disks, {}, o));
        AssembleStepSystem({s, &w});
        ASSERT_EQ(s.d_DiskContactCount[0], 1);
        c = s.d_DiskContactStart[0];
        ASSERT_EQ(s.d_ContactState[c], 0);
        p = s.d_ContactPairSlot[c];
        q = s.d_PairMirrorSlot[p];
        ASSERT_EQ(s.d_PairFlag[p], 1);
        k = s.d_ContactNormalStiffness[c];
        for (int32_t i = 0; i < 2; ++i)
        {
            diag[i] = s.d_DiagUU[i];
            load[i] = s.d_LoadU[i];
        }
    }
    const double gap = 0.1;
    CKernelArrays s;
    CContactWork w;
    int32_t c = 0, p = 0, q = 0;
    double k = 0.0, diag[2] = {}, load[2] = {};
};

TEST_F(OpenCloseCheck, TrialAtTheReferenceDistanceStaysOpen)
{
    s.d_DiskDisplacementX[1] = -gap; // exactly touching: the test is strict
    CheckDiskContactStates(s, w);
    EXPECT_EQ(s.d_ContactStateChanged, 0);
    EXPECT_EQ(s.d_ContactState[c], 0);
    EXPECT_EQ(s.d_PairFlag[p], 1);
    EXPECT_EQ(s.d_DiagUU[0], diag[0]);
}

TEST_F(OpenCloseCheck, ClosingAddsASymmetricSpringLoadedFromTouching)
{
    s.d_DiskDisplacementX[1] = -gap - 0.01;
    CheckDiskContactStates(s, w);
    EXPECT_EQ(s.d_ContactStateChanged, 1);
    EXPECT_EQ(s.d_ContactState[c], 5);
    EXPECT_EQ(s.d_PairFlag[p], 0);
    EXPECT_EQ(s.d_MirrorFlag[q], 0);
    EXPECT_DOUBLE_EQ(s.d_DiagUU[0] - diag[0], k);
    EXPECT_DOUBLE_EQ(s.d_DiagUU[1] - diag[1], k);
    EXPECT_DOUBLE_EQ(s.d_PairBlockUU[p], -k);
    EXPECT_DOUBLE_EQ(s.d_MirrorBlockUU[q], -k);
    EXPECT_EQ(s.d_DiagVV[0], s.d_BaseDiagVV[0]);
    // The spring pushes the disks apart only once they touch: loads ±k·gap.
    EXPECT_NEAR(s.d_LoadU[0] - load[0], k * gap, 1e-9 * k);
    EXPECT_NEAR(s.d_LoadU[1] - load[1], -k * gap, 1e-9 * k);
    // A second check does not close it again.
    CheckDiskContactStates(s, w);
    EXPECT_EQ(s.d_ContactStateChanged, 0);
    EXPECT_DOUBLE_EQ(s.d_DiagUU[1] - diag[1], k);
}

// After a solve the rows carry marks, and the mirror pass visits only the marked partners.
TEST_F(OpenCloseCheck, AfterASolveThePartnersMirrorIsFoldedInAsWell)
{
    ASSERT_EQ(SolveKernelSystem(s).Status, ESolveStatus::Converged);
    s.d_DiskDisplacementX[1] = -gap - 0.01;
    CheckDiskContactStates(s, w);
    EXPECT_EQ(s.d_ContactStateChanged, 1);
    EXPECT_EQ(s.d_MirrorFlag[q], 0);
    EXPECT_DOUBLE_EQ(s.d_MirrorBlockUU[q], -k);
    EXPECT_DOUBLE_EQ(s.d_DiagUU[1] - diag[1], k);
    EXPECT_NEAR(s.d_LoadU[1] - load[1], -k * gap, 1e-9 * k);
}

TEST_F(OpenCloseCheck, WithoutTheGapLoadOnlyTheStiffnessIsAdded)
{
    w.CloseWithGapLoad = false;
    s.d_DiskDisplacementX[1] = -gap - 0.01;
    CheckDiskContactStates(s, w);
    EXPECT_EQ(s.d_ContactState[c], 5);
    EXPECT_EQ(s.d_LoadU[0], load[0]);
    EXPECT_EQ(s.d_LoadU[1], load[1]);
}

// A contact closed from a gap and opened again whenever the trial leaves it short of touching: after
// the six changes a step allows it, a trial that leaves it stretched again takes out its gap load
// (which would pull the disks together) and keeps its spring, which then only pushes from where the
// disks stood; the check counts it as unsettled from then on, and changes it no more.
TEST_F(OpenCloseCheck, AContactStillStretchedAtItsChangeCapLosesItsGapLoadAndCountsAsUnsettled)
{
    for (int cycle = 0; cycle < 6; ++cycle)
    {
        s.d_DiskDisplacementX[1] = -gap - 0.01;
        CheckDiskContactStates(s, w);
        ASSERT_EQ(s.d_ContactState[c], 5) << "cycle " << cycle;
        s.d_DiskDisplacementX[1] = -gap + 0.01;
        CheckDiskContactStates(s, w);
        ASSERT_EQ(s.d_ContactState[c], 0) << "cycle " << cycle;
        EXPECT_EQ(s.d_UnsettledContactCount, 0);
    }
    s.d_DiskDisplacementX[1] = -gap - 0.01;
    CheckDiskContactStates(s, w);
    ASSERT_EQ(s.d_ContactState[c], 5);
    s.d_DiskDisplacementX[1] = -gap + 0.01;
    CheckDiskContactStates(s, w);
    EXPECT_EQ(s.d_ContactState[c], 5);
    EXPECT_EQ(s.d_ContactStateChanged, 1);
    EXPECT_EQ(s.d_UnsettledContactCount, 1);
    EXPECT_NEAR(s.d_DiagUU[0] - diag[0], k, 1e-12 * k);
    EXPECT_NEAR(s.d_DiagUU[1] - diag[1], k, 1e-12 * k);
    EXPECT_NEAR(s.d_LoadU[0], load[0], 1e-9 * k);
    EXPECT_NEAR(s.d_LoadU[1], load[1], 1e-9 * k);
    for (const double trial : {-gap + 0.01, -gap - 0.001})
    {
        s.d_DiskDisplacementX[1] = trial;
        CheckDiskContactStates(s, w);
        EXPECT_EQ(s.d_ContactState[c], 5) << trial;
        EXPECT_EQ(s.d_ContactStateChanged, 0) << trial;
        EXPECT_EQ(s.d_UnsettledContactCount, 1) << trial;
    }
}

// A rolling check case: the contact's rolling mode and relative rotation θ at the start of the step,
// the trial relative rotation Δθ (disk 1's turn against disk 0's), and what the check leaves.
struct CRollingCheckCase
{
    const char* Name;
    ERollingMode Mode;
    double Theta, Turn;
    bool Changes;
};

// Two unit disks pressed into each other, their contact locked with rolling resistance (rolling
// stiffness kr, friction moment rf·|Fn|), assembled, then checked against a trial turn of disk 1:
// a spring that cannot hold θ + Δθ gives, its friction moment against that rotation in its place;
// a friction moment that Δθ does not run against (it would drive the turn) locks back to a spring
// from zero; otherwise nothing changes.
TEST(OpenCloseRolling, ASpringThatCannotHoldGivesAndAMomentThatWouldDriveLocks)
{
    const CRollingCheckCase cases[] = {
        {"a spring that holds the trial rotation", ERollingMode::Spring, 1e-9, 1e-9, false},
        {"a spring that cannot hold it", ERollingMode::Spring, 1e-9, 1e-6, true},
        {"a spring that cannot hold a reversed rotation", ERollingMode::Spring, 0.0, -1e-6, true},
        {"a moment against the trial rotation", ERollingMode::FrictionMoment, 1e-6, 1e-6, false},
        {"a moment the trial rotation reverses", ERollingMode::FrictionMoment, 1e-6, -1e-6, true},
        {"a moment against a negative rotation that stops", ERollingMode::FrictionMoment, -1e-6, 0.0, true},
    };
    for (const CRollingCheckCase& t : cases)
    {
        SCOPED_TRACE(t.Name);
        CKernelArrays s;
        CContactWork w;
        ASSERT_TRUE(Testing::BuildPressedPair(s, w));
        ASSERT_EQ(s.d_DiskContactCount[0], 1);
        const int32_t c = s.d_DiskContactStart[0];
        const double kr = 1e6, rf = 1e-7;
        s.d_ContactState[c] = Code(EContactState::Stuck);
        s.d_ContactShearDisplacement[c] = 0.0;
        s.d_ContactJointType[c] = 0;
        s.d_ContactRollingMode[c] = Code(t.Mode);
        s.d_ContactRollingStiffness[c] = kr;
        s.d_ContactRollingResistance[c] = rf;
        s.d_ContactRelativeRotation[c] = t.Theta;
        AssembleStepSystem({s, &w});
        ASSERT_EQ(s.d_ContactState[c], Code(EContactState::Stuck));
        const double moment = rf * -s.d_ContactNormalForce[c];
        ASSERT_GT(moment, 0.0);
        const int32_t e = s.d_ContactPairSlot[c];
        const double rr0 = s.d_DiagRR[0], rr1 = s.d_DiagRR[1], load0 = s.d_LoadR[0], load1 = s.d_LoadR[1];
        const double pair0 = s.d_PairBlockRR[e];
        s.d_DiskRotation[0] = 0.0;
        s.d_DiskRotation[1] = t.Turn;
        CheckDiskContactStates(s, w);
        if (!t.Changes)
        {
            EXPECT_EQ(s.d_ContactStateChanged, 0);
            EXPECT_EQ(s.d_ContactRollingMode[c], Code(t.Mode));
            EXPECT_EQ(s.d_DiagRR[0], rr0);
            EXPECT_EQ(s.d_LoadR[0], load0);
            continue;
        }
        EXPECT_EQ(s.d_ContactStateChanged, 1);
        // The moment (on disk 0; disk 1 takes the opposite) the contact's rolling terms put on the
        // relative rotation, before and after.
        double before = 0.0, after = 0.0, stiffness = 0.0;
        if (t.Mode == ERollingMode::Spring)
        {
            const double trial = t.Theta + t.Turn;
            EXPECT_EQ(s.d_ContactRollingMode[c], Code(ERollingMode::FrictionMoment));
            EXPECT_EQ(s.d_ContactRelativeRotation[c], trial);
            before = kr * t.Theta;
            after = trial > 0 ? moment : -moment;
            stiffness = -kr;
        }
        else
        {
            EXPECT_EQ(s.d_ContactRollingMode[c], Code(ERollingMode::Spring));
            EXPECT_EQ(s.d_ContactRelativeRotation[c], 0.0);
            before = t.Theta >= 0 ? moment : -moment;
            stiffness = kr;
        }
        EXPECT_NEAR(s.d_DiagRR[0] - rr0, stiffness, 1e-9 * kr);
        EXPECT_NEAR(s.d_DiagRR[1] - rr1, stiffness, 1e-9 * kr);
        EXPECT_NEAR(s.d_PairBlockRR[e] - pair0, -stiffness, 1e-9 * kr) << "the pair block carries the opposite";
        EXPECT_NEAR(s.d_LoadR[0] - load0, after - before, 1e-9 * (moment + kr * 1e-6));
        EXPECT_NEAR(s.d_LoadR[1] - load1, before - after, 1e-9 * (moment + kr * 1e-6));
    }
}

// Two unit disks pressed 0.01 into each other across a joint (faces (1, 0) and (−1, 0), reference
// the sum of the radii), their joint contact sliding with friction 0.3 (on disk 1 along (0, 1)),
// assembled, then checked against a trial in which disk 1 slips along (0, −1) and moves along the
// normal. The friction stays μ times the force the contact started the step with, however the
// trial loads it. A joint contact whose trial ends it in tension opens: its normal spring and start
// force leave both disks (it must not pull them together), its friction stays while it resists the
// slip; once a later trial slips the disks along it, a shear spring holds them in its place, which
// gives way to the friction again beyond μ·|Fn|. An ordinary contact keeps its spring, and so does a
// joint contact whose cohesion holds the tension.
TEST(OpenCloseFriction, ASlidingJointContactEndingInTensionOpensAndKeepsItsStartForcesFriction)
{
    struct CFrictionCase
    {
        const char* Name;
        int32_t JointType;
        double Apart;    // trial motion of disk 1 along the normal
        double Cohesion; // N
        bool Opens;
    };
    const CFrictionCase cases[] = {
        {"a joint contact the trial unloads by half", 1, 0.005, 0.0, false},
        {"a joint contact the trial presses harder", 1, -0.005, 0.0, false},
        {"a joint contact the trial ends in tension", 1, 0.02, 0.0, true},
        {"a joint contact whose cohesion holds the trial's tension", 1, 0.02, 1e300, false},
        {"an ordinary contact the trial ends in tension", 0, 0.02, 0.0, false},
    };
    for (const CFrictionCase& t : cases)
    {
        SCOPED_TRACE(t.Name);
        CKernelArrays s;
        CContactWork w;
        ASSERT_TRUE(Testing::BuildPressedPair(s, w));
        const int32_t c = s.d_DiskContactStart[0];
        const double mu = 0.3;
        s.d_ContactJointType[c] = t.JointType;
        s.d_DiskJointNormalX[0] = 1.0, s.d_DiskJointNormalY[0] = 0.0;
        s.d_DiskJointNormalX[1] = -1.0, s.d_DiskJointNormalY[1] = 0.0;
        s.d_ContactReferenceDistance[c] = 2.0;
        s.d_ContactState[c] = Code(EContactState::Sliding);
        s.d_ContactFriction[c] = mu;
        s.d_ContactCohesion[c] = t.Cohesion;
        s.d_ContactSlideDirectionX[c] = 0.0, s.d_ContactSlideDirectionY[c] = 1.0;
        s.d_ContactRollingMode[c] = Code(ERollingMode::None);
        s.d_ContactDamping[c] = 0.0;
        AssembleStepSystem({s, &w});
        ASSERT_EQ(s.d_ContactState[c], Code(EContactState::Sliding));
        const double kn = s.d_ContactNormalStiffness[c], Fn = s.d_ContactNormalForce[c];
        ASSERT_NEAR(Fn, -0.01 * kn, 1e-9 * kn);
        const double loadU0 = s.d_LoadU[0], loadU1 = s.d_LoadU[1], loadV0 = s.d_LoadV[0], loadV1 = s.d_LoadV[1];
        const double diag0 = s.d_DiagUU[0], diag1 = s.d_DiagUU[1], shearDiag0 = s.d_DiagVV[0];
        s.d_DiskDisplacementX[1] = t.Apart;
        s.d_DiskDisplacementY[1] = -1e-4;
        CheckDiskContactStates(s, w);
        EXPECT_EQ(s.d_ContactState[c], t.Opens ? Code(EContactState::Open) : Code(EContactState::Sliding));
        EXPECT_NEAR(s.d_LoadV[0] - loadV0, 0.0, 1e-9 * kn) << "the friction changed";
        EXPECT_NEAR(s.d_LoadV[1] - loadV1, 0.0, 1e-9 * kn) << "the friction changed";
        // The spring kn along the normal (1, 0) and its start force Fn on disk 0 (−Fn on disk 1).
        const double out = t.Opens ? 1.0 : 0.0;
        EXPECT_NEAR(s.d_DiagUU[0] - diag0, -out * kn, 1e-9 * kn);
        EXPECT_NEAR(s.d_DiagUU[1] - diag1, -out * kn, 1e-9 * kn);
        EXPECT_NEAR(s.d_LoadU[0] - loadU0, -out * Fn, 1e-9 * kn);
        EXPECT_NEAR(s.d_LoadU[1] - loadU1, out * Fn, 1e-9 * kn);
        if (!t.Opens)
            continue;
        // A later trial slips disk 1 along the friction on it: the friction μ·Fn (on disk 0 along
        // (0, 1), on disk 1 against it) leaves, and a shear spring from no shear displacement holds
        // the disks in its place, the contact open along its normal.
        s.d_DiskDisplacementY[1] = 1e-4;
        CheckDiskContactStates(s, w);
        EXPECT_NEAR(s.d_LoadV[0] - loadV0, -mu * Fn, 1e-9 * kn);
        EXPECT_NEAR(s.d_LoadV[1] - loadV1, mu * Fn, 1e-9 * kn);
        EXPECT_GT(s.d_DiagVV[0] - shearDiag0, 0.0) << "no shear spring holds the opened contact";
        EXPECT_EQ(s.d_ContactState[c], Code(EContactState::Open));
        // A trial slipping disk 1 further than that spring holds within μ·|Fn|: the spring leaves and
        // the friction acts again, against the slip (on disk 1 along (0, −1)).
        s.d_DiskDisplacementY[1] = 1.0;
        CheckDiskContactStates(s, w);
        EXPECT_NEAR(s.d_DiagVV[0] - shearDiag0, 0.0, 1e-9 * kn);
        EXPECT_NEAR(s.d_LoadV[0] - loadV0, -2 * mu * Fn, 1e-9 * kn);
        EXPECT_NEAR(s.d_LoadV[1] - loadV1, 2 * mu * Fn, 1e-9 * kn);
        EXPECT_EQ(s.d_ContactState[c], Code(EContactState::Open));
    }
}

// A joint contact the assembly closed in the step (state 5) started it carrying nothing: its friction
// comes from the trials that press its faces and slip them. Two unit disks whose faces touch across
// a joint (faces (1, 0) and (−1, 0), friction 0.3), as a block resting on its joint as the run starts
// does, are checked against trials that slip disk 1 along (0, −1) and press the faces by the gap
// listed (disk 1's motion along the normal). The first trial gives the friction μ·kn·gap; the next
// one gives it again, up or down (the friction the first one gave pitches a block onto its front
// pairs and off its rear ones); later ones only lower it, and only by more than 5 %. Followed down
// only from the first trial on, a block on its joint near its limit (45°, μ = tan α − 0.05, 2 ms)
// led its friction by 34 % at 0.1 s; followed both ways in every pass, a jointed specimen of 975
// disks between closing plates (1e-5 s) took 17 passes in a step where it takes 5 and left contacts
// unsettled in 2 steps; followed by any change, the near-limit block at 1 ms led by 3.3 %.
TEST(OpenCloseFriction, AJointContactClosedInTheStepTakesItsFrictionFromTheTrialsUpOnceThenDown)
{
    struct CTrial
    {
        double Gap;      // the faces' trial gap (negative: pressed)
        double Friction; // the gap whose friction μ·kn·gap the contact then carries
    };
    const CTrial trials[] = {
        {-0.010, -0.010}, // the first trial gives the friction
        {-0.015, -0.015}, // the second raises it
        {-0.020, -0.015}, // a later one does not raise it
        {-0.006, -0.006}, // it lowers it
        {-0.0058, -0.006}, // by 5 % or less it keeps it
    };
    CKernelArrays s;
    CContactWork w;
    ASSERT_TRUE(Testing::BuildPressedPair(s, w));
    const int32_t c = s.d_DiskContactStart[0];
    const double mu = 0.3;
    s.d_ContactJointType[c] = 1;
    s.d_DiskJointNormalX[0] = 1.0, s.d_DiskJointNormalY[0] = 0.0;
    s.d_DiskJointNormalX[1] = -1.0, s.d_DiskJointNormalY[1] = 0.0;
    // Their centres 1.99 apart, the faces meet there.
    s.d_ContactReferenceDistance[c] = 1.99;
    s.d_ContactState[c] = Code(EContactState::ClosedThisStep);
    s.d_ContactFriction[c] = mu;
    s.d_ContactRollingMode[c] = Code(ERollingMode::None);
    s.d_ContactDamping[c] = 0.0;
    AssembleStepSystem({s, &w});
    ASSERT_EQ(s.d_ContactState[c], Code(EContactState::ClosedThisStep));
    ASSERT_EQ(s.d_ContactNormalForce[c], 0.0);
    const double kn = s.d_ContactNormalStiffness[c];
    const double loadV0 = s.d_LoadV[0];
    for (const CTrial& t : trials)
    {
        SCOPED_TRACE("trial gap " + std::to_string(t.Gap));
        s.d_DiskDisplacementX[1] = t.Gap;
        s.d_DiskDisplacementY[1] = -1e-4;
        CheckDiskContactStates(s, w);
        // Against the slip: on disk 1 along (0, −1), on disk 0 along (0, 1).
        EXPECT_NEAR(s.d_LoadV[0] - loadV0, mu * kn * t.Friction, 1e-9 * kn);
        EXPECT_EQ(s.d_ContactState[c], Code(EContactState::ClosedThisStep));
    }
}

// A joint contact opened in the passes closes again where a trial presses its faces: its spring's
// gap, the gap the step started with plus the disks' motion along the normal, turns negative. Two
// unit disks whose faces meet across a joint (faces (1, 0) and (−1, 0)) are found on them, closed
// at no force, and opened by a trial that moves both along +x, disk 1 by 1e-14 more (their faces
// apart). Checked again with the same trial or one that presses the faces by 1e-14, it stays open
// or closes, wherever the disks stand. Measured on the disks' trial positions, motions below a bit
// of their coordinates (1.1e-13 m at 1000 m from the origin) decided it: pressed faces stayed open
// where both motions rounded the same way, and where disk 1 stands past 1024 m, its coordinate's
// bit twice disk 0's, disk 0's motion rounded up and disk 1's down, faces apart closed at every
// check and opened again at the next, up to the contact's change cap (the pairs along an unloaded
// joint of a specimen between closing plates did so in its first steps, and left them unsettled).
TEST(OpenCloseJointFaces, AJointContactOpenedInThePassesClosesOnlyWhereATrialPressesItsFaces)
{
    struct CFacesCase
    {
        const char* Name;
        double X;     // disk 0's centre; disk 1's stands 2 to its right
        double Move0; // disk 0's trial motion along +x
        double Move1; // disk 1's
        bool Closes;
    };
    const CFacesCase cases[] = {
        {"near the origin, faces apart", 0.0, 0.6e-13, 0.7e-13, false},
        {"near the origin, faces pressed", 0.0, 0.7e-13, 0.6e-13, true},
        {"1000 m from the origin, faces pressed", 1000.0, 0.7e-13, 0.6e-13, true},
        {"across 1024 m from the origin, faces apart", 1022.0, 0.6e-13, 0.7e-13, false},
        {"across 1024 m from the origin, faces pressed", 1022.0, 0.7e-13, 0.6e-13, true},
    };
    for (const CFacesCase& t : cases)
    {
        SCOPED_TRACE(t.Name);
        std::vector<CSceneDisk> disks(2);
        disks[0] = {.X = t.X,
                    .R = 1.0,
                    .JointSide = 2,
                    .JointNormalX = 1.0,
                    .JointOffset = 1.0,
                    .JointFriction = 0.3,
                    .JointYoung = 1e8};
        disks[1] = {.X = t.X + 2.0,
                    .R = 1.0,
                    .JointSide = -2,
                    .JointNormalX = -1.0,
                    .JointOffset = 1.0,
                    .JointFriction = 0.3,
                    .JointYoung = 1e8};
        CSceneOptions o;
        o.GravityY = 0.0;
        CKernelArrays s;
        CContactWork w;
        ASSERT_TRUE(Testing::BuildScene(s, w, disks, {}, o));
        AssembleStepSystem({s, &w});
        ASSERT_EQ(s.d_DiskContactCount[0], 1);
        const int32_t c = s.d_DiskContactStart[0];
        ASSERT_EQ(s.d_ContactJointType[c], 1);
        ASSERT_EQ(s.d_ContactState[c], Code(EContactState::ClosedThisStep));
        ASSERT_EQ(s.d_ContactNormalForce[c], 0.0);
        // The first trial opens it.
        s.d_DiskDisplacementX[0] = 0.6e-13;
        s.d_DiskDisplacementX[1] = 0.7e-13;
        CheckDiskContactStates(s, w);
        ASSERT_EQ(s.d_ContactState[c], Code(EContactState::Open));
        s.d_DiskDisplacementX[0] = t.Move0;
        s.d_DiskDisplacementX[1] = t.Move1;
        for (int check = 0; check < 8; ++check)
        {
            CheckDiskContactStates(s, w);
            EXPECT_EQ(s.d_ContactState[c], t.Closes ? Code(EContactState::ClosedThisStep) : Code(EContactState::Open))
                << "check " << check;
            EXPECT_EQ(s.d_UnsettledContactCount, 0) << "check " << check;
        }
    }
}

// A step taken again starts from the rolling mode and accumulated rotation each contact began it
// with, whichever way the step kept them: the contacts copied before its terms (SaveContactsOfDisk,
// put back by RestoreContactStepState), or the notes of the contacts its passes changed
// (NoteFrictionStart, put back by RestoreFrictionStart). The pressed pair's locked contact is
// assembled with its rolling spring or friction moment, the check against a trial turn gives or
// locks it, and taking the step again puts back what it began with.
TEST(OpenCloseRolling, AStepTakenAgainStartsFromTheRollingStateItBeganWith)
{
    const struct
    {
        const char* Name;
        ERollingMode Mode;
        double Theta, Turn;
        EStepContactCopy Copy;
    } cases[] = {
        {"a spring that gave, from the step's copy", ERollingMode::Spring, 1e-9, 1e-6, EStepContactCopy::Always},
        {"a spring that gave, from the notes", ERollingMode::Spring, 1e-9, 1e-6, EStepContactCopy::Never},
        {"a moment that locked, from the step's copy", ERollingMode::FrictionMoment, 1e-6, -1e-6,
         EStepContactCopy::Always},
        {"a moment that locked, from the notes", ERollingMode::FrictionMoment, 1e-6, -1e-6, EStepContactCopy::Never},
    };
    for (const auto& t : cases)
    {
        SCOPED_TRACE(t.Name);
        CKernelArrays s;
        CContactWork w;
        ASSERT_TRUE(Testing::BuildPressedPair(s, w));
        const int32_t c = s.d_DiskContactStart[0];
        s.d_ContactState[c] = Code(EContactState::Stuck);
        s.d_ContactJointType[c] = 0;
        s.d_ContactRollingMode[c] = Code(t.Mode);
        s.d_ContactRollingStiffness[c] = 1e6;
        s.d_ContactRollingResistance[c] = 1e-7;
        s.d_ContactRelativeRotation[c] = t.Theta;
        w.StepCopyRule = t.Copy;
        AssembleStepSystem({s, &w});
        ASSERT_EQ(w.StepCopyKept, t.Copy == EStepContactCopy::Always);
        s.d_DiskRotation[1] = t.Turn;
        CheckDiskContactStates(s, w);
        ASSERT_NE(s.d_ContactRollingMode[c], Code(t.Mode)) << "the check changed the rolling mode";
        if (w.StepCopyKept)
            RestoreContactStepState(s, w);
        else
            RestoreFrictionStart(s);
        EXPECT_EQ(s.d_ContactRollingMode[c], Code(t.Mode));
        EXPECT_EQ(s.d_ContactRelativeRotation[c], t.Theta);
    }
}

// The step's first solve lays out the compact rows; a later pass keeps them and rebuilds only the
// rows of the contacts the check closed, so it must solve exactly as a fresh layout does.
TEST(OpenCloseLaterPass, RebuildsTheRowsOfClosedContacts)
{
    CKernelArrays s[2];
    CContactWork w[2];
    CSolveReport report[2];
    for (int kept = 0; kept < 2; ++kept)
    {
        std::vector<CSceneDisk> disks(2);
        disks[0] = {.X = 0.0, .Y = 0.0, .R = 1.0};
        disks[1] = {.X = 2.1, .Y = 0.0, .R = 1.0};
        CSceneOptions o;
        o.GravityY = 0.0;
        ASSERT_TRUE(Testing::BuildScene(s[kept], w[kept], disks, {}, o));
        AssembleStepSystem({s[kept], &w[kept]});
        SolveKernelSystem(s[kept]);
        s[kept].d_DiskDisplacementX[1] = -0.11;
        CheckDiskContactStates(s[kept], w[kept]);
        ASSERT_EQ(s[kept].d_ContactStateChanged, 1);
        EXPECT_EQ(s[kept].m_SolveRowChanged[0], kSolveRowEntriesChanged | kSolveRowDiagonalChanged);
        EXPECT_EQ(s[kept].m_SolveRowChanged[1], kSolveRowEntriesChanged | kSolveRowDiagonalChanged);
        s[kept].d_SolveReuseRows = kept;
        report[kept] = SolveKernelSystem(s[kept]);
        EXPECT_EQ(s[kept].m_SolveRowChanged[0], 0);
    }
    EXPECT_EQ(report[1].Entries, 2);
    EXPECT_EQ(report[1].Iterations, report[0].Iterations);
    EXPECT_EQ(s[1].d_DiskDisplacementX, s[0].d_DiskDisplacementX);
    EXPECT_EQ(s[1].d_DiskRotation, s[0].d_DiskRotation);
}

TEST_F(OpenCloseCheck, InertContactsAreNeverClosed)
{
    s.d_ContactJointType[c] = -1;
    s.d_DiskDisplacementX[1] = -1.0;
    CheckDiskContactStates(s, w);
    EXPECT_EQ(s.d_ContactState[c], 0);
    EXPECT_EQ(s.d_ContactStateChanged, 0);
}

struct CCollision
{
    double Restitution = 0.0;
    double MaxOverlap = 0.0;
    double MinDistance = 1e300;
};

struct CCollisionCase
{
    double Speed, TimeStep, Gap;
    int Steps;
    double MinRestitution; // the time scheme's own damping: about exp(-pi²/(4·contact steps))
};

// Two equal disks meet head-on at the case's speed each, without damping, friction or gravity.
CCollision Collide(const CCollisionCase& t, bool gapLoad)
{
    std::vector<CSceneDisk> disks(2);
    disks[0] = {.X = 0.0, .Y = 0.0, .R = 1.0, .VX = t.Speed};
    disks[1] = {.X = 2.0 + t.Gap, .Y = 0.0, .R = 1.0, .VX = -t.Speed};
    CSceneOptions o;
    o.GravityY = 0.0;
    o.Friction = 0.0;
    o.TimeStep = t.TimeStep;
    CKernelArrays s;
    CContactWork w;
    w.CloseWithGapLoad = gapLoad;
    CCollision result;
    if (!Testing::BuildScene(s, w, disks, {}, o))
        return result;
    w.CloseWithGapLoad = gapLoad;
    for (int step = 0; step < t.Steps; ++step)
    {
        if (!Testing::StepScene(s, w).SolvedOk)
            return result;
        const double d = s.d_DiskX[1] - s.d_DiskX[0];
        result.MinDistance = std::min(result.MinDistance, d);
    }
    result.Restitution = (s.d_DiskVelocityX[1] - s.d_DiskVelocityX[0]) / (2.0 * t.Speed);
    result.MaxOverlap = 2.0 - result.MinDistance;
    return result;
}

std::string CollisionName(const ::testing::TestParamInfo<CCollisionCase>& info)
{
    static const char* const names[] = {"FineSteps", "CoarseSteps", "VeryCoarseSteps"};
    return info.index < 3 ? names[info.index] : "Case" + std::to_string(info.index);
}

class HeadOnCollision : public ::testing::TestWithParam<CCollisionCase>
{
};

TEST_P(HeadOnCollision, ClosingWithTheGapLoadKeepsTheRebound)
{
    const CCollision with = Collide(GetParam(), true);
    const CCollision without = Collide(GetParam(), false);
    std::printf("head-on elastic collision at %g m/s, dt %g s: restitution %.4f without the gap load, %.4f with "
                "it; largest overlap %.3e / %.3e m\n",
                GetParam().Speed, GetParam().TimeStep, without.Restitution, with.Restitution, without.MaxOverlap,
                with.MaxOverlap);
    EXPECT_GT(with.Restitution, GetParam().MinRestitution);
    EXPECT_LT(with.Restitution, 1.0 + 1e-6);
    EXPECT_GE(with.Restitution, without.Restitution - 1e-9);
    // The overlap stays a small fraction of the radius: the disks do not pass through each other.
    EXPECT_GT(with.MaxOverlap, 0.0);
    EXPECT_LT(with.MaxOverlap, 0.1);
}

// Fine steps (contact over ~200 steps) and coarse ones (~20 and ~10 steps, the contact found open
// with a gap of about half a step's approach).
INSTANTIATE_TEST_SUITE_P(Steps, HeadOnCollision,
                         ::testing::Values(CCollisionCase{1.0, 1e-4, 0.0537, 1500, 0.985},
                                           CCollisionCase{5.0, 1e-3, 0.055, 120, 0.875},
                                           CCollisionCase{5.0, 2e-3, 0.07, 60, 0.76}),
                         CollisionName);

} // namespace
} // namespace DiskDDASolver
