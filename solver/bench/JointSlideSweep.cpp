// The sweep of blocks on a joint: for each cell (packing, tilt α, friction as a share of tan α,
// time step, joint modulus, width, cohesion, slide length) it runs the block for 0.4 s, or as long
// as a long cell's slide takes, and prints its acceleration along the joint against the closed form
// a = g·(sin α − μ·cos α), the error in per cent where the block should slide, how far it slipped
// where it should hold, and the most the block rose off the joint. Not a test: run it after a
// change to the joint contact and read its worst cells.
//   bench_joint_slide_sweep [--gtest_filter=JointSlideSweep.*]
// The crossing-joint cells (JointSlideSweep.PrintsEachCrossingCell) run blocks cut out by joints
// that cross or end on each other: a wedge above a 30° joint cut off by a −60° joint ending on it
// (either joint marked last), and three slabs between 30° joints ending on a −60° joint, each on a
// square packing of touching 1 cm disks (seed 0) and on a jittered packing of radii 5 to 10 mm.
// JOINT_CROSSING_CELL="shape share dt seed" (e.g. "2 0.5 1e-4 0") runs that one cell alone.
// JOINT_SWEEP_CELL="packing angle share dt E width cohesion [slide [seed]]" (e.g. "random 30 1.05 1e-5
// 1e9 0 0", or "random 50 0.95 1e-4 1e9 0 0 0.5 2" for a slide of 0.5 m on the second random
// packing) runs that one cell alone.
#include "BlockOnJointTask.h"
#include "CrossingJointTask.h"
#include "LineContactRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace DiskDDASolver;
using namespace LineContactTest;

namespace
{

enum class EPacking
{
    Row,
    Hexagonal,
    Random
};

struct CSweepCell
{
    EPacking Packing;
    double Angle, FrictionShare, TimeStep, JointModulus, Width, Cohesion;
    // A long cell's slide (m): a random block on a packing of kLongColumns columns slides this far,
    // over many partners across the joint; 0 for the short cells.
    double Slide = 0.0;
    unsigned Seed = 1;
};

// The random packing's columns (24 mm each) for a long slide: room for 0.5 m and the block.
constexpr int kLongColumns = 40;

// How far the block's mean rose off the joint since the start (m), along the joint's normal
// (0, 1): its disks' rise against that of the disks below the joint that stand under it (within
// its extent along the joint), from their heights `y0` at the start. The rock below is free and
// tilts and sinks a little under the moving block; against its disks under the block, the rise is
// the block's off its joint.
double Lift(const CSolverArrays& a, int below, int disks, const std::vector<double>& y0)
{
    double rise = 0, left = a.DiskX[below], right = a.DiskX[below];
    for (int i = below; i < disks; ++i)
    {
        rise += a.DiskY[i] - y0[i];
        left = std::min(left, a.DiskX[i]);
        right = std::max(right, a.DiskX[i]);
    }
    double under = 0;
    int count = 0;
    for (int i = 0; i < below; ++i)
        if (a.DiskX[i] > left && a.DiskX[i] < right)
        {
            under += a.DiskY[i] - y0[i];
            ++count;
        }
    return rise / (disks - below) - (count > 0 ? under / count : 0.0);
}

// Runs one cell and prints its line; returns the error (per cent of a) of a sliding cell, or the
// slip (mm) of a holding one.
double RunCell(const CSweepCell& cell, bool& slides, double& lift)
{
    lift = 0;
    const double pi = std::acos(-1.0), alpha = cell.Angle * pi / 180;
    CSlideCase c{cell.Angle, cell.FrictionShare * std::tan(alpha), cell.TimeStep, cell.JointModulus, cell.Width, true};
    int below = 30;
    CTaskModel task;
    if (cell.Packing == EPacking::Random)
    {
        task = MixedBlockOnJoint(c, cell.Seed, cell.Cohesion, &below, cell.Slide > 0 ? kLongColumns : 20);
        // The rock below is free: under a block that slides far along it, its load moving from one
        // end towards the other, it tilts (by 2.4e-3 rad over a slide of 0.5 m at 30° at density
        // 1e7), and the slope under the block with it. A long cell's rock is a thousand times
        // heavier, so that its slope stays.
        if (cell.Slide > 0.0)
            for (int i = 0; i < below; ++i)
                task.TaskDisks[i].Density *= 1e3;
    }
    else
    {
        task = BlockOnJoint(c, below, 6, cell.Packing == EPacking::Hexagonal);
        for (CTaskDisk& d : task.TaskDisks)
            d.Cohesion = cell.Cohesion;
    }
    const double expected = kGravity * (std::sin(alpha) - c.Friction * std::cos(alpha));
    slides = expected > 0;
    // As long as a slide of 25 cm takes, at most 0.4 s and at least 0.2 s; a long cell as long as
    // its slide takes, at most 2.5 s.
    const double duration = !slides               ? 0.4
                            : cell.Slide > 0.0 ? std::min(std::sqrt(2 * cell.Slide / expected), 2.5)
                                               : std::clamp(std::sqrt(0.5 / expected), 0.2, 0.4);
    CLineContactRun run(task);
    const CSolverArrays& a = run.Arrays();
    const int disks = static_cast<int>(a.DiskX.size());
    const double start = MeanX(a, below, disks) - MeanX(a, 0, below);
    const std::vector<double> y0 = a.DiskY;
    const int steps = static_cast<int>(std::lround(duration / c.TimeStep));
    double most = 0;
    for (int step = 0; step < steps; ++step)
    {
        run.Step();
        most = std::max(most, std::abs(MeanX(a, below, disks) - MeanX(a, 0, below) - start));
        lift = std::max(lift, Lift(a, below, disks, y0));
    }
    const double slid = MeanX(a, below, disks) - MeanX(a, 0, below) - start;
    const double obtained = 2 * slid / (run.Time() * run.Time());
    const char* packing = cell.Packing == EPacking::Row         ? "row"
                          : cell.Packing == EPacking::Hexagonal ? "hex"
                                                                : "random";
    const double result = slides ? 100 * (obtained - expected) / expected : 1e3 * most;
    std::printf("%-6s a %4.0f mu/tan %4.2f dt %6.0e E %6.0e w %5.3f coh %6.0e slide %3.1f m | expected %7.4f obtained "
                "%7.4f %s %+8.2f lift mm %6.3f\n",
                packing, cell.Angle, cell.FrictionShare, cell.TimeStep, cell.JointModulus, cell.Width, cell.Cohesion,
                cell.Slide, std::max(0.0, expected), obtained, slides ? "error %" : "slip mm", result, 1e3 * lift);
    std::fflush(stdout);
    return result;
}

} // namespace

