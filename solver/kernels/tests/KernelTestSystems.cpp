// Random block systems for the kernel tests and benchmarks.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "KernelTestSystems.h"

#include "KernelAssembly.h"
#include "KernelGrid.h"
#include "MirrorShare.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <set>
#include <utility>

namespace DiskDDASolver::Testing {

// The grid is a fixed 4 by 4 block of unit cells whatever the disk count, and GridCellCount has to
// stay the product of rows and columns.
CKernelSizes MakeSizes(int32_t diskCount, int32_t contactCapacity, double timeStep) {
    CKernelSizes z;
    z.DiskCount = diskCount;
    z.GridCellSize = 1.0;
    z.GridRows = 4;
    z.GridColumns = 4;
    z.GridCellCount = 16;
    z.ContactCapacity = contactCapacity;
    z.RedetectDistance = 0.1;
    z.TimeStep = timeStep;
    z.DynamicLevel = 2;
    return z;
}

namespace {

struct CCoupling {
    int32_t I, J;
    bool Active;
};

using Mat3 = std::array<double, 9>;

// The sum runs over the rows k of both matrices. With a = b the result is symmetric and positive
// semidefinite, which the base blocks and coupling terms rely on.
Mat3 TransposeTimes(const Mat3& a, const Mat3& b) {  // a^T b
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) r[i * 3 + j] += a[k * 3 + i] * b[k * 3 + j];
    return r;
}

}  // namespace

