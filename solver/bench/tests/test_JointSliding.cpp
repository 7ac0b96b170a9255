// A block on a joint, the classic check of a DDA code: a bonded block of disks on a row of heavy
// disks across a joint, under gravity tilted by α, slides along the joint with
// a = g·(sin α − μ·cos α) however far it goes, and holds where μ > tan α. The block's disks meet
// new partners across the joint as it passes over the row, and the joint must carry it throughout.
#include "AuditedRun.h"
#include "LineContactRun.h"
#include "BlockOnJointTask.h"
#include "CrossingJointTask.h"
#include "SettlingBoxTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace DiskDDASolver;
using namespace LineContactTest;

namespace
{

// The block's slip on the row disks it stands on (m): its lower disks' lowest points against the
// highest points of the row disks under it, each carried by its disk's turn. What a joint holds is
// this; the loose row's disks also turn and shift under the block as rollers do, carrying it with
// them.
class CSlipOnRow
{
public:
    CSlipOnRow(const CSolverArrays& a, int rowDisks, int lowerDisks, double radius)
        : m_A(a), m_RowDisks(rowDisks), m_LowerDisks(lowerDisks), m_Radius(radius), m_Turn(a.DiskX.size(), 0.0)
    {
        const double x = MeanX(a, rowDisks, rowDisks + lowerDisks);
        for (int j = 0; j < rowDisks; ++j)
            if (std::abs(a.DiskX[j] - x) < 3.5 * radius)
                m_Under.push_back(j);
        m_Start = Offset();
    }

    // After a step: the slip since the start.
    double Step()
    {
        for (size_t i = 0; i < m_Turn.size(); ++i)
            m_Turn[i] += m_A.DiskRotationIncrement[i];
        return Offset() - m_Start;
    }

private:
    double Offset() const
    {
        double block = 0, row = 0;
        for (int i = m_RowDisks; i < m_RowDisks + m_LowerDisks; ++i)
            block += m_A.DiskX[i] + m_Radius * m_Turn[i];
        for (int j : m_Under)
            row += m_A.DiskX[j] - m_Radius * m_Turn[j];
        return block / m_LowerDisks - row / static_cast<double>(m_Under.size());
    }

