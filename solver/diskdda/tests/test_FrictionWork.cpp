// Friction never drives the disks: a pile settling in a closed box gains no more kinetic energy
// than the potential energy it has released, checked after every step; a bonded pair of disks on
// an incline stays at rest below the friction angle and slides with g(sin α − μ cos α) above it.
#include "LineContactRun.h"
#include "SettlingBoxTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <ostream>
#include <random>
#include <string>

using namespace DiskDDASolver;
using namespace LineContactTest;

namespace
{

constexpr double kGravity = 9.8;

CTaskDisk Disk(double x, double y, double radius, double youngModulus, double friction)
{
    CTaskDisk d;
    d.Selected = 1;
    d.X = x, d.Y = y, d.Radius = radius;
    d.Density = 2600;
    d.YoungModulus = youngModulus;
    d.FrictionalCoefficient = friction;
    d.AntiRollingCoefficient = 0;
    d.VelocityReductionIndex = 0;
    d.GravityX = 0, d.GravityY = -kGravity;
    return d;
}

CTaskFixedLine Line(double x1, double y1, double x2, double y2, double youngModulus, double friction)
{
    CTaskFixedLine line = FixedLineBetween(x1, y1, x2, y2);
    line.YoungModulus = youngModulus;
    line.FrictionalCoefficient = friction;
    line.VelocityReductionIndex = 0;
    line.AntiRollingCoefficient = 0;
    return line;
}

CTaskModel Task(double timeStep, double width, double height)
{
    return FreeRunningTask(timeStep, 1e-10, -1, -1, width + 1, height + 1);
}

// The disks' radii: uniform between Small and Large m, or (TwoSizes) each Small or Large with even
// chances; the grid's pitch (m), more than twice Large.
struct CDiskSizes
{
    double Small = 0.01, Large = 0.03, Pitch = 0.065;
    bool TwoSizes = false;
};

// Disks of 2 cm and 10 cm, about half each.
constexpr CDiskSizes kTwoSizes{0.02, 0.1, 0.21, true};

// columns x rows disks of the given sizes on a jittered grid, at rest in a box of four fixed lines
// (or movable lines held still) as wide as the grid and twice as high; contacts of stiffness k.
CTaskModel PileTask(int columns, int rows, double k, double friction, double timeStep, bool movableWalls = false,
                    const CDiskSizes& sizes = {})
{
    const double pitch = sizes.Pitch, width = columns * pitch, height = 2 * rows * pitch;
    CTaskModel task = Task(timeStep, width, height);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> size(sizes.Small, sizes.Large), unit(-1.0, 1.0);
    std::bernoulli_distribution large(0.5);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            const double radius = sizes.TwoSizes ? (large(random) ? sizes.Large : sizes.Small) : size(random);
            const double room = 0.9 * (0.5 * pitch - radius);
            task.TaskDisks.push_back(Disk(pitch * (c + 0.5) + room * unit(random),
                                          pitch * (r + 0.5) + room * unit(random), radius, k, friction));
        }
    // A wall contact's stiffness is 2·min(E_line, E_disk).
    task.TaskFixedLines = {Line(0, 0, width, 0, 0.5 * k, friction), Line(width, 0, width, height, 0.5 * k, friction),
                           Line(width, height, 0, height, 0.5 * k, friction), Line(0, height, 0, 0, 0.5 * k, friction)};
    if (movableWalls)
    {
        // The same walls as movable lines held still (a movable-line contact's kn is E_line + E_disk).
        for (const CTaskFixedLine& wall : task.TaskFixedLines)
        {
            CTaskMovableLine line;
            static_cast<CTaskFixedLine&>(line) = wall;
            line.DX = wall.X2 - wall.X1, line.DY = wall.Y2 - wall.Y1;
            line.MoveMode = 1;
            line.ModeParameter = {0, 1, 0, 0, 0, 0};
            task.TaskMovableLines.push_back(line);
        }
        task.TaskFixedLines.clear();
    }
    return task;
}

