// The compact rows of the solve: the used entries of every row in the coloured order, the
// neighbours of every domain and the domains' colours.
#include "KernelSolveRows.h"

#include "KernelSolveClusters.h"

#include <algorithm>
#include <cmath>

namespace DiskDDASolver::SolveDetail
{
namespace
{

// True when domain b is among the neighbours domain a noted.
inline bool Listed(const CKernelArrays& s, int64_t a, int64_t b)
{
    const int32_t* neighbours = s.m_SolveDomainNeighbours.data() + a * kSolveDomainNeighbourSlots;
    for (int32_t m = 0; m < s.m_SolveDomainNeighbourCount[a]; ++m)
        if (neighbours[m] == b)
            return true;
    return false;
}

// Where an entry of the row at position i goes in the coloured order: 0 before i, 1 after i, 2 left
// out, 3 inside i's cluster (j: the column's position). An entry to another domain is kept only
// when the two domains differ in colour and each noted the other: the sweeps of a domain wait for
// exactly its noted neighbours, and M stays symmetric.
inline int EntryPart(const CKernelArrays& s, int64_t i, int64_t j)
{
    const int64_t a = i / kSolveDomainDisks, b = j / kSolveDomainDisks;
    if (a == b)
    {
        if (s.m_SolveClustered &&
            s.m_SolveClusterFirst[static_cast<size_t>(i)] == s.m_SolveClusterFirst[static_cast<size_t>(j)])
            return 3;
        return j < i ? 0 : 1;
    }
    const int32_t* colour = s.m_SolveDomainColour.data();
    if (colour[b] == colour[a] || !Listed(s, a, b) || !Listed(s, b, a))
        return 2;
    return colour[b] < colour[a] ? 0 : 1;
}

// Notes domain b among those domain a's left-out entries reach; past the slots the count alone grows
// (to one above them), which says the list is incomplete.
inline void NoteLeftOut(CKernelArrays& s, int64_t a, int64_t b)
{
    int32_t& count = s.m_SolveDomainLeftOutCount[a];
    if (count > kSolveDomainNeighbourSlots)
        return;
    int32_t* const listed = s.m_SolveDomainLeftOut.data() + a * kSolveDomainNeighbourSlots;
    for (int32_t m = 0; m < count; ++m)
        if (listed[m] == b)
            return;
    if (count < kSolveDomainNeighbourSlots)
        listed[count] = static_cast<int32_t>(b);
    ++count;
}

// Counts the used entries of the rows of domain d and notes the other domains they reach (the first
// kSolveDomainNeighbourSlots of them).
int64_t ScanDomain(CKernelArrays& s, int64_t d)
{
    int64_t begin, end;
    DomainRange(s, d, begin, end);
    int32_t* const neighbours = s.m_SolveDomainNeighbours.data() + d * kSolveDomainNeighbourSlots;
    int32_t found = 0;
    int64_t used = 0, last = d;
    const auto note = [&](int64_t b) {
        ++used;
        if (b == d || b == last)
            return;
        last = b;
        for (int32_t m = 0; m < found; ++m)
            if (neighbours[m] == b)
                return;
        if (found < kSolveDomainNeighbourSlots)
            neighbours[found++] = static_cast<int32_t>(b);
    };
    const int32_t* const order = s.m_SolveOrder.data();
    const int32_t* const position = s.m_SolvePosition.data();
    for (int64_t i = begin; i < end; ++i)
        for (const CEntryList& l : {PairList(s, order[i]), MirrorList(s, order[i])})
            for (int32_t k = l.Begin; k < l.End; ++k)
                if (l.Flag[k] <= 0)
                    note(position[l.Column[k]] / kSolveDomainDisks);
    s.m_SolveDomainNeighbourCount[d] = found;
    return used;
}

// Lists the domains colour by colour, each colour's in ascending order. Returns the number of
// colours.
int32_t ListColours(CKernelArrays& s, int64_t domains)
{
    const int32_t* const colour = s.m_SolveDomainColour.data();
    int32_t colours = 1;
    for (int64_t d = 0; d < domains; ++d)
        colours = std::max(colours, colour[d] + 1);
    int32_t* const start = s.m_SolveColourStart.data();
    std::fill(start, start + colours + 1, 0);
    for (int64_t d = 0; d < domains; ++d)
        ++start[colour[d] + 1];
    for (int32_t c = 0; c < colours; ++c)
        start[c + 1] += start[c];
    int32_t next[kSolveMaximumColours];
    std::copy(start, start + colours, next);
    for (int64_t d = 0; d < domains; ++d)
        s.m_SolveColourDomains[next[colour[d]]++] = static_cast<int32_t>(d);
    return colours;
}

// Colours the domains in order, each with the lowest colour none of its earlier neighbours has,
// and lists them colour by colour. Returns the number of colours.
int32_t ColourDomains(CKernelArrays& s, int64_t domains)
{
    int32_t* const colour = s.m_SolveDomainColour.data();
    for (int64_t d = 0; d < domains; ++d)
    {
        unsigned taken = 0;
        const int32_t* neighbours = s.m_SolveDomainNeighbours.data() + d * kSolveDomainNeighbourSlots;
        for (int32_t m = 0; m < s.m_SolveDomainNeighbourCount[d]; ++m)
            if (neighbours[m] < d)
                taken |= 1u << colour[neighbours[m]];
        int32_t c = 0;
        while (c < kSolveMaximumColours && (taken & (1u << c)))
            ++c;
        if (c == kSolveMaximumColours)
            c = static_cast<int32_t>(d % kSolveMaximumColours);
        colour[d] = c;
    }
    return ListColours(s, domains);
}

// The modelled length of one iteration's sweeps with the team of `team` sharing the domains in runs
// (or in colour parts): a domain's sweep takes its work (DomainWork) and starts once its thread has
// swept the domains before it and its noted neighbours of higher colours (backward; lower colours
// forward) are done, in BackwardThenForward's order (the couplings M leaves out not counted).
int64_t SweepSpan(CKernelArrays& s, int team, bool runs)
{
    const int64_t domains = SolveDomainCount(s.d_DiskCount);
    const int32_t colours = s.m_SolveColourCount;
    int64_t* const backward = s.m_SolveShareScratch.data();
    int64_t* const forward = backward + domains;
    int64_t* const clock = forward + domains;
    int64_t* const parts = clock + team; // per thread and colour: first, end
    std::fill(backward, parts, 0);
    for (int t = 0; t < team; ++t)
    {
        const CDomainShare share = runs ? RunOfThread(s, t, team) : ColourPartsOfThread(s, t, team);
        for (int32_t c = 0; c < colours; ++c)
        {
            parts[2 * (t * kSolveMaximumColours + c)] = share.First[c];
            parts[2 * (t * kSolveMaximumColours + c) + 1] = share.End[c];
        }
    }
    const int32_t* const colour = s.m_SolveDomainColour.data();
    const auto sweep = [&](int32_t c, bool upper, int64_t* done) {
        for (int t = 0; t < team; ++t)
        {
            const int64_t* const part = parts + 2 * (t * kSolveMaximumColours + c);
            for (int64_t k = part[0]; k < part[1]; ++k)
            {
                const int32_t d = s.m_SolveColourDomains[k];
                const int32_t* const neighbours = s.m_SolveDomainNeighbours.data() + d * kSolveDomainNeighbourSlots;
                int64_t start = clock[t];
                for (int32_t m = 0; m < s.m_SolveDomainNeighbourCount[d]; ++m)
                {
                    const int32_t e = neighbours[m];
                    if (colour[e] != colour[d] && (colour[e] > colour[d]) == upper)
                        start = std::max(start, done[e]);
                }
                done[d] = start + DomainWork(s, d);
                // The lowest colour's forward sweep follows its backward one at once.
                if (upper && c == 0)
                    done[d] = forward[d] = done[d] + DomainWork(s, d);
                clock[t] = done[d];
            }
        }
    };
    for (int32_t c = colours - 1; c >= 0; --c)
        sweep(c, true, backward);
    for (int32_t c = 1; c < colours; ++c)
        sweep(c, false, forward);
    return *std::max_element(clock, clock + team);
}

// Disk (x, y)'s place along the Hilbert curve through a 65536 x 65536 grid: consecutive places are
// neighbouring cells, and every run of places along it covers a connected, compact patch.
uint64_t HilbertPlace(uint32_t x, uint32_t y)
{
    constexpr uint32_t kSide = 1u << 16;
    uint64_t place = 0;
    for (uint32_t half = kSide / 2; half > 0; half /= 2)
    {
        const uint32_t rx = (x & half) ? 1 : 0, ry = (y & half) ? 1 : 0;
        place += static_cast<uint64_t>(half) * half * ((3 * rx) ^ ry);
        if (ry == 0)
        {
            if (rx == 1)
            {
                x = kSide - 1 - x;
                y = kSide - 1 - y;
            }
            std::swap(x, y);
        }
    }
    return place;
}

// The share of the used couplings (pair entries) whose two disks lie in one domain when disk i
// takes position place(i); 1 without couplings.
template <class Place> double DomainCouplingShare(const CKernelArrays& s, Place&& place)
{
    int64_t used = 0, inside = 0;
    for (int64_t i = 0; i < s.d_DiskCount; ++i)
    {
        const CEntryList l = PairList(s, i);
        const int64_t domain = place(i) / kSolveDomainDisks;
        for (int32_t k = l.Begin; k < l.End; ++k)
            if (l.Flag[k] <= 0)
            {
                ++used;
                inside += place(l.Column[k]) / kSolveDomainDisks == domain;
            }
    }
    return used > 0 ? static_cast<double>(inside) / static_cast<double>(used) : 1.0;
}

// The used entries of the row at position i that the layout leaves out.
int32_t UnheldEntries(const CKernelArrays& s, int64_t i)
{
    const int32_t* const position = s.m_SolvePosition.data();
    const int64_t domain = i / kSolveDomainDisks;
    int32_t unheld = 0;
    for (const CEntryList& l : {PairList(s, s.m_SolveOrder[i]), MirrorList(s, s.m_SolveOrder[i])})
        for (int32_t k = l.Begin; k < l.End; ++k)
            if (l.Flag[k] <= 0)
            {
                const int32_t j = position[l.Column[k]];
                unheld += j / kSolveDomainDisks != domain && EntryPart(s, i, j) == 2;
            }
    return unheld;
}

// Marks every row of domain d for rebuilding.
void MarkDomainRows(CKernelArrays& s, int64_t d)
{
    int64_t begin, end;
    DomainRange(s, d, begin, end);
    for (int64_t i = begin; i < end; ++i)
        s.m_SolveRowChanged[static_cast<size_t>(s.m_SolveOrder[i])] |= kSolveRowEntriesChanged;
}

// The lowest colour that none of domain d's noted neighbours nor domain other has; -1 when all are
// taken.
int32_t FreeColour(const CKernelArrays& s, int64_t d, int64_t other)
{
    const int32_t* const colour = s.m_SolveDomainColour.data();
    unsigned taken = 1u << colour[other];
    const int32_t* const neighbours = s.m_SolveDomainNeighbours.data() + d * kSolveDomainNeighbourSlots;
    for (int32_t m = 0; m < s.m_SolveDomainNeighbourCount[d]; ++m)
        taken |= 1u << colour[neighbours[m]];
    for (int32_t c = 0; c < kSolveMaximumColours; ++c)
        if (!(taken & (1u << c)))
            return c;
    return -1;
}

// Makes the layout hold the couplings between domains a and b: each notes the other, and where
// they share a colour, b (else a) takes the lowest colour none of its neighbours has, and the rows
// of the recoloured domain and of its neighbours are marked for rebuilding (the order of their
// entries to it turns). Nothing changes where a list is full or every colour is taken: the
// couplings stay left out. Returns whether a domain took a new colour.
bool HoldCoupling(CKernelArrays& s, int64_t a, int64_t b)
{
    int32_t* const count = s.m_SolveDomainNeighbourCount.data();
    const bool aListed = Listed(s, a, b), bListed = Listed(s, b, a);
    if ((!aListed && count[a] >= kSolveDomainNeighbourSlots) || (!bListed && count[b] >= kSolveDomainNeighbourSlots))
        return false;
    int32_t* const colour = s.m_SolveDomainColour.data();
    int64_t recoloured = -1;
    int32_t to = -1;
    if (colour[a] == colour[b])
    {
        for (const int64_t d : {b, a})
            if ((to = FreeColour(s, d, d == a ? b : a)) >= 0)
            {
                recoloured = d;
                break;
            }
        if (recoloured < 0)
            return false;
    }
    if (!aListed)
        s.m_SolveDomainNeighbours[a * kSolveDomainNeighbourSlots + count[a]++] = static_cast<int32_t>(b);
    if (!bListed)
        s.m_SolveDomainNeighbours[b * kSolveDomainNeighbourSlots + count[b]++] = static_cast<int32_t>(a);
    if (recoloured < 0)
        return false;
    colour[recoloured] = to;
    MarkDomainRows(s, recoloured);
    const int32_t* const neighbours = s.m_SolveDomainNeighbours.data() + recoloured * kSolveDomainNeighbourSlots;
    for (int32_t m = 0; m < count[recoloured]; ++m)
        MarkDomainRows(s, neighbours[m]);
    return true;
}

// A later pass: the couplings its rebuilt rows add that the layout leaves out (domains noted in
// m_SolveDomainUnheld) are held where the lists and colours allow, in domain and row order, so the
// layout depends on the system alone. True when rows were marked for rebuilding beyond the
// open-close kernels' own.
bool HoldAddedCouplings(CKernelArrays& s, int64_t domains)
{
    const int32_t* const position = s.m_SolvePosition.data();
    bool recoloured = false;
    for (int64_t d = 0; d < domains; ++d)
    {
        if (s.m_SolveDomainUnheld[d] == 0)
            continue;
        int64_t begin, end;
        DomainRange(s, d, begin, end);
        for (int64_t i = begin; i < end; ++i)
        {
            if (!(s.m_SolveRowChanged[s.m_SolveOrder[i]] & kSolveRowEntriesChanged))
                continue;
            for (const CEntryList& l : {PairList(s, s.m_SolveOrder[i]), MirrorList(s, s.m_SolveOrder[i])})
                for (int32_t k = l.Begin; k < l.End; ++k)
                {
                    if (l.Flag[k] > 0)
                        continue;
                    const int32_t j = position[l.Column[k]];
                    if (j / kSolveDomainDisks != d && EntryPart(s, i, j) == 2)
                        recoloured = HoldCoupling(s, d, j / kSolveDomainDisks) || recoloured;
                }
        }
    }
    if (recoloured)
        s.m_SolveColourCount = ListColours(s, domains);
    return recoloured;
}

// Room at the end of the compact rows for the rows of domain d marked for rebuilding.
int64_t ChangedRowsRoom(const CKernelArrays& s, int64_t d)
{
    int64_t begin, end, room = 0;
    DomainRange(s, d, begin, end);
    for (int64_t i = begin; i < end; ++i)
        if (s.m_SolveRowChanged[s.m_SolveOrder[i]])
            room += RowRoom(s, s.m_SolveOrder[i]);
    return room;
}

// The positions of the disks the clusters moved inside their domains, and whether any cluster holds
// more than one disk.
void PlaceClusters(CKernelArrays& s)
{
    bool clustered = false;
    for (int64_t k = 0; k < s.d_DiskCount; ++k)
    {
        s.m_SolvePosition[static_cast<size_t>(s.m_SolveOrder[k])] = static_cast<int32_t>(k);
        clustered = clustered || s.m_SolveClusterSize[static_cast<size_t>(k)] > 1;
    }
    s.m_SolveClustered = clustered;
}

} // namespace

void OrderDisks(CKernelArrays& s)
{
    const int64_t n = s.d_DiskCount;
    const auto count = static_cast<size_t>(n);
    s.m_SolveOrder.resize(count);
    s.m_SolvePosition.resize(count);
    s.m_SolveOrderKeys.resize(count);
    // One domain has no patch to make compact, and where the disks' own order already keeps most
    // couplings inside their domains, it stays.
    const double ownShare = DomainCouplingShare(s, [](int64_t i) { return i; });
    if (n <= kSolveDomainDisks || ownShare >= kSolveOwnOrderShare)
    {
        for (int64_t i = 0; i < n; ++i)
            s.m_SolveOrder[static_cast<size_t>(i)] = s.m_SolvePosition[static_cast<size_t>(i)] =
                static_cast<int32_t>(i);
        return;
    }
    // The square around the disks' centres (a centre that is not finite takes the first cell).
    double left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;
    bool found = false;
    for (int64_t i = 0; i < n; ++i)
    {
        const double x = s.d_DiskX[i], y = s.d_DiskY[i];
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        left = found ? std::min(left, x) : x;
        right = found ? std::max(right, x) : x;
        bottom = found ? std::min(bottom, y) : y;
        top = found ? std::max(top, y) : y;
        found = true;
    }
    const double side = std::max(right - left, top - bottom);
    const double scale = side > 0.0 ? 65535.0 / side : 0.0;
    const auto cell = [scale](double v, double from) {
        const double c = (v - from) * scale;
        return c >= 0.0 ? static_cast<uint32_t>(std::min(c, 65535.0)) : 0u;
    };
    // Ties keep the disks' own order: the place fills the high half of the key, the disk the low.
    for (int64_t i = 0; i < n; ++i)
        s.m_SolveOrderKeys[static_cast<size_t>(i)] =
            HilbertPlace(cell(s.d_DiskX[i], left), cell(s.d_DiskY[i], bottom)) << 32 | static_cast<uint64_t>(i);
    std::sort(s.m_SolveOrderKeys.begin(), s.m_SolveOrderKeys.end());
    int32_t* const order = s.m_SolveOrder.data();
    for (int64_t k = 0; k < n; ++k)
        order[k] = static_cast<int32_t>(s.m_SolveOrderKeys[static_cast<size_t>(k)] & 0xffffffffu);
    // The curve picks each domain's disks; inside a domain they keep their own order, so the disks'
    // arrays are read in runs where the model numbers its disks by place (as a generated pile does).
    for (int64_t begin = 0; begin < n; begin += kSolveDomainDisks)
        std::sort(order + begin, order + std::min(n, begin + kSolveDomainDisks));
    for (int64_t k = 0; k < n; ++k)
        s.m_SolvePosition[static_cast<size_t>(order[k])] = static_cast<int32_t>(k);
}

void BuildCompactRow(CKernelArrays& s, int64_t i, int64_t start)
{
    constexpr int32_t kCachedParts = 32;
    const int32_t* const position = s.m_SolvePosition.data();
    const CEntryList lists[2] = {PairList(s, s.m_SolveOrder[i]), MirrorList(s, s.m_SolveOrder[i])};
    uint8_t parts[kCachedParts];
    int32_t count[4] = {0, 0, 0, 0}, used = 0;
    const int64_t domain = i / kSolveDomainDisks;
    int64_t lastLeftOut = domain;
    for (const CEntryList& l : lists)
        for (int32_t k = l.Begin; k < l.End; ++k)
            if (l.Flag[k] <= 0)
            {
                const int32_t j = position[l.Column[k]];
                const int part = EntryPart(s, i, j);
                if (used < kCachedParts)
                    parts[used] = static_cast<uint8_t>(part);
                ++used;
                ++count[part];
                const int64_t other = j / kSolveDomainDisks;
                if (part == 2 && other != lastLeftOut)
                {
                    NoteLeftOut(s, domain, other);
                    lastLeftOut = other;
                }
            }
    // The cluster's own entries first, then before i, after i and left out.
    const int64_t own = count[3];
    int64_t next[4] = {start + own, start + own + count[0], start + own + count[0] + count[1], start};
    CSolveEntry* const entries = s.m_SolveEntries.data();
    int32_t seen = 0;
    for (const CEntryList& l : lists)
        for (int32_t k = l.Begin; k < l.End; ++k)
        {
            if (l.Flag[k] > 0)
                continue;
            const int32_t j = position[l.Column[k]];
            const int part = seen < kCachedParts ? parts[seen] : EntryPart(s, i, j);
            ++seen;
            CSolveEntry& e = entries[next[part]++];
            for (int b = 0; b < 9; ++b)
                e.Block[b] = l.Block[b][k];
            e.Column = j;
            e.Spare = 0;
        }
    const auto inner = static_cast<int32_t>(own) + count[0] + count[1];
    s.m_SolveRows[static_cast<size_t>(i)] = {start, static_cast<int32_t>(own) + count[0], inner, inner + count[2],
                                             count[3]};
}

void LayOutRows(CKernelArrays& s, const CDomainShare& all, CTeamBarrier& barrier, bool reuse)
{
    const int64_t n = s.d_DiskCount;
    const int64_t domains = SolveDomainCount(n);
    // Before the colours exist every thread takes the same contiguous part of all the domains.
    const int64_t firstDomain = domains * all.Thread / all.Team, endDomain = domains * (all.Thread + 1) / all.Team;
    // A new layout groups the clusters (or puts a clustered layout's disks back in their own order).
    const bool cluster = !reuse && (ClusterDisks(s) > 1 || s.m_SolveClustered);
    for (int64_t d = firstDomain; d < endDomain; ++d)
    {
        if (!reuse)
        {
            if (cluster)
                FormDomainClusters(s, d);
            s.m_SolveDomainStart[d + 1] = ScanDomain(s, d);
            continue;
        }
        int64_t begin, end, room = 0;
        int32_t unheld = 0;
        DomainRange(s, d, begin, end);
        for (int64_t i = begin; i < end; ++i)
        {
            const uint8_t changed = s.m_SolveRowChanged[s.m_SolveOrder[i]];
            if (changed)
                room += RowRoom(s, s.m_SolveOrder[i]);
            if (changed & kSolveRowEntriesChanged)
                unheld += UnheldEntries(s, i);
        }
        s.m_SolveDomainMoved[d] = room;
        s.m_SolveDomainUnheld[d] = unheld;
    }
    barrier.Wait(all.Team);
    if (all.Thread == 0)
    {
        if (!reuse)
        {
            s.m_SolveDomainStart[0] = 0;
            for (int64_t d = 0; d < domains; ++d)
                s.m_SolveDomainStart[d + 1] += s.m_SolveDomainStart[d];
            s.m_SolveEntriesEnd = s.m_SolveDomainStart[domains];
            if (cluster)
                PlaceClusters(s);
            s.m_SolveColourCount = ColourDomains(s, domains);
            // Runs where the model finds them no slower: their domains also stay together.
            s.m_SolveRunShares = all.Team > 1 && SweepSpan(s, all.Team, true) <= SweepSpan(s, all.Team, false);
            s.m_SolveRowsBuilt = n;
        }
        else
        {
            if (std::any_of(s.m_SolveDomainUnheld.begin(), s.m_SolveDomainUnheld.begin() + domains,
                            [](int32_t unheld) { return unheld > 0; }) &&
                HoldAddedCouplings(s, domains))
                for (int64_t d = 0; d < domains; ++d)
                    s.m_SolveDomainMoved[d] = ChangedRowsRoom(s, d);
            for (int64_t d = 0; d < domains; ++d)
            {
                const int64_t room = s.m_SolveDomainMoved[d];
                s.m_SolveDomainMoved[d] = s.m_SolveEntriesEnd;
                s.m_SolveEntriesEnd += room;
            }
        }
        const auto needed = static_cast<size_t>(s.m_SolveEntriesEnd);
        if (s.m_SolveEntries.size() < needed)
            s.m_SolveEntries.resize(needed + needed / 4);
    }
    barrier.Wait(all.Team);
}

} // namespace DiskDDASolver::SolveDetail
