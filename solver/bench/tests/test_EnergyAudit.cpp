// The energy audit through whole steps of the solver: disks pressed into each other or into a line
// and let go, without gravity or damping, are pushed apart by their springs. Their kinetic energy
// rises, but only by what the springs give back: kinetic plus stored energy never rises beyond
// round-off (the scheme itself only takes energy out).
#include "AuditedRun.h"
#include "EnergyAudit.h"
#include "LineContactRun.h"
#include "SettlingBoxTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

using namespace DiskDDASolver;

namespace
{

constexpr double kRadius = 0.01;

CTaskDisk Disk(double x, double y, double youngModulus, double friction)
{
    CTaskDisk d;
    d.Selected = 1;
    d.X = x, d.Y = y, d.Radius = kRadius;
    d.Density = 2650;
    d.YoungModulus = youngModulus;
    d.FrictionalCoefficient = friction;
    d.VelocityReductionIndex = 0;
    d.AntiRollingCoefficient = 0;
    d.GravityX = 0, d.GravityY = 0;
    return d;
}

struct CPressedCase
{
    std::string Name;
    std::vector<CTaskDisk> Disks;
    std::vector<CTaskFixedLine> Lines;
};

// Unit vector at the given angle (degrees).
double Cos(double degrees) { return std::cos(degrees * 3.14159265358979323846 / 180.0); }
double Sin(double degrees) { return std::sin(degrees * 3.14159265358979323846 / 180.0); }

// Two equal disks 3 % of a radius into each other along a line at the given angle, the second one
// moving across that line (so that a locked contact's shear spring winds up).
CPressedCase Pair(const std::string& name, double degrees, double acrossSpeed)
{
    const double apart = 2 * kRadius - 0.03 * kRadius;
    CTaskDisk a = Disk(5, 5, 1e8, 0.8);
    CTaskDisk b = Disk(5 + apart * Cos(degrees), 5 + apart * Sin(degrees), 1e8, 0.8);
    b.InitVelocityX = -acrossSpeed * Sin(degrees);
    b.InitVelocityY = acrossSpeed * Cos(degrees);
    return {name, {a, b}, {}};
}

// A disk 3 % of its radius into a horizontal fixed line, sliding along it at the given speed.
CPressedCase OnLine(const std::string& name, double alongSpeed)
{
    CTaskDisk d = Disk(5, 5 + kRadius * 0.97, 1e8, 0.8);
    d.InitVelocityX = alongSpeed;
    CTaskFixedLine line = LineContactTest::FixedLineBetween(4, 5, 6, 5);
    line.YoungModulus = 0.5e8;
    line.FrictionalCoefficient = 0.8;
    line.VelocityReductionIndex = 0;
    line.AntiRollingCoefficient = 0;
    return {name, {d}, {line}};
}

CTaskModel PressedTask(const CPressedCase& c)
{
    CTaskModel task = LineContactTest::FreeRunningTask(1e-5, 1e-20, 0, 0, 10, 10);
    task.TaskDisks = c.Disks;
    task.TaskFixedLines = c.Lines;
    return task;
}

// A pile settling at rock stiffness with a long step: columns x rows disks of 1 to 3 cm, Young's
// modulus `stiffness` (Pa), friction `friction`, falling from a jittered grid into a box of fixed
// lines (`wallStiffness`) as wide as the grid and twice as high, at the time step `timeStep` (s);
// every disk with the cohesion `cohesion` (Pa) and the rolling
// coefficient `rolling`, the walls with `lineRolling`, disks and walls with the velocity reduction
// index `index`, and the disks within `boundary` m of the side walls and the floor with the
// dashpots of wave velocity `wave` (m/s).
struct CPileCase
{
    std::string Name;
    double Cohesion = 0, Friction = 0.5, Boundary = 0, Wave = 0, Rolling = 0, LineRolling = 0, Index = 0;
    double Stiffness = 1e10, WallStiffness = 5e9, TimeStep = 5e-4;
};

CTaskModel PileTask(const CPileCase& c, int columns, int rows, double solverError = 1e-8)
{
    const double pitch = 0.065, width = columns * pitch, height = 2 * rows * pitch;
    CTaskModel task =
        LineContactTest::FreeRunningTask(c.TimeStep, solverError, -pitch, -pitch, width + pitch, height + pitch);
    unsigned seed = 12345;
    const auto unit = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1u << 24);
    };
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < columns; ++k)
        {
            const double radius = 0.01 + 0.02 * unit();
            const double room = 0.9 * (0.5 * pitch - radius);
            CTaskDisk d = Disk(pitch * (k + 0.5) + room * (2 * unit() - 1), pitch * (r + 0.5) + room * (2 * unit() - 1),
                               c.Stiffness, c.Friction);
            d.Radius = radius;
            d.Density = 2600;
            d.GravityY = -9.8;
            d.Cohesion = c.Cohesion;
            d.AntiRollingCoefficient = c.Rolling;
            d.VelocityReductionIndex = c.Index;
            if (std::min(d.X, width - d.X) - radius < c.Boundary || d.Y - radius < c.Boundary)
                d.WaveVelocityX = d.WaveVelocityY = c.Wave;
            task.TaskDisks.push_back(d);
        }
    const auto wall = [&](double x1, double y1, double x2, double y2) {
        CTaskFixedLine l = LineContactTest::FixedLineBetween(x1, y1, x2, y2);
        l.YoungModulus = c.WallStiffness;
        l.FrictionalCoefficient = c.Friction;
        l.VelocityReductionIndex = c.Index;
        l.AntiRollingCoefficient = c.LineRolling;
        return l;
    };
    task.TaskFixedLines = LineContactTest::ClosedBox(width, height, wall);
    return task;
}