    const CSolverArrays& m_A;
    int m_RowDisks, m_LowerDisks;
    double m_Radius;
    std::vector<double> m_Turn;
    std::vector<int> m_Under;
    double m_Start = 0;
};

// What one block's run showed: its mean acceleration along the joint over the run (m/s²), how far
// it slid (m) and the most it slipped on the row disks it stands on (m).
struct CSlideResult
{
    double Acceleration = 0, Slid = 0, Held = 0;
};

// Runs the block of `task` (the row's `rowDisks` disks first, then the block's; `lowerDisks` block
// disks stand on the joint) for `duration` s under the energy audit and checks what any block on a
// joint must show: where tan α > μ its displacement along the joint, relative to the row, is
// ½·a·t² with a = g·(sin α − μ·cos α) within `share` of a at five times; where μ > tan α it holds
// (no creep beyond 0.5 mm on the disks it stands on, nor against a row that is one body); no step
// makes energy beyond round-off (of the start's potential energy; with `roundOffOfMotion`, of the
// largest kinetic and potential energy of the run, for a block whose potential energy is near 0).
// The block may lead by `startLeadSteps` steps of its friction's velocity μ·g·cos α·Δt.
CSlideResult CheckSlide(const CSlideCase& c, const CTaskModel& task, int rowDisks, int lowerDisks, double radius,
                        double duration, double share = 0.03, bool roundOffOfMotion = false,
                        double startLeadSteps = 1.0)
{
    const double pi = std::acos(-1.0);
    const double alpha = c.Angle * pi / 180;
    const double expected = kGravity * (std::sin(alpha) - c.Friction * std::cos(alpha));
    CLineContactRun run(task);
    CEnergyAudit audit = WatchedAudit(run);
    const CSolverArrays& a = run.Arrays();
    const int disks = static_cast<int>(a.DiskX.size());
    const double start = MeanX(a, rowDisks, disks) - MeanX(a, 0, rowDisks);
    CSlipOnRow slipOnRow(a, rowDisks, lowerDisks, radius);
    CSlideResult r;
    const int steps = static_cast<int>(std::lround(duration / c.TimeStep)), every = steps / 5;
    double energyScale = std::abs(audit.StartPotential);
    for (int step = 1; step <= steps; ++step)
    {
        run.Step();
        audit.Watch(run.Sequence());
        energyScale = std::max(energyScale, audit.LastKinetic + std::abs(audit.LastPotential));
        r.Held = std::max(r.Held, std::abs(slipOnRow.Step()));
        if (step % every != 0)
            continue;
        const double t = run.Time();
        r.Slid = MeanX(a, rowDisks, disks) - MeanX(a, 0, rowDisks) - start;
        // The block rests on its joint from the first step, but its faces carry its weight only
        // once it has settled on them, and friction taken from the force a contact starts a step
        // with lags behind; that start puts it ahead by part of the velocity μ·g·cos α·Δt that
        // friction takes in a step.
        const double startLead = 2 * startLeadSteps * c.Friction * kGravity * std::cos(alpha) * c.TimeStep / t;
        if (expected > 0)
        {
            EXPECT_NEAR(2 * r.Slid / (t * t), expected, share * expected + startLead) << "at " << t << " s";
        }
    }
    r.Acceleration = 2 * r.Slid / (run.Time() * run.Time());
    if (expected <= 0)
    {
        EXPECT_LT(r.Held, 5e-4) << "the block crept on the row disks it stands on";
        if (c.BondedRow)
        {
            EXPECT_LT(std::abs(r.Slid), 5e-4) << "the block crept";
        }
    }
    const double roundOff = roundOffOfMotion ? 1e-9 * energyScale : 1e-9 * audit.StartPotential + 1e-9;
    EXPECT_LE(audit.TotalRise, roundOff)
        << "step " << audit.TotalRiseStep << ": kinetic " << audit.RiseKinetic << " J, springs " << audit.RiseStored
        << " J (of " << audit.TotalRise << " J)";
    std::printf("[ slide    ] expected %.4f m/s^2, obtained %.4f m/s^2 (%.4f m in %.2f s, %.5f m on the row disks at "
                "most)\n",
                std::max(expected, 0.0), r.Acceleration, r.Slid, run.Time(), r.Held);
    return r;
}

std::string CaseName(const CSlideCase& c)
{
    char name[160];
    std::snprintf(name, sizeof name, "%g degrees, friction %g, step %g s, joint E %g Pa, width %g m, %s row", c.Angle,
                  c.Friction, c.TimeStep, c.JointModulus, c.Width, c.BondedRow ? "bonded" : "loose");
    return name;
}

} // namespace

