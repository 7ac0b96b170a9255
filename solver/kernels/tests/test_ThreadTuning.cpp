// Thread-count tuning: candidates, cycles and progress on machines of any size.
#include "CThreadTuning.h"

#include <gtest/gtest.h>

#include <iterator>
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

// With a margin a team is kept only when it beats every smaller candidate by more than that
// fraction of the fastest time; the candidates come in falling order, so a smaller one within
// the margin takes the place of the larger.
TEST(ThreadTuning, ATeamMustBeatFewerThreadsByTheMargin)
{
    const struct
    {
        float (*cost)(int);
        int kept;
    } cases[] = {
        // Three threads 8 % faster than one: within 10 %, one thread is kept.
        {[](int threads) { return threads == 3 ? 100.0f : threads == 2 ? 105.0f : 108.0f; }, 1},
        // Three threads 20 % faster than two and one: three are kept.
        {[](int threads) { return threads == 3 ? 80.0f : 100.0f; }, 3},
        // Two threads clearly faster than one, three no faster than two: two.
        {[](int threads) { return threads == 1 ? 150.0f : 100.0f; }, 2},
        // A team slower than one thread never wins.
        {[](int threads) { return 90.0f + 10.0f * static_cast<float>(threads); }, 1},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k)
    {
        CThreadTuning tuning(3, 3);
        tuning.FewerThreadsMargin = 0.1f;
        std::int64_t steps = 1;
        EXPECT_EQ(RunSteps(tuning, steps, 6, cases[k].cost), (std::vector<int>{3, 2, 1})) << k;
        EXPECT_EQ(tuning.ThreadCount, cases[k].kept) << k;
    }
}

// A run that starts on one thread climbs to two also on two or three processors when asked, and
// stays on one where the team loses.
TEST(ThreadTuning, TwoOrThreeProcessorsClimbFromOneWhenAsked)
{
    for (int processors : {2, 3})
    {
        CThreadTuning tuning(processors, 1);
        tuning.ClimbOnFewProcessors = true;
        std::int64_t steps = 1;
        EXPECT_EQ(RunSteps(tuning, steps, 5, [](int threads) { return 100.0f / static_cast<float>(threads); }),
                  (std::vector<int>{2, 1}))
            << processors;
        EXPECT_EQ(tuning.ThreadCount, 2) << processors;
        // From two the next cycle tries up to three where there are three.
        steps = 1001;
        EXPECT_EQ(RunSteps(tuning, steps, 5, [](int threads) { return 100.0f / static_cast<float>(threads); }),
                  processors == 3 ? (std::vector<int>{3, 2, 1}) : (std::vector<int>{2, 1}))
            << processors;
        EXPECT_EQ(tuning.ThreadCount, processors) << processors;

        CThreadTuning losing(processors, 1);
        losing.ClimbOnFewProcessors = true;
        steps = 1;
        EXPECT_EQ(RunSteps(losing, steps, 5, [](int threads) { return 50.0f + 10.0f * static_cast<float>(threads); }),
                  (std::vector<int>{2, 1}))
            << processors;
        EXPECT_EQ(losing.ThreadCount, 1) << processors;
    }
}