struct CEnergy
{
    double Kinetic = 0, Potential = 0;
};

CEnergy EnergyOf(const CSolverArrays& a)
{
    CEnergy e;
    for (std::int32_t i = 0; i < a.DiskCount; ++i)
    {
        const double m = a.DiskMass[i], r = a.DiskRadius[i];
        e.Kinetic += 0.5 * m * (a.DiskVelocityX[i] * a.DiskVelocityX[i] + a.DiskVelocityY[i] * a.DiskVelocityY[i]) +
                     0.25 * m * r * r * a.DiskAngularVelocity[i] * a.DiskAngularVelocity[i];
        e.Potential += m * kGravity * a.DiskY[i];
    }
    return e;
}

// Watches a run step by step: the largest kinetic energy, the largest excess of the kinetic
// energy over the potential energy released since the start (with a small allowance for round-off
// against the total potential energy) and the step it came at, and the largest rise of kinetic plus
// potential energy in one step and its step.
struct CEnergyWatch
{
    double Start = 0, Worst = -1e300, Peak = 0, Last = 0, Rise = -1e300;
    std::int64_t WorstStep = -1, RiseStep = -1;

    explicit CEnergyWatch(CLineContactRun& run) : Start(EnergyOf(run.Arrays()).Potential)
    {
        const CEnergy e = EnergyOf(run.Arrays());
        Last = e.Kinetic + e.Potential;
        run.Sequence().SetProbe([this](ERunEvent event, const CTimeStepSequence& s) {
            if (event != ERunEvent::StepStarted || s.StepCount() == 0)
                return;
            const CEnergy e = EnergyOf(s.Arrays);
            Peak = std::max(Peak, e.Kinetic);
            const double excess = e.Kinetic - (Start - e.Potential) - 1e-9 * Start;
            if (excess > Worst)
                Worst = excess, WorstStep = s.StepCount();
            if (e.Kinetic + e.Potential - Last > Rise)
                Rise = e.Kinetic + e.Potential - Last, RiseStep = s.StepCount();
            Last = e.Kinetic + e.Potential;
        });
    }
    CEnergyWatch(const CEnergyWatch&) = delete;
    CEnergyWatch& operator=(const CEnergyWatch&) = delete;
};

struct CPileCase
{
    int Columns, Rows;
    double TimeStep;
    int Steps;
    bool MovableWalls;
};

void PrintTo(const CPileCase& c, std::ostream* out)
{
    *out << c.Columns << " x " << c.Rows << " disks, " << c.TimeStep << " s a step, " << c.Steps << " steps"
         << (c.MovableWalls ? ", movable walls" : "");
}

class SettlingPileEnergy : public ::testing::TestWithParam<CPileCase>
{
};

} // namespace

// A tall pile at rock stiffness, whose contact periods (about 0.05 ms) are far below the step: the
// relative motion of its contacts reverses within a step all the time, and a contact the passes
// close from a gap may end the step short of touching.
TEST_P(SettlingPileEnergy, NeverGainsMoreKineticEnergyThanItReleased)
{
    const CPileCase& c = GetParam();
    CLineContactRun run(PileTask(c.Columns, c.Rows, 1e10, 0.5, c.TimeStep, c.MovableWalls));
    const CEnergyWatch watch(run);
    const double &worst = watch.Worst, &peak = watch.Peak;
    const std::int64_t& worstStep = watch.WorstStep;
    run.Steps(c.Steps);
    std::printf("kinetic energy peak %.4g J; largest excess over the released energy %.4g J (step %lld)\n", peak, worst,
                static_cast<long long>(worstStep));
    EXPECT_LE(worst, 0.0) << "at step " << worstStep;
    EXPECT_GT(peak, 1.0) << "the pile fell";
    for (std::int32_t i = 0; i < run.Arrays().DiskCount; ++i)
        ASSERT_LT(run.Arrays().DiskY[i], 2 * c.Rows * 0.065) << "disk " << i << " left the box";
}