// Two 1 cm disks (density 2650, E 1e10, no friction) 1 mm apart meeting head-on at 1 m/s each, at
// Δt 2e-6 s, with the velocity reduction index `index`.
CTaskModel HeadOnPair(double index)
{
    CTaskModel task = LineContactTest::FreeRunningTask(2e-6, 1e-8, 0, 0, 10, 10);
    CTaskDisk a = Disk(5, 5, 1e10, 0), b = Disk(5 + 2 * kRadius + 1e-3, 5, 1e10, 0);
    a.InitVelocityX = 1, b.InitVelocityX = -1;
    a.VelocityReductionIndex = b.VelocityReductionIndex = index;
    task.TaskDisks = {a, b};
    return task;
}

} // namespace

// The velocity reduction index raises a contact spring's stiffness in the step's matrix while its
// force keeps the static stiffness; with the indexes 2, 30 and 152 at a long step the pile's solves
// kept errors the velocity update turned into kinetic energy (0.012 J, 1.5 J and 53 J in one step).
TEST(EnergyAudit, AVelocityReductionIndexMakesNoEnergyAtALongStep)
{
    for (const double index : {2.0, 30.0, 152.0})
    {
        SCOPED_TRACE("index " + std::to_string(index));
        LineContactTest::CLineContactRun run(PileTask({.Name = "index", .Index = index}, 10, 10));
        CEnergyAudit audit = WatchedAudit(run);
        AuditedSteps(run, audit, 400);
        EXPECT_GT(audit.StartPotential - audit.LastPotential, 1.0) << "the pile fell";
        EXPECT_LT(audit.TotalRise, 1e-10)
            << "step " << audit.TotalRiseStep << ": kinetic " << audit.RiseKinetic << " J, potential "
            << audit.RisePotential << " J, springs " << audit.RiseStored << " J";
        EXPECT_LT(audit.Excess, 1e-10) << "step " << audit.ExcessStep;
    }
}

