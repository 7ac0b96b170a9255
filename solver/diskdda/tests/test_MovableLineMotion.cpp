// Movable-line motion: the five move modes step by step, activity windows, the adaptive mode's
// force measurement and the end velocities.
#include "LineContactTestSupport.h"
#include "MovableLineMotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace DiskDDASolver;
using namespace LineContactTest;

namespace
{

constexpr double kStep = 0.125; // exact in binary, so activity windows are hit exactly

// Expected end points and end velocities of the line once a step is done.
struct CSample
{
    double x1, y1, x2, y2;
    double v1x, v1y, v2x, v2y;
};

// Moves the single line of the arrays once per sample and compares after each step.
void ExpectPath(CSolverArrays& a, const std::vector<CSample>& path)
{
    // Holds no contact records, so an adaptive line moved through this helper feels no force.
    CLineContactState state;
    double t = 0;
    for (std::size_t k = 0; k < path.size(); ++k)
    {
        SCOPED_TRACE("step " + std::to_string(k + 1));
        // The time passed in is that of the step's start: sample k, counted from 0, is the result
        // of the step starting at k · 0.125.
        MoveMovableLines(a, state, t);
        t += kStep;
        const CSolverMovableLine& l = a.SolverMovableLines[0];
        const CSample& e = path[k];
        EXPECT_NEAR(l.X1, e.x1, 1e-12);
        EXPECT_NEAR(l.Y1, e.y1, 1e-12);
        EXPECT_NEAR(l.X2, e.x2, 1e-12);
        EXPECT_NEAR(l.Y2, e.y2, 1e-12);
        EXPECT_NEAR(l.End1VelocityX, e.v1x, 1e-12);
        EXPECT_NEAR(l.End1VelocityY, e.v1y, 1e-12);
        EXPECT_NEAR(l.End2VelocityX, e.v2x, 1e-12);
        EXPECT_NEAR(l.End2VelocityY, e.v2y, 1e-12);
        // The line equation always follows the end points.
        EXPECT_NEAR(l.NormalX * l.X1 + l.NormalY * l.Y1 + l.Offset, 0, 1e-12);
        EXPECT_NEAR(l.NormalX * l.X2 + l.NormalY * l.Y2 + l.Offset, 0, 1e-12);
        EXPECT_NEAR(std::hypot(l.NormalX, l.NormalY), 1, 1e-12);
    }
}

CSolverArrays ArraysWith(const CSolverMovableLine& line)
{
    CSolverArrays a = MakeArrays({}, -10, -10, 10, 10, 1.0);
    // MoveMovableLines is given no step length as an argument, so the arrays must carry the one
    // that the expected paths are worked out with.
    a.TimeStepCopy = kStep;
    a.SolverMovableLines = {line};
    return a;
}

CSolverMovableLine LineInMode(int mode, std::array<double, 6> p, bool phase = true)
{
    CSolverMovableLine line = MovableLine(0, 0, 1, 0);
    line.MoveMode = mode;
    line.ModeParameter = p;
    line.MovePhase = phase;
    // A marker that none of the expected motions produces: a 7 still there after a step shows that
    // the move left the velocities alone.
    line.End1VelocityX = line.End2VelocityX = 7;
    return line;
}

} // namespace

TEST(MovableLineMotion, StraightMotionKeepsTheTaskVelocities)
{
    // Speed 2 along (0, 1) gives 2 · 0.125 = 0.25 a step. The velocities stay at 7 although the
    // line moves, because in this mode moving the line does not rewrite them.
    CSolverArrays a = ArraysWith(LineInMode(1, {2.0, 0, 1, 0, 0, 0}));
    ExpectPath(a, {{0, 0.25, 1, 0.25, 7, 0, 7, 0}, {0, 0.5, 1, 0.5, 7, 0, 7, 0}});
}