// The same column at half a millisecond and at a millisecond a step (at a millisecond, contacts the
// passes close from a gap that end the step stretched throw the column apart from step 512 on), and
// in a box of movable lines held still.
INSTANTIATE_TEST_SUITE_P(Piles, SettlingPileEnergy,
                         ::testing::Values(CPileCase{4, 30, 5e-4, 700, false}, CPileCase{4, 30, 1e-3, 560, false},
                                           CPileCase{4, 30, 5e-4, 700, true}));

namespace
{

double MassOf(const CTaskDisk& d) { return d.Density * std::numbers::pi * d.Radius * d.Radius; }

// The incline the pair rests on: a fixed line, a movable line held still, or a movable line moving
// along itself at constant velocity (the pair moving with it at the start).
enum class EIncline
{
    Fixed,
    MovableHeld,
    MovableMoving,
};

const char* NameOf(EIncline kind)
{
    return kind == EIncline::Fixed         ? "fixed line"
           : kind == EIncline::MovableHeld ? "movable line held still"
                                           : "movable line moving along itself";
}

// Two bonded disks of radius 0.1 side by side on a line inclined by α (friction μ), pressing on it
// with their static normal force: their displacement along the slope, in the line's frame, at two
// times.
struct CSlide
{
    double At1 = 0, At2 = 0, T1 = 0, T2 = 0;
};

CSlide BondedPairOnIncline(double alpha, double friction, EIncline kind)
{
    const double sa = std::sin(alpha), ca = std::cos(alpha);
    CTaskModel task = Task(1e-4, 20, 20);
    const double x1 = 1, y1 = 15, length = 16;
    // kn = 2·min(E_line, E_disk) on a fixed line, E_line + E_disk on a movable one: 2e7 both.
    const CTaskFixedLine line = Line(x1, y1, x1 + length * ca, y1 - length * sa, 1e7, friction);
    const double speed = kind == EIncline::MovableMoving ? 0.3 : 0.0, vx = speed * ca, vy = -speed * sa;
    if (kind == EIncline::Fixed)
        task.TaskFixedLines = {line};
    else
    {
        CTaskMovableLine movable;
        static_cast<CTaskFixedLine&>(movable) = line;
        movable.DX = line.X2 - line.X1, movable.DY = line.Y2 - line.Y1;
        movable.MoveMode = 1;
        movable.ModeParameter = {speed, ca, -sa, 0, 0, 0};
        movable.End1VelocityX = movable.End2VelocityX = vx;
        movable.End1VelocityY = movable.End2VelocityY = vy;
        task.TaskMovableLines = {movable};
    }
    const double kn = 2e7, r = 0.1;
    const CTaskDisk probe = Disk(0, 0, r, kind == EIncline::Fixed ? 1e10 : 1e7, 0.9);
    const double settle = MassOf(probe) * kGravity * ca / kn;
    for (double along : {1.0, 1.0 + 2 * r})
    {
        CTaskDisk d = probe;
        d.X = x1 + along * ca + (r - settle) * sa;
        d.Y = y1 - along * sa + (r - settle) * ca;
        d.InitVelocityX = vx, d.InitVelocityY = vy;
        task.TaskDisks.push_back(d);
    }
    CTaskBond bond;
    bond.OtherDisk = 1;
    bond.BondLength = 2 * r;
    bond.BondState = 0; // never breaks
    bond.NormalStiffness = 1e8;
    bond.ShearStiffness = 4e7;
    task.TaskDisks[0].Bonds.push_back(bond);
    CLineContactRun run(task);
    const auto along = [&] {
        const CSolverArrays& a = run.Arrays();
        return ((a.DiskX[0] + a.DiskX[1]) * ca - (a.DiskY[0] + a.DiskY[1]) * sa) / 2 - speed * run.Time();
    };
    const double start = along();
    CSlide slide;
    run.Steps(1000);
    slide.At1 = along() - start, slide.T1 = run.Time();
    run.Steps(2000);
    slide.At2 = along() - start, slide.T2 = run.Time();
    return slide;
}

} // namespace