// Where tan α > μ the block's displacement along the joint, relative to the row, is ½·a·t² with
// a = g·(sin α − μ·cos α) within 3 % at five times over its slide of 22 to 30 cm, more than ten
// disk diameters: it meets a new partner across the joint every 2 cm, and none of them may lock it or
// drag it. Where μ > tan α it holds: no creep beyond 0.5 mm in 0.55 s on the disks it stands on
// (on a row that is one body, also against the row). On a loose row, whose disks turn and sink as
// the block passes, so that it rocks onto its next partners, the partners it leaves must not hold
// it down by tension, also at long steps, a rock-like joint stiffness and frictions near tan α; on
// a row that is one body, as a rock below a joint is, the same block slides at the closed form
// there as well.
TEST(JointSliding, ABlockSlidesAlongAJointAtItsFrictionAndHoldsWhereItsFrictionHoldsIt)
{
    const double pi = std::acos(-1.0);
    const std::vector<CSlideCase> cases = {
        {25, 0.3, 1e-4, 1e9, 0.0},
        {30, 0.4, 1e-4, 1e10, 0.0},
        {20, 0.2, 1e-4, 1e9, 2e-3},
        {15, 0.6, 1e-3, 1e9, 5e-4},
        // Long steps (a step's travel up to 0.5 mm) and a rock-like joint stiffness.
        {25, 0.3, 1e-3, 1e9, 0.0},
        {20, 0.2, 1e-3, 1e10, 0.0},
        {30, 0.5, 1e-3, 1e10, 0.0},
        {20, 0.3, 1e-3, 1e10, 2e-3},
        {35, 0.6, 1e-3, 1e9, 2e-3},
        // The same on a row that is one body.
        {25, 0.3, 1e-3, 1e9, 0.0, true},
        {20, 0.2, 1e-3, 1e9, 1e-3, true},
        {20, 0.2, 1e-3, 1e10, 0.0, true},
        {15, 0.1, 1e-3, 1e9, 0.0, true},
        // The corners of the range: steep with the highest friction on a soft, wide joint; long
        // steps on a stiff wide joint; the lowest angle with a friction near its limit; a friction
        // just holding the block.
        {45, 0.6, 1e-4, 1e8, 2e-3},
        {40, 0.5, 1e-3, 1e10, 2e-3, true},
        {15, 0.2, 1e-3, 1e10, 2e-3, true},
        {30, 0.6, 1e-3, 1e10, 0.0, true},
        // A block held by its friction on a loose row, at a long step on a stiff joint: it rocks
        // on the turning row disks, and its partners that part and meet again across the joint
        // must hold it all the same.
        {30, 0.6, 1e-3, 1e10, 1e-3},
    };
    const int rowDisks = 24;
    for (const CSlideCase& c : cases)
    {
        SCOPED_TRACE(CaseName(c));
        const double alpha = c.Angle * pi / 180;
        const double expected = kGravity * (std::sin(alpha) - c.Friction * std::cos(alpha));
        // 0.55 s, or as long as a slide of 22 cm takes where that is longer, but no longer than a
        // slide of 30 cm, which keeps the block on the row.
        const double duration =
            expected > 0 ? std::clamp(0.55, std::sqrt(0.44 / expected), std::sqrt(0.6 / expected)) : 0.55;
        const CSlideResult r = CheckSlide(c, BlockOnJoint(c, rowDisks), rowDisks, 3, 0.01, duration);
        if (expected > 0)
        {
            EXPECT_GT(r.Slid, 0.2) << "the block slid less than ten disk diameters";
        }
    }
}

// A slope near its limit, as a slope engineer runs it (factor of safety 0.9 to 0.99 and 1.01 to
// 1.1): the block of 2 × 6 disks slides at its friction tan α − 0.05 within 3 % from 20° to 60°,
// and holds at tan α + 0.05 up to 50°. The block pitches a little as it slides and its loose
// row's disks turn under it by degrees; its pairs across the joint must keep acting as the joint,
// on the joint's normal, all the same. At long steps (1 and 2 ms), where one step's friction is a
// large share of the small drive, the block resting on its joint carries its full friction from
// the first step, the pitch its friction gives it and the pairs it moves onto all the same, and
// slides within 3 % at 1 ms and 5 % at 2 ms (it led by up to 3.5 and 6 %). Standing right above
// the row's disks, the pairs at the ends of its disks' faces, whose extents only touch, leave it
// as it moves off, and the step after, whose friction comes from the forces it starts with, lacks
// their share: there it may lead by a quarter of a step's friction beside those bounds (it needed
// half a step's). It holds just above the limit.
TEST(JointSliding, ASlopeNearItsLimitSlidesAtItsFrictionAndHoldsJustAboveIt)
{
    const double pi = std::acos(-1.0);
    const int rowDisks = 24;
    struct CNearLimit
    {
        double Angle, Margin, TimeStep;
        // The block's lower disks stand this share of r along the joint from the row's disks.
        double Offset = 0.0;
    };
    std::vector<CNearLimit> cases;
    for (const double angle : {20.0, 30.0, 40.0, 45.0, 50.0, 60.0})
        for (const double margin : {-0.05, 0.05})
            if (angle <= 50 || margin < 0)
                cases.push_back({angle, margin, 1e-4});
    for (const double dt : {1e-3, 2e-3})
        for (const double angle : {30.0, 45.0})
            cases.push_back({angle, -0.05, dt});
    cases.push_back({45, 0.05, 2e-3});
    for (const double dt : {1e-3, 2e-3})
        for (const double angle : {30.0, 45.0, 60.0})
            cases.push_back({angle, -0.05, dt, 0.3});
    for (const CNearLimit& n : cases)
    {
        const CSlideCase c{n.Angle, std::tan(n.Angle * pi / 180) + n.Margin, n.TimeStep, 1e9, 0.0};
        SCOPED_TRACE(CaseName(c) + ", block offset " + std::to_string(n.Offset) + " r");
        const bool longStep = n.TimeStep > 1e-4;
        const double lead = n.Offset != 0.0 ? 0.0 : longStep ? 0.25 : 1.0;
        CheckSlide(c, BlockOnJoint(c, rowDisks, 6, false, n.Offset), rowDisks, 6, 0.01, 0.5,
                   n.TimeStep > 1e-3 ? 0.05 : 0.03, false, lead);
    }
}

