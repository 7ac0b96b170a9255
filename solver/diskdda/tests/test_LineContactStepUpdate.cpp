// End-of-step transitions of disk-fixed-line contacts: stick, slip, slide, release, rolling, and
// the static grade.
#include "LineContactStepUpdate.h"
#include "LineContactTestSupport.h"

#include <gtest/gtest.h>

using namespace DiskDDASolver;

namespace
{

// A contact on the line y = 0 under a disk centred at (0, 0.5): n = (0, 1), p = (0, 0), normal
// force -100, μ 0.5 (friction limit 50), ks 1000. A displacement (dx, 0) without rotation moves
// the contact point by w = -dx along (−ny, nx) = (−1, 0).
CDiskFixedLineContact Contact(int state, double shear = 0, double mu = 0.5)
{
    CDiskFixedLineContact c;
    c.NormalX = 0, c.NormalY = 1;
    c.ContactX = 0, c.ContactY = 0;
    // Equal to the height of the centre, so the geometry alone gives no overlap; the normal force
    // below is set by hand instead.
    c.ReferenceRadius = 0.5;
    // Compression is negative. With the default μ the friction limit of 50 is reached at a shear
    // displacement of 50 / 1000 = 0.05, which the stick cases below stay under or cross.
    c.NormalForce = -100;
    c.FrictionCoefficient = mu;
    c.ShearStiffness = 1000;
    c.ShearDisplacement = shear;
    c.ContactState = state;
    // This is the direction in which friction acts, not the one in which the disk slides: a step
    // with negative dx continues the slide, one with positive dx goes along with friction and ends
    // it.
    c.SlideDirectionX = 1, c.SlideDirectionY = 0;
    c.RollingMode = 0;
    return c;
}

// The start position matches the contact above, so the lever arm from centre to contact point is
// (0, -0.5).
CDiskStepIncrement Step(double dx, double dy = 0, double dtheta = 0) { return {0, 0.5, dx, dy, dtheta}; }

} // namespace

TEST(LineContactStepUpdate, ContactStateTransitions)
{
    // Each row gives the contact before the step and the state and shear displacement expected
    // after it. A stuck contact adds w to its stored value: 0.04 + 0.02 = 0.06 gives a force of
    // 60, above 50, hence state 4. States 5, 15 and 4 drop the stored 0.2: a step of 0.01 leaves
    // just its own -0.01, and they slip although 1000 · 0.01 = 10 is below the limit, because
    // there the motion decides and not the force.
    struct CCase
    {
        const char* name;
        int grade;
        CDiskFixedLineContact contact;
        CDiskStepIncrement step;
        int state;
        double shear;
    } cases[] = {
        {"new contact untouched", 2, Contact(-1, 0.3), Step(0.01), -1, 0.3},
        {"open contact keeps its values", 2, Contact(0, 0.3), Step(0.01), 0, 0.3},
        {"normal spring only keeps its values", 2, Contact(1, 0.3), Step(0.01), 1, 0.3},
        {"stuck accumulates within the limit", 2, Contact(2, 0.01), Step(0.02), 2, -0.01},
        {"stuck passes the friction limit", 2, Contact(2, 0.04), Step(-0.02), 4, 0.06},
        {"static grade never slips here", 0, Contact(2, 0.04), Step(-0.02), 2, 0.06},
        {"sliding point stops", 2, Contact(3), Step(1e-15), 2, 0},
        {"sliding point moves along the friction direction", 2, Contact(3), Step(0.01), 2, 0},
        {"sliding against the friction direction goes on", 2, Contact(3), Step(-0.01), 3, 0},
        {"exactly 1e-14 counts as moving", 2, Contact(3), Step(-1e-14), 3, 0},
        {"closed this step without friction", 2, Contact(5, 0.2, 1e-14), Step(0.01), 1, 0},
        {"closed this step at the static grade", 0, Contact(5, 0.2), Step(0.01), 2, 0},
        {"closed this step and not moving", 2, Contact(5, 0.2), Step(0), 2, 0},
        {"closed this step and moving starts to slip", 2, Contact(15, 0.2), Step(0.01), 4, -0.01},
        {"slip detected and still moving", 2, Contact(4, 0.2), Step(0.01), 4, -0.01},
        {"friction of exactly 1e-13 counts", 2, Contact(5, 0, 1e-13), Step(0), 2, 0},
    };
    // Not const, because the update rewrites the contact in place.
    for (CCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        UpdateFixedLineContactAfterStep(c.contact, c.step, c.grade);
        EXPECT_EQ(c.contact.ContactState, c.state);
        EXPECT_NEAR(c.contact.ShearDisplacement, c.shear, 1e-15);
    }
}

