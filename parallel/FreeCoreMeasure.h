// The measure of the cores that other processes leave free (FreeCores), over a source of the
// machine's readings: /proc and this process by default, fixed texts in tests.
#pragma once

#include <chrono>
#include <mutex>
#include <string>

#include <sched.h>

namespace VorexParallel
{

// What a measure reads of the machine and this process. Each reading is taken when the measure
// asks for it; an unreadable file gives an empty text.
class CMachineLoadSource
{
public:
    using Clock = std::chrono::steady_clock;

    virtual ~CMachineLoadSource() = default;
    virtual Clock::time_point Now() const;
    // The first line of /proc/stat: "cpu  user nice system idle iowait irq softirq steal ..." in
    // clock ticks since boot.
    virtual std::string MachineTimes() const;
    virtual long TicksPerSecond() const;
    // Processor time of this process, all its threads, in seconds.
    virtual double OwnProcessorSeconds() const;
    // /proc/loadavg: "1.00 0.50 0.25 running/total lastpid".
    virtual std::string LoadAverage() const;
    // The cores the calling thread may run on (its affinity), at least 1; where OpenMP binds its
    // threads to places, the cores of all the places, which the teams of a thread bound to one of
    // them spread over.
    virtual int AllowedCores() const;
    // The machine's online cores, at least 1.
    virtual int OnlineCores() const;
};

// The processors of all the OpenMP places into `set`, where OpenMP binds threads to places
// (OMP_PROC_BIND); false, with `set` empty, where it binds none.
bool BoundPlaceProcessors(cpu_set_t& set);

// Free cores: the cores this process may run on that other processes do not hold, at least 1.
// Other work is the processor time the machine spent outside this process since the last measure,
// a quarter second or more ago (/proc/stat less this process's own time), or, when that measure is
// older than two seconds or unknown, the runnable threads of the moment (/proc/loadavg) less the
// calling one; with neither readable, the allowed cores. A core counts as held once other work
// takes more than a quarter of it. Calls within a quarter second of a measure take its result.
// Thread-safe.
class CFreeCoreMeasure
{
public:
    explicit CFreeCoreMeasure(const CMachineLoadSource& source) : m_source(source) {}
    CFreeCoreMeasure(const CFreeCoreMeasure&) = delete;
    CFreeCoreMeasure& operator=(const CFreeCoreMeasure&) = delete;

    int Get();

private:
    struct CLoadSample
    {
        CMachineLoadSource::Clock::time_point Wall;
        double BusySeconds = 0.0; // whole machine, outside idle and I/O wait
        double OwnSeconds = 0.0;  // this process, all its threads
    };

    int FreeOf(double busyCores) const;

    const CMachineLoadSource& m_source;
    std::mutex m_mutex;
    CLoadSample m_last;
    bool m_lastBusyKnown = false;
    bool m_known = false;
    int m_free = 1;
};

} // namespace VorexParallel