TEST(JointSlideSweep, PrintsEachCellsErrorAgainstTheClosedForm)
{
    std::vector<CSweepCell> cells;
    // Every packing at every tilt and friction share, at the base time step, modulus and width.
    for (const EPacking p : {EPacking::Row, EPacking::Hexagonal, EPacking::Random})
        for (const double angle : {10.0, 30.0, 50.0, 70.0})
            for (const double share : {0.0, 0.5, 0.9, 0.95, 1.05, 1.1})
                cells.push_back({p, angle, share, 1e-4, 1e9, 0.0, 0.0});
    // One factor at a time about 30° at shares 0.5 and 0.95 (and 1.05, holding).
    for (const EPacking p : {EPacking::Row, EPacking::Hexagonal, EPacking::Random})
        for (const double share : {0.5, 0.95, 1.05})
        {
            for (const double dt : {1e-5, 1e-3, 2e-3})
                cells.push_back({p, 30, share, dt, 1e9, 0.0, 0.0});
            for (const double e : {1e8, 1e10, 1e12})
                cells.push_back({p, 30, share, 1e-4, e, 0.0, 0.0});
            for (const double w : {2e-3, 5e-3})
                cells.push_back({p, 30, share, 1e-4, 1e9, w, 0.0});
            for (const double coh : {1e3, 1e5, 1e6})
                cells.push_back({p, 30, share, 1e-4, 1e9, 0.0, coh});
        }
    // Long slides: random blocks near their limit slide 0.5 m over a packing of kLongColumns
    // columns, handing over from partner to partner across the joint some twenty times; two
    // packings, the base step and a long one. (At 60° these blocks stand near their tipping angle:
    // they rock on their front disks, and one of them topples as it gathers speed.)
    for (const unsigned seed : {1u, 2u})
        for (const double angle : {30.0, 40.0, 50.0})
            cells.push_back({EPacking::Random, angle, 0.95, 1e-4, 1e9, 0.0, 0.0, 0.5, seed});
    for (const double angle : {30.0, 50.0})
        cells.push_back({EPacking::Random, angle, 0.95, 1e-3, 1e9, 0.0, 0.0, 0.5, 1});
    if (const char* one = std::getenv("JOINT_SWEEP_CELL"))
    {
        char packing[16] = {};
        CSweepCell cell{EPacking::Row, 0, 0, 0, 0, 0, 0};
        ASSERT_GE(std::sscanf(one, "%15s %lf %lf %lf %lf %lf %lf %lf %u", packing, &cell.Angle, &cell.FrictionShare,
                              &cell.TimeStep, &cell.JointModulus, &cell.Width, &cell.Cohesion, &cell.Slide, &cell.Seed),
                  7)
            << "JOINT_SWEEP_CELL: packing angle share dt E width cohesion [slide [packing seed]]";
        cell.Packing = std::strcmp(packing, "random") == 0 ? EPacking::Random
                       : std::strcmp(packing, "hex") == 0  ? EPacking::Hexagonal
                                                           : EPacking::Row;
        cells = {cell};
    }
    double worstSlide = 0, worstHold = 0, worstLong = 0, worstLift = 0;
    for (const CSweepCell& cell : cells)
    {
        bool slides = false;
        double lift = 0;
        const double r = RunCell(cell, slides, lift);
        if (slides && cell.Slide > 0.0)
            worstLong = std::max(worstLong, std::abs(r));
        else if (slides)
            worstSlide = std::max(worstSlide, std::abs(r));
        else
            worstHold = std::max(worstHold, r);
        worstLift = std::max(worstLift, lift);
    }
    std::printf("worst sliding cell %.2f %%, worst holding cell %.3f mm, worst long slide %.2f %%, largest lift %.3f mm\n",
                worstSlide, worstHold, worstLong, 1e3 * worstLift);
}

