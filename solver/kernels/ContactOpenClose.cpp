// Closing of open disk-disk contacts that a trial solution makes overlap.
#include "ContactOpenClose.h"

#include "ContactCodes.h"
#include "KernelParallel.h"
#include "KernelTiming.h"

#include <atomic>
#include <cmath>

namespace DiskDDASolver {
namespace {

// First pass, per row disk: close its overlapping open contacts.
int32_t CloseOpenDiskContactsKernel(CKernelArrays& s, bool gapLoad) {
    CScopedPhase phase(s, EKernelTimer::CloseOpenContacts);
    const int64_t n = s.d_DiskCount;
    int32_t changed = 0;
    const int team = TeamForItems(n);
    // Rows whose entries change, for a solve that keeps its compact rows (sized by the first solve),
    // and for the mirror pass: the row and its partner. A partner's row may be another thread's own
    // row, so both are marked by atomic stores (of the same value).
    const bool markRows = static_cast<int64_t>(s.m_SolveRowChanged.size()) >= n;
    const auto mark = [&](int32_t row) {
        std::atomic_ref<uint8_t>(s.m_SolveRowChanged[static_cast<size_t>(row)])
            .store(kSolveRowEntriesChanged | kSolveRowDiagonalChanged, std::memory_order_relaxed);
    };
#pragma omp parallel for schedule(dynamic, 256) reduction(max : changed) num_threads(team) if (team > 1)
    for (int64_t ii = 0; ii < n; ++ii) {
        const int32_t i = static_cast<int32_t>(ii);
        const int32_t end = s.d_DiskContactStart[i] + s.d_DiskContactCount[i];
        for (int32_t c = s.d_DiskContactStart[i]; c < end; ++c) {
            const int32_t joint = s.d_ContactJointType[c];
            if (joint == -1 || s.d_ContactState[c] != Code(EContactState::Open)) continue;
            const int32_t o = s.d_ContactOtherDisk[c];
            const double dx = s.d_DiskX[o] + s.d_DiskDisplacementX[o] - s.d_DiskX[i] - s.d_DiskDisplacementX[i];
            const double dy = s.d_DiskY[o] + s.d_DiskDisplacementY[o] - s.d_DiskY[i] - s.d_DiskDisplacementY[i];
            const double d0 = s.d_ContactReferenceDistance[c];
            const double nx = s.d_ContactNormalX[c], ny = s.d_ContactNormalY[c];
            const bool overlap = joint == 0 ? dx * dx + dy * dy < d0 * d0 : dx * nx + dy * ny < d0;
            if (!overlap) continue;

            changed = 1;
            s.d_ContactState[c] = Code(EContactState::ClosedThisStep);
            const int32_t e = s.d_ContactPairSlot[c];
            const int32_t m = s.d_PairMirrorSlot[e];
            if (markRows) {
                mark(i);
                mark(o);
            }
            const double k = s.d_ContactNormalStiffness[c];
            const double kxx = k * nx * nx, kxy = k * nx * ny, kyy = k * ny * ny;
            s.d_PairFlag[e] = 0;
            s.d_PairBlockUU[e] -= kxx;
            s.d_PairBlockUV[e] -= kxy;
            s.d_PairBlockVU[e] -= kxy;
            s.d_PairBlockVV[e] -= kyy;
            s.d_DiagUU[i] += kxx;
            s.d_DiagUV[i] += kxy;
            s.d_DiagVV[i] += kyy;
            s.d_MirrorFlag[m] = -1;
            s.d_MirrorBlockUU[m] = kxx;
            s.d_MirrorBlockUV[m] = kxy;
            s.d_MirrorBlockVV[m] = kyy;
            double fx = 0.0, fy = 0.0;
            if (gapLoad) {
                // Gap at the start of the step, measured as the closing test measures it.
                const double ox = s.d_DiskX[o] - s.d_DiskX[i], oy = s.d_DiskY[o] - s.d_DiskY[i];
                const double along = joint == 0 ? std::sqrt(ox * ox + oy * oy) : ox * nx + oy * ny;
                const double gap = along - d0;
                if (gap > 0.0) {
                    fx = k * gap * nx;
                    fy = k * gap * ny;
                    s.d_LoadU[i] += fx;
                    s.d_LoadV[i] += fy;
                }
            }
            // The partner's load share travels in the mirror's load slots (assembly layout).
            s.MirrorLoadU(m) = -fx;
            s.MirrorLoadV(m) = -fy;
        }
    }
    return changed;
}

// Second pass, per partner disk: fold the waiting increments in and refresh the mirrors.
void MirrorClosedContactsKernel(CKernelArrays& s) {
    CScopedPhase phase(s, EKernelTimer::MirrorClosedContacts);
    const bool markRows = static_cast<int64_t>(s.m_SolveRowChanged.size()) >= s.d_DiskCount;
    ParallelForBlocks(s.d_DiskCount, s.m_RowChunk, [&](int64_t o) {
        // With rows marked, the partner of every contact the first pass closed carries a mark.
        if (markRows && !(s.m_SolveRowChanged[static_cast<size_t>(o)] & kSolveRowEntriesChanged)) return;
        const int32_t end = s.d_DiskMirrorStart[o] + s.d_DiskMirrorCount[o];
        for (int32_t m = s.d_DiskMirrorStart[o]; m < end; ++m) {
            if (s.d_MirrorFlag[m] != -1) continue;
            s.d_MirrorFlag[m] = 0;
            s.d_DiagUU[o] += s.d_MirrorBlockUU[m];
            s.d_DiagUV[o] += s.d_MirrorBlockUV[m];
            s.d_DiagVV[o] += s.d_MirrorBlockVV[m];
            s.d_LoadU[o] += s.MirrorLoadU(m);
            s.d_LoadV[o] += s.MirrorLoadV(m);
            const int32_t e = s.d_MirrorPairSlot[m];
            s.d_MirrorBlockUU[m] = s.d_PairBlockUU[e];
            s.d_MirrorBlockUV[m] = s.d_PairBlockVU[e];
            s.d_MirrorBlockUR[m] = s.d_PairBlockRU[e];
            s.d_MirrorBlockVU[m] = s.d_PairBlockUV[e];
            s.d_MirrorBlockVV[m] = s.d_PairBlockVV[e];
            s.d_MirrorBlockVR[m] = s.d_PairBlockRV[e];
            s.d_MirrorBlockRU[m] = s.d_PairBlockUR[e];
            s.d_MirrorBlockRV[m] = s.d_PairBlockVR[e];
            s.d_MirrorBlockRR[m] = s.d_PairBlockRR[e];
        }
    });
}

}  // namespace

void CheckDiskContactStates(CKernelArrays& s, const CContactWork& w) {
    s.d_ContactStateChanged = CloseOpenDiskContactsKernel(s, w.CloseWithGapLoad);
    // Only a contact closed just now leaves a mirror to fold in.
    if (s.d_ContactStateChanged) MirrorClosedContactsKernel(s);
}

}  // namespace DiskDDASolver
