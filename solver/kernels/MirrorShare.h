// The share a pair's terms add to its column disk's row, written into the pair's mirror entry.
#pragma once

#include "KernelArrays.h"

#include <cstdint>

namespace DiskDDASolver
{

// Writes into mirror entry q what its pair adds to the column disk's own row until the gather folds
// it in: the symmetric block (UU UV UR VV VR RR) and the disk's three loads (U V R), in the slots
// CKernelArrays::MirrorLoadU/V/R name.
inline void SetMirrorShare(CKernelArrays& s, int32_t q, const double* block, const double* load)
{
    s.d_MirrorBlockUU[q] = block[0];
    s.d_MirrorBlockUV[q] = block[1];
    s.d_MirrorBlockUR[q] = block[2];
    s.d_MirrorBlockVV[q] = block[3];
    s.d_MirrorBlockVR[q] = block[4];
    s.d_MirrorBlockRR[q] = block[5];
    s.MirrorLoadU(q) = load[0];
    s.MirrorLoadV(q) = load[1];
    s.MirrorLoadR(q) = load[2];
}

} // namespace DiskDDASolver
