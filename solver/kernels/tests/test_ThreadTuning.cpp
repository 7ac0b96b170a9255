// Thread-count tuning: candidates, cycles and progress on machines of any size.
#include "CThreadTuning.h"

#include <gtest/gtest.h>

#include <vector>

using DiskDDASolver::CThreadTuning;

namespace
{

// Drives the tuning as the calculation loop does: one pass per step, timed steps reported with
// the given cost per thread count. Returns the thread counts of the timed steps.
std::vector<int> RunSteps(CThreadTuning& tuning, std::int64_t& steps, int passes, float (*cost)(int))
{
    std::vector<int> timed;
    for (int k = 0; k < passes; ++k)
    {
        const CThreadTuning::CPass pass = tuning.NextPass(steps);
        if (pass.Kind == CThreadTuning::EPass::TimedStep)
        {
            timed.push_back(pass.Threads);
            tuning.ReportTimedStep(cost(pass.Threads));
        }
        ++steps; // every pass performs a step
    }
    return timed;
}

float FlatCost(int) { return 100.0f; }

float BestAtTen(int threads) { return 100.0f + static_cast<float>((threads - 10) * (threads - 10)); }

} // namespace

TEST(ThreadTuning, StartsWithHalfTheProcessors)
{
    for (auto [processors, threads] : {std::pair{1, 1}, {2, 1}, {3, 1}, {4, 2}, {16, 8}})
        EXPECT_EQ(CThreadTuning(processors).ThreadCount, threads) << processors;
}

// On 1 to 3 processors the candidate range is empty: every pass must still be a step, so the run
// advances instead of restarting the cycle at step 1 forever.
TEST(ThreadTuning, SmallMachinesStepOnWithoutTimedSteps)
{
    for (int processors : {1, 2, 3})
    {
        CThreadTuning tuning(processors);
        tuning.ThreadTuningPeriod = 500;
        std::int64_t steps = 1;
        const std::vector<int> timed = RunSteps(tuning, steps, 2000, FlatCost);
        EXPECT_TRUE(timed.empty()) << processors;
        EXPECT_EQ(steps, 2001);
        EXPECT_EQ(tuning.ThreadCount, 1);
        EXPECT_FALSE(tuning.TuningActive);
    }
}

TEST(ThreadTuning, SixteenProcessorsTryTwelveDownToFourThenOneAndKeepTheFastest)
{
    CThreadTuning tuning(16);
    std::int64_t steps = 1;
    const std::vector<int> timed = RunSteps(tuning, steps, 20, BestAtTen);
    EXPECT_EQ(timed, (std::vector<int>{12, 11, 10, 9, 8, 7, 6, 5, 4, 1}));
    EXPECT_EQ(tuning.ThreadCount, 10);
    EXPECT_EQ(tuning.TuningBestStepTime, 100.0f);

    // The next cycle starts at step 1001, around the new count: 15 down to 5, then 1.
    steps = 1001;
    EXPECT_EQ(RunSteps(tuning, steps, 20, BestAtTen), (std::vector<int>{15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 1}));
}

TEST(ThreadTuning, OneThreadWinsWhenTeamsLose)
{
    // A busy machine, or a model too small for a team: every extra thread costs.
    CThreadTuning tuning(16);
    std::int64_t steps = 1;
    const std::vector<int> timed = RunSteps(tuning, steps, 20, [](int threads) { return 50.0f + 10.0f * threads; });
    EXPECT_EQ(timed.back(), 1);
    EXPECT_EQ(tuning.ThreadCount, 1);
    EXPECT_FALSE(tuning.TuningActive);
    // From one thread the next cycle tries two again, then one.
    steps = 1001;
    EXPECT_EQ(RunSteps(tuning, steps, 5, [](int threads) { return 50.0f + 10.0f * threads; }),
              (std::vector<int>{2, 1}));
    EXPECT_EQ(tuning.ThreadCount, 1);
}

TEST(ThreadTuning, ATieKeepsTheLargerCount)
{
    CThreadTuning tuning(4);
    std::int64_t steps = 1;
    EXPECT_EQ(RunSteps(tuning, steps, 5, FlatCost), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(tuning.ThreadCount, 3);
}

TEST(ThreadTuning, ACycleNeverRestartsAtTheSameStepCount)
{
    CThreadTuning tuning(16);
    // Passes that perform no step (a paused loop never asks; here the same count is offered again).
    for (int k = 0; k < 30; ++k)
    {
        const CThreadTuning::CPass pass = tuning.NextPass(1);
        if (pass.Kind == CThreadTuning::EPass::TimedStep)
            tuning.ReportTimedStep(BestAtTen(pass.Threads));
    }
    EXPECT_FALSE(tuning.TuningActive);
    EXPECT_EQ(tuning.ThreadCount, 10);
}

// A run that may use at most its starting count (the enlargement solver's): it starts there,
// never tries more, and falls to fewer threads, down to one, when they are faster.
TEST(ThreadTuning, AStartingCountIsTheMostACycleTries)
{
    const struct
    {
        int most;
        float (*cost)(int);
        std::vector<int> timed;
        int kept;
    } cases[] = {
        {8, [](int threads) { return 100.0f / static_cast<float>(threads); }, {8, 7, 6, 5, 4, 1}, 8},
        {8, [](int threads) { return 50.0f + 10.0f * static_cast<float>(threads); }, {8, 7, 6, 5, 4, 1}, 1},
        {4, FlatCost, {4, 3, 2, 1}, 4},
        {2, [](int threads) { return static_cast<float>(threads); }, {2, 1}, 1},
        {1, FlatCost, {}, 1},
    };
    for (const auto& c : cases)
    {
        CThreadTuning tuning(c.most, c.most);
        EXPECT_EQ(tuning.ThreadCount, c.most);
        std::int64_t steps = 1;
        EXPECT_EQ(RunSteps(tuning, steps, 12, c.cost), c.timed) << c.most;
        EXPECT_EQ(tuning.ThreadCount, c.kept) << c.most;
        // Later cycles stay within the starting count.
        steps = 1001;
        for (int threads : RunSteps(tuning, steps, 12, c.cost))
            EXPECT_LE(threads, c.most);
    }
    // A start outside 1 .. the most is clamped into it.
    EXPECT_EQ(CThreadTuning(4, 9).ThreadCount, 4);
    EXPECT_EQ(CThreadTuning(4, 0).ThreadCount, 1);
}