TEST(JointSlideSweep, PrintsEachCrossingCell)
{
    const double pi = std::acos(-1.0), alpha = pi / 6, duration = 0.2;
    struct CCrossingCell
    {
        int Shape;
        double Share, TimeStep;
        unsigned Seed;
    };
    std::vector<CCrossingCell> cells;
    for (const int shape : {0, 1, 2})
        for (const double share : {0.5, 0.95, 1.05})
            for (const double dt : {1e-4, 1e-3})
                for (const unsigned seed : {0u, 1u})
                    cells.push_back({shape, share, dt, seed});
    if (const char* one = std::getenv("JOINT_CROSSING_CELL"))
    {
        CCrossingCell cell{0, 0, 0, 0};
        ASSERT_EQ(std::sscanf(one, "%d %lf %lf %u", &cell.Shape, &cell.Share, &cell.TimeStep, &cell.Seed), 4)
            << "JOINT_CROSSING_CELL: shape (0 wedge, -60 degree joint marked last; 1 wedge, 30 degree joint "
               "marked last; 2 slabs) share dt seed";
        cells = {cell};
    }
    double worstSlide = 0, worstHold = 0;
    for (const CCrossingCell& cell : cells)
                {
                    const int shape = cell.Shape;
                    const double share = cell.Share, dt = cell.TimeStep;
                    const unsigned seed = cell.Seed;
                    const double mu = share * std::tan(alpha);
                    const CCutMass m = shape == 2 ? SlabsOnCrossingJoint(mu, dt, seed)
                                                  : CrossingJointWedge(mu, shape == 1, dt, seed);
                    const double expected = kGravity * (std::sin(alpha) - mu * std::cos(alpha));
                    CLineContactRun run(m.Task);
                    const std::vector<double> start = BlocksDownSlope(run.Arrays(), m);
                    const int steps = static_cast<int>(std::lround(duration / dt));
                    for (int step = 0; step < steps; ++step)
                        run.Step();
                    const std::vector<double> end = BlocksDownSlope(run.Arrays(), m);
                    for (int b = 0; b < m.Blocks; ++b)
                    {
                        const double slid = end[b] - start[b];
                        const double obtained = 2 * slid / (run.Time() * run.Time());
                        const bool slides = expected > 0;
                        const double result = slides ? 100 * (obtained - expected) / expected : 1e3 * std::abs(slid);
                        std::printf("%-12s seed %u block %d mu/tan %4.2f dt %6.0e | expected %7.4f obtained %7.4f %s "
                                    "%+8.2f\n",
                                    shape == 2 ? "slabs" : shape == 1 ? "wedge-30last" : "wedge-60last", seed, b, share,
                                    dt, std::max(0.0, expected), obtained, slides ? "error %" : "slip mm", result);
                        std::fflush(stdout);
                        if (slides)
                            worstSlide = std::max(worstSlide, std::abs(result));
                        else
                            worstHold = std::max(worstHold, result);
                    }
                }
    std::printf("crossing joints: worst sliding cell %.2f %%, worst holding cell %.3f mm\n", worstSlide, worstHold);
}

// The model a new user builds through the windows: a bonded 0.6 × 0.3 m rectangle of 1 cm disks
// cut by a 30° joint and a −60° joint crossing it (width 0, μ 0.3, E 1e9), the wedge between them
// sliding down the 30° joint for 0.3 s, either joint marked first.
TEST(JointSlideSweep, PrintsTheCrossedRectangle)
{
    const double pi = std::acos(-1.0), mu = 0.3, dt = 1e-4, duration = 0.3;
    const double expected = kGravity * (std::sin(pi / 6) - mu * std::cos(pi / 6));
    for (const bool steepFirst : {false, true})
    {
        const CCutMass m = CrossedRectangle(mu, steepFirst, dt);
        CLineContactRun run(m.Task);
        const double start = BlocksDownSlope(run.Arrays(), m)[0];
        const int steps = static_cast<int>(std::lround(duration / dt));
        for (int step = 0; step < steps; ++step)
            run.Step();
        const double slid = BlocksDownSlope(run.Arrays(), m)[0] - start;
        const double obtained = 2 * slid / (run.Time() * run.Time());
        std::printf("crossed rectangle, %s marked first: slid %.5f m in %.2f s, expected %.4f obtained %.4f m/s^2 "
                    "(%+.2f %%)\n",
                    steepFirst ? "-60 degree joint" : "30 degree joint", slid, run.Time(), expected, obtained,
                    100 * (obtained - expected) / expected);
        std::fflush(stdout);
    }
}