// The velocity update turns the work of the residual force over a step's displacement into kinetic
// energy no force did, and at rock stiffness a solve that stops on the residual product alone can
// leave that work large: a later open-close pass starts from the last solution, so the work is
// first order in the error. At the default solver error no step may gain a micro-joule, while the
// piles release hundreds of joules (they gained 0.087, 0.037 and 0.65 J in a step).
TEST(EnergyAudit, TheSolvesRemainingErrorMakesNoEnergyAtRockStiffness)
{
    const struct
    {
        CPileCase Pile;
        int Steps;
    } cases[] = {
        {{.Name = "no setting, 1 ms", .Stiffness = 1e11, .WallStiffness = 1e11, .TimeStep = 1e-3}, 150},
        {{.Name = "rolling 0.2, 0.5 ms", .Rolling = 0.2, .Stiffness = 1e11, .WallStiffness = 1e11}, 400},
        {{.Name = "index 1, 2 ms", .Index = 1, .Stiffness = 1e11, .WallStiffness = 1e11, .TimeStep = 2e-3}, 100},
        {{.Name = "index 2000, 2 ms", .Index = 2000, .Stiffness = 1e11, .WallStiffness = 1e11, .TimeStep = 2e-3}, 100},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Pile.Name);
        LineContactTest::CLineContactRun run(PileTask(c.Pile, 10, 12));
        CEnergyAudit audit = WatchedAudit(run);
        AuditedSteps(run, audit, c.Steps);
        EXPECT_GT(audit.StartPotential - audit.LastPotential, 1.0) << "the pile fell";
        EXPECT_LT(audit.TotalRise, 1e-6) << "step " << audit.TotalRiseStep << ": kinetic " << audit.RiseKinetic
                                         << " J, potential " << audit.RisePotential << " J, springs "
                                         << audit.RiseStored << " J";
        // Every solve met the rule on the work of its residual by iterating (or by a scaling near
        // its budget): none stopped on a kept work the residual's own did not bear out.
        EXPECT_EQ(run.Sequence().WorkRuleUnmetCount(), 0);
        EXPECT_EQ(run.Sequence().RecoveredSolveCount(), 0);
    }
}

// At a short step the index still takes relative velocity out of an impact, the more the larger it is.
TEST(EnergyAudit, AtAShortStepTheVelocityReductionIndexTakesVelocityOutOfAnImpact)
{
    const struct
    {
        double Index, Least, Most;
    } cases[] = {{0.0, 0.70, 0.78}, {1.0, 0.25, 0.33}, {10.0, 0.0, 0.02}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE("index " + std::to_string(c.Index));
        LineContactTest::CLineContactRun run(HeadOnPair(c.Index));
        for (int step = 0; step < 600; ++step)
            run.Step();
        const CSolverArrays& a = run.Sequence().Arrays;
        const double restitution = (a.DiskVelocityX[1] - a.DiskVelocityX[0]) / 2.0;
        EXPECT_GE(restitution, c.Least);
        EXPECT_LE(restitution, c.Most);
    }
}

TEST(EnergyAudit, ASpringThatPushesDisksApartGivesBackOnlyWhatItHeld)
{
    const std::vector<CPressedCase> cases = {
        Pair("a pair pressed together", 0.0, 0.0),
        Pair("a pair pressed together along a slant", 35.0, 0.0),
        Pair("a pair pressed together, one rolling across", 120.0, 0.3),
        OnLine("a disk pressed into a line", 0.0),
        OnLine("a disk pressed into a line, sliding along it", 0.3),
    };
    for (const CPressedCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        LineContactTest::CLineContactRun run(PressedTask(c));
        CEnergyAudit audit = WatchedAudit(run);
        // What the spring holds at the start: kn = 1e8 N/m (2·min(E) for two disks of one size,
        // 2·min(E_line, E_disk) for the line) on 3 % of a radius.
        const double held = 0.5 * 1e8 * std::pow(0.03 * kRadius, 2);
        AuditedSteps(run, audit, 60);
        EXPECT_LT(StoredContactEnergy(run.Sequence()), 1e-12 * held) << "the disks have come apart";
        EXPECT_LT(audit.LastKinetic, held * (1 + 1e-9)) << "no more than the spring held";
        EXPECT_GT(audit.Rise, 0.05 * held) << "the spring threw the disks";
        EXPECT_LT(audit.TotalRise, 1e-9 * held)
            << "step " << audit.TotalRiseStep << ": kinetic " << audit.RiseKinetic << " J, potential "
            << audit.RisePotential << " J, springs " << audit.RiseStored << " J of " << held << " J held";
    }
}

namespace
{

void PrintTo(const CPileCase& c, std::ostream* out) { *out << c.Name; }

class PileEnergy : public ::testing::TestWithParam<CPileCase>
{
};

} // namespace

