// Movable lines: the velocities of the five modes, the mode load, time windows, refused
// parameters, and how moving and merging keep a group's motion uniform.
#include "CPreModel.h"
#include "CPreMovableLineStoreImpl.h"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>

namespace
{
// Absolute tolerance for velocities, which come from products, quotients and sines and so carry
// rounding errors. Mode parameters are stored as given and are compared exactly instead.
constexpr double kTolerance = 1e-12;

// Each test gets its own model. Line ids count from 0 across all groups in the order the lines are
// added, so a test with one line in its first group and two in its second addresses them as 0, 1
// and 2.
class MovableLines : public ::testing::Test
{
protected:
    CPreModel model;
    // The reference is bound from model, which therefore has to be declared before it: members are
    // initialised in the order of their declaration.
    CPreMovableLineStore& store = model.GetMovableLineStore();

    // A group with lines (0,0)-(1,0), (1,0)-(0,1), ... one per given pair of end points.
    int MakeGroup(const std::string& name, std::initializer_list<std::array<double, 4>> segments)
    {
        const int g = store.AddGroup(name);
        for (const auto& s : segments)
            store.AddMovableLine(s[0], s[1], s[2], s[3], g);
        return g;
    }
    // Gives direct write access to a line, past the checks of the store's setters. The id must
    // exist, since the result is dereferenced at once.
    CPreMovableLine& Line(int id) { return *model.GetContext()->movableLines->FindElement(id); }
    // Puts a line into mode 4 as an import would: window [start, end], end-point velocities.
    void MakeStartToEnd(int id, double start, double end, double v1x, double v1y, double v2x, double v2y)
    {
        CPreMovableLine& line = Line(id);
        line.MoveMode = 4;
        // The second end point's velocity comes before the first one's. A window of 0 to 2 with
        // velocities (1, 0) and (3, -1) is stored as {0, 3, -1, 2, 1, 0}.
        line.ModeParameter = {start, v2x, v2y, end, v1x, v1y};
        // Writing the parameters does not touch the end velocities; they are derived from mode and
        // parameters by this call.
        line.UpdateVelocities();
    }
};

void ExpectVelocities(const CPreMovableLine& line, double v1x, double v1y, double v2x, double v2y)
{
    EXPECT_NEAR(line.EndVelocity1X, v1x, kTolerance);
    EXPECT_NEAR(line.EndVelocity1Y, v1y, kTolerance);
    EXPECT_NEAR(line.EndVelocity2X, v2x, kTolerance);
    EXPECT_NEAR(line.EndVelocity2Y, v2y, kTolerance);
}

TEST_F(MovableLines, ANewLineHasTheDefaultsAndNoVelocity)
{
    const int g = MakeGroup("A", {{0, 0, 1, 0}});
    const CPreMovableLine& line = Line(0);
    EXPECT_EQ(line.MoveMode, 1);
    // For mode 1 these are speed 10 and direction (0, -1), the last three being unused. The
    // velocities below are still zero, as nothing has computed them from the parameters yet.
    EXPECT_EQ(line.ModeParameter, (std::array<double, 6>{10.0, 0.0, -1.0, 0.0, 0.0, 0.0}));
    EXPECT_TRUE(line.ModeFlag);
    EXPECT_EQ(line.EndTime, 1e30);
    EXPECT_EQ(line.MaterialId, -1);
    ExpectVelocities(line, 0, 0, 0, 0);
    EXPECT_EQ(store.GetGroupMoveMode(g), 1);
    EXPECT_EQ(store.GetGroupMoveMode(99), -1);
    // The mode is that of the group's lines, so a group without lines has none and answers like an
    // absent one.
    EXPECT_EQ(store.GetGroupMoveMode(store.AddGroup("empty")), -1);
}

TEST_F(MovableLines, ModeVelocityExamples)
{
    // The end points (1, 0) and (0, 1) both lie at distance 1 from the origin, which keeps the
    // rotation example below easy to work out.
    const int g = MakeGroup("A", {{1, 0, 0, 1}});
    CPreMovableLine& line = Line(0);

    // Speed times direction: 2 * (0.6, 0.8) = (1.2, 1.6), the same at both ends.
    ASSERT_TRUE(store.SetGroupMode1(g, 2.0, 0.6, 0.8));
    ExpectVelocities(line, 1.2, 1.6, 1.2, 1.6);

    // Displacement divided by interval gives 0.01 / 0.5 = 0.02. While ModeFlag is true the line
    // moves against the displacement, hence the minus sign.
    ASSERT_TRUE(store.SetGroupMode2(g, 0.5, 0.01, 0.0));
    ExpectVelocities(line, -0.02, 0.0, -0.02, 0.0);
    // The flag picks the half of the vibration. Setting it has no effect on the velocities until
    // UpdateVelocities runs.
    line.ModeFlag = false;
    line.UpdateVelocities();
    ExpectVelocities(line, 0.02, 0.0, 0.02, 0.0);
    // Mode 5 reads the same flag, so it is put back before the other modes are tried.
    line.ModeFlag = true;

    // A turn of 90 degrees is pi/2 in radians. Around the centre (0, 0) a point (x, y) moves with
    // (-w * y, w * x), so (1, 0) gets (0, pi/2) and (0, 1) gets (-pi/2, 0). The added translation
    // has speed 0.
    ASSERT_TRUE(store.SetGroupMode3(g, 0.0, 0.0, 90.0, 0.0, 1.0, 0.0));
    ExpectVelocities(line, 0.0, std::numbers::pi / 2, -std::numbers::pi / 2, 0.0);
    double cx = 0, cy = 0, w = 0, speed = 0, dx = 0, dy = 0;
    ASSERT_TRUE(CPreMovableLine::GetMode3Parameters(&line, cx, cy, w, speed, dx, dy));
    // The rate is kept in degrees and converted when velocities are computed, so it reads back as
    // exactly 90.
    EXPECT_EQ((std::array<double, 6>{cx, cy, w, speed, dx, dy}), (std::array<double, 6>{0, 0, 90, 0, 1, 0}));

    ASSERT_TRUE(store.SetGroupMode5(g, 2.0, 0.6, 0.8, 100.0));
    ExpectVelocities(line, 1.2, 1.6, 1.2, 1.6);
    // With the flag cleared, mode 5 yields a thousandth of its velocity: 1.2 becomes 0.0012.
    line.ModeFlag = false;
    line.UpdateVelocities();
    ExpectVelocities(line, 0.0012, 0.0016, 0.0012, 0.0016);
    EXPECT_FALSE(CPreMovableLine::GetMode1Parameters(&line, speed, dx, dy)) << "the line is in mode 5";
}

TEST_F(MovableLines, StartToEndWindowKeepsEachDisplacement)
{
    const int g = MakeGroup("A", {{0, 0, 1, 0}, {0, 1, 1, 1}});
    MakeStartToEnd(0, 0.0, 2.0, 1.0, 0.0, 3.0, -1.0);
    ExpectVelocities(Line(0), 1.0, 0.0, 3.0, -1.0);

    // The velocities are rescaled so that each end point covers the same distance. Over the old
    // window of 2 the ends moved by (2, 0) and (6, -2); spread over the new length of 4 that gives
    // (0.5, 0) and (1.5, -0.5).
    ASSERT_TRUE(store.SetGroupMode4Times(g, 1.0, 5.0));
    ExpectVelocities(Line(0), 0.5, 0.0, 1.5, -0.5);
    double start = 0, end = 0;
    ASSERT_TRUE(CPreMovableLine::GetMode4Parameters(&Line(0), start, end));
    EXPECT_EQ(start, 1.0);
    EXPECT_EQ(end, 5.0);
    EXPECT_EQ(Line(1).MoveMode, 1) << "lines in other modes are left alone";
    EXPECT_EQ(Line(1).ModeParameter[0], 10.0);

    // A copy, not a reference, so that it keeps the values from before the refused calls.
    const CPreMovableLine before = Line(0);
    // Refused are a window of no length, one that starts before zero and a group that does not
    // exist.
    EXPECT_FALSE(store.SetGroupMode4Times(g, 3.0, 3.0));
    EXPECT_FALSE(store.SetGroupMode4Times(g, -1.0, 2.0));
    EXPECT_FALSE(store.SetGroupMode4Times(99, 1.0, 2.0));
    EXPECT_EQ(Line(0).ModeParameter, before.ModeParameter);

    // Without a duration the displacement is unknown: the window cannot be moved.
    MakeStartToEnd(0, 2.0, 2.0, 1.0, 0.0, 1.0, 0.0);
    // The old window runs from 2 to 2. Velocity times a length of 0 would give a displacement of 0
    // and bring the line to a halt, so the call fails and leaves the values alone.
    EXPECT_FALSE(Line(0).SetMode4Times(0.0, 4.0));
    EXPECT_EQ(Line(0).ModeParameter[0], 2.0);
    ExpectVelocities(Line(0), 1.0, 0.0, 1.0, 0.0);
}

TEST_F(MovableLines, RefusedParametersChangeNothing)
{
    const int g = MakeGroup("A", {{0, 0, 1, 0}});
    // Starts from a valid mode 1 with velocity (2, 0), so that a refused call which had already
    // written part of its values would be noticed below.
    ASSERT_TRUE(store.SetGroupMode1(g, 2.0, 1.0, 0.0));
    const CPreMovableLine before = Line(0);

    EXPECT_FALSE(store.SetGroupMode2(g, 0.0, 0.01, 0.0)) << "a vibration needs a positive interval";
    EXPECT_FALSE(store.SetGroupMode2(g, -0.5, 0.01, 0.0));
    // NaN makes every ordering comparison false, so a simple test for values that are too small
    // would let it pass.
    EXPECT_FALSE(store.SetGroupMode1(g, std::numeric_limits<double>::quiet_NaN(), 1.0, 0.0));
    EXPECT_FALSE(store.SetGroupTimeRange(g, 2.0, 1.0));
    EXPECT_FALSE(store.SetGroupTimeRange(g, -1.0, 1.0));
    EXPECT_FALSE(store.SetGroupMode1(store.AddGroup("empty"), 1.0, 1.0, 0.0));
    EXPECT_EQ(Line(0).MoveMode, 1);
    EXPECT_EQ(Line(0).ModeParameter, before.ModeParameter);
    ExpectVelocities(Line(0), 2.0, 0.0, 2.0, 0.0);
    EXPECT_EQ(Line(0).EndTime, 1e30);

    // A mode-2 line read with a zero interval keeps the velocities it had.
    Line(0).MoveMode = 2;
    // Set directly because SetGroupMode2 refuses such an interval. Dividing by it would give
    // infinite velocities, so UpdateVelocities reports failure before it writes any.
    Line(0).ModeParameter[0] = 0.0;
    EXPECT_FALSE(Line(0).UpdateVelocities());
    ExpectVelocities(Line(0), 2.0, 0.0, 2.0, 0.0);

    EXPECT_TRUE(store.SetGroupTimeRange(g, 1.0, 3.0));
    double start = 0, end = 0;
    CPreMovableLine::GetTimeRange(&Line(0), start, end);
    EXPECT_EQ(start, 1.0);
    EXPECT_EQ(end, 3.0);
}

TEST_F(MovableLines, ModeLoad)
{
    const int g = MakeGroup("A", {{0, 0, 1, 0}});
    ASSERT_TRUE(store.SetGroupModeLoad(g, 0.0, -50.0));
    EXPECT_EQ(Line(0).UseModeLoad, 1);
    EXPECT_TRUE(CPreMovableLine::HasModeLoad(&Line(0)));
    // Both start at 1, so the 0.0 expected for vx has to come from the call.
    double vx = 1, vy = 1;
    CPreMovableLine::GetModeLoad(&Line(0), vx, vy);
    EXPECT_EQ(vx, 0.0);
    EXPECT_EQ(vy, -50.0);

    store.SetGroupMode1(g, 1.0, 1.0, 0.0);
    EXPECT_TRUE(CPreMovableLine::HasModeLoad(&Line(0))) << "mode 1 keeps the load";
    store.SetGroupMode5(g, 1.0, 1.0, 0.0, 10.0);
    EXPECT_FALSE(CPreMovableLine::HasModeLoad(&Line(0))) << "mode 5 clears the load";
    // Clearing the load resets its values too, not just the flag that says it is in use.
    CPreMovableLine::GetModeLoad(&Line(0), vx, vy);
    EXPECT_EQ(vy, 0.0);

    store.SetGroupModeLoad(g, 1e-11, 0.0);
    EXPECT_EQ(Line(0).UseModeLoad, 0) << "a load below 1e-10 is no load";
    MakeStartToEnd(0, 0.0, 1.0, 1.0, 0.0, 1.0, 0.0);
    store.SetGroupModeLoad(g, 0.0, -50.0);
    EXPECT_EQ(Line(0).UseModeLoad, 0) << "a start-to-end line carries no load";
    EXPECT_FALSE(CPreMovableLine::HasModeLoad(nullptr));
}

TEST_F(MovableLines, MovingIntoAMovingGroupKeepsTheGroupMoving)
{
    const int target = MakeGroup("T", {{0, 0, 1, 0}});
    const int source = MakeGroup("S", {{0, 1, 1, 1}, {0, 2, 1, 2}});
    store.SetGroupMode1(target, 3.0, 0.0, 1.0);
    store.SetGroupMaterial(target, 4);
    store.SetGroupMode2(source, 0.5, 0.01, 0.0);

    ASSERT_TRUE(store.MoveMovableLinesToGroup({1}, target));
    for (int id : {0, 1})
    {
        EXPECT_EQ(Line(id).MoveMode, 1);
        ExpectVelocities(Line(id), 0.0, 3.0, 0.0, 3.0);
        EXPECT_EQ(Line(id).MaterialId, 4);
    }
    EXPECT_EQ(Line(2).MoveMode, 2) << "the line left behind keeps its mode";
}

TEST_F(MovableLines, MixingStartToEndWithOtherModesStopsTheGroup)
{
    const int target = MakeGroup("T", {{0, 0, 1, 0}, {0, 1, 1, 1}});
    const int source = MakeGroup("S", {{0, 2, 1, 2}, {0, 3, 1, 3}});
    MakeStartToEnd(0, 0.0, 2.0, 1.0, 0.0, 1.0, 0.0);
    MakeStartToEnd(1, 0.0, 2.0, 0.0, 1.0, 0.0, 1.0);
    store.SetGroupMode1(source, 2.0, 1.0, 0.0);
    MakeStartToEnd(2, 1.0, 2.0, 1.0, 0.0, 1.0, 0.0);

    // Start-to-end into start-to-end: the moved line takes the group's window.
    ASSERT_TRUE(store.MoveMovableLinesToGroup({2}, target));
    double start = 0, end = 0;
    CPreMovableLine::GetMode4Parameters(&Line(2), start, end);
    EXPECT_EQ(start, 0.0);
    EXPECT_EQ(end, 2.0);
    ExpectVelocities(Line(2), 0.5, 0.0, 0.5, 0.0);

    ASSERT_TRUE(store.MoveMovableLinesToGroup({3}, target));
    for (int id : {0, 1, 2, 3})
    {
        EXPECT_EQ(Line(id).MoveMode, 1);
        ExpectVelocities(Line(id), 0.0, 0.0, 0.0, 0.0);
        // The direction stays (1, 0) although the speed is 0, so the stopped line still has a
        // usable direction.
        EXPECT_EQ(Line(id).ModeParameter[1], 1.0);
    }
}

TEST_F(MovableLines, MovingIntoAnEmptyGroup)
{
    const int a = MakeGroup("A", {{0, 0, 1, 0}, {0, 1, 1, 1}, {0, 2, 1, 2}});
    store.SetGroupMaterial(a, 6);
    store.SetGroupMode2(a, 0.5, 0.0, 0.01);
    Line(2).MoveMode = 1;

    const int one = store.AddGroup("one mode");
    // An empty target has no motion to impose. Both lines are in mode 2, so they keep it with
    // their velocity of -0.01 / 0.5 = -0.02 in y.
    ASSERT_TRUE(store.MoveMovableLinesToGroup({1, 0}, one));
    EXPECT_EQ(store.GetGroupMoveMode(one), 2) << "a single mode is kept";
    ExpectVelocities(Line(0), 0.0, -0.02, 0.0, -0.02);
    EXPECT_EQ(store.GetGroupMaterialId(one), 6) << "the first line's material becomes the group's";

    const int two = store.AddGroup("two modes");
    ASSERT_TRUE(store.MoveMovableLinesToGroup({0, 2}, two));
    for (int id : {0, 2})
    {
        EXPECT_EQ(Line(id).MoveMode, 1);
        EXPECT_EQ(Line(id).ModeParameter[0], 0.0);
        EXPECT_EQ(Line(id).ModeParameter[1], 1.0);
        EXPECT_EQ(Line(id).ModeParameter[2], 0.0);
    }
}

TEST_F(MovableLines, MergeRules)
{
    const int startToEnd = MakeGroup("S2E", {{0, 0, 1, 0}});
    const int moving = MakeGroup("M", {{0, 1, 1, 1}});
    MakeStartToEnd(0, 0.0, 2.0, 1.0, 0.0, 1.0, 0.0);
    store.SetGroupMode1(moving, 2.0, 0.0, 1.0);
    store.SetGroupModeLoad(moving, 5.0, 0.0);
    store.SetGroupTimeRange(moving, 1.0, 9.0);
    store.SetGroupMaterial(moving, 3);
    store.SetGroupMaterial(startToEnd, 8);

    // The first argument is the source, the second the target. Unlike moving single lines, which
    // stops a mixed group, a merge of this kind is refused and both groups keep their lines.
    EXPECT_FALSE(store.MergeGroups(moving, startToEnd)) << "a start-to-end group accepts only start-to-end lines";
    EXPECT_EQ(store.GetGroupMovableLineCount(startToEnd), 1);
    EXPECT_EQ(store.GetGroupMovableLineCount(moving), 1);

    ASSERT_TRUE(store.MergeGroups(startToEnd, moving));
    EXPECT_EQ(store.GetGroupId("S2E"), -1);
    const CPreMovableLine& merged = Line(0);
    EXPECT_EQ(merged.MoveMode, 1);
    ExpectVelocities(merged, 0.0, 2.0, 0.0, 2.0);
    EXPECT_TRUE(CPreMovableLine::HasModeLoad(&merged));
    EXPECT_EQ(merged.StartTime, 1.0);
    EXPECT_EQ(merged.EndTime, 9.0);
    EXPECT_EQ(merged.MaterialId, 3);
}

TEST_F(MovableLines, MergingIntoAnEmptyGroupMovesTheLinesUnchanged)
{
    const int a = MakeGroup("A", {{0, 0, 1, 0}, {0, 1, 1, 1}});
    store.SetGroupMode2(a, 0.25, 0.02, 0.0);
    store.SetGroupMaterial(a, 2);
    const int fresh = store.AddGroup("fresh");
    store.SetGroupMaterial(fresh, 7);

    ASSERT_TRUE(store.MergeGroups(a, fresh));
    EXPECT_EQ(store.GetGroupMoveMode(fresh), 2);
    // The motion comes along from the source: -0.02 / 0.25 = -0.08.
    ExpectVelocities(Line(1), -0.08, 0.0, -0.08, 0.0);
    EXPECT_EQ(Line(1).MaterialId, 7) << "the target's material applies";
    EXPECT_EQ(store.GetGroupMaterialId(fresh), 7);

    const int empty1 = store.AddGroup("e1");
    const int empty2 = store.AddGroup("e2");
    // There are no lines to move, so the merge reports failure and the source is not removed
    // either.
    EXPECT_FALSE(store.MergeGroups(empty1, empty2));
    EXPECT_EQ(store.GetGroupId("e1"), empty1) << "merging two empty groups leaves both";
}
} // namespace
