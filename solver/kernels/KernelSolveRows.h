// The compact rows of the solve: their layout, the domains' neighbours and colours.
#pragma once

#include "KernelSolveTeam.h"

namespace DiskDDASolver::SolveDetail
{

// One list of a row's off-diagonal entries (its pair or its mirror entries): slots
// [Begin, End), their flags, columns and the nine block arrays in row order.
struct CEntryList
{
    int32_t Begin, End;
    const int32_t* Flag;
    const int32_t* Column;
    const double* Block[9];
};

inline CEntryList PairList(const CKernelArrays& s, int64_t i)
{
    const int32_t begin = s.d_DiskPairStart[i];
    return {begin,
            begin + s.d_DiskPairCount[i],
            s.d_PairFlag.data(),
            s.d_PairColumnDisk.data(),
            {s.d_PairBlockUU.data(), s.d_PairBlockUV.data(), s.d_PairBlockUR.data(), s.d_PairBlockVU.data(),
             s.d_PairBlockVV.data(), s.d_PairBlockVR.data(), s.d_PairBlockRU.data(), s.d_PairBlockRV.data(),
             s.d_PairBlockRR.data()}};
}

inline CEntryList MirrorList(const CKernelArrays& s, int64_t i)
{
    const int32_t begin = s.d_DiskMirrorStart[i];
    return {begin,
            begin + s.d_DiskMirrorCount[i],
            s.d_MirrorFlag.data(),
            s.d_MirrorColumnDisk.data(),
            {s.d_MirrorBlockUU.data(), s.d_MirrorBlockUV.data(), s.d_MirrorBlockUR.data(), s.d_MirrorBlockVU.data(),
             s.d_MirrorBlockVV.data(), s.d_MirrorBlockVR.data(), s.d_MirrorBlockRU.data(), s.d_MirrorBlockRV.data(),
             s.d_MirrorBlockRR.data()}};
}

// The room disk i's row takes at the end of the compact rows when a later pass rebuilds it: all its
// entries.
inline int64_t RowRoom(const CKernelArrays& s, int64_t i) { return s.d_DiskPairCount[i] + s.d_DiskMirrorCount[i]; }

// Orders the disks along a space-filling curve through where they lie now (m_SolveOrder,
// m_SolvePosition), on the calling thread; ties in the disks' own order.
void OrderDisks(CKernelArrays& s);

// Writes the used entries of the row at position i (disk m_SolveOrder[i]) into its compact row from
// start, their columns as positions, in the order before i, after i, left out, and notes the domains
// its left-out entries reach in its domain's list (CKernelArrays::m_SolveDomainLeftOut, emptied
// before a new layout's rows are built).
void BuildCompactRow(CKernelArrays& s, int64_t i, int64_t start);

// The layout of a solve, run by every thread of the team. A new layout: the used entries and the
// neighbours of every domain, the colours, the offsets of the compact rows and the kind of share of
// the domains the team's sweeps take the shortest in a model of them. A later pass keeps
// it and gives the rows the open-close kernels changed new room at the end of the compact rows.
void LayOutRows(CKernelArrays& s, const CDomainShare& all, CTeamBarrier& barrier, bool reuse);

} // namespace DiskDDASolver::SolveDetail