TEST(FrictionWork, BondedPairRestsBelowTheFrictionAngleAndSlidesAboveIt)
{
    const double alpha = std::numbers::pi / 6; // tan α = 0.577
    for (EIncline kind : {EIncline::Fixed, EIncline::MovableHeld, EIncline::MovableMoving})
    {
        SCOPED_TRACE(NameOf(kind));
        {
            SCOPED_TRACE("μ 0.8, below the friction angle");
            const CSlide slide = BondedPairOnIncline(alpha, 0.8, kind);
            // The pair, loaded all at once, settles elastically and rocks a little: it moves by less
            // than 2 % of the frictionless slide g·sin α·t²/2.
            const double frictionless = kGravity * std::sin(alpha) * slide.T2 * slide.T2 / 2;
            std::printf("%s, at rest: %.3g m after %.3g s (frictionless %.3g m)\n", NameOf(kind), slide.At2, slide.T2,
                        frictionless);
            EXPECT_LT(std::abs(slide.At2), 0.02 * frictionless);
        }
        {
            SCOPED_TRACE("μ 0.3, above the friction angle");
            const double mu = 0.3;
            const CSlide slide = BondedPairOnIncline(alpha, mu, kind);
            // s(t) = a·t²/2 from rest: the acceleration from the two times.
            const double acceleration = 2 * (slide.At2 / slide.T2 - slide.At1 / slide.T1) / (slide.T2 - slide.T1);
            const double expected = kGravity * (std::sin(alpha) - mu * std::cos(alpha));
            std::printf("%s, sliding: %.5g m/s² (expected %.5g)\n", NameOf(kind), acceleration, expected);
            EXPECT_NEAR(acceleration, expected, 0.01 * expected);
        }
    }
}

namespace
{

// One cell of the stiffness-by-step matrix: contact stiffness (N/m), time step (s), simulated time
// (s), whether the pile must be at rest at the end, the pile (columns, rows, friction, sizes), the
// solver error, and whether its largest rise in one step is held to the same pile's at the default
// solver error (a second run).
struct CMatrixCase
{
    double Stiffness, TimeStep, Seconds;
    bool Rests;
    int Columns = 4, Rows = 15;
    double Friction = 0.5;
    double SolverError = 1e-10;
    CDiskSizes Sizes = {};
    bool RiseAsAtTheDefault = false;
};

// The solver error the pre-processor starts a task with.
constexpr double kDefaultSolverError = 1e-8;

void PrintTo(const CMatrixCase& c, std::ostream* out)
{
    *out << c.Stiffness << " N/m, " << c.TimeStep << " s a step, " << c.Seconds << " s, " << c.Columns << " x "
         << c.Rows << " disks" << (c.Sizes.TwoSizes ? " of two sizes" : "") << ", friction " << c.Friction
         << ", solver error " << c.SolverError;
}

// The cell's pile at the given solver error, ending by the task's displacement stop mode.
CTaskModel MatrixTask(const CMatrixCase& c, double solverError)
{
    CTaskModel task = PileTask(c.Columns, c.Rows, c.Stiffness, c.Friction, c.TimeStep, false, c.Sizes);
    task.Settings.SolverError = solverError;
    task.Settings.CalSpanContMode = 2;
    task.Settings.ConvergenceValue = 0.02 * c.TimeStep;
    task.Settings.ConvergenceMonitoringStep = 50;
    return task;
}

class StiffnessStepMatrix : public ::testing::TestWithParam<CMatrixCase>
{
};

} // namespace

