// The measure of free cores: the machine's busy time between two measures, or its runnable threads.
#include "FreeCoreMeasure.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <sched.h>
#include <time.h>
#include <unistd.h>

namespace VorexParallel
{
namespace
{
using Clock = CMachineLoadSource::Clock;
constexpr auto kMeasureInterval = std::chrono::milliseconds(250);
constexpr auto kStaleMeasure = std::chrono::seconds(2);
// Busy cores are rounded up from this fraction on: a core another process holds for most of the
// time would make the thread put on it wait, and the whole team with it.
constexpr double kHeldFraction = 0.25;

// The first line of a file (both files read here are a line or start with the one line wanted);
// empty when the file cannot be read.
std::string FirstLine(const char* path)
{
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr)
        return {};
    char line[512];
    const bool read = std::fgets(line, sizeof(line), file) != nullptr;
    std::fclose(file);
    return read ? std::string(line) : std::string();
}

// The machine's busy seconds of a /proc/stat "cpu" line; false when the line does not hold them.
bool MachineBusySeconds(const std::string& times, long ticksPerSecond, double& seconds)
{
    unsigned long long user = 0, nice = 0, system = 0, idle = 0, wait = 0, irq = 0, softirq = 0, steal = 0;
    const int read = std::sscanf(times.c_str(), "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &user, &nice, &system,
                                 &idle, &wait, &irq, &softirq, &steal);
    if (read < 7 || ticksPerSecond <= 0)
        return false;
    seconds = static_cast<double>(user + nice + system + irq + softirq + (read == 8 ? steal : 0)) /
              static_cast<double>(ticksPerSecond);
    return true;
}

// Runnable threads of a /proc/loadavg text, the calling one excluded; -1 when it does not hold them.
int OtherRunnableThreads(const std::string& loadAverage)
{
    double one = 0, five = 0, fifteen = 0;
    int running = 0, total = 0;
    const int read = std::sscanf(loadAverage.c_str(), "%lf %lf %lf %d/%d", &one, &five, &fifteen, &running, &total);
    return read == 5 ? std::max(running - 1, 0) : -1;
}
} // namespace

Clock::time_point CMachineLoadSource::Now() const { return Clock::now(); }

std::string CMachineLoadSource::MachineTimes() const { return FirstLine("/proc/stat"); }

long CMachineLoadSource::TicksPerSecond() const { return sysconf(_SC_CLK_TCK); }

double CMachineLoadSource::OwnProcessorSeconds() const
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

std::string CMachineLoadSource::LoadAverage() const { return FirstLine("/proc/loadavg"); }

bool BoundPlaceProcessors(cpu_set_t& set)
{
    CPU_ZERO(&set);
    if (omp_get_proc_bind() == omp_proc_bind_false)
        return false;
    std::vector<int> ids;
    for (int p = 0; p < omp_get_num_places(); ++p)
    {
        ids.assign(static_cast<std::size_t>(std::max(omp_get_place_num_procs(p), 0)), 0);
        omp_get_place_proc_ids(p, ids.data());
        for (const int id : ids)
            if (id >= 0 && id < CPU_SETSIZE)
                CPU_SET(id, &set);
    }
    return CPU_COUNT(&set) > 0;
}

int CMachineLoadSource::AllowedCores() const
{
    cpu_set_t set;
    if (BoundPlaceProcessors(set))
        return CPU_COUNT(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return std::max(CPU_COUNT(&set), 1);
    return std::max(omp_get_num_procs(), 1);
}

int CMachineLoadSource::OnlineCores() const { return static_cast<int>(std::max(sysconf(_SC_NPROCESSORS_ONLN), 1L)); }

// Free cores when `busyCores` cores of the machine are held by other work: the machine's online
// cores less those, no more than the cores this process may use.
int CFreeCoreMeasure::FreeOf(double busyCores) const
{
    const int allowed = std::max(m_source.AllowedCores(), 1);
    const long online = std::max(m_source.OnlineCores(), 1);
    const long held = static_cast<long>(std::ceil(std::max(busyCores, 0.0) - kHeldFraction));
    return static_cast<int>(std::clamp<long>(online - std::max(held, 0L), 1L, allowed));
}

int CFreeCoreMeasure::Get()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const Clock::time_point now = m_source.Now();
    if (m_known && now - m_last.Wall < kMeasureInterval)
        return m_free;
    CLoadSample sample{now, 0.0, m_source.OwnProcessorSeconds()};
    const bool busyKnown = MachineBusySeconds(m_source.MachineTimes(), m_source.TicksPerSecond(), sample.BusySeconds);
    if (busyKnown && m_known && m_lastBusyKnown && now - m_last.Wall < kStaleMeasure)
    {
        const double wall = std::chrono::duration<double>(now - m_last.Wall).count();
        const double others = (sample.BusySeconds - m_last.BusySeconds) - (sample.OwnSeconds - m_last.OwnSeconds);
        m_free = FreeOf(others / wall);
    }
    else
    {
        const int runnable = OtherRunnableThreads(m_source.LoadAverage());
        m_free = runnable < 0 ? std::max(m_source.AllowedCores(), 1) : FreeOf(runnable);
    }
    m_last = sample;
    m_lastBusyKnown = busyKnown;
    m_known = true;
    return m_free;
}

} // namespace VorexParallel