namespace {

// Rounded down, so 40 disks give side 6: six full rows and a last row of four. The lower bound of
// 1 keeps it usable as a divisor.
int32_t LatticeSide(int32_t n) { return std::max<int32_t>(1, static_cast<int32_t>(std::sqrt(static_cast<double>(n)))); }

// The disk at each site of a lattice: the site's own number, or a random one when shuffled.
std::vector<int32_t> LatticeNumbers(const CRandomSystemOptions& o) {
    std::vector<int32_t> disk(static_cast<size_t>(o.DiskCount));
    std::iota(disk.begin(), disk.end(), 0);
    // Uses its own generator, so repeated calls with the same options return the same numbering
    // and the main random sequence is not advanced. Couplings and disk positions depend on that
    // agreement.
    if (o.Shuffled) std::shuffle(disk.begin(), disk.end(), std::mt19937_64(o.Seed + 1));
    return disk;
}

// The couplings of the system: a lattice's right and lower neighbours, or random later partners.
std::vector<CCoupling> MakeCouplings(const CRandomSystemOptions& o, std::mt19937_64& rng) {
    const int32_t n = o.DiskCount;
    std::uniform_real_distribution<double> share(0.0, 1.0);
    std::vector<CCoupling> couplings;
    if (o.Lattice) {
        const int32_t side = LatticeSide(n);
        const std::vector<int32_t> disk = LatticeNumbers(o);
        // Shuffled numbers can come in either order, so min and max restore I < J. A draw below
        // InactiveShare makes the coupling inactive.
        const auto couple = [&](int32_t a, int32_t b) {
            couplings.push_back({std::min(disk[a], disk[b]), std::max(disk[a], disk[b]), share(rng) >= o.InactiveShare});
        };
        for (int32_t i = 0; i < n; ++i) {
            // With 40 disks and side 6, site 5 ends its row and has no right neighbour; site 33
            // couples down to 39, while site 34 would need 40 and has none.
            if ((i + 1) % side != 0 && i + 1 < n) couple(i, i + 1);
            if (i + side < n) couple(i, i + side);
        }
    } else {
        // The last disk has no later partner and is left out, which also keeps the modulus n - 1 -
        // i at 1 or more.
        for (int32_t i = 0; i + 1 < n; ++i) {
            // Repeated draws collapse in the set, so a disk can end up with fewer than
            // CouplingsPerDisk partners. They come out in ascending order.
            std::set<int32_t> partners;
            for (int k = 0; k < o.CouplingsPerDisk; ++k)
                partners.insert(i + 1 + static_cast<int32_t>(rng() % static_cast<uint64_t>(n - 1 - i)));
            for (int32_t j : partners) couplings.push_back({i, j, share(rng) >= o.InactiveShare});
        }
    }
    return couplings;
}

// Pair lists (row disk) and mirror lists (column disk), each with one spare slot; the pair and
// mirror slot of every coupling into pairOf and mirrorOf.
void LayOutEntryLists(CKernelArrays& s, int32_t n, const std::vector<CCoupling>& couplings,
                      std::vector<int32_t>& pairOf, std::vector<int32_t>& mirrorOf) {
    // Pair counts 2, 1, 0 give capacities 3, 2, 1 and starts 0, 3, 5. Each list type thus needs
    // one slot per coupling plus one per disk, the capacity BuildRandomBlockSystem requests.
    std::vector<int32_t> pairCount(n, 0), mirrorCount(n, 0);
    for (const CCoupling& c : couplings) {
        ++pairCount[c.I];
        ++mirrorCount[c.J];
    }
    int32_t pairStart = 0, mirrorStart = 0;
    for (int32_t i = 0; i < n; ++i) {
        s.d_DiskPairStart[i] = pairStart;
        s.d_DiskPairCapacity[i] = pairCount[i] + 1;
        pairStart += pairCount[i] + 1;
        s.d_DiskMirrorStart[i] = mirrorStart;
        s.d_DiskMirrorCapacity[i] = mirrorCount[i] + 1;
        mirrorStart += mirrorCount[i] + 1;
    }
    pairOf.assign(couplings.size(), 0);
    mirrorOf.assign(couplings.size(), 0);
    for (size_t e = 0; e < couplings.size(); ++e) {
        const CCoupling& c = couplings[e];
        // The counts serve as fill cursors and must start at zero. Slots p and q then point at
        // each other, and the mirror entry names the same two disks with row and column exchanged.
        const int32_t p = s.d_DiskPairStart[c.I] + s.d_DiskPairCount[c.I]++;
        const int32_t q = s.d_DiskMirrorStart[c.J] + s.d_DiskMirrorCount[c.J]++;
        s.d_PairRowDisk[p] = c.I;
        s.d_PairColumnDisk[p] = c.J;
        s.d_PairMirrorSlot[p] = q;
        s.d_MirrorPairSlot[q] = p;
        s.d_MirrorRowDisk[q] = c.J;
        s.d_MirrorColumnDisk[q] = c.I;
        pairOf[e] = p;
        mirrorOf[e] = q;
    }
}

// Base blocks A A^T + (1 + u) I, base loads, inertia terms and velocities.
void FillBaseTerms(CKernelArrays& s, int32_t n, std::mt19937_64& rng) {
    std::uniform_real_distribution<double> uni(-1.0, 1.0);
    std::uniform_real_distribution<double> share(0.0, 1.0);
    for (int32_t i = 0; i < n; ++i) {
        Mat3 a;
        for (double& v : a) v = uni(rng);
        const Mat3 aat = TransposeTimes(a, a);
        // Lies between 0.5 and 2.5, so adding it to the diagonal of a positive semidefinite matrix
        // makes each base block positive definite. Only the upper triangle is stored.
        const double shift = 1.5 + uni(rng);
        s.d_BaseDiagUU[i] = aat[0] + shift;
        s.d_BaseDiagUV[i] = aat[1];
        s.d_BaseDiagUR[i] = aat[2];
        s.d_BaseDiagVV[i] = aat[4] + shift;
        s.d_BaseDiagVR[i] = aat[5];
        s.d_BaseDiagRR[i] = aat[8] + shift;
        s.d_BaseLoadU[i] = uni(rng);
        s.d_BaseLoadV[i] = uni(rng);
        s.d_BaseLoadR[i] = uni(rng);
        s.d_DiskMassTerm[i] = 1.0 + share(rng);
        s.d_DiskInertiaTerm[i] = 0.5 + share(rng);
        s.d_DiskVelocityX[i] = uni(rng);
        s.d_DiskVelocityY[i] = uni(rng);
        s.d_DiskAngularVelocity[i] = uni(rng);
    }
}

// The dense copy of the initialised diagonal blocks and loads.
void StartDenseSystem(const CKernelArrays& s, int32_t n, CDenseSystem& dense) {
    // Widened before multiplying: 20000 disks give size 60000, whose square of 3.6e9 no longer
    // fits in 32 bits.
    dense.Size = 3 * int64_t{n};
    dense.Matrix.assign(static_cast<size_t>(dense.Size * dense.Size), 0.0);
    dense.Rhs.assign(static_cast<size_t>(dense.Size), 0.0);
    for (int32_t i = 0; i < n; ++i) {
        // Expands the six stored values to the full symmetric 3x3 block, row by row.
        const double d[9] = {s.d_DiagUU[i], s.d_DiagUV[i], s.d_DiagUR[i], s.d_DiagUV[i], s.d_DiagVV[i],
                             s.d_DiagVR[i], s.d_DiagUR[i], s.d_DiagVR[i], s.d_DiagRR[i]};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) dense.Matrix[(3 * i + r) * dense.Size + 3 * i + c] = d[r * 3 + c];
        dense.Rhs[3 * i] = s.d_LoadU[i];
        dense.Rhs[3 * i + 1] = s.d_LoadV[i];
        dense.Rhs[3 * i + 2] = s.d_LoadR[i];
    }
}