// A block of mixed disk sizes (radii 1:3) cut by the joint, as a rock mass is: near the limit it
// slides at its friction and just above it it holds; disks' cohesion holds the joint in tension
// only, so a pressed cohesive block slides at the joint's friction; a 5 mm joint through the
// mixed sizes (disks whose centres lie inside its width) slides as a narrow one does. Two
// packings each.
TEST(JointSliding, ABlockOfMixedSizesCutByAJointSlidesAtItsFriction)
{
    const double pi = std::acos(-1.0);
    struct CMixedCase
    {
        CSlideCase Slide;
        double Cohesion;
        double Duration = 0.25;
        unsigned Packings = 2;
        // The lead allowed beside the share, in steps of the friction's velocity (CheckSlide).
        double LeadSteps = 1.0;
    };
    const double tan50 = std::tan(50 * pi / 180), tan30 = std::tan(30 * pi / 180), tan60 = std::tan(60 * pi / 180);
    const std::vector<CMixedCase> cases = {
        {{50, tan50 - 0.05, 1e-4, 1e9, 0.0, true}, 0.0},
        {{30, tan30 + 0.05, 1e-4, 1e9, 0.0, true}, 0.0},
        // Held at a short step, under which the block rests on its joint undamped: the rock below
        // it turns under its load, and the joint must turn with the two of them, or the block
        // rocks from pair to pair and creeps (on the first packing, by 0.66 mm in 0.4 s).
        {{30, 1.05 * tan30, 1e-5, 1e9, 0.0, true}, 0.0, 0.4, 1},
        {{30, 0.3, 1e-4, 1e9, 0.0, true}, 1e5},
        {{30, 0.3, 1e-4, 1e9, 0.0, true}, 1e6},
        {{10, 0.0, 1e-4, 1e9, 5e-3, true}, 0.0},
        {{30, 0.3, 1e-3, 1e9, 5e-3, true}, 0.0},
        // Steep and near the limit at long steps, where the block hands its load on from pair to
        // pair within a step or two and the pairs it slides off must keep their friction through
        // the step the next ones take their load in (without it the block led by 7 % at 1 ms and
        // 13 % at 2 ms by 0.4 s, growing with its speed), with no allowance for its start.
        {{60, 0.95 * tan60, 1e-3, 1e9, 0.0, true}, 0.0, 0.4, 2, 0.0},
        {{60, 0.9 * tan60, 2e-3, 1e9, 0.0, true}, 0.0, 0.4, 2, 0.0},
    };
    for (const CMixedCase& m : cases)
        for (unsigned seed = 1; seed <= m.Packings; ++seed)
        {
            SCOPED_TRACE(CaseName(m.Slide) + ", cohesion " + std::to_string(m.Cohesion) + " Pa, packing " +
                         std::to_string(seed));
            int below = 0;
            const CTaskModel task = MixedBlockOnJoint(m.Slide, seed, m.Cohesion, &below);
            const int blockDisks = static_cast<int>(task.TaskDisks.size()) - below;
            CheckSlide(m.Slide, task, below, blockDisks, 0.012, m.Duration, m.Slide.TimeStep > 1e-3 ? 0.05 : 0.03, true,
                       m.LeadSteps);
        }
}

