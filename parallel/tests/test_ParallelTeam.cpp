// The team rule of the pre- and post-processor's loops: the free cores measured from fixed
// readings of an idle, a busy, a restricted and an unreadable machine, the team a loop asks for,
// and the record of the team that formed.
#include "FreeCoreMeasure.h"
#include "ParallelTeam.h"
#include "ScopedThreadCount.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cstdint>
#include <string>
#include <thread>

#include <sched.h>

namespace
{
using VorexParallel::CFreeCoreMeasure;
using VorexParallel::CMachineLoadSource;
using VorexParallel::Testing::CScopedThreadCount;
using namespace std::chrono_literals;

constexpr long kTicksPerSecond = 100;

// A machine whose readings the test sets: its clock, the busy ticks of /proc/stat, this process's
// processor time, the runnable threads of /proc/loadavg and the cores.
class CFixedMachine : public CMachineLoadSource
{
public:
    Clock::time_point Now() const override { return m_now; }
    std::string MachineTimes() const override { return m_times; }
    long TicksPerSecond() const override { return kTicksPerSecond; }
    double OwnProcessorSeconds() const override { return m_ownSeconds; }
    std::string LoadAverage() const override { return m_loadAverage; }
    int AllowedCores() const override { return m_allowed; }
    int OnlineCores() const override { return m_online; }