// Disks bound by cohesion turn about each other far within a step, and a disk that a contact
// throws back turns its velocity within the step: neither may make energy.
TEST_P(PileEnergy, NoStepRaisesKineticPotentialAndSpringEnergy)
{
    const CPileCase& c = GetParam();
    LineContactTest::CLineContactRun run(PileTask(c, 10, 12));
    CEnergyAudit audit = WatchedAudit(run);
    AuditedSteps(run, audit, 600);
    EXPECT_GT(audit.StartPotential - audit.LastPotential, 10.0) << "the pile fell";
    EXPECT_LT(audit.TotalRise, 1e-8) << "step " << audit.TotalRiseStep << ": kinetic " << audit.RiseKinetic
                                     << " J, potential " << audit.RisePotential << " J, springs " << audit.RiseStored
                                     << " J";
}

INSTANTIATE_TEST_SUITE_P(Piles, PileEnergy,
                         ::testing::Values(CPileCase{"Cohesion10MPa", 1e7}, CPileCase{"Cohesion100MPa", 1e8},
                                           CPileCase{"Cohesion100MPaWithoutFriction", 1e8, 0.0},
                                           CPileCase{.Name = "Cohesion10MPaWithoutFrictionAtALongStep",
                                                     .Cohesion = 1e7,
                                                     .Friction = 0.0,
                                                     .TimeStep = 2e-3},
                                           CPileCase{"NonReflectingBoundary300", 0, 0.5, 0.15, 300}),
                         [](const auto& info) { return info.param.Name; });

// The non-reflecting boundary still takes the energy of what runs into it: a disk thrown at a disk
// of the boundary (wave velocity 300 m/s) keeps little of its energy, where without the boundary the
// pair keeps most of it.
TEST(EnergyAudit, ANonReflectingBoundaryAbsorbsADiskThrownAtIt)
{
    for (const double wave : {0.0, 300.0})
    {
        SCOPED_TRACE(wave);
        CTaskDisk thrown = Disk(5, 5, 1e8, 0.5), boundary = Disk(5 + 2.2 * kRadius, 5, 1e8, 0.5);
        thrown.InitVelocityX = 1;
        boundary.WaveVelocityX = boundary.WaveVelocityY = wave;
        LineContactTest::CLineContactRun run(PressedTask({"a disk thrown at the boundary", {thrown, boundary}, {}}));
        CEnergyAudit audit = WatchedAudit(run);
        const double start = 0.5 * 2650 * 3.14159265358979323846 * kRadius * kRadius;
        AuditedSteps(run, audit, 400);
        const double left = audit.LastKinetic + audit.LastStored;
        if (wave == 0)
            EXPECT_GT(left, 0.8 * start) << "the pair alone keeps most of its energy";
        else
            EXPECT_LT(left, 0.3 * start) << "the boundary takes most of it";
        EXPECT_LT(audit.TotalRise, 1e-12 * start) << "step " << audit.TotalRiseStep;
    }
}

// Rolling resistance, a spring on the contact's relative rotation that gives way to a friction
// moment, only ever takes energy out: in a pile falling into its box at rock stiffness, whose disks'
// rotation turns over within a step all the time, no step raises kinetic, potential and spring
// energy (rolling springs included) beyond round-off, and the kinetic energy never exceeds the
// potential energy released. A friction moment kept from the last step's rotation drove the
// rotation it met reversed, and a spring held more than the friction moment through a step.
TEST(EnergyAudit, RollingResistanceInAFallingPileMakesNoEnergy)
{
    const std::vector<CPileCase> cases = {
        {.Name = "disks 0.2", .Rolling = 0.2},
        {.Name = "walls 0.2", .LineRolling = 0.2},
        {.Name = "disks 1.0 (the largest the panels accept)", .Rolling = 1.0},
    };
    for (const CPileCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        LineContactTest::CLineContactRun run(PileTask(c, 12, 12, 1e-10));
        CEnergyAudit audit = WatchedAudit(run);
        AuditedSteps(run, audit, 500);
        const double released = audit.StartPotential - audit.LastPotential;
        EXPECT_GT(released, 10.0) << "the pile fell";
        EXPECT_LT(audit.Excess, 1e-12 * audit.StartPotential) << "step " << audit.ExcessStep;
        EXPECT_LT(audit.TotalRise, 1e-12 * audit.StartPotential)
            << "step " << audit.TotalRiseStep << ": kinetic " << audit.RiseKinetic << " J, potential "
            << audit.RisePotential << " J, springs " << audit.RiseStored << " J";
    }
}

