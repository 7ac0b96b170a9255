// The clusters of strongly coupled disks the preconditioner sweeps as one block.
#include "KernelSolveClusters.h"

#include "KernelSolveRows.h"

#include <algorithm>
#include <cmath>

namespace DiskDDASolver::SolveDetail
{
namespace
{

// A coupling of two disks of a domain (their places a < b in the domain's own order) strong enough
// to join them.
struct CClusterLink
{
    double Strength;
    int16_t A, B;
};

// The most links a domain weighs: more than its disks' strong couplings (a disk has a few).
inline constexpr int32_t kClusterLinks = 4 * static_cast<int32_t>(kSolveDomainDisks);

// The inverses of disk i's diagonal (UU, VV, RR); false where one is not positive.
inline bool InverseDiagonals(const CKernelArrays& s, int32_t i, double* inverse)
{
    const double d[3] = {s.d_DiagUU[i], s.d_DiagVV[i], s.d_DiagRR[i]};
    for (int a = 0; a < 3; ++a)
    {
        if (!(d[a] > 0.0))
            return false;
        inverse[a] = 1.0 / d[a];
    }
    return true;
}

// |D_i^-1/2 K_ik D_k^-1/2|² of pair entry e of list l (Frobenius; D: the diagonals, their inverses
// given); 0 where a diagonal of k is not positive.
double CouplingSquare(const CKernelArrays& s, const CEntryList& l, int32_t e, const double* inverseI, int32_t k)
{
    double inverseK[3];
    if (!InverseDiagonals(s, k, inverseK))
        return 0.0;
    double sum = 0.0;
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
        {
            const double v = l.Block[3 * a + b][e];
            sum += v * v * inverseI[a] * inverseK[b];
        }
    return sum;
}

int32_t Root(int16_t* parent, int32_t a)
{
    while (parent[a] != a)
    {
        parent[a] = parent[parent[a]];
        a = parent[a];
    }
    return a;
}

// The links of the domain's disks (order: their own order, count of them) above
// kSolveClusterCoupling, strongest first (ties by place); their strengths squared.
int32_t DomainLinks(const CKernelArrays& s, int64_t d, const int32_t* order, int32_t count, CClusterLink* links)
{
    const int32_t* const position = s.m_SolvePosition.data();
    int32_t found = 0;
    constexpr double bound = kSolveClusterCoupling * kSolveClusterCoupling;
    for (int32_t a = 0; a < count; ++a)
    {
        const CEntryList l = PairList(s, order[a]);
        double inverse[3];
        if (l.Begin == l.End || !InverseDiagonals(s, order[a], inverse))
            continue;
        for (int32_t e = l.Begin; e < l.End && found < kClusterLinks; ++e)
        {
            const int32_t k = l.Column[e];
            if (l.Flag[e] > 0 || position[k] / kSolveDomainDisks != d)
                continue;
            const double strength = CouplingSquare(s, l, e, inverse, k);
            if (!(strength > bound))
                continue;
            const auto b = static_cast<int32_t>(std::lower_bound(order, order + count, k) - order);
            if (b != a && b < count)
                links[found++] = {strength, static_cast<int16_t>(std::min(a, b)), static_cast<int16_t>(std::max(a, b))};
        }
    }
    std::sort(links, links + found, [](const CClusterLink& x, const CClusterLink& y) {
        if (x.Strength != y.Strength)
            return x.Strength > y.Strength;
        return x.A != y.A ? x.A < y.A : x.B < y.B;
    });
    return found;
}

// y[first .. first + c) = D_C^-1 b for the cluster of C disks at position first, the inverse's
// lower triangle row by row in inverse: a product of independent sums, no chain of divisions.
template <int32_t C> inline void SolveClusterOf(const double* inverse, const CVec3* b, CVec3* y)
{
    constexpr int32_t n = 3 * C;
    double in[n], out[n] = {};
    for (int32_t m = 0; m < C; ++m)
    {
        in[3 * m] = b[m].U;
        in[3 * m + 1] = b[m].V;
        in[3 * m + 2] = b[m].R;
    }
    const double* row = inverse;
    for (int32_t a = 0; a < n; ++a)
    {
        for (int32_t k = 0; k < a; ++k)
        {
            out[a] += row[k] * in[k];
            out[k] += row[k] * in[a];
        }
        out[a] += row[a] * in[a];
        row += a + 1;
    }
    for (int32_t m = 0; m < C; ++m)
        y[m] = {out[3 * m], out[3 * m + 1], out[3 * m + 2]};
}

} // namespace

void SolveCluster(const CKernelArrays& s, int64_t first, int32_t c, const CVec3* b, CVec3* y)
{
    const double* const factor = s.m_SolveClusterFactor.data() + first * kSolveClusterFactorSlot;
    if (c == 2)
        SolveClusterOf<2>(factor, b, y + first);
    else if (c == 3)
        SolveClusterOf<3>(factor, b, y + first);
    else
        SolveClusterOf<4>(factor, b, y + first);
}

bool ClustersWouldChange(const CKernelArrays& s)
{
    const int32_t largest = ClusterDisks(s);
    const int32_t* const position = s.m_SolvePosition.data();
    for (int32_t i = 0; i < s.d_DiskCount; ++i)
    {
        if (!(s.m_SolveRowChanged[static_cast<size_t>(i)] & kSolveRowEntriesChanged))
            continue;
        const int64_t a = position[i];
        for (const CEntryList& l : {PairList(s, i), MirrorList(s, i)})
            for (int32_t e = l.Begin; e < l.End; ++e)
            {
                const int32_t k = l.Column[e];
                const int64_t b = position[k];
                if (l.Flag[e] > 0 || a / kSolveDomainDisks != b / kSolveDomainDisks)
                    continue;
                int64_t firstA, firstB;
                const int32_t together = ClusterAt(s, a, firstA) + ClusterAt(s, b, firstB);
                double inverse[3];
                if (firstA != firstB && together <= largest && InverseDiagonals(s, i, inverse) &&
                    CouplingSquare(s, l, e, inverse, k) > kSolveClusterCoupling * kSolveClusterCoupling)
                    return true;
            }
    }
    return false;
}

bool FormDomainClusters(CKernelArrays& s, int64_t d)
{
    int64_t begin, end;
    DomainRange(s, d, begin, end);
    const auto count = static_cast<int32_t>(end - begin);
    int32_t* const order = s.m_SolveOrder.data() + begin;
    int32_t* const first = s.m_SolveClusterFirst.data() + begin;
    uint8_t* const size = s.m_SolveClusterSize.data() + begin;
    if (!std::is_sorted(order, order + count))
        std::sort(order, order + count);
    const int32_t largest = ClusterDisks(s);
    int16_t parent[kSolveDomainDisks], members[kSolveDomainDisks];
    for (int32_t a = 0; a < count; ++a)
    {
        parent[a] = static_cast<int16_t>(a);
        members[a] = 1;
    }
    if (largest > 1)
    {
        CClusterLink links[kClusterLinks];
        const int32_t found = DomainLinks(s, d, order, count, links);
        for (int32_t m = 0; m < found; ++m)
        {
            const int32_t a = Root(parent, links[m].A), b = Root(parent, links[m].B);
            if (a == b || members[a] + members[b] > largest)
                continue;
            // The cluster keeps the root of its first disk.
            parent[std::max(a, b)] = static_cast<int16_t>(std::min(a, b));
            members[std::min(a, b)] = static_cast<int16_t>(members[a] + members[b]);
        }
    }
    // Each cluster's disks in their own order from the place of its first disk, which is its root.
    int32_t placed[kSolveDomainDisks];
    int16_t start[kSolveDomainDisks], fill[kSolveDomainDisks];
    int32_t next = 0;
    bool clustered = false;
    for (int32_t a = 0; a < count; ++a)
    {
        const int32_t root = Root(parent, a);
        if (root == a)
        {
            start[a] = fill[a] = static_cast<int16_t>(next);
            next += members[a];
            clustered = clustered || members[a] > 1;
        }
        const int32_t place = fill[root]++;
        placed[place] = order[a];
        first[place] = static_cast<int32_t>(begin + start[root]);
        size[place] = static_cast<uint8_t>(place == start[root] ? members[root] : 0);
    }
    std::copy(placed, placed + count, order);
    return clustered;
}

bool FactorClusterBlock(CKernelArrays& s, int64_t first)
{
    const int32_t c = s.m_SolveClusterSize[static_cast<size_t>(first)];
    const int32_t n = 3 * c;
    // The block's lower triangle row by row, in the factor's place.
    double* const l = s.m_SolveClusterFactor.data() + first * kSolveClusterFactorSlot;
    std::fill(l, l + n * (n + 1) / 2, 0.0);
    const auto at = [l](int32_t r, int32_t k) -> double& { return l[r * (r + 1) / 2 + k]; };
    for (int32_t m = 0; m < c; ++m)
    {
        const CSolveBlock& b = s.m_SolveDiagonal[static_cast<size_t>(first + m)];
        const int32_t o = 3 * m;
        at(o, o) = b.UU;
        at(o + 1, o) = b.UV;
        at(o + 1, o + 1) = b.VV;
        at(o + 2, o) = b.UR;
        at(o + 2, o + 1) = b.VR;
        at(o + 2, o + 2) = b.RR;
        // The blocks left of the diagonal from the later disks' rows.
        const CSolveRow& meta = s.m_SolveRows[static_cast<size_t>(first + m)];
        const CSolveEntry* const row = s.m_SolveEntries.data() + meta.Start;
        for (int32_t e = 0; e < meta.Own; ++e)
        {
            const auto other = static_cast<int32_t>(row[e].Column - first);
            if (other >= m)
                continue;
            for (int p = 0; p < 3; ++p)
                for (int q = 0; q < 3; ++q)
                    at(o + p, 3 * other + q) += row[e].Block[3 * p + q];
        }
    }
    // L Lᵀ in place, the inverse of each pivot on the diagonal.
    for (int32_t j = 0; j < n; ++j)
    {
        double pivot = at(j, j);
        for (int32_t k = 0; k < j; ++k)
            pivot -= at(j, k) * at(j, k);
        if (!(pivot > 0.0) || !std::isfinite(pivot))
            return false;
        const double inverse = 1.0 / std::sqrt(pivot);
        at(j, j) = inverse;
        for (int32_t r = j + 1; r < n; ++r)
        {
            double v = at(r, j);
            for (int32_t k = 0; k < j; ++k)
                v -= at(r, k) * at(j, k);
            at(r, j) = v * inverse;
        }
    }
    // L^-1 column by column, then D_C^-1 = L^-ᵀ L^-1 in the factor's place.
    constexpr int32_t kMost = 3 * kSolveClusterMostDisks;
    double li[kMost][kMost] = {};
    for (int32_t j = 0; j < n; ++j)
    {
        li[j][j] = at(j, j);
        for (int32_t r = j + 1; r < n; ++r)
        {
            double v = 0.0;
            for (int32_t k = j; k < r; ++k)
                v -= at(r, k) * li[k][j];
            li[r][j] = v * at(r, r);
        }
    }
    for (int32_t r = 0; r < n; ++r)
        for (int32_t k = 0; k <= r; ++k)
        {
            double v = 0.0;
            for (int32_t m = r; m < n; ++m)
                v += li[m][r] * li[m][k];
            at(r, k) = v;
        }
    return true;
}

void DissolveCluster(CKernelArrays& s, int64_t first)
{
    const int32_t c = s.m_SolveClusterSize[static_cast<size_t>(first)];
    for (int64_t k = first; k < first + c; ++k)
    {
        s.m_SolveClusterFirst[static_cast<size_t>(k)] = static_cast<int32_t>(k);
        s.m_SolveClusterSize[static_cast<size_t>(k)] = 1;
    }
    for (int64_t k = first; k < first + c; ++k)
        BuildCompactRow(s, k, s.m_SolveRows[static_cast<size_t>(k)].Start);
}

} // namespace DiskDDASolver::SolveDetail
