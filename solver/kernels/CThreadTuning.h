// CThreadTuning: keeps the OpenMP thread count of a calculation tuned to the machine by timing
// real steps. A cycle starts every ThreadTuningPeriod steps (at step counts one more than a
// multiple of it) and tries the candidates from 1.5 times down to half the current count, then one
// thread, one timed step each; the fastest becomes the thread count (a tie keeps the larger count,
// unless FewerThreadsMargin asks fewer threads to lose by more than a tie). One thread is always a
// candidate: on a busy machine or a small model a team can lose to it.
#pragma once

#include <cstdint>

namespace DiskDDASolver
{

class CThreadTuning
{
public:
    // Starts with half the processors, at least 1.
    explicit CThreadTuning(int processorCount);
    // Tunes within 1 .. processorCount, starting at startThreads (clamped into that range).
    CThreadTuning(int processorCount, int startThreads);

    enum class EPass
    {
        Step,      // perform a step at the current thread count
        TimedStep, // perform a step at Threads and report its time
    };
    struct CPass
    {
        EPass Kind = EPass::Step;
        int Threads = 0; // thread count to set before the step; 0 keeps the current one
    };

    // The pass before a step, given the finished step count. Every pass performs a step, also the
    // one that ends a cycle, and a cycle never starts twice at the same step count: a machine whose
    // candidate range is empty (1 to 3 processors) steps on instead of spinning.
    CPass NextPass(std::int64_t stepCount);
    // Time of the timed step of the last pass, in microseconds.
    void ReportTimedStep(float microseconds);

    int ProcessorCount = 1;
    int ThreadCount = 1;
    int TuningMinThreads = 2;
    int TuningThreadCount = 1;
    float TuningBestStepTime = 3.4e38f;
    bool TuningActive = true;
    int ThreadTuningPeriod = 1000;
    // A smaller candidate (they come in falling order) takes the place of the fastest so far
    // unless it is slower by more than this fraction of the fastest time: a team must earn its
    // threads by a clear margin, where its timed steps may have been luckier than its later ones
    // (a busy machine). 0: the strictly faster wins, a tie keeps the larger count.
    float FewerThreadsMargin = 0.0f;
    // Cycles from one thread try a team of two also on two or three processors (by default only
    // from four on, where half the processors are two).
    bool ClimbOnFewProcessors = false;

private:
    void BeginCycle();

    std::int64_t m_lastCycleStart = -1;
    bool m_oneTried = true;
};

} // namespace DiskDDASolver