// The term phase: one writer per coupling, at the row disk.
void AddCouplingTerms(CKernelArrays& s, const std::vector<CCoupling>& couplings, const std::vector<int32_t>& pairOf,
                      const std::vector<int32_t>& mirrorOf, std::mt19937_64& rng, CDenseSystem* dense) {
    std::uniform_real_distribution<double> uni(-1.0, 1.0);
    for (size_t e = 0; e < couplings.size(); ++e) {
        const CCoupling& c = couplings[e];
        // Skipped before any draw, so an inactive coupling uses no random numbers here and its
        // pair and mirror flags are left alone.
        if (!c.Active) continue;
        Mat3 gi, gj;
        for (double& v : gi) v = uni(rng);
        for (double& v : gj) v = uni(rng);
        // These are the blocks of G^T G for G = [Gi | Gj]. Adding all of them together keeps the
        // system positive definite; leaving one out would not.
        const Mat3 kii = TransposeTimes(gi, gi), kjj = TransposeTimes(gj, gj), kij = TransposeTimes(gi, gj);
        const double fi[3] = {uni(rng), uni(rng), uni(rng)};
        const double fj[3] = {uni(rng), uni(rng), uni(rng)};
        const int32_t p = pairOf[e], q = mirrorOf[e], i = c.I, j = c.J;

        s.d_DiagUU[i] += kii[0];
        s.d_DiagUV[i] += kii[1];
        s.d_DiagUR[i] += kii[2];
        s.d_DiagVV[i] += kii[4];
        s.d_DiagVR[i] += kii[5];
        s.d_DiagRR[i] += kii[8];
        s.d_LoadU[i] += fi[0];
        s.d_LoadV[i] += fi[1];
        s.d_LoadR[i] += fi[2];

        double* pair[9] = {&s.d_PairBlockUU[p], &s.d_PairBlockUV[p], &s.d_PairBlockUR[p],
                           &s.d_PairBlockVU[p], &s.d_PairBlockVV[p], &s.d_PairBlockVR[p],
                           &s.d_PairBlockRU[p], &s.d_PairBlockRV[p], &s.d_PairBlockRR[p]};
        // Assigned rather than added, which is enough because each coupling has a pair slot of its
        // own.
        for (int k = 0; k < 9; ++k) *pair[k] = kij[k];
        s.d_PairFlag[p] = 0;

        // The upper triangle of kjj in the order UU, UV, UR, VV, VR, RR. It goes to the mirror
        // entry and not to disk j's diagonal, so disk j's own block is incomplete until the
        // gather.
        const double share[6] = {kjj[0], kjj[1], kjj[2], kjj[4], kjj[5], kjj[8]};
        SetMirrorShare(s, q, share, fj);
        s.d_MirrorFlag[q] = 0;

        if (dense) {
            const int64_t m = dense->Size;
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 3; ++k) {
                    // The dense copy takes kjj and fj directly, without the mirror detour. The
                    // last line writes the transposed coupling: for i = 0, j = 2, r = 0, k = 1 the
                    // value lands at (0, 7) and (7, 0).
                    dense->Matrix[(3 * i + r) * m + 3 * i + k] += kii[r * 3 + k];
                    dense->Matrix[(3 * j + r) * m + 3 * j + k] += kjj[r * 3 + k];
                    dense->Matrix[(3 * i + r) * m + 3 * j + k] += kij[r * 3 + k];
                    dense->Matrix[(3 * j + k) * m + 3 * i + r] += kij[r * 3 + k];
                }
            for (int r = 0; r < 3; ++r) {
                dense->Rhs[3 * i + r] += fi[r];
                dense->Rhs[3 * j + r] += fj[r];
            }
        }
    }
}

}  // namespace