// A small pile dropped in its box at rock stiffness and long steps: its kinetic energy never
// exceeds the potential energy it released, checked after every step, and it comes to rest as the
// task's displacement stop mode sees it: no disk moves more than 2 cm/s times the step in each of
// the last 50 steps. The velocities the steps leave are not what comes to rest: a contact whose
// period is far below the step keeps its vibration, which the step's velocity rule (2·d/Δt − v)
// neither damps nor resolves, so at rest each disk's velocity turns over every step while its
// displacement over the step is next to nothing; the kinetic energy of the step's own motion
// (d/Δt) is what settles.
TEST_P(StiffnessStepMatrix, NeverCreatesEnergyAndComesToRest)
{
    const CMatrixCase& c = GetParam();
    const int rows = c.Rows, steps = static_cast<int>(std::lround(c.Seconds / c.TimeStep));
    const double pitch = c.Sizes.Pitch;
    CLineContactRun run(MatrixTask(c, c.SolverError));
    const std::int32_t n = run.Arrays().DiskCount;
    const CEnergyWatch watch(run);
    const double &worst = watch.Worst, &peak = watch.Peak;
    const std::int64_t& worstStep = watch.WorstStep;
    // Each step that follows one whose passes left contacts unsettled is made of at least
    // kUnsettledSubSteps sub-steps (other steps may be cut into fewer, for the disks' travel).
    const CTimeStepSequence& sequence = run.Sequence();
    std::int64_t stepsAfterUnsettled = 0, shortStepsAfterUnsettled = 0;
    bool afterUnsettled = false;
    for (int k = 0; k < steps; ++k)
    {
        const std::int64_t unsettledBefore = sequence.UnsettledStepCount(), partsBefore = sequence.SubStepCount();
        run.Step();
        if (afterUnsettled)
        {
            ++stepsAfterUnsettled;
            if (sequence.SubStepCount() - partsBefore < kUnsettledSubSteps)
                ++shortStepsAfterUnsettled;
        }
        afterUnsettled = sequence.UnsettledStepCount() > unsettledBefore;
    }
    const CSolverArrays& a = run.Arrays();
    double stepKinetic = 0;
    for (std::int32_t i = 0; i < n; ++i)
    {
        const double ux = a.DiskDisplacementIncrementX[i] / c.TimeStep, uy = a.DiskDisplacementIncrementY[i] / c.TimeStep;
        stepKinetic += 0.5 * a.DiskMass[i] * (ux * ux + uy * uy);
        ASSERT_LT(a.DiskY[i], 2 * rows * pitch) << "disk " << i << " left the box";
        ASSERT_GT(a.DiskY[i], 0.0) << "disk " << i << " left the box";
    }
    std::printf("kinetic energy peak %.4g J, at the end %.4g J (of the step's motion %.3g J); largest excess over the "
                "released energy %.4g J (step %lld), largest rise in a step %.4g J (step %lld); %lld steps at rest, "
                "%lld with unsettled contacts\n",
                peak, EnergyOf(a).Kinetic, stepKinetic, worst, static_cast<long long>(worstStep), watch.Rise,
                static_cast<long long>(watch.RiseStep), static_cast<long long>(run.Sequence().ConsecutiveStepCount()),
                static_cast<long long>(run.Sequence().UnsettledStepCount()));
    EXPECT_LE(worst, 0.0) << "at step " << worstStep;
    EXPECT_GT(peak, 1.0) << "the pile fell";
    if (c.Rests)
    {
        EXPECT_GE(run.Sequence().ConsecutiveStepCount(), 50) << "at rest";
    }
    // Steps that ended with contacts unsettled are told in the cap row, and the step after each of
    // them was made of at least kUnsettledSubSteps sub-steps (counted above).
    if (const std::int64_t unsettled = run.Sequence().UnsettledStepCount(); unsettled > 0)
    {
        EXPECT_NE(run.Text(kIterationCapKey).find("，" + std::to_string(unsettled) + " 时步留有未稳定接触"),
                  std::string::npos)
            << run.Text(kIterationCapKey);
        EXPECT_GE(stepsAfterUnsettled, unsettled - 1);
        EXPECT_EQ(shortStepsAfterUnsettled, 0) << "of " << stepsAfterUnsettled << " steps after unsettled ones";
    }
    // At a solver error looser than the default no step may move the disks more violently than at
    // the default: the largest rise of kinetic plus potential energy in one step (stored contact
    // energy coming back) is no larger than the same pile's at the default error, up to round-off.
    if (c.RiseAsAtTheDefault)
    {
        CLineContactRun reference(MatrixTask(c, kDefaultSolverError));
        const CEnergyWatch referenceWatch(reference);
        reference.Steps(steps);
        std::printf("at the default solver error: largest rise in a step %.4g J (step %lld)\n", referenceWatch.Rise,
                    static_cast<long long>(referenceWatch.RiseStep));
        EXPECT_LE(watch.Rise, referenceWatch.Rise + 1e-9 * watch.Start) << "at step " << watch.RiseStep;
    }
}