TEST(LineContactStepUpdate, RotationMovesTheContactPoint)
{
    // Rolling without slip: dx = -R dθ leaves the contact point where it is.
    CDiskFixedLineContact c = Contact(2);
    // With the lever arm (0, -0.5) the rotation of 0.01 carries the contact point by +0.005 in x,
    // which cancels the translation of -0.005. The tolerance holds only for a rotation taken to
    // first order; a sine would leave about 8e-8.
    UpdateFixedLineContactAfterStep(c, Step(-0.5 * 0.01, 0, 0.01), 2);
    EXPECT_NEAR(c.ShearDisplacement, 0, 1e-15);
    EXPECT_EQ(c.ContactState, 2);
}

TEST(LineContactStepUpdate, StaticGradeFollowsTheNormalMotionWithTheContactRadius)
{
    // The radius changes by minus the displacement along the normal: 0.5 - (-0.02) = 0.52. The
    // tangential 0.1 must not enter, and an open contact follows as well.
    for (int state : {0, 1, 2, 5})
    {
        CDiskFixedLineContact c = Contact(state);
        UpdateFixedLineContactAfterStep(c, Step(0.1, -0.02), 0);
        EXPECT_NEAR(c.ReferenceRadius, 0.52, 1e-15);
    }
    // A contact still in state -1 is left alone even at the static grade, hence the exact
    // comparison.
    CDiskFixedLineContact fresh = Contact(-1);
    UpdateFixedLineContactAfterStep(fresh, Step(0.1, -0.02), 0);
    EXPECT_EQ(fresh.ReferenceRadius, 0.5);
    // At a dynamic grade the same approach must leave the reference radius as it was.
    CDiskFixedLineContact dynamic = Contact(2);
    UpdateFixedLineContactAfterStep(dynamic, Step(0, -0.02), 2);
    EXPECT_EQ(dynamic.ReferenceRadius, 0.5);
}

TEST(LineContactStepUpdate, RollingSpringAndRollingFrictionTransitions)
{
    // In mode 2 the rotation accumulates: 0.009 + 0.002 = 0.011 gives a moment of 1.1, above the
    // limit of 1, so the contact changes to mode 1 and keeps just the 0.002 of this step. Mode 1
    // goes on while the step turns the same way as the stored rotation; a reversed or zero turn
    // returns it to mode 2 with the rotation reset to 0.
    struct CCase
    {
        const char* name;
        int grade, state, mode;
        double rotation, dtheta;
        int expectedMode;
        double expectedRotation;
    } cases[] = {
        // Rolling limit: -fn·ρr = 100·0.01 = 1; spring moment kr·|θr| with kr = 100.
        {"spring accumulates", 2, 2, 2, 0.001, 0.002, 2, 0.003},
        {"spring passes the limit", 2, 2, 2, 0.009, 0.002, 1, 0.002},
        {"static grade keeps the spring", 0, 2, 2, 0.009, 0.002, 2, 0.011},
        {"friction keeps turning", 2, 3, 1, 0.003, 0.002, 1, 0.002},
        {"friction reverses", 2, 2, 1, 0.003, -0.002, 2, 0.0},
        {"friction stops", 2, 2, 1, 0.003, 0.0, 2, 0.0},
        {"open contact keeps its rolling", 2, 0, 1, 0.003, -0.002, 1, 0.003},
        {"normal spring only keeps its rolling", 2, 1, 2, 0.003, 0.002, 2, 0.003},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDiskFixedLineContact contact = Contact(c.state);
        contact.RollingMode = c.mode;
        contact.RelativeRotation = c.rotation;
        contact.RollingStiffness = 100;
        contact.RollingResistance = 0.01;
        // Pure rolling, so the contact state itself stays.
        UpdateFixedLineContactAfterStep(contact, Step(-0.5 * c.dtheta, 0, c.dtheta), c.grade);
        EXPECT_EQ(contact.RollingMode, c.expectedMode);
        EXPECT_NEAR(contact.RelativeRotation, c.expectedRotation, 1e-15);
    }
}

TEST(LineContactStepUpdate, OnlyDisksWithFixedLineContactsAreVisited)
{
    CSolverArrays a = LineContactTest::MakeArrays({{0, 0.5, 0.5}, {3, 0.5, 0.5}}, -5, -5, 5, 5, 2.0);
    // Both disks move alike, so a difference in the results can come only from the entry list.
    a.DiskDisplacementIncrementX = {-0.02, -0.02};
    CLineContactState state;
    state.FixedContacts = {{Contact(2)}, {Contact(2)}};
    // Puts the copied contact point under the centre of the second disk.
    state.FixedContacts[1][0].ContactX = 3;
    const std::vector<std::int32_t> entries{1};
    UpdateLineContactsAfterStep(a, state, entries);
    // Compared exactly: the disk missing from the entries keeps its initial value, while the
    // listed one gains w = 0.02, a force of 20 that leaves it stuck.
    EXPECT_EQ(state.FixedContacts[0][0].ShearDisplacement, 0);
    EXPECT_NEAR(state.FixedContacts[1][0].ShearDisplacement, 0.02, 1e-15);
}
