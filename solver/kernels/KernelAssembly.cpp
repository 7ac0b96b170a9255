// Assembly stages of the block equation system.
#include "KernelAssembly.h"

#include "KernelParallel.h"
#include "KernelTiming.h"

namespace DiskDDASolver
{

// Builds the per-disk part of a step's equation system in place on the shared CKernelArrays.
// Prescribed velocities must be set before the disk blocks are initialised, because the inertia
// loads are computed from the velocities. Initialising resets the diagonals, loads and coupling
// entries; gathering runs after the entries have been filled and folds the mirror values into
// their disks. Each parallel pass writes only the values and list slots of its own disk, so no
// locking is needed.
void ZeroAccumulatedDisplacementKernel(CKernelArrays& s)
{
    CScopedPhase phase(s, EKernelTimer::ZeroAccumulated);
    ParallelForBlocks(s.d_DiskCount, s.m_StreamChunk, [&](int64_t i) {
        s.d_DiskAccumulatedX[i] = 0.0;
        s.d_DiskAccumulatedY[i] = 0.0;
    });
    // Reset together with the arrays, so the scalar does not outlast the displacements it was
    // taken from.
    s.d_LongestAccumulatedSquared = 0.0;
}

void ApplyBoundaryDiskVelocitiesKernel(CKernelArrays& s)
{
    CScopedPhase phase(s, EKernelTimer::Other);
    // Sequential: a handful of entries per step, and duplicates must resolve the same way each run.
    for (int32_t m = 0; m < s.d_BoundaryDiskCount; ++m)
    {
        const int32_t i = s.d_BoundaryDiskIndex[m];
        // The index is signed, so both ends are tested before it addresses the velocity arrays.
        if (i < 0 || i >= s.d_DiskCount)
            continue;
        s.d_DiskVelocityX[i] = s.d_BoundaryDiskVelocityX[m];
        s.d_DiskVelocityY[i] = s.d_BoundaryDiskVelocityY[m];
    }
}

void InitializeDiskBlocksKernel(CKernelArrays& s)
{
    CScopedPhase phase(s, EKernelTimer::InitializeBlocks);
    ParallelForBlocks(s.d_DiskCount, s.m_RowChunk, [&](int64_t i) {
        // Plain assignment discards what the previous assembly added, while the base arrays stay
        // untouched for the next one.
        s.d_DiagUU[i] = s.d_BaseDiagUU[i];
        s.d_DiagUV[i] = s.d_BaseDiagUV[i];
        s.d_DiagUR[i] = s.d_BaseDiagUR[i];
        s.d_DiagVV[i] = s.d_BaseDiagVV[i];
        s.d_DiagVR[i] = s.d_BaseDiagVR[i];
        s.d_DiagRR[i] = s.d_BaseDiagRR[i];
        // With velocity 0.5, mass term 4 and base load 1, the load becomes 3.
        s.d_LoadU[i] = s.d_DiskVelocityX[i] * s.d_DiskMassTerm[i] + s.d_BaseLoadU[i];
        s.d_LoadV[i] = s.d_DiskVelocityY[i] * s.d_DiskMassTerm[i] + s.d_BaseLoadV[i];
        s.d_LoadR[i] = s.d_DiskInertiaTerm[i] * s.d_DiskAngularVelocity[i] + s.d_BaseLoadR[i];

        // An entry that kept flag 1 since it was last cleared holds zeros (every kernel that writes
        // an entry's blocks marks it used first): only entries used since are cleared again.
        const int32_t pairEnd = s.d_DiskPairStart[i] + s.d_DiskPairCount[i];
        for (int32_t p = s.d_DiskPairStart[i]; p < pairEnd; ++p)
        {
            // Flags 0 and -1 both go on to the clearing below.
            if (s.d_PairFlag[p] == 1)
                continue;
            s.d_PairFlag[p] = 1;
            s.d_PairBlockUU[p] = s.d_PairBlockUV[p] = s.d_PairBlockUR[p] = 0.0;
            s.d_PairBlockVU[p] = s.d_PairBlockVV[p] = s.d_PairBlockVR[p] = 0.0;
            s.d_PairBlockRU[p] = s.d_PairBlockRV[p] = s.d_PairBlockRR[p] = 0.0;
        }
        const int32_t mirrorEnd = s.d_DiskMirrorStart[i] + s.d_DiskMirrorCount[i];
        for (int32_t q = s.d_DiskMirrorStart[i]; q < mirrorEnd; ++q)
        {
            // Mirror entries carry their own flags, so they are tested independently of the pair
            // entries.
            if (s.d_MirrorFlag[q] == 1)
                continue;
            s.d_MirrorFlag[q] = 1;
            s.d_MirrorBlockUU[q] = s.d_MirrorBlockUV[q] = s.d_MirrorBlockUR[q] = 0.0;
            s.d_MirrorBlockVU[q] = s.d_MirrorBlockVV[q] = s.d_MirrorBlockVR[q] = 0.0;
            s.d_MirrorBlockRU[q] = s.d_MirrorBlockRV[q] = s.d_MirrorBlockRR[q] = 0.0;
        }
    });
}

void GatherMirrorEntriesKernel(CKernelArrays& s)
{
    CScopedPhase phase(s, EKernelTimer::GatherMirrors);
    ParallelForBlocks(s.d_DiskCount, s.m_RowChunk, [&](int64_t j) {
        const int32_t end = s.d_DiskMirrorStart[j] + s.d_DiskMirrorCount[j];
        for (int32_t q = s.d_DiskMirrorStart[j]; q < end; ++q)
        {
            // Entries at -1 are passed over too: they add nothing here and keep their block as it
            // is.
            if (s.d_MirrorFlag[q] != 0)
                continue;
            // The additions must precede the copy below, which overwrites these same slots. The
            // flag stays 0, so a second call would add the transposed block to the diagonal as if
            // it were disk terms.
            s.d_DiagUU[j] += s.d_MirrorBlockUU[q];
            s.d_DiagUV[j] += s.d_MirrorBlockUV[q];
            s.d_DiagUR[j] += s.d_MirrorBlockUR[q];
            s.d_LoadU[j] += s.MirrorLoadU(q);
            s.d_DiagVV[j] += s.d_MirrorBlockVV[q];
            s.d_DiagVR[j] += s.d_MirrorBlockVR[q];
            s.d_LoadV[j] += s.MirrorLoadV(q);
            s.d_LoadR[j] += s.MirrorLoadR(q);
            s.d_DiagRR[j] += s.d_MirrorBlockRR[q];

            // The pair entry sits in the other disk's list and is only read here.
            const int32_t p = s.d_MirrorPairSlot[q];
            s.d_MirrorBlockUU[q] = s.d_PairBlockUU[p];
            // Row and column swap: a pair block with UV = 7 and VU = 2 gives a mirror block with
            // UV = 2 and VU = 7.
            s.d_MirrorBlockUV[q] = s.d_PairBlockVU[p];
            s.d_MirrorBlockUR[q] = s.d_PairBlockRU[p];
            s.d_MirrorBlockVU[q] = s.d_PairBlockUV[p];
            s.d_MirrorBlockVV[q] = s.d_PairBlockVV[p];
            s.d_MirrorBlockVR[q] = s.d_PairBlockRV[p];
            s.d_MirrorBlockRU[q] = s.d_PairBlockUR[p];
            s.d_MirrorBlockRV[q] = s.d_PairBlockVR[p];
            s.d_MirrorBlockRR[q] = s.d_PairBlockRR[p];
        }
    });
}
} // namespace DiskDDASolver
