// Phase timers of the equation kernels: indices into d_PhaseTime and a scoped stopwatch.
#pragma once

#include "KernelArrays.h"

#include <chrono>
#include <cstdint>

namespace DiskDDASolver {

// Indices into CKernelArrays::d_PhaseTime.
enum EPhaseTimer : int {
    kTimerSendEquationData = 0,
    kTimerSendLineContactIndices = 1,
    kTimerSendLineContactTerms = 2,
    kTimerGetLineContactData = 3,
    kTimerGetDisplacementIncrements = 4,
    kTimerGetDiskUpdateData = 5,
    kTimerZeroAccumulated = 6,
    kTimerInitializeBlocks = 31,
    kTimerBondContactTerms = 32,
    kTimerGatherMirrors = 33,
    kTimerAddDiskEquationData = 34,
    kTimerSolveInitial = 35,
    kTimerSolveMatrixProduct = 36,
    kTimerSolveUpdateSolution = 37,
    kTimerSolveUpdateDirection = 38,
    kTimerAddLineContactTerms = 42,
    kTimerUpdateContactsAndBonds = 43,
    kTimerConvertBrokenBonds = 44,
    kTimerMoveDisks = 45,
    kTimerComputeDiskCells = 46,
    kTimerOther = 47,
};

// Steady-clock time in nanoseconds.
inline int64_t KernelNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Adds the wall time of its scope to one timer: whole microseconds (truncated), added as a float.
class CScopedPhase {
public:
    CScopedPhase(CKernelArrays& state, int timer) : m_State(state), m_Timer(timer), m_Start(KernelNowNs()) {
        m_State.d_PhaseStartStamp = m_Start;
    }
    ~CScopedPhase() {
        m_State.d_PhaseEndStamp = KernelNowNs();
        m_State.d_PhaseTime[m_Timer] += static_cast<float>((m_State.d_PhaseEndStamp - m_Start) / 1000);
    }
    CScopedPhase(const CScopedPhase&) = delete;
    CScopedPhase& operator=(const CScopedPhase&) = delete;

private:
    CKernelArrays& m_State;
    int m_Timer;
    int64_t m_Start;
};

}  // namespace DiskDDASolver
