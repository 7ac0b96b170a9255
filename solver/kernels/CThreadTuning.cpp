// Thread-count tuning by timing one real step per candidate count.
#include "CThreadTuning.h"

#include <algorithm>

namespace DiskDDASolver
{

CThreadTuning::CThreadTuning(int processorCount)
    : ProcessorCount(std::max(1, processorCount)), ThreadCount(std::max(1, static_cast<int>(ProcessorCount * 0.5))),
      TuningThreadCount(ThreadCount)
{
}

CThreadTuning::CThreadTuning(int processorCount, int startThreads) : CThreadTuning(processorCount)
{
    ThreadCount = std::clamp(startThreads, 1, ProcessorCount);
    TuningThreadCount = ThreadCount;
}

void CThreadTuning::BeginCycle()
{
    TuningMinThreads = std::max(2, static_cast<int>(ThreadCount * 0.5));
    TuningThreadCount = std::min(ProcessorCount, static_cast<int>(ThreadCount * 1.5));
    // From one thread the next cycle tries a team of two again (on four processors or more, or on
    // two or three when asked).
    if (ProcessorCount >= 4 || (ClimbOnFewProcessors && ProcessorCount >= 2))
        TuningThreadCount = std::max(TuningThreadCount, 2);
    TuningBestStepTime = 3.4e38f;
    TuningActive = true;
    // An empty range (1 to 3 processors) keeps the count it has and times nothing.
    m_oneTried = TuningThreadCount < TuningMinThreads;
}

CThreadTuning::CPass CThreadTuning::NextPass(std::int64_t stepCount)
{
    if (ThreadTuningPeriod > 0 && stepCount % ThreadTuningPeriod == 1 && stepCount != m_lastCycleStart)
    {
        m_lastCycleStart = stepCount;
        BeginCycle();
    }
    if (!TuningActive)
        return {};
    if (TuningThreadCount < TuningMinThreads && !m_oneTried)
    {
        m_oneTried = true;
        TuningThreadCount = 1;
        return {EPass::TimedStep, 1};
    }
    if (TuningThreadCount < TuningMinThreads || TuningThreadCount < 1)
    {
        TuningActive = false;
        return {EPass::Step, ThreadCount};
    }
    return {EPass::TimedStep, TuningThreadCount};
}

void CThreadTuning::ReportTimedStep(float microseconds)
{
    if (microseconds < TuningBestStepTime * (1.0f + FewerThreadsMargin))
        ThreadCount = TuningThreadCount;
    TuningBestStepTime = std::min(TuningBestStepTime, microseconds);
    --TuningThreadCount;
}

} // namespace DiskDDASolver
