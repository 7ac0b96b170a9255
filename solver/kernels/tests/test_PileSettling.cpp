// A pile of disks in a box of fixed disks settles under gravity; results do not depend on threads.
#include "ContactCodes.h"
#include "ContactTestScenes.h"
#include "KernelParallel.h"
#include "KernelSolve.h"
#include "ScopedThreadCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace DiskDDASolver
{
namespace
{

using Testing::CSceneOptions;

CSceneOptions PileOptions()
{
    CSceneOptions o;
    o.TimeStep = 1e-2; // coarse steps: the scheme's own damping brings the pile to rest
    o.YoungModulus = 1e8;
    o.Friction = 0.5;
    o.SolveRelativeTolerance = 1e-14;
    o.ContactReservePerDisk = 4;
    return o;
}

// Free disks of the thread comparison's pile: with its floor, eight reduction blocks, the fewest
// on which every loop of a step forms a team of eight; and its steps: the rows, 2 cm apart, meet
// the floor and each other after some six steps of 10 ms, and then press, slide and part.
constexpr int32_t kTeamPileDisks = 8 * static_cast<int32_t>(kReductionBlock) - 500;
constexpr int kTeamPileSteps = 30;

TEST(PileSettling, ThousandDisksComeToRestWithoutPassingThroughEachOther)
{
    const int32_t freeDisks = 1000;
    const auto disks = Testing::MakePile(freeDisks, 0.48, 0.52, 0.5, 11, 0.01);
    CKernelArrays s;
    CContactWork w;
    ASSERT_TRUE(Testing::BuildScene(s, w, disks, {}, PileOptions()));
    const double restSpeed = 5e-3; // m/s, for disks of radius 0.48 to 0.52 m (sqrt(g·r) = 2.2 m/s)
    int step = 0;
    double speed = 1.0, worstOverlap = 0.0;
    int64_t iterations = 0, passes = 0;
    for (; step < 2500; ++step)
    {
        const Testing::CStepStats stats = Testing::StepScene(s, w);
        ASSERT_TRUE(stats.SolvedOk) << "step " << step;
        iterations += stats.SolveIterations;
        passes += stats.OpenClosePasses;
        if (step % 50 == 0)
        {
            worstOverlap = std::max(worstOverlap, Testing::MaxOverlap(s));
            speed = Testing::MaxSpeed(s);
            if (step > 200 && speed < restSpeed)
                break;
        }
    }
    std::printf("pile of %d disks at rest after %d steps: max speed %.2e m/s, largest overlap %.2e m, "
                "%.1f solver iterations and %.2f solves per step\n",
                freeDisks, step, speed, worstOverlap, double(iterations) / (step + 1), double(passes) / (step + 1));
    EXPECT_LT(speed, restSpeed);
    EXPECT_LT(worstOverlap, 0.1 * 0.48) << "overlaps stay a small fraction of the smallest radius";
    // Every free disk is still inside the box, above the floor.
    double right = 0.0;
    for (const auto& d : disks)
        right = std::max(right, d.X);
    for (int32_t i = 0; i < freeDisks; ++i)
    {
        EXPECT_GT(s.d_DiskY[i], 0.5) << "disk " << i << " fell through the floor";
        EXPECT_GT(s.d_DiskX[i], 0.5) << "disk " << i;
        EXPECT_LT(s.d_DiskX[i], right - 0.5) << "disk " << i;
    }
}

// The pile is large enough that the step's loops and its solve form the team they are run with.
TEST(PileSettling, StepsGiveTheSameBitsWithOneAndEightThreads)
{
    auto run = [](int threads) {
        const VorexParallel::Testing::CScopedThreadCount count(threads);
        const auto disks = Testing::MakePile(kTeamPileDisks, 0.45, 0.55, 0.5, 5);
        auto s = std::make_unique<CKernelArrays>();
        CContactWork w;
        EXPECT_TRUE(Testing::BuildScene(*s, w, disks, {}, PileOptions()));
        EXPECT_EQ(TeamForItems(s->d_DiskCount), threads) << "the loops ask for another team";
        EXPECT_EQ(SolveTeamSize(s->d_DiskCount), threads) << "the solve asks for another team";
        // The team that formed in every step, where the counts above only tell what was asked for.
        int32_t smallestTeam = threads;
        for (int step = 0; step < kTeamPileSteps; ++step)
        {
            s->d_LargestTeam = 0;
            EXPECT_TRUE(Testing::StepScene(*s, w).SolvedOk);
            smallestTeam = std::min(smallestTeam, s->d_LargestTeam);
        }
        EXPECT_EQ(smallestTeam, threads) << "the team did not form in every step";
        return s;
    };
    auto one = run(1);
    auto eight = run(8);
    EXPECT_EQ(one->d_DiskX, eight->d_DiskX);
    EXPECT_EQ(one->d_DiskY, eight->d_DiskY);
    EXPECT_EQ(one->d_DiskVelocityX, eight->d_DiskVelocityX);
    EXPECT_EQ(one->d_ContactState, eight->d_ContactState);
    EXPECT_EQ(one->d_ContactShearDisplacement, eight->d_ContactShearDisplacement);
    const auto stuck = std::count(one->d_ContactState.begin(), one->d_ContactState.end(),
                                  static_cast<int32_t>(EContactState::Stuck));
    const auto sliding = std::count(one->d_ContactState.begin(), one->d_ContactState.end(),
                                    static_cast<int32_t>(EContactState::Sliding));
    EXPECT_GT(stuck, 100) << "the rows have met";
    EXPECT_GT(sliding, 0);
}

} // namespace
} // namespace DiskDDASolver