TEST(MovableLineMotion, ReciprocationVisitsTheDisplacedPositionOnceEveryInterval)
{
    // Interval 3 steps, displacement (1, 0): rest, rest, out (moving back), in, rest, out.
    const double v = 1.0 / 0.375;
    // The velocity is the displacement over the interval, 1 / 0.375, not over the single step in
    // which the line jumps (1 / 0.125 = 8). It changes only with a jump: the marker 7 lasts
    // through the first two steps, and -v is kept while the line rests in step 5.
    CSolverArrays a = ArraysWith(LineInMode(2, {0.375, 1, 0, 0, 0, 0}));
    ExpectPath(a, {{0, 0, 1, 0, 7, 0, 7, 0},
                   {0, 0, 1, 0, 7, 0, 7, 0},
                   {1, 0, 2, 0, v, 0, v, 0},
                   {0, 0, 1, 0, -v, 0, -v, 0},
                   {0, 0, 1, 0, -v, 0, -v, 0},
                   {1, 0, 2, 0, v, 0, v, 0}});
}

TEST(MovableLineMotion, ReciprocationStartingDisplacedJumpsBackFirst)
{
    const double v = 1.0 / 0.25;
    // With the phase false the given position counts as the displaced one, so the first step
    // subtracts the displacement and takes end 1 from 0 to -1. The interval of 0.25 is two steps,
    // which makes the line jump in each of the steps checked here.
    CSolverArrays a = ArraysWith(LineInMode(2, {0.25, 1, 0, 0, 0, 0}, false));
    ExpectPath(a, {{-1, 0, 0, 0, -v, 0, -v, 0}, {0, 0, 1, 0, v, 0, v, 0}, {-1, 0, 0, 0, -v, 0, -v, 0}});
}

TEST(MovableLineMotion, RotationAboutAFixedAndAMovingCentre)
{
    const double w = std::numbers::pi; // a quarter turn every two steps of 0.125 s... per 0.5 s
    CSolverMovableLine line = LineInMode(3, {0, 1, 0, w, 0, 0});
    line.X1 = 1, line.X2 = 2; // along the x axis, centre at the origin
    CSolverArrays a = ArraysWith(line);
    // One step turns the line by π · 0.125 = π/8, or 22.5 degrees.
    const double c = std::cos(w * kStep), s = std::sin(w * kStep);
    const double c2 = std::cos(2 * w * kStep), s2 = std::sin(2 * w * kStep);
    // The velocities belong to the position after the step: perpendicular to the radius at the new
    // angle, and twice as large at end 2, which lies at radius 2 instead of 1.
    ExpectPath(a, {{c, s, 2 * c, 2 * s, -w * s, w * c, -2 * w * s, 2 * w * c},
                   {c2, s2, 2 * c2, 2 * s2, -w * s2, w * c2, -2 * w * s2, 2 * w * c2}});
    // Turning must not stretch the line.
    EXPECT_DOUBLE_EQ(a.SolverMovableLines[0].Length, 1.0);

    // No turning here, only a centre moving at 2 along (0, 1). Unlike straight motion, this mode
    // does rewrite the velocities, from 7 to (0, 2).
    CSolverArrays moving = ArraysWith(LineInMode(3, {2.0, 0, 1, 0, 0, 0}));
    ExpectPath(moving, {{0, 0.25, 1, 0.25, 0, 2, 0, 2}});
    // The centre's new y is stored back in the parameters; without that, the next step would turn
    // the line about the old centre.
    EXPECT_DOUBLE_EQ(moving.SolverMovableLines[0].ModeParameter[5], 0.25);
}