// A block hung on a cohesive joint: the 2 × 6 block, without gravity, pressed onto its row across
// a joint of friction 0.5 by loads on its disks that grow over 4 ms to half of what its six pairs'
// cohesion holds, then pulled off it by loads that turn over 10 ms (forty periods of its vibration
// on the joint) to half of that strength again, or to twice. Every pair was pressed, so the joint
// holds the block in tension at half its strength (it hangs, its pairs stretched by half a
// micrometre), and lets it go at twice. The pairs carry no friction in tension, and their disks
// move along the joint by the solution's round-off: that is no slide, and must not spend their
// cohesion.
TEST(JointCohesion, ABlockHungOnACohesiveJointHoldsAtHalfItsStrengthAndFallsAtTwice)
{
    const double r = 0.01, cohesion = 5e4, duration = 0.03;
    const int rowDisks = 10, columns = 6;
    // A pair's cohesion is (c_a + c_b)·√(r_a·r_b): the block's pairs hold 2·c·r each.
    const double strength = columns * 2 * cohesion * r;
    for (const double pull : {0.5, 2.0})
    {
        SCOPED_TRACE("pulled at " + std::to_string(pull) + " of its joint's strength");
        const CSlideCase c{0, 0.5, 1e-5, 1e9, 0.0, true};
        CTaskModel task = BlockOnJoint(c, rowDisks, columns);
        CTaskTimeHistory load;
        for (size_t i = 0; i < task.TaskDisks.size(); ++i)
        {
            CTaskDisk& d = task.TaskDisks[i];
            d.Cohesion = cohesion;
            if (static_cast<int>(i) < rowDisks)
                continue;
            d.GravityX = d.GravityY = 0;
            load.DiskIds.push_back(static_cast<int>(i));
        }
        // The block's disks share the load, away from the joint where positive.
        load.DirectionX = 0, load.DirectionY = 1;
        load.Times = {0.0, 0.004, 0.006, 0.016};
        load.Values = {0.0, -0.5 * strength, -0.5 * strength, pull * strength};
        task.TimeDependentLoads.push_back(load);
        CLineContactRun run(task);
        const CSolverArrays& a = run.Arrays();
        const int disks = static_cast<int>(a.DiskX.size());
        const auto meanY = [&](int begin, int end) {
            double sum = 0;
            for (int i = begin; i < end; ++i)
                sum += a.DiskY[i];
            return sum / (end - begin);
        };
        const double start = meanY(rowDisks, disks) - meanY(0, rowDisks);
        const int steps = static_cast<int>(std::lround(duration / c.TimeStep));
        for (int step = 0; step < steps; ++step)
            run.Step();
        const double lifted = meanY(rowDisks, disks) - meanY(0, rowDisks) - start;
        std::printf("[ hung     ] pulled at %.1f of its strength: lifted %.6f mm in %.2f s\n", pull, 1e3 * lifted,
                    run.Time());
        if (pull < 1)
        {
            EXPECT_LT(std::abs(lifted), 1e-5) << "the joint let the block go";
        }
        else
        {
            EXPECT_GT(lifted, 1e-3) << "the joint held beyond its strength";
        }
    }
}