// A disk rolling along a fixed line without slip comes to rest under its rolling friction moment
// ρr·m·g (ρr = 0.2·R), in about the time the moment takes: the rolling disk decelerates at
// g·ρr/(1.5·R).
TEST(EnergyAudit, ADiskRollingOnALineComesToRestUnderRollingResistance)
{
    const double radius = 0.05, speed = 0.5, coefficient = 0.2;
    CTaskDisk d = Disk(1, 1 + radius, 1e8, 0.8);
    d.Radius = radius;
    d.GravityY = -9.8;
    d.AntiRollingCoefficient = coefficient;
    d.InitVelocityX = speed;
    d.InitRotationVelocity = -speed / radius;
    // Resting in the line by its weight: kn = 2·min(E_line, E_disk) = 1e8 N/m.
    const double mass = d.Density * 3.14159265358979323846 * radius * radius;
    d.Y -= mass * 9.8 / 1e8;
    CTaskFixedLine line = LineContactTest::FixedLineBetween(0, 1, 4, 1);
    line.DX = 4, line.DY = 0;
    line.YoungModulus = 0.5e8;
    line.FrictionalCoefficient = 0.8;
    line.VelocityReductionIndex = 0;
    line.AntiRollingCoefficient = 0;
    CTaskModel task = LineContactTest::FreeRunningTask(1e-4, 1e-12, 0, 0, 4, 4);
    task.TaskDisks = {d};
    task.TaskFixedLines = {line};
    LineContactTest::CLineContactRun run(task);
    const double deceleration = 9.8 * coefficient / 1.5, stop = speed / deceleration;
    const double travel = speed * speed / (2 * deceleration);
    // Halfway to the stop the disk still rolls at about half its speed.
    run.Steps(static_cast<int>(std::lround(0.5 * stop / 1e-4)));
    EXPECT_NEAR(run.Arrays().DiskVelocityX[0], 0.5 * speed, 0.1 * speed) << "at " << run.Time() << " s";
    // Well after the stop it lies still where the moment brought it.
    run.Steps(static_cast<int>(std::lround(stop / 1e-4)));
    const CSolverArrays& a = run.Arrays();
    EXPECT_LT(std::abs(a.DiskDisplacementIncrementX[0]) / 1e-4, 1e-3 * speed) << "at rest";
    EXPECT_NEAR(a.DiskX[0] - 1, travel, 0.1 * travel);
}

// A rolling spring holds only the rotation its contact resisted. A contact that first acts in a
// step (closed by the step's own terms, which hold no rolling resistance yet) starts the next step
// from a spring that holds nothing, however far its disks turned: a spring wound up by a turn it
// never resisted would give that energy back as motion. From then on it gathers the turns it acts
// on. Between two disks and between a disk and a line, one disk spinning at 20 rad/s.
TEST(EnergyAudit, ARollingSpringGathersNoRotationFromAStepItDidNotActIn)
{
    const std::vector<CPressedCase> cases = {
        Pair("a pair pressed together, one spinning", 0.0, 0.0),
        OnLine("a disk pressed into a line, spinning", 0.0),
    };
    for (CPressedCase c : cases)
    {
        SCOPED_TRACE(c.Name);
        for (CTaskDisk& d : c.Disks)
            d.AntiRollingCoefficient = 0.5;
        for (CTaskFixedLine& l : c.Lines)
            l.AntiRollingCoefficient = 0.5;
        c.Disks.back().InitRotationVelocity = 20.0;
        LineContactTest::CLineContactRun run(PressedTask(c));
        // The rolling mode and accumulated rotation of the case's one contact.
        const auto rolling = [&run, &c](int32_t& mode, double& rotation) {
            if (!c.Lines.empty())
            {
                ASSERT_EQ(run.State().FixedContacts[0].size(), 1u);
                mode = run.State().FixedContacts[0][0].RollingMode;
                rotation = run.State().FixedContacts[0][0].RelativeRotation;
                return;
            }
            const CKernelArrays& k = run.Sequence().Kernel;
            ASSERT_EQ(k.d_DiskContactCount[0], 1);
            mode = k.d_ContactRollingMode[k.d_DiskContactStart[0]];
            rotation = k.d_ContactRelativeRotation[k.d_DiskContactStart[0]];
        };
        int32_t mode = 0;
        double rotation = 1.0;
        run.Step();
        ASSERT_GT(std::abs(run.Arrays().DiskAngularVelocity.back()), 10.0) << "the disk turned through the step";
        rolling(mode, rotation);
        EXPECT_EQ(mode, 2) << "a rolling spring";
        EXPECT_EQ(rotation, 0.0) << "holding nothing from the step its contact first acted in";
        run.Step();
        rolling(mode, rotation);
        EXPECT_NE(rotation, 0.0) << "the next step's turn, which it acted on";
    }
}

