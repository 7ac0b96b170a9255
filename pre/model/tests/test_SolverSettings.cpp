// Solver settings: defaults, checked setters, the save-interval step count and the output ids.
#include "CPreDiskDDASolverSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
using Settings = CPreDiskDDASolverSettings;

// The step count is derived from two other defaults: an interval of 1.0 over a time step of 1e-5
// gives 100000, so changing either default also changes that expectation.
TEST(SolverSettings, DefaultsAfterConstruction)
{
    const Settings s;
    EXPECT_EQ(s.GetCalculationDynamicGrade(), 2);
    EXPECT_EQ(s.GetCalSpanContMode(), 0);
    EXPECT_EQ(s.GetConvergenceValue(), 180.0);
    EXPECT_EQ(s.GetConvergenceMonitoringStep(), 100);
    EXPECT_EQ(s.GetTimeStep(), 1e-5);
    EXPECT_EQ(s.GetUVI(), 100);
    EXPECT_EQ(s.GetCAX1(), -2.0);
    EXPECT_EQ(s.GetCAY1(), -2.0);
    EXPECT_EQ(s.GetCAX2(), 2.0);
    EXPECT_EQ(s.GetCAY2(), 2.0);
    EXPECT_EQ(s.GetSolverError(), 1e-8);
    EXPECT_EQ(s.GetFileOutput(), 1);
    EXPECT_EQ(s.GetSaveIntervalTime(), 1.0);
    EXPECT_EQ(s.GetSaveIntervalSteps(), 100000);
    EXPECT_EQ(s.GetCPLIT(), 0.0);
    EXPECT_EQ(s.GetSpecialSetting(), 0);
    EXPECT_TRUE(s.GetCustomVariables().empty());
    EXPECT_TRUE(s.GetTaskFilePath().empty());
    EXPECT_TRUE(s.GetOutputQuantitySet().empty());
    EXPECT_TRUE(s.GetFieldOutputIds().empty());
}

TEST(SolverSettings, FieldOutputTableAndWhichIdsAreAccepted)
{
    // The position in this list is the output id, so the order matters as much as the spelling.
    const std::array<const char*, 14> expected = {"ParticleDisplacementIncrement",
                                                  "ParticleVelocity",
                                                  "ParticleTemperature",
                                                  "ParticleMicroCrack",
                                                  "ParticleBondPosition",
                                                  "ParticleBondForce",
                                                  "MovableLineVelocity",
                                                  "ParticleParticleContactForce",
                                                  "ParticleFixedLineContactForce",
                                                  "ParticleMovableLineContactForce",
                                                  "ParticleUserProperty",
                                                  "BondUserProperty",
                                                  "LineUserProperty",
                                                  "SolverUserProperty"};
    for (int i = 0; i < Settings::kFieldOutputCount; ++i)
    {
        EXPECT_STREQ(Settings::FieldOutputNames()[i], expected[i]) << i;
        // A fresh object for each id: an ignored id leaves the previous selection standing, so a
        // shared object would still hold the last accepted one and the check for an empty set
        // would fail.
        Settings s;
        s.SetFieldOutputIds({i});
        // Ids 0, 1 and 3 to 9 can be selected; 2 and 10 to 13 have a name in the table but are
        // ignored. Selecting an accepted id stores its name and adds "BasicData", which has no id
        // of its own.
        const bool accepted = i <= 9 && i != 2;
        if (accepted)
        {
            EXPECT_EQ(s.GetOutputQuantitySet(), (std::set<std::string>{"BasicData", expected[i]})) << i;
            EXPECT_EQ(s.GetFieldOutputIds(), (std::vector<int>{i}));
        }
        else
        {
            EXPECT_TRUE(s.GetOutputQuantitySet().empty()) << i;
        }
    }
}

TEST(SolverSettings, FieldOutputIdsKeepAcceptedOnesAndIgnoreTheRest)
{
    Settings s;
    s.SetFieldOutputIds({1, 2, 10});
    EXPECT_EQ(s.GetOutputQuantitySet(), (std::set<std::string>{"BasicData", "ParticleVelocity"}));
    EXPECT_EQ(s.GetFieldOutputIds(), (std::vector<int>{1}));

    // A call without one accepted id does not clear the selection, not even with an empty list.
    // Besides the refused 2, the values lie just outside the table (-1 and 14) and far outside it.
    for (const std::vector<int>& ignored :
         {std::vector<int>{2}, std::vector<int>{}, std::vector<int>{-1}, std::vector<int>{14, 1000, INT32_MIN}})
    {
        s.SetFieldOutputIds(ignored);
        EXPECT_EQ(s.GetFieldOutputIds(), (std::vector<int>{1})) << "nothing accepted changes nothing";
    }

    // Duplicates fall together, and the ids come back in ascending order, not in the order given
    // or the alphabetical order of the names, which would put 5 before 0. The set has four
    // entries: three names and "BasicData".
    s.SetFieldOutputIds({9, 0, 9, 5, 0});
    EXPECT_EQ(s.GetFieldOutputIds(), (std::vector<int>{0, 5, 9}));
    EXPECT_EQ(s.GetOutputQuantitySet().size(), 4u);
}

TEST(SolverSettings, OutputNamesAreTrimmedAndUnknownOnesHaveNoId)
{
    Settings s;
    // The blank name disappears after trimming, while "Custom" is kept although it is not in the
    // table. Reading the ids back skips it and "BasicData", which leaves 1.
    s.SetOutputQuantitySet({"  ParticleVelocity ", "   ", "BasicData", "Custom"});
    EXPECT_EQ(s.GetOutputQuantitySet(), (std::set<std::string>{"BasicData", "Custom", "ParticleVelocity"}));
    EXPECT_EQ(s.GetFieldOutputIds(), (std::vector<int>{1}));
}