// A block hung from a free rock body by a cohesive joint: the 2 × 6 block of 1 cm disks (density
// 8119.5, every disk of cohesion 1e4 Pa, its pairs holding 200 N each) pressed at 1 mm/s onto a
// bonded row of 46 heavy free disks, gravity pulling it off at a quarter of what its six pairs'
// cohesion holds. The row bows under the pull and loads the block's end pairs toward their
// cohesion; the joint must carry the block as ordinary cohesive contacts between the same disks
// do, pair by pair. The disks of the two rows stand diagonally with the ends of their extents
// along the joint on each other: such pairs share no face and carry nothing (pressing beside the
// end pairs with the joint's whole stiffness, they loaded those by half as much again and the
// block fell away 30 ms before it did on ordinary contacts).
TEST(JointCohesion, ABlockHungFromABowingRowCarriesItsPairsAsOrdinaryContactsDo)
{
    const double r = 0.01, duration = 0.02;
    const int rowDisks = 46, columns = 6;
    const CSlideCase c{0, 0.5, 1e-5, 1e9, 0.0, true};
    std::array<std::array<double, columns>, 2> carried{};
    for (const bool joint : {true, false})
    {
        SCOPED_TRACE(joint ? "across a joint" : "ordinary contacts");
        CTaskModel task = BlockOnJoint(c, rowDisks, columns);
        for (size_t i = 0; i < task.TaskDisks.size(); ++i)
        {
            CTaskDisk& d = task.TaskDisks[i];
            d.Cohesion = 1e4;
            d.FrictionalCoefficient = 0.5;
            if (!joint)
                d.JointSide = 0;
            for (CTaskBond& b : d.Bonds)
                b.NormalStiffness = 5e8, b.ShearStiffness = 4e8;
            if (static_cast<int>(i) < rowDisks)
            {
                d.Density = 3.12288e7;
                continue;
            }
            d.X += 0.16;
            // The export marks only the disks within reach of the joint: the block's lower row.
            if (static_cast<int>(i) >= rowDisks + columns)
                d.JointSide = 0;
            d.Density = 8119.5;
            d.GravityX = 0, d.GravityY = kGravity;
            d.InitVelocityY = -1e-3;
        }
        CLineContactRun run(task);
        const CKernelArrays& k = run.Sequence().Kernel;
        double diagonal = 0;
        for (int step = 0; step < static_cast<int>(std::lround(duration / c.TimeStep)); ++step)
        {
            run.Step();
            for (int32_t i = 0; i < k.d_DiskCount; ++i)
                for (int32_t n = k.d_DiskContactStart[i]; n < k.d_DiskContactStart[i] + k.d_DiskContactCount[i]; ++n)
                {
                    const int32_t o = k.d_ContactOtherDisk[n];
                    if ((i < rowDisks) == (o < rowDisks) || k.d_ContactState[n] <= 0)
                        continue;
                    const int32_t blockDisk = std::max(i, o);
                    if (std::abs(k.d_DiskX[o] - k.d_DiskX[i]) > r)
                        diagonal = std::max(diagonal, std::abs(k.d_ContactNormalForce[n]));
                    else if (step + 1 == static_cast<int>(std::lround(duration / c.TimeStep)))
                        carried[joint ? 0 : 1][(blockDisk - rowDisks) % columns] = k.d_ContactNormalForce[n];
                }
        }
        EXPECT_EQ(diagonal, 0.0) << "a pair whose disks share no face on the joint carried a force (N)";
    }
    for (int m = 0; m < columns; ++m)
    {
        std::printf("[ hung     ] pair %d carries %.2f N across the joint, %.2f N as ordinary contacts\n", m,
                    carried[0][m], carried[1][m]);
        EXPECT_NEAR(carried[0][m], carried[1][m], 0.02 * std::abs(carried[1][m]) + 1.0) << "pair " << m;
    }
}

namespace
{

// Runs the cut mass for `duration` s under the energy audit and returns each block's mean
// displacement (m) down the 30° joints; no step may make energy.
std::vector<double> SlidOfBlocks(const CCutMass& m, double duration)
{
    CLineContactRun run(m.Task);
    CEnergyAudit audit = WatchedAudit(run);
    const std::vector<double> start = BlocksDownSlope(run.Arrays(), m);
    AuditedSteps(run, audit, static_cast<int>(std::lround(duration / m.Task.Settings.TimeStep)));
    EXPECT_LE(audit.TotalRise, 1e-9 * std::abs(audit.StartPotential) + 1e-9)
        << "step " << audit.TotalRiseStep << " made energy";
    std::vector<double> slid = BlocksDownSlope(run.Arrays(), m);
    for (int b = 0; b < m.Blocks; ++b)
        slid[b] -= start[b];
    return slid;
}

} // namespace