// At 1e11 N/m and two milliseconds a step (and at half a millisecond), disks on the floor keep
// creeping: every fourth step such a disk turns by the angular velocity its contact vibration leaves
// (ω·Δt, about 1e-3 rad at half a millisecond) and rolls that far along the floor without slip;
// those cells check the energy alone.
INSTANTIATE_TEST_SUITE_P(Piles, StiffnessStepMatrix,
                         ::testing::Values(CMatrixCase{1e8, 2e-3, 2, true}, CMatrixCase{1e9, 2e-3, 2, true},
                                           CMatrixCase{1e10, 1e-3, 2, true}, CMatrixCase{1e10, 2e-3, 2, true},
                                           CMatrixCase{1e11, 1e-3, 1.5, true},
                                           CMatrixCase{1e11, 2e-3, 1.5, false},
                                           // Steps so long that falling disks travel further
                                           // than the contact search reaches: such steps are made
                                           // of sub-steps.
                                           CMatrixCase{1e8, 5e-3, 1.5, false, 15, 14, 0.5},
                                           // The solver error users start from: the solve's g·z,
                                           // measured through the preconditioner, hides errors in
                                           // the motion of groups of disks held by contacts far
                                           // stiffer than their inertia (these piles gained 19 J,
                                           // 33 J and 973 J when the solve stopped on g·z alone).
                                           CMatrixCase{1e11, 2e-3, 0.6, false, 4, 15, 0.5, 1e-8},
                                           CMatrixCase{1e11, 2e-3, 0.6, false, 15, 14, 0.5, 1e-8},
                                           CMatrixCase{1e11, 2e-3, 0.6, false, 15, 14, 0.0, 1e-8},
                                           // Loose solver errors, as users may enter them for
                                           // speed: at 1e-5, 1e-3 and 0.1 these piles gained 158 J,
                                           // 4 J and 926 kJ when the solve stopped at the task's
                                           // tolerance (at 0.1 an open-close pass whose g·z lay
                                           // within it closed contacts without an iteration).
                                           CMatrixCase{1e11, 2e-3, 0.6, false, 15, 14, 0.5, 1e-5},
                                           CMatrixCase{1e8, 2e-3, 0.6, false, 15, 14, 0.5, 1e-3},
                                           CMatrixCase{1e10, 1e-3, 0.6, false, 15, 14, 0.5, 1e-1},
                                           // Disks of 2 cm and 10 cm: with g·z bounded to 1e-6 and
                                           // the energy-norm drops to 1e-7 at 1e-5, a single step
                                           // threw small disks (a rise of 0.42 J in one step, 1e-10 J
                                           // at the default error).
                                           CMatrixCase{1e11, 1e-3, 0.6, false, 15, 14, 0.5, 1e-5, kTwoSizes, true}),
                         [](const ::testing::TestParamInfo<CMatrixCase>& info) {
                             // "Stiffness1e10Step1000us"
                             const CMatrixCase& c = info.param;
                             std::string name = "Stiffness1e" + std::to_string(std::lround(std::log10(c.Stiffness))) +
                                                "Step" + std::to_string(std::lround(c.TimeStep * 1e6)) + "us";
                             if (c.Columns != 4 || c.Rows != 15)
                                 name += "Pile" + std::to_string(c.Columns) + "x" + std::to_string(c.Rows) +
                                         (c.Friction > 0 ? "Friction" : "Frictionless");
                             if (c.Sizes.TwoSizes)
                                 name += "TwoSizes";
                             if (c.SolverError != 1e-10)
                                 name += "SolverError1em" + std::to_string(std::lround(-std::log10(c.SolverError)));
                             return name;
                         });