TEST(SolverSettings, CheckedSettersIgnoreValuesOutOfRange)
{
    Settings s;
    // 6 and -1 lie one step outside the accepted range 0 to 5. A refused value leaves the earlier
    // one, here the default 1, instead of being clamped.
    s.SetFileOutput(6);
    s.SetFileOutput(-1);
    EXPECT_EQ(s.GetFileOutput(), 1);
    s.SetFileOutput(0);
    EXPECT_EQ(s.GetFileOutput(), 0);
    s.SetFileOutput(5);
    EXPECT_EQ(s.GetFileOutput(), 5);

    s.SetConvergenceMonitoringStep(0);
    s.SetConvergenceMonitoringStep(-3);
    EXPECT_EQ(s.GetConvergenceMonitoringStep(), 100);
    s.SetConvergenceMonitoringStep(1);
    EXPECT_EQ(s.GetConvergenceMonitoringStep(), 1);
}

struct StepCase
{
    double interval;
    double timeStep;
    int steps;
};

TEST(SolverSettings, SaveIntervalStepsNeverOverflowsOrDividesByZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const int kMax = std::numeric_limits<std::int32_t>::max();
    const StepCase cases[] = {
        {1.0, 1e-5, 100000},
        {2.5e-5, 1e-5, 3},         // rounded up
        {1000 * 1e-6, 1e-6, 1000}, // steps -> time -> steps gives the steps back
        {1e30, 1e-5, kMax},        // "no output" interval
        {inf, 1e-5, kMax},
        {1.0, 1e-320, kMax}, // subnormal time step
        {1.0, 0.0, 0},
        {1.0, -1e-5, 0},
        {1.0, nan, 0},
        {nan, 1e-5, 0},
        {0.0, 1e-5, 0},
        {-1.0, 1e-5, 0},
        {-inf, 1e-5, 0},
    };
    // A quotient too large for an int is capped, since converting it directly would be undefined
    // in C++. A time step or interval that is zero, negative or not a number gives 0. The setters
    // store such values as given: had they ignored them, the defaults 1.0 and 1e-5 would answer
    // 100000 instead.
    for (const StepCase& c : cases)
    {
        Settings s;
        s.SetSaveIntervalTime(c.interval);
        s.SetTimeStep(c.timeStep);
        EXPECT_EQ(s.GetSaveIntervalSteps(), c.steps) << c.interval << " / " << c.timeStep;
    }
}

// Rounding up alone would break this. With dt = 0.1, 3 * 0.1 is stored slightly above 0.3, and
// dividing by 0.1 gives slightly more than 3, which a plain ceiling turns into 4. The count must
// absorb that error yet still round 2.5 up to 3, as the cases above ask.
TEST(SolverSettings, StepCountsSurviveTheTripThroughTime)
{
    for (double dt : {1e-5, 1e-6, 3e-7, 0.1, 2.2e-4})
    {
        for (int steps : {1, 2, 3, 7, 10, 999, 1000, 1001, 12345, 100000, 999999, 50000000})
        {
            Settings s;
            s.SetTimeStep(dt);
            s.SetSaveIntervalTime(steps * dt);
            EXPECT_EQ(s.GetSaveIntervalSteps(), steps) << steps << " steps of " << dt;
        }
    }
}

TEST(SolverSettings, CopiesAndClonesAreIndependent)
{
    Settings source;
    source.SetCustomVariables({{"k", 1.0}});
    source.SetTaskFilePath("/tmp/任务.Sol2");
    source.SetFieldOutputIds({3});
    source.SetCAX2(9);

    Settings clone = source.Clone();
    clone.SetCustomVariables({{"k", 2.0}, {"m", 3.0}});
    clone.SetCAX2(1);
    EXPECT_EQ(source.GetCustomVariables(), (std::map<std::string, double>{{"k", 1.0}}));
    EXPECT_EQ(source.GetCAX2(), 9);
    EXPECT_EQ(clone.GetTaskFilePath(), source.GetTaskFilePath());
    EXPECT_EQ(clone.GetFieldOutputIds(), (std::vector<int>{3}));

    Settings assigned;
    assigned = source;
    EXPECT_EQ(assigned.GetCAX2(), 9);
    // The reference makes both sides the same object; an assignment that released its own record
    // before copying would lose the values here.
    Settings& alias = assigned;
    assigned = alias;
    EXPECT_EQ(assigned.GetCustomVariables(), source.GetCustomVariables()) << "self-assignment changes nothing";
}

TEST(SolverSettings, AMovedFromHandleAnswersDefaultsAndCanBeSetAgain)
{
    Settings source;
    source.SetUVI(7);
    Settings moved(std::move(source));
    EXPECT_EQ(moved.GetUVI(), 7);
    // The moved-from state is documented: no record, default answers, a fresh record on set.
    EXPECT_EQ(source.GetUVI(), 100);
    EXPECT_EQ(source.GetSaveIntervalSteps(), 100000);
    const Settings copyOfEmpty(source);
    EXPECT_EQ(copyOfEmpty.GetConvergenceValue(), 180.0);
    // The fresh record starts from the defaults, so the time step is 1e-5 and the 7 that moved
    // away does not come back.
    source.SetUVI(3);
    EXPECT_EQ(source.GetUVI(), 3);
    EXPECT_EQ(source.GetTimeStep(), 1e-5);
}
} // namespace
