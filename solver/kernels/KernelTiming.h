// Phase timers of the equation kernels: indices into d_PhaseTime and a scoped stopwatch.
#pragma once

#include "KernelArrays.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace DiskDDASolver
{

// The slots of CKernelArrays::d_PhaseTime, one per kernel phase. The values are the positions in
// the timing report and stay fixed; slots 9-13, 23, 24, 29, 30 and 39 are never used.
enum class EKernelTimer : int
{
    SendEquationData = 0,
    SendLineContactIndices = 1,
    SendLineContactTerms = 2,
    GetLineContactData = 3,
    GetDisplacementIncrements = 4,
    GetDiskUpdateData = 5,
    ZeroAccumulated = 6,
    CellLists = 7,
    SolveLayout = 8,
    DetectContacts = 14,
    CountPairs = 15,
    ContactCapacityCheck = 16,
    ContactGrowth = 17,
    ContactCapacities = 18,
    ContactStarts = 19,
    CopyContacts = 20,
    PairOverflowCheck = 21,
    PairGrowth = 22,
    AssignPairs = 25,
    MirrorCounts = 26,
    AssignMirrors = 27,
    MirrorGrowth = 28,
    InitializeBlocks = 31,
    BondContactTerms = 32,
    GatherMirrors = 33,
    AddDiskEquationData = 34,
    SolveInitial = 35,
    SolveMatrixProduct = 36,
    SolveUpdateSolution = 37,
    SolveUpdateDirection = 38,
    // A later pass solved first near its changed rows: their set, start and iterations (the check
    // over the whole system and what follows it count in the three above).
    SolveLocal = 39,
    CloseOpenContacts = 40,
    MirrorClosedContacts = 41,
    AddLineContactTerms = 42,
    UpdateContactsAndBonds = 43,
    ConvertBrokenBonds = 44,
    MoveDisks = 45,
    ComputeDiskCells = 46,
    Other = 47,
};
static_assert(static_cast<int>(EKernelTimer::Other) < kPhaseTimerCount);

// The accumulated microseconds of one phase.
inline float& PhaseTime(CKernelArrays& state, EKernelTimer timer)
{
    return state.d_PhaseTime[static_cast<size_t>(timer)];
}


// One line of a timing report: two blanks, the phase's name and its accumulated time, given in
// microseconds, in milliseconds with three decimals ("  solve: solution update    12.345 ms").
inline std::string TimingReportLine(const char* name, float microseconds)
{
    char text[160];
    std::snprintf(text, sizeof text, "  %-52s %12.3f ms", name, static_cast<double>(microseconds) / 1000.0);
    return text;
}

// Steady-clock time in nanoseconds.
inline int64_t KernelNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Adds the wall time of its scope to one timer: whole microseconds (truncated), added as a float.
class CScopedPhase
{
public:
    CScopedPhase(CKernelArrays& state, EKernelTimer timer) : m_State(state), m_Timer(timer), m_Start(KernelNowNs())
    {
        m_State.d_PhaseStartStamp = m_Start;
    }
    ~CScopedPhase()
    {
        m_State.d_PhaseEndStamp = KernelNowNs();
        PhaseTime(m_State, m_Timer) += static_cast<float>((m_State.d_PhaseEndStamp - m_Start) / 1000);
    }
    CScopedPhase(const CScopedPhase&) = delete;
    CScopedPhase& operator=(const CScopedPhase&) = delete;

private:
    CKernelArrays& m_State;
    EKernelTimer m_Timer;
    int64_t m_Start;
};

} // namespace DiskDDASolver