TEST(MovableLineMotion, StartToEndMovesStrictlyAfterTheStartUpToTheEnd)
{
    // t0 = 0.125, t1 = 0.375: the steps starting at 0.25 and 0.375 move; end 2 rises at 1 m/s.
    CSolverArrays a = ArraysWith(LineInMode(4, {0.125, 0, 1, 0.375, 0, 0}));
    // The samples are the steps starting at 0, 0.125, 0.25, 0.375 and 0.5. The step at 0.125
    // equals the start time and stands still, while the one at 0.375 equals the end time and still
    // moves, so end 2 rises twice by 0.125.
    ExpectPath(a, {{0, 0, 1, 0, 7, 0, 7, 0},
                   {0, 0, 1, 0, 7, 0, 7, 0},
                   {0, 0, 1, 0.125, 7, 0, 7, 0},
                   {0, 0, 1, 0.25, 7, 0, 7, 0},
                   {0, 0, 1, 0.25, 7, 0, 7, 0}});
    // Only end 2 moved, so the length has to be worked out anew: from 1 to √(1 + 0.0625), about
    // 1.031.
    EXPECT_DOUBLE_EQ(a.SolverMovableLines[0].Length, std::hypot(1.0, 0.25));
}

TEST(MovableLineMotion, AdaptiveLineAdvancesWhileNothingPushesBack)
{
    // With no disks the force is 0, below the target of 100, so the line advances by 2 · 0.125
    // along (0, -1). It starts with the phase false, and the first advance sets the full velocity.
    CSolverArrays a = ArraysWith(LineInMode(5, {2.0, 0, -1, 100.0, 0, 0}, false));
    ExpectPath(a, {{0, -0.25, 1, -0.25, 0, -2, 0, -2}, {0, -0.5, 1, -0.5, 0, -2, 0, -2}});
}

// Force is stiffness times penetration: 200, 100.009, 99.991 and 50 N against a target of 100 N.
// The first backs off by 2 · 0.125 · 2 = 0.5, the factor 2 being force over target; the middle two
// are close enough to stand; the last advances by 0.25.
TEST(MovableLineMotion, AdaptiveLineBacksOffStandsOrAdvancesByItsForce)
{
    struct CCase
    {
        const char* name;
        double penetration; // of the one disk, with kn 1000 and target 100 N
        double y;           // line position after one step
        bool phase;
        // After backing off, a thousandth of the advance velocity, still pointing in the advance
        // direction although the line moved the other way. The other cases keep the phase they
        // began with, and their velocity stays at the initial 0, even where the line advances.
        double vy;
    } cases[] = {
        {"twice the target", 0.2, kStep * 2.0 * 2.0, false, -2 * 0.001},
        {"just above the target", 0.100009, 0, true, 0},
        {"just below the target", 0.099991, 0, true, 0},
        {"too little", 0.05, -kStep * 2.0, true, 0},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSolverArrays a = ArraysWith(LineInMode(5, {2.0, 0, -1, 100.0, 0, 0}, true));
        a.SolverMovableLines[0].End1VelocityX = a.SolverMovableLines[0].End2VelocityX = 0;
        // Stretched to 4 so that the disk at x = 2 lies under the middle of the line and not
        // beyond its end. DX and Length are derived from the end points and must be changed along
        // with X2.
        a.SolverMovableLines[0].X2 = 4, a.SolverMovableLines[0].DX = 4, a.SolverMovableLines[0].Length = 4;
        // The disk lies below the line (its radius 0.5), centred at x = 2.
        a = [&] {
            // The disk's top is at y = penetration while the line lies at y = 0, so the two
            // overlap by exactly that amount.
            CSolverArrays b = MakeArrays({{2, -0.5 + c.penetration, 0.5}}, -10, -10, 10, 10, 1.0);
            b.TimeStepCopy = kStep;
            b.SolverMovableLines = a.SolverMovableLines;
            return b;
        }();
        a.DisksWithLineContacts = {0};
        CLineContactState state;
        state.MovableContacts.resize(1);
        // No contact detection runs in this test, so the record that the force is measured from is
        // filled in by hand.
        CDiskMovableLineContact contact;
        contact.LineIndex = 0;
        contact.ReferenceRadius = 0.5;
        contact.NormalStiffness = 1000;
        state.MovableContacts[0].push_back(contact);
        // Checked before the move, since moving the line changes the penetration.
        EXPECT_NEAR(MovableLineNormalForce(a, state, 0), 1000 * c.penetration, 1e-9);
        MoveMovableLines(a, state, 0);
        const CSolverMovableLine& l = a.SolverMovableLines[0];
        EXPECT_NEAR(l.Y1, c.y, 1e-12);
        EXPECT_EQ(l.MovePhase, c.phase);
        EXPECT_NEAR(l.End1VelocityY, c.vy, 1e-12);
    }
}