// What a setting costs in a settling pile is what it buys.
namespace
{

// Takes `steps` steps of the pile under the audit and returns the audit.
CEnergyAudit SettledPile(LineContactTest::CLineContactRun& run, int steps)
{
    CEnergyAudit audit = WatchedAudit(run);
    AuditedSteps(run, audit, steps);
    return audit;
}

} // namespace

// A settling pile whose disks hold each other by cohesion: its pairs slide about each other, but a
// step moves them little, so few of its steps are cut into sub-steps for their turn (14 of 150;
// without cohesion 3 are, for the disks' travel and after unsettled steps). Taken from the disks'
// velocities, which turn over at every step at rock stiffness, the turn cut 45 of them. No step
// makes energy.
TEST(SettlingCost, ACohesivePileIsNotCutIntoSubStepsForTheTurnItsVelocitiesRing)
{
    const CPileCase held{.Name = "cohesion", .Cohesion = 1e9, .Friction = 0, .Stiffness = 1e11, .WallStiffness = 5e10,
                         .TimeStep = 2e-3};
    CPileCase loose = held;
    loose.Cohesion = 0;
    LineContactTest::CLineContactRun a(PileTask(held, 8, 8)), b(PileTask(loose, 8, 8));
    const int steps = 150;
    const CEnergyAudit audit = SettledPile(a, steps);
    SettledPile(b, steps);
    const std::int64_t heldSteps = a.Sequence().SubSteppedStepCount(), looseSteps = b.Sequence().SubSteppedStepCount();
    std::printf("steps made of sub-steps: %lld with cohesion, %lld without\n", static_cast<long long>(heldSteps),
                static_cast<long long>(looseSteps));
    EXPECT_LE(heldSteps, looseSteps + steps / 5);
    EXPECT_LT(audit.TotalRise, 1e-12 * audit.StartPotential) << "step " << audit.TotalRiseStep;
}

// A looser solver error is asked for to go faster. In a frictionless pile at rock stiffness the
// open-close passes decided contacts on solutions of the loose error, whose gaps the residual
// product understates: contacts closed and opened again through the passes until they had to be
// solved tight, and the 81 disks here took 10 to 26 % more iterations at 1e-6, 1e-4 and 1e-2 than
// at the default 1e-8 (a pile of 300 a fifth more).
TEST(SettlingCost, ALooserSolverErrorCostsAStiffPileNoMoreIterationsThanTheDefault)
{
    const CPileCase pile{.Name = "stiff", .Friction = 0, .Stiffness = 1e11, .WallStiffness = 5e10};
    const auto iterations = [&](double solverError) {
        LineContactTest::CLineContactRun run(PileTask(pile, 9, 9, solverError));
        run.Steps(800);
        return run.Sequence().SolveIterationCount();
    };
    const std::int64_t tight = iterations(1e-8);
    for (const double solverError : {1e-6, 1e-4, 1e-2})
        EXPECT_LE(iterations(solverError), tight) << "solver error " << solverError;
}

