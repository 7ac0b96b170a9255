// The clusters of strongly coupled disks the preconditioner sweeps as one block: which disks form
// them, their blocks' inverses and the products the sweeps take with them.
#pragma once

#include "KernelSolveTeam.h"

namespace DiskDDASolver::SolveDetail
{

// The most disks of one cluster (CKernelArrays::d_SolveClusterDisks is clamped to it).
inline constexpr int32_t kSolveClusterMostDisks = 4;
// Values of m_SolveClusterFactor a position: a cluster of c disks keeps the (3c)(3c + 1)/2 values of
// its inverse's lower triangle in the c·kSolveClusterFactorSlot values from its first position's
// (78 of 80 for four disks).
inline constexpr int64_t kSolveClusterFactorSlot = 20;
// The coupling of two disks, |D_i^-1/2 K_ik D_k^-1/2| (Frobenius, D: the diagonals of their
// blocks), above which they may form a cluster. A stiff contact between two disks with few others
// scales to about 0.5; each of a packed disk's four to six equal contacts to 0.15-0.25.
inline constexpr double kSolveClusterCoupling = 0.2;

// The largest cluster the system's setting asks for, 1 to kSolveClusterMostDisks.
inline int32_t ClusterDisks(const CKernelArrays& s)
{
    return std::clamp<int32_t>(s.d_SolveClusterDisks, 1, kSolveClusterMostDisks);
}

// Puts the disks of domain d in their own order, groups those coupled above kSolveClusterCoupling
// into clusters of at most ClusterDisks(s), strongest coupling first, and moves each cluster's disks
// to consecutive positions from its first disk's place (m_SolveOrder of the domain,
// m_SolveClusterFirst, m_SolveClusterSize). Reads m_SolvePosition only to tell the domain's own
// disks, so every domain can be grouped at once before the positions are written again. Returns
// whether the domain has a cluster of more than one disk.
bool FormDomainClusters(CKernelArrays& s, int64_t d);

// True when a later pass closed a contact the clusters would take (a coupling above
// kSolveClusterCoupling between two disks of one domain whose clusters together stay within
// ClusterDisks(s)): the pass then lays the rows out anew, which forms the clusters again.
bool ClustersWouldChange(const CKernelArrays& s);

// Inverts the (3c x 3c) diagonal block of the cluster at position first, from its disks' diagonal
// blocks (m_SolveDiagonal) and the entries inside it (the first Own of their compact rows), through
// its Cholesky factor, into m_SolveClusterFactor. False where the block is not positive definite (a
// matrix made indefinite, or a disk's block singular).
bool FactorClusterBlock(CKernelArrays& s, int64_t first);

// Makes each disk of the cluster at position first a cluster of its own and rebuilds their compact
// rows in place, the entries between them now before or after each other: the sweep then takes
// them disk by disk, as it does where a cluster's block cannot be inverted.
void DissolveCluster(CKernelArrays& s, int64_t first);

// The bytes an iteration reads for the cluster of c disks at position first beyond its disks' own
// blocks: its inverse twice in place of theirs, and the entries inside it once more in the update.
inline int64_t ClusterBytes(const CKernelArrays& s, int64_t first)
{
    const int64_t c = s.m_SolveClusterSize[static_cast<size_t>(first)];
    int64_t own = 0;
    for (int64_t m = 0; m < c; ++m)
        own += s.m_SolveRows[static_cast<size_t>(first + m)].Own;
    const int64_t values = 3 * c * (3 * c + 1) / 2;
    return 2 * static_cast<int64_t>(sizeof(double)) * (values - 6 * c) +
           own * static_cast<int64_t>(sizeof(CSolveEntry));
}

// y[first .. first + c) = D_C^-1 b for the cluster of c disks at position first (its inverse in
// m_SolveClusterFactor). Out of line: the sweeps' loops over single disks stay small.
void SolveCluster(const CKernelArrays& s, int64_t first, int32_t c, const CVec3* b, CVec3* y);

// Row k of the block-diagonal D times y: its disk's diagonal block and its entries inside its
// cluster.
inline CVec3 ClusterRowProduct(const CKernelArrays& s, int64_t k, const CVec3* y)
{
    const CSolveRow& meta = s.m_SolveRows[static_cast<size_t>(k)];
    const CVec3 own = SymmetricProduct(s.m_SolveDiagonal[static_cast<size_t>(k)], y[k].U, y[k].V, y[k].R);
    if (meta.Own == 0)
        return own;
    const CSolveEntry* const row = s.m_SolveEntries.data() + meta.Start;
    const CVec3 inside = EntriesProduct(row, row + meta.Own, [y](int64_t j) { return y[j]; });
    return {own.U + inside.U, own.V + inside.V, own.R + inside.R};
}

// The disks of the cluster that holds position k: its first position and count (1 without clusters).
inline int32_t ClusterAt(const CKernelArrays& s, int64_t k, int64_t& first)
{
    if (!s.m_SolveClustered)
    {
        first = k;
        return 1;
    }
    first = s.m_SolveClusterFirst[static_cast<size_t>(k)];
    return s.m_SolveClusterSize[static_cast<size_t>(first)];
}

} // namespace DiskDDASolver::SolveDetail