TEST(MovableLineMotion, InactiveLineStandsWithAnEmptyRectangle)
{
    CSolverMovableLine line = LineInMode(1, {2.0, 0, 1, 0, 0, 0});
    // Start and end coincide, so the window contains no time at all, not even 0.
    line.StartTime = line.EndTime = 0;
    CSolverArrays a = ArraysWith(line);
    CLineContactState state;
    MoveMovableLines(a, state, 0);
    EXPECT_EQ(a.SolverMovableLines[0].Y1, 0);
    // A lowest row above the highest one marks the rectangle as empty, so a loop over its rows
    // visits none.
    EXPECT_GT(a.SolverMovableLines[0].CellRowMin, a.SolverMovableLines[0].CellRowMax);

    line.StartTime = 0, line.EndTime = 1;
    a = ArraysWith(line);
    MoveMovableLines(a, state, 0.5);
    EXPECT_EQ(a.SolverMovableLines[0].Y1, 0.25);
    EXPECT_LE(a.SolverMovableLines[0].CellRowMin, a.SolverMovableLines[0].CellRowMax);
    MoveMovableLines(a, state, 1.0);
    EXPECT_EQ(a.SolverMovableLines[0].Y1, 0.25) << "the end time itself is outside the window";
}

// Calls the velocity update alone, without moving the line, whose ends stay at (0, 0) and (1, 0).
TEST(MovableLineMotion, VelocitiesByMode)
{
    struct CCase
    {
        int mode;
        bool phase;
        // Read by mode. In mode 3, {1, 1, 0, 2, 0, 1} is speed 1 along (1, 0) and turning rate 2
        // about (0, 1): end 2 lies at (1, -1) from the centre, so turning adds (2, 2) and gives
        // (3, 2). In mode 4 the last two values are end 1's velocity, and the second and third are
        // end 2's.
        std::array<double, 6> p;
        double v1x, v1y, v2x, v2y;
    } cases[] = {
        {1, true, {2, 0.6, 0.8, 0, 0, 0}, 1.2, 1.6, 1.2, 1.6},
        {2, true, {0.5, 1, 2, 0, 0, 0}, -2, -4, -2, -4},
        {2, false, {0.5, 1, 2, 0, 0, 0}, 2, 4, 2, 4},
        {3, true, {1, 1, 0, 2, 0, 1}, 1 + 2, 0, 1 + 2, 2},
        {4, true, {0, 1, 2, 1, 3, 4}, 3, 4, 1, 2},
        {5, true, {2, 0.6, 0.8, 1, 0, 0}, 1.2, 1.6, 1.2, 1.6},
        {5, false, {2, 0.6, 0.8, 1, 0, 0}, 0.0012, 0.0016, 0.0012, 0.0016},
        {9, true, {2, 0.6, 0.8, 1, 0, 0}, 7, 0, 7, 0},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        // The line starts from the marker velocity 7, which the unknown mode 9 must leave
        // untouched.
        CSolverMovableLine line = LineInMode(c.mode, c.p, c.phase);
        UpdateMovableLineVelocities(line);
        EXPECT_NEAR(line.End1VelocityX, c.v1x, 1e-12);
        EXPECT_NEAR(line.End1VelocityY, c.v1y, 1e-12);
        EXPECT_NEAR(line.End2VelocityX, c.v2x, 1e-12);
        EXPECT_NEAR(line.End2VelocityY, c.v2y, 1e-12);
    }
}