// Three touching disks in a column between two plates (movable lines) that close on them at 1 m/s
// each: the plates' springs push work into the disks that the audit counts as released, so the
// compression raises nothing (left out, it showed as a rise of 4 J in a step); a disk kicked by 1 m/s between
// two steps, energy from nowhere, still shows as a rise of what the kick gave it.
TEST(EnergyAudit, APlateCompressionRaisesNothingAndAKickStillShows)
{
    CTaskModel task = LineContactTest::FreeRunningTask(1e-6, 1e-10, -0.2, -0.2, 0.2, 0.3);
    for (int k = 0; k < 3; ++k)
        task.TaskDisks.push_back(Disk(0.0, kRadius + 1e-4 + 2 * kRadius * k, 1e10, 0.0));
    const double top = 6 * kRadius + 2e-4;
    const auto plate = [](double x1, double x2, double y, double speed, int group) {
        CTaskMovableLine line = LineContactTest::StraightMovingLine(
            LineContactTest::FrictionlessLine(x1, y, x2, y, 1e10), 0.0, speed);
        line.ModeParameter = {std::abs(speed), 0.0, speed < 0 ? -1.0 : 1.0, 0, 0, 0};
        line.GroupId = group;
        line.StartTime = 0, line.EndTime = 1e30;
        return line;
    };
    task.TaskMovableLines = {plate(-0.05, 0.05, 0.0, 1.0, 0), plate(0.05, -0.05, top, -1.0, 1)};
    LineContactTest::CLineContactRun run(task);
    CEnergyAudit audit = WatchedAudit(run);
    AuditedSteps(run, audit, 400);
    EXPECT_GT(audit.LineWork, 1e-3) << "the plates compress the disks";
    EXPECT_LT(audit.TotalRise, 1e-12) << "step " << audit.TotalRiseStep << ": kinetic " << audit.RiseKinetic
                                      << " J, potential " << audit.RisePotential << " J, springs " << audit.RiseStored
                                      << " J, the plates' work " << audit.RiseLineWork << " J";
    const double mass = 2650 * M_PI * kRadius * kRadius;
    CKernelArrays& k = run.Sequence().Kernel;
    const double v = k.d_DiskVelocityX[1];
    k.d_DiskVelocityX[1] = v + 1.0;
    AuditedSteps(run, audit, 1);
    EXPECT_NEAR(audit.TotalRise, 0.5 * mass * ((v + 1.0) * (v + 1.0) - v * v), 0.05 * 0.5 * mass)
        << "step " << audit.TotalRiseStep;
}

// A disk pushed by a constant point load into a fixed line: the load works on it as its weight
// would, and its work counts as released (left out, the disk's speed-up showed as a rise).
TEST(EnergyAudit, AConstantPointLoadCountsAsItsWeightDoes)
{
    CTaskModel task = LineContactTest::FreeRunningTask(1e-4, 1e-10, -0.2, -0.2, 0.2, 0.2);
    CTaskDisk disk = Disk(0.0, 0.0, 1e10, 0.0);
    disk.ConstantPointLoadX = 10.0;
    task.TaskDisks = {disk};
    task.TaskFixedLines = {LineContactTest::FrictionlessLine(0.015, -0.05, 0.015, 0.05, 1e10)};
    LineContactTest::CLineContactRun run(task);
    CEnergyAudit audit = WatchedAudit(run);
    AuditedSteps(run, audit, 300);
    EXPECT_GT(run.Arrays().DiskX[0], 0.004) << "the load pushed the disk onto the line";
    EXPECT_LT(audit.TotalRise, 1e-12) << "step " << audit.TotalRiseStep << ": kinetic " << audit.RiseKinetic
                                      << " J, potential " << audit.RisePotential << " J, springs " << audit.RiseStored
                                      << " J";
    EXPECT_LT(audit.Excess, 1e-12) << "step " << audit.ExcessStep;
}