    void SetCores(int online, int allowed)
    {
        m_online = online;
        m_allowed = allowed;
    }
    // Runnable threads of the machine now, the measuring one among them.
    void SetRunnable(int runnable) { m_loadAverage = "0.50 0.40 0.30 " + std::to_string(runnable) + "/900 12345\n"; }
    // Lets `seconds` pass, in which this process used `ownCores` cores and other processes
    // `otherCores` (machine busy time: both; idle time: the rest).
    void Pass(double seconds, double ownCores, double otherCores)
    {
        m_now += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        m_ownSeconds += seconds * ownCores;
        m_busyTicks += static_cast<long long>(seconds * (ownCores + otherCores) * kTicksPerSecond + 0.5);
        m_idleTicks += static_cast<long long>(seconds * (m_online - ownCores - otherCores) * kTicksPerSecond + 0.5);
        if (m_statReadable)
            m_times = "cpu  " + std::to_string(m_busyTicks) + " 0 0 " + std::to_string(m_idleTicks) + " 0 0 0 0 0 0\n";
    }
    // /proc/stat and /proc/loadavg cannot be read (a container without /proc) or hold other text.
    void BreakStat(const std::string& text)
    {
        m_statReadable = false;
        m_times = text;
    }
    void BreakLoadAverage(const std::string& text) { m_loadAverage = text; }

private:
    Clock::time_point m_now{std::chrono::hours(1000)};
    std::string m_times = "cpu  0 0 0 0 0 0 0 0 0 0\n";
    std::string m_loadAverage;
    bool m_statReadable = true;
    long long m_busyTicks = 0, m_idleTicks = 0;
    double m_ownSeconds = 0.0;
    int m_online = 8, m_allowed = 8;
};

// The first measure takes the runnable threads of the moment; one a second later the processor
// time other processes took in that second.
TEST(FreeCoreMeasure, CoresThatOtherWorkAndTheAffinityLeave)
{
    struct Case
    {
        const char* what;
        int online, allowed;
        int runnable;      // at the first measure, this process's measuring thread included
        double otherCores; // in the second that follows; this process used 2 cores meanwhile
        const char* stat;  // set: /proc/stat holds this text instead
        const char* loadAverage;
        int first, second;
    };
    const Case cases[] = {
        {"idle machine", 8, 8, 1, 0.0, nullptr, nullptr, 8, 8},
        {"idle, affinity of two cores", 8, 2, 1, 0.0, nullptr, nullptr, 2, 2},
        {"idle, affinity of one core", 8, 1, 1, 0.0, nullptr, nullptr, 1, 1},
        {"three cores busy", 8, 8, 4, 3.0, nullptr, nullptr, 5, 5},
        {"busy cores and an affinity of four", 8, 4, 7, 6.0, nullptr, nullptr, 2, 2},
        {"a fifth of a core is not held", 8, 8, 1, 2.2, nullptr, nullptr, 8, 6},
        {"a third of a core is held", 8, 8, 1, 2.34, nullptr, nullptr, 8, 5},
        {"more work than cores", 8, 8, 40, 30.0, nullptr, nullptr, 1, 1},
        {"/proc unreadable", 8, 6, 4, 3.0, "", "", 6, 6},
        {"/proc/stat unreadable", 8, 8, 4, 3.0, "", nullptr, 5, 5},
        {"/proc/loadavg unreadable", 8, 8, 4, 3.0, nullptr, "", 8, 5},
        {"texts of another layout", 8, 3, 4, 3.0, "cpu 12 7\n", "busy\n", 3, 3},
    };
    for (const Case& c : cases)
    {
        CFixedMachine machine;
        machine.SetCores(c.online, c.allowed);
        machine.SetRunnable(c.runnable);
        if (c.stat != nullptr)
            machine.BreakStat(c.stat);
        if (c.loadAverage != nullptr)
            machine.BreakLoadAverage(c.loadAverage);
        CFreeCoreMeasure measure(machine);
        EXPECT_EQ(measure.Get(), c.first) << c.what;
        machine.Pass(1.0, 2.0, c.otherCores);
        EXPECT_EQ(measure.Get(), c.second) << c.what;
    }
}

TEST(FreeCoreMeasure, MeasuresAtMostEveryQuarterSecondAndNotOverStaleTimes)
{
    CFixedMachine machine;
    machine.SetRunnable(4);
    CFreeCoreMeasure measure(machine);
    EXPECT_EQ(measure.Get(), 5);
    machine.SetRunnable(1);
    machine.Pass(0.2, 1.0, 6.0);
    EXPECT_EQ(measure.Get(), 5) << "a fifth of a second after the last measure";
    machine.Pass(0.1, 1.0, 6.0);
    EXPECT_EQ(measure.Get(), 2) << "the other work of the 0.3 s since the first measure";
    machine.Pass(2.5, 1.0, 6.0);
    EXPECT_EQ(measure.Get(), 8) << "over 2 s since the last measure: the runnable threads of the moment";
}

// The team of a loop on a machine of eight cores at eight OpenMP threads: none below two threads'
// share of items, else a thread per share, no more than the free cores.
TEST(TeamFor, LargeLoopsFormATeamOfTheFreeCores)
{
    const CScopedThreadCount threads(8);
    struct Case
    {
        const char* what;
        int allowed, runnable;
        std::int64_t items, itemsPerThread;
        int team;
    };
    const std::int64_t light = VorexParallel::kLightItemsPerThread, medium = VorexParallel::kMediumItemsPerThread;
    const Case cases[] = {
        {"10^6 light items, idle", 8, 1, 1'000'000, light, 8},
        {"10^5 light items, idle", 8, 1, 100'000, light, 6},
        {"two threads' share", 8, 1, 2 * light, light, 2},
        {"one item short of two shares", 8, 1, 2 * light - 1, light, 1},
        {"4096 medium items, idle", 8, 1, 4096, medium, 4},
        {"10^6 items, three cores busy", 8, 4, 1'000'000, light, 5},
        {"10^6 items, affinity of two cores", 2, 1, 1'000'000, light, 2},
        {"10^6 items, every core busy", 8, 20, 1'000'000, light, 1},
        {"a per-item work of 0 counts as 1", 8, 1, 5, 0, 5},
    };
    for (const Case& c : cases)
    {
        CFixedMachine machine;
        machine.SetCores(8, c.allowed);
        machine.SetRunnable(c.runnable);
        CFreeCoreMeasure measure(machine);
        EXPECT_EQ(VorexParallel::TeamFor(c.items, c.itemsPerThread, measure), c.team) << c.what;
    }
}

// This process pinned to one or two of its cores: the machine's own readings give no more.
TEST(TeamFor, TheAffinityBoundsTheTeamOnThisMachine)
{
    if (omp_get_proc_bind() != omp_proc_bind_false)
        GTEST_SKIP() << "OpenMP binds its threads to places (OMP_PROC_BIND), whatever a thread's affinity";
    cpu_set_t own;
    CPU_ZERO(&own);
    ASSERT_EQ(sched_getaffinity(0, sizeof(own), &own), 0);
    for (const int cores : {1, 2})
    {
        if (CPU_COUNT(&own) < cores)
            continue;
        cpu_set_t pinned;
        CPU_ZERO(&pinned);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu)
            if (CPU_ISSET(cpu, &own))
            {
                CPU_SET(cpu, &pinned);
                ++taken;
            }
        int allowed = 0, freeCores = 0, team = 0;
        bool machineRead = false;
        // A thread of its own, so that the test process keeps its affinity.
        std::thread([&] {
            if (sched_setaffinity(0, sizeof(pinned), &pinned) != 0)
                return;
            const CScopedThreadCount threads(8);
            const CMachineLoadSource machine{};
            allowed = machine.AllowedCores();
            machineRead = machine.MachineTimes().rfind("cpu ", 0) == 0 && !machine.LoadAverage().empty();
            CFreeCoreMeasure measure(machine);
            freeCores = measure.Get();
            team = VorexParallel::TeamFor(1'000'000, VorexParallel::kLightItemsPerThread, measure);
        }).join();
        EXPECT_EQ(allowed, cores);
        EXPECT_TRUE(machineRead) << "/proc/stat and /proc/loadavg of this machine";
        EXPECT_GE(freeCores, 1);
        EXPECT_LE(freeCores, cores);
        EXPECT_GE(team, 1);
        EXPECT_LE(team, cores);
    }
}

// The loops of the pre- and post-processor note their team: a test holding full teams sees the
// team that formed at the thread count it set, and nothing at all before a loop ran.
TEST(CFullTeamsForTests, RecordsTheLargestTeamThatFormed)
{
    const auto loop = [](std::int64_t items) {
        std::int64_t sum = 0;
#pragma omp parallel num_threads(VorexParallel::TeamFor(items)) reduction(+ : sum)
        {
            VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(static)
            for (std::int64_t i = 0; i < items; ++i)
                sum += i;
        }
        return sum;
    };
    const VorexParallel::CFullTeamsForTests outer;
    EXPECT_EQ(outer.LargestTeam(), 0);
    {
        const CScopedThreadCount threads(1);
        EXPECT_EQ(loop(1000), 499500);
        EXPECT_EQ(outer.LargestTeam(), 1);
    }
    {
        const CScopedThreadCount threads(4);
        const VorexParallel::CFullTeamsForTests inner;
        EXPECT_EQ(inner.LargestTeam(), 0);
        EXPECT_EQ(loop(3), 3);
        EXPECT_EQ(inner.LargestTeam(), 3) << "no more threads than items";
        EXPECT_EQ(loop(1000), 499500);
        EXPECT_EQ(inner.LargestTeam(), 4) << "a small loop forms the whole team while full teams are asked for";
    }
    EXPECT_EQ(outer.LargestTeam(), 4) << "the enclosing scope keeps the inner one's teams";
}
} // namespace