// The couplings are drawn first because their number fixes the slot capacity. All later draws
// share one generator, so reordering the steps or adding a draw changes the system that a given
// seed produces.
void BuildRandomBlockSystem(CKernelArrays& s, const CRandomSystemOptions& o, CDenseSystem* dense) {
    const int32_t n = o.DiskCount;
    std::mt19937_64 rng(o.Seed);
    const std::vector<CCoupling> couplings = MakeCouplings(o, rng);
    const int32_t slots = static_cast<int32_t>(couplings.size()) + n;  // one spare slot per disk
    AllocateKernelArrays(s, MakeSizes(n, slots));
    std::vector<int32_t> pairOf, mirrorOf;
    LayOutEntryLists(s, n, couplings, pairOf, mirrorOf);
    FillBaseTerms(s, n, rng);
    if (o.Lattice && o.Shuffled) {
        const std::vector<int32_t> disk = LatticeNumbers(o);
        for (int32_t site = 0; site < n; ++site) {
            // With side 6, site 7 lies at (1, 1): the remainder gives the column and the integer
            // quotient the row.
            s.d_DiskX[disk[site]] = site % LatticeSide(n);
            s.d_DiskY[disk[site]] = site / LatticeSide(n);
        }
    }
    InitializeDiskBlocksKernel(s);
    // Has to sit between initialisation and the coupling terms. Later, the diagonals would already
    // hold the kii shares, and AddCouplingTerms would count them twice in the dense copy.
    if (dense) StartDenseSystem(s, n, *dense);
    AddCouplingTerms(s, couplings, pairOf, mirrorOf, rng, dense);
    // Runs last, once all mirror shares are written; only then does the state describe the same
    // system as the dense copy.
    GatherMirrorEntriesKernel(s);
}

// Works on copies, so the given system stays unchanged. The matrix must be nonsingular, since
// every pivot is used as a divisor.
std::vector<double> DenseSolve(const CDenseSystem& system) {
    const int64_t m = system.Size;
    std::vector<double> a = system.Matrix;
    std::vector<double> b = system.Rhs;
    for (int64_t col = 0; col < m; ++col) {
        // Picks the largest remaining entry of the column. For rows (0, 2 | 2) and (4, 1 | 5) the
        // second moves up, which avoids the zero pivot, and back substitution gives x = (1, 1).
        int64_t pivot = col;
        for (int64_t r = col + 1; r < m; ++r)
            if (std::abs(a[r * m + col]) > std::abs(a[pivot * m + col])) pivot = r;
        if (pivot != col) {
            for (int64_t c = 0; c < m; ++c) std::swap(a[col * m + c], a[pivot * m + c]);
            std::swap(b[col], b[pivot]);
        }
        for (int64_t r = col + 1; r < m; ++r) {
            const double f = a[r * m + col] / a[col * m + col];
            if (f == 0.0) continue;
            for (int64_t c = col; c < m; ++c) a[r * m + c] -= f * a[col * m + c];
            b[r] -= f * b[col];
        }
    }
    std::vector<double> x(static_cast<size_t>(m));
    // Runs from the last row upwards, so every x[c] with c > r is final when row r needs it.
    for (int64_t r = m - 1; r >= 0; --r) {
        double sum = b[r];
        for (int64_t c = r + 1; c < m; ++c) sum -= a[r * m + c] * x[c];
        x[r] = sum / a[r * m + r];
    }
    return x;
}

}  // namespace DiskDDASolver::Testing
