// The team of a parallel loop: a size threshold and the cores other work leaves free.
#include "ParallelTeam.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>

#include <sched.h>
#include <time.h>
#include <unistd.h>

namespace VorexParallel
{
namespace
{
std::atomic<int> g_fullTeams{0};

using Clock = std::chrono::steady_clock;
constexpr auto kMeasureInterval = std::chrono::milliseconds(250);
constexpr auto kStaleMeasure = std::chrono::seconds(2);
// Busy cores are rounded up from this fraction on: a core another process holds for most of the
// time would make the thread put on it wait, and the whole team with it.
constexpr double kHeldFraction = 0.25;

struct CLoadSample
{
    Clock::time_point Wall;
    double BusySeconds = 0.0; // whole machine, outside idle and I/O wait
    double OwnSeconds = 0.0;  // this process, all its threads
};

bool ReadMachineBusySeconds(double& seconds)
{
    std::FILE* file = std::fopen("/proc/stat", "r");
    if (file == nullptr)
        return false;
    unsigned long long user = 0, nice = 0, system = 0, idle = 0, wait = 0, irq = 0, softirq = 0, steal = 0;
    const int read = std::fscanf(file, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &user, &nice, &system, &idle,
                                 &wait, &irq, &softirq, &steal);
    std::fclose(file);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (read < 7 || ticksPerSecond <= 0)
        return false;
    seconds = static_cast<double>(user + nice + system + irq + softirq + (read == 8 ? steal : 0)) /
              static_cast<double>(ticksPerSecond);
    return true;
}

double OwnProcessorSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Runnable threads of the machine now, the calling one excluded; -1 when unknown.
int OtherRunnableThreads()
{
    std::FILE* file = std::fopen("/proc/loadavg", "r");
    if (file == nullptr)
        return -1;
    double one = 0, five = 0, fifteen = 0;
    int running = 0, total = 0;
    const int read = std::fscanf(file, "%lf %lf %lf %d/%d", &one, &five, &fifteen, &running, &total);
    std::fclose(file);
    return read == 5 ? std::max(running - 1, 0) : -1;
}

int AllowedCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return std::max(CPU_COUNT(&set), 1);
    return std::max(omp_get_num_procs(), 1);
}

// Free cores when `busyCores` cores of the machine are held by other work: the machine's online
// cores less those, no more than the cores this process may use.
int FreeOf(double busyCores)
{
    const int allowed = AllowedCores();
    const long online = std::max(sysconf(_SC_NPROCESSORS_ONLN), 1L);
    const long held = static_cast<long>(std::ceil(std::max(busyCores, 0.0) - kHeldFraction));
    return static_cast<int>(std::clamp<long>(online - std::max(held, 0L), 1L, allowed));
}

class CFreeCoreMeasure
{
public:
    int Get()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const Clock::time_point now = Clock::now();
        if (m_known && now - m_last.Wall < kMeasureInterval)
            return m_free;
        CLoadSample sample{now, 0.0, OwnProcessorSeconds()};
        const bool busyKnown = ReadMachineBusySeconds(sample.BusySeconds);
        if (busyKnown && m_known && m_lastBusyKnown && now - m_last.Wall < kStaleMeasure)
        {
            const double wall = std::chrono::duration<double>(now - m_last.Wall).count();
            const double others = (sample.BusySeconds - m_last.BusySeconds) - (sample.OwnSeconds - m_last.OwnSeconds);
            m_free = FreeOf(others / wall);
        }
        else
        {
            const int runnable = OtherRunnableThreads();
            m_free = runnable < 0 ? AllowedCores() : FreeOf(runnable);
        }
        m_last = sample;
        m_lastBusyKnown = busyKnown;
        m_known = true;
        return m_free;
    }

private:
    std::mutex m_mutex;
    CLoadSample m_last;
    bool m_lastBusyKnown = false;
    bool m_known = false;
    int m_free = 1;
};

CFreeCoreMeasure& Measure()
{
    static CFreeCoreMeasure measure;
    return measure;
}
} // namespace

int FreeCores() { return Measure().Get(); }

int TeamFor(std::int64_t items, std::int64_t itemsPerThread)
{
    if (g_fullTeams.load(std::memory_order_relaxed) > 0)
        return items >= 2 ? static_cast<int>(std::min<std::int64_t>(omp_get_max_threads(), items)) : 1;
    itemsPerThread = std::max<std::int64_t>(itemsPerThread, 1);
    if (items < 2 * itemsPerThread || omp_in_parallel())
        return 1;
    const std::int64_t wanted = std::min<std::int64_t>(items / itemsPerThread, omp_get_max_threads());
    if (wanted < 2)
        return 1;
    return static_cast<int>(std::clamp<std::int64_t>(FreeCores(), 1, wanted));
}

CFullTeamsForTests::CFullTeamsForTests() { ++g_fullTeams; }

CFullTeamsForTests::~CFullTeamsForTests() { --g_fullTeams; }

} // namespace VorexParallel