namespace
{

// A shear box: a hexagonal pack of `columns` x `rows` 1 cm disks (density 2650, E 1e9, friction 0.5)
// under gravity on a still floor, side walls holding its lower half (lines of E 1e9, friction 0.5),
// and a top plate touching the pack (a movable line of E 1e9, friction 0.5) that moves sideways at
// 0.5 m/s and down at 0.025 m/s, at Δt 1e-4 s; with `bonded`, every two touching disks bonded
// (1e9 N/m, 1 MPa).
CTaskModel ShearBox(int columns, int rows, bool bonded)
{
    const double pitch = 2 * kRadius, rise = pitch * std::sqrt(3.0) / 2;
    const double width = columns * pitch + kRadius, height = 2 * kRadius + (rows - 1) * rise;
    CTaskModel task = LineContactTest::FreeRunningTask(1e-4, 1e-10, -0.3, -0.1, width + 0.5, height + 0.2);
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < columns; ++k)
        {
            CTaskDisk d = Disk(kRadius + pitch * k + (r % 2) * kRadius, kRadius + rise * r, 1e9, 0.5);
            d.Selected = 1;
            d.GravityY = -9.8;
            task.TaskDisks.push_back(d);
        }
    if (bonded)
        for (std::size_t i = 0; i < task.TaskDisks.size(); ++i)
            for (std::size_t j = i + 1; j < task.TaskDisks.size(); ++j)
            {
                const CTaskDisk &a = task.TaskDisks[i], &b = task.TaskDisks[j];
                if (std::hypot(b.X - a.X, b.Y - a.Y) < 2.01 * kRadius)
                    task.TaskDisks[i].Bonds.push_back(TouchingBond(static_cast<int>(j), 1e9, 1e6));
            }
    const auto wall = [](double x1, double y1, double x2, double y2) {
        CTaskFixedLine l = LineContactTest::FrictionlessLine(x1, y1, x2, y2, 1e9);
        l.FrictionalCoefficient = 0.5;
        return l;
    };
    task.TaskFixedLines = {wall(-0.2, 0, width + 0.2, 0), wall(width, 0, width, height / 2), wall(0, height / 2, 0, 0)};
    CTaskMovableLine top = LineContactTest::StraightMovingLine(wall(width + 0.2, height, -0.2, height), 0.5, -0.025);
    top.StartTime = 0, top.EndTime = 1e30;
    task.TaskMovableLines = {top};
    return task;
}

} // namespace

// The top plate of a shear box drags the pack's top along through the friction and the locked
// shear springs of its contacts, as well as pressing on it: all of it is the plate's work on the
// disks, so no step rises, loose or bonded, and the kinetic energy never exceeds what was released
// and worked in (with the normal springs' work alone counted, the loose box rose by 1.87 J in a step
// and the bonded one by 2.37 J).
TEST(EnergyAudit, AShearBoxRaisesNothing)
{
    for (const bool bonded : {false, true})
    {
        SCOPED_TRACE(bonded ? "bonded" : "loose");
        LineContactTest::CLineContactRun run(ShearBox(8, 6, bonded));
        CEnergyAudit audit = WatchedAudit(run);
        AuditedSteps(run, audit, 150);
        EXPECT_GT(audit.LineWork, 1e-3) << "the plate worked on the pack";
        EXPECT_LT(audit.TotalRise, 1e-10) << "step " << audit.TotalRiseStep << ": kinetic " << audit.RiseKinetic
                                          << " J, potential " << audit.RisePotential << " J, springs "
                                          << audit.RiseStored << " J, the plate's work " << audit.RiseLineWork << " J";
        EXPECT_LT(audit.Excess, 1e-10) << "step " << audit.ExcessStep;
    }
}

// A run whose disks start moving (as one built from a final model file does) starts with their
// kinetic energy: that is its own, not energy from nowhere. Two 1 cm disks sliding apart at 1 m/s
// and turning, without gravity, show no excess (the kinetic energy they started with showed as
// one); a kick of 1 m/s between two steps still shows as what it gave.
TEST(EnergyAudit, TheKineticEnergyARunStartsWithIsNoExcessAndAKickStillShows)
{
    CTaskDisk a = Disk(4, 5, 1e8, 0.5), b = Disk(6, 5, 1e8, 0.5);
    a.InitVelocityX = -1, b.InitVelocityX = 1;
    a.InitRotationVelocity = 30;
    LineContactTest::CLineContactRun run(PressedTask({"two disks moving apart", {a, b}, {}}));
    CEnergyAudit audit = WatchedAudit(run);
    const double mass = 2650 * M_PI * kRadius * kRadius;
    AuditedSteps(run, audit, 20);
    EXPECT_NEAR(audit.LastKinetic, mass + 0.25 * mass * kRadius * kRadius * 900, 1e-12) << "they kept moving";
    EXPECT_LT(audit.Excess, 1e-15) << "step " << audit.ExcessStep;
    CKernelArrays& k = run.Sequence().Kernel;
    k.d_DiskVelocityX[1] += 1.0;
    AuditedSteps(run, audit, 1);
    EXPECT_NEAR(audit.Excess, 0.5 * mass * (4.0 - 1.0), 1e-9) << "step " << audit.ExcessStep;
}