// The open-close passes decide contacts on their solutions. At a loose solver error a stiff pile's
// solutions move its contact points further than its springs' compression, and passes that
// decided on them flipped the same contacts until their change cap left them unsettled, each such
// step followed by sub-steps that flipped them again: this pile at 1e-4 left 333 of its 1000 steps
// unsettled and took 31,901 solves, at the default error 12 and 8,852.
TEST(LooseSolverError, ThePassesSettleTheContactsAsAtTheDefault)
{
    const CMatrixCase c{1e11, 5e-4, 0.5, false, 15, 14, 0.5};
    const int steps = static_cast<int>(std::lround(c.Seconds / c.TimeStep));
    CLineContactRun loose(MatrixTask(c, 1e-4));
    const CEnergyWatch watch(loose);
    loose.Steps(steps);
    CLineContactRun reference(MatrixTask(c, kDefaultSolverError));
    const CEnergyWatch referenceWatch(reference);
    reference.Steps(steps);
    const CTimeStepSequence &a = loose.Sequence(), &b = reference.Sequence();
    std::printf("solver error 1e-4: %lld solves, %lld steps unsettled; at the default: %lld solves, %lld unsettled\n",
                static_cast<long long>(a.SolveCount()), static_cast<long long>(a.UnsettledStepCount()),
                static_cast<long long>(b.SolveCount()), static_cast<long long>(b.UnsettledStepCount()));
    EXPECT_LE(a.SolveCount(), 3 * b.SolveCount() / 2);
    EXPECT_LE(a.UnsettledStepCount(), 2 * b.UnsettledStepCount() + 5);
    // Nor does a step move the disks more violently than at the default error.
    EXPECT_LE(watch.Rise, referenceWatch.Rise + 1e-9 * watch.Start) << "at step " << watch.RiseStep;
}

// A step that would carry a disk further than the smallest radius reaches partners the contact
// lists do not hold; the overlap it leaves comes back as energy from nowhere, and at rock
// stiffness it throws disks out of the box. Such steps are made of sub-steps, told in the cap row.
TEST(LongSteps, DisksThatWouldTravelPastTheContactSearchTakeSubSteps)
{
    const int columns = 15, rows = 14;
    const double step = 5e-3;
    CTaskModel task = PileTask(columns, rows, 1e11, 0.5, step);
    task.Settings.SolverError = 1e-8;
    CLineContactRun run(task);
    run.Steps(static_cast<int>(std::lround(0.5 / step)));
    const CSolverArrays& a = run.Arrays();
    for (std::int32_t i = 0; i < a.DiskCount; ++i)
    {
        ASSERT_LT(a.DiskY[i], 2 * rows * 0.065) << "disk " << i << " left the box";
        ASSERT_GT(a.DiskY[i], 0.0) << "disk " << i << " left the box";
        ASSERT_GT(a.DiskX[i], 0.0) << "disk " << i << " left the box";
        ASSERT_LT(a.DiskX[i], columns * 0.065) << "disk " << i << " left the box";
    }
    const std::int64_t parts = run.Sequence().SubStepCount(), steps = run.Sequence().SubSteppedStepCount();
    std::printf("%lld steps made of %lld sub-steps\n", static_cast<long long>(steps), static_cast<long long>(parts));
    ASSERT_GT(steps, 0);
    EXPECT_GE(parts, 2 * steps);
    EXPECT_NE(run.Text(kIterationCapKey).find(std::to_string(steps) + " 时步分为 " + std::to_string(parts) + " 个子步"),
              std::string::npos)
        << run.Text(kIterationCapKey);
    EXPECT_DOUBLE_EQ(run.Sequence().Arrays.TimeStepCopy, step) << "the task's step after sub-steps";
}