// Where joints cross or end on each other, the disks beside both carry the undecided side code −1;
// they must act as the joint the block slides on wherever they stand across it, or they meet the
// rock across it with their arcs and hold the block. A wedge above a 30° joint, cut off by a −60°
// joint that ends on it, slides down the 30° joint at a = g·(sin 30° − μ·cos 30°) within 3 %,
// whichever joint marked the disks at the crossing last; three slabs between parallel 30° joints
// 5 cm apart that end on a −60° joint each slide at that rate (the lower carry the upper), and at
// μ 0.7 the stack holds (under 0.5 mm in 0.15 s). The same slabs on a jittered packing of radii 5 to
// 10 mm with gaps, where the joints pass between disks whose faces lie beyond their arcs: each slab
// slides at the closed form's rate, and just above its limit (1.05 tan 30°) the stack holds. Just
// below its limit (0.95 tan 30°) at 1 ms steps the wedge on either packing slides at that rate too:
// the pairs it rests on as the run starts carry their friction from the first step, where a step
// without it slides the wedge twenty times as far as the closed form.
TEST(JointSliding, BlocksBetweenCrossingJointsSlideAlongTheJointThatFreesThem)
{
    const double pi = std::acos(-1.0), duration = 0.15;
    struct CCrossing
    {
        const char* Name;
        bool Slabs, SteepFirst;
        double Friction;
        unsigned Seed = 0;
        double TimeStep = 1e-4;
    };
    const double nearLimit = 1.05 * std::tan(pi / 6), belowLimit = 0.95 * std::tan(pi / 6);
    const std::vector<CCrossing> cases = {{"wedge, 30 degree joint marked first", false, false, 0.3},
                                          {"wedge, -60 degree joint marked first", false, true, 0.3},
                                          {"three slabs", true, false, 0.3},
                                          {"three slabs held", true, false, 0.7},
                                          {"three slabs on a packing with gaps", true, false, 0.3, 1},
                                          {"three slabs held near the limit on a packing with gaps", true, false,
                                           nearLimit, 1},
                                          {"wedge just below its limit, 1 ms steps", false, true, belowLimit, 0, 1e-3},
                                          {"wedge just below its limit on a packing with gaps, 1 ms steps", false,
                                           false, belowLimit, 1, 1e-3}};
    for (const CCrossing& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const CCutMass m = c.Slabs ? SlabsOnCrossingJoint(c.Friction, c.TimeStep, c.Seed)
                                   : CrossingJointWedge(c.Friction, c.SteepFirst, c.TimeStep, c.Seed);
        const int undecided = static_cast<int>(std::count_if(m.Task.TaskDisks.begin(), m.Task.TaskDisks.end(),
                                                             [](const CTaskDisk& d) { return d.JointSide == -1; }));
        ASSERT_GT(undecided, 0) << "no disk beside both joints";
        const double expected = kGravity * (std::sin(pi / 6) - c.Friction * std::cos(pi / 6));
        const std::vector<double> slid = SlidOfBlocks(m, duration);
        for (int b = 0; b < m.Blocks; ++b)
        {
            const double obtained = 2 * slid[b] / (duration * duration);
            std::printf("[ crossing ] %s, block %d: expected %.4f m/s^2, obtained %.4f m/s^2 (%.5f m)\n", c.Name, b,
                        std::max(0.0, expected), obtained, slid[b]);
            if (expected > 0)
            {
                EXPECT_NEAR(obtained, expected, 0.03 * expected) << "block " << b;
            }
            else
            {
                EXPECT_LT(std::abs(slid[b]), 5e-4) << "block " << b << " crept";
            }
        }
    }
}
