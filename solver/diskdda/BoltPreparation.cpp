// Rock-bolt preparation: old segments re-anchored, new bolts cut, segments laid out by link.
#include "BoltPreparation.h"

#include "BoltSegmentation.h"
#include "HostKernelTransfers.h"
#include "SolverTolerances.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace DiskDDASolver
{

// Turns old bolt segments and bolt definitions into per-field arrays and hands them to the
// kernels. A uniform grid over the disk centres, built once, finds the disk under each end of an
// old segment; new bolts are cut elsewhere and appended after the old ones. Segments are then
// stored grouped by their first disk, while a separate list keeps the order along each bolt. The
// disks must stay unchanged while a locator is in use, because it holds a reference to the task
// and indices into its disks.
CBoltDiskLocator::CBoltDiskLocator(const CTaskModel& task) : m_task(task)
{
    const std::int64_t n = task.TaskDiskCount();
    if (n == 0)
        return;
    double minX = task.TaskDisks[0].X, maxX = minX, minY = task.TaskDisks[0].Y, maxY = minY, maxR = 0;
    for (const CTaskDisk& d : task.TaskDisks)
    {
        minX = std::min(minX, d.X), maxX = std::max(maxX, d.X);
        minY = std::min(minY, d.Y), maxY = std::max(maxY, d.Y);
        maxR = std::max(maxR, d.Radius);
    }
    // A containing disk's centre lies within sqrt(r² + 1e-8) of the point: one cell around it.
    m_cellSize = std::max(std::sqrt(maxR * maxR + 1e-8) * 1.000001, kMinimumBoltCellSize);
    // The box spans disk centres, not rims. If it is not finite, the function returns with
    // m_cellDisks still empty, and queries take that as no disk found.
    const double width = maxX - minX, height = maxY - minY;
    if (!std::isfinite(width) || !std::isfinite(height) || !std::isfinite(maxR))
        return; // no grid: no point lies in a disk
    // Sparse disks: larger cells, so the grid never has more than about 4 cells per disk.
    while ((width / m_cellSize + 1) * (height / m_cellSize + 1) > 4.0 * static_cast<double>(n) + 16)
        m_cellSize *= 2;
    m_originX = minX, m_originY = minY;
    m_columns = static_cast<std::int64_t>(width / m_cellSize) + 1;
    m_rows = static_cast<std::int64_t>(height / m_cellSize) + 1;
    // One entry more than there are cells, so that cell c owns the range from m_cellStart[c] to
    // m_cellStart[c + 1], the last cell included.
    m_cellStart.assign(static_cast<std::size_t>(m_columns * m_rows + 1), 0);
    // The clamp keeps a centre on the far edge of the box in the last row or column, should its
    // quotient round up past the grid.
    const auto cellOf = [&](const CTaskDisk& d) {
        const std::int64_t c = static_cast<std::int64_t>((d.X - m_originX) / m_cellSize);
        const std::int64_t r = static_cast<std::int64_t>((d.Y - m_originY) / m_cellSize);
        return std::min(r, m_rows - 1) * m_columns + std::min(c, m_columns - 1);
    };
    // Counts go one slot late so that the running sum turns them into starts: cells with 2, 0 and
    // 3 disks give 0, 2, 0, 3 and then 0, 2, 2, 5.
    for (const CTaskDisk& d : task.TaskDisks)
        ++m_cellStart[static_cast<std::size_t>(cellOf(d) + 1)];
    for (std::size_t c = 1; c < m_cellStart.size(); ++c)
        m_cellStart[c] += m_cellStart[c - 1];
    // A moving write position per cell. Filling in ascending disk index leaves each cell sorted,
    // which the early exit in FirstDiskContaining relies on.
    std::vector<std::int32_t> fill(m_cellStart.begin(), m_cellStart.end() - 1);
    m_cellDisks.resize(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i)
        m_cellDisks[static_cast<std::size_t>(fill[static_cast<std::size_t>(cellOf(task.TaskDisks[i]))]++)] = i;
}

// Searches the 3 by 3 block of cells around the point and keeps the lowest disk index found. The
// block is enough because a cell is at least as wide as the reach of the largest disk.
std::int32_t CBoltDiskLocator::FirstDiskContaining(double x, double y) const
{
    if (m_cellDisks.empty() || !std::isfinite(x) || !std::isfinite(y))
        return -2;
    // The range test is done on doubles, before the integer conversion, since a far-off point
    // could overflow it. One cell outside the grid is still accepted, because a disk reaches
    // beyond its centre.
    const double fc = std::floor((x - m_originX) / m_cellSize), fr = std::floor((y - m_originY) / m_cellSize);
    if (fc < -1 || fr < -1 || fc > static_cast<double>(m_columns) || fr > static_cast<double>(m_rows))
        return -2;
    const std::int64_t c0 = static_cast<std::int64_t>(fc), r0 = static_cast<std::int64_t>(fr);
    std::int32_t best = -2;
    for (std::int64_t r = std::max<std::int64_t>(0, r0 - 1); r <= std::min(m_rows - 1, r0 + 1); ++r)
        for (std::int64_t c = std::max<std::int64_t>(0, c0 - 1); c <= std::min(m_columns - 1, c0 + 1); ++c)
        {
            const std::size_t cell = static_cast<std::size_t>(r * m_columns + c);
            for (std::int32_t k = m_cellStart[cell]; k < m_cellStart[cell + 1]; ++k)
            {
                const std::int32_t i = m_cellDisks[static_cast<std::size_t>(k)];
                // Indices ascend within a cell, so from here on this cell cannot improve on the
                // best disk.
                if (best >= 0 && i >= best)
                    break;
                const CTaskDisk& d = m_task.TaskDisks[static_cast<std::size_t>(i)];
                if ((d.X - x) * (d.X - x) + (d.Y - y) * (d.Y - y) <= d.Radius * d.Radius + 1e-8)
                {
                    best = i;
                    break;
                }
            }
        }
    return best;
}

namespace
{

// Unpacks the positional values of a stored segment. The length is recomputed from the two ends,
// and the disks stay at -1 until CarriedOverBolts locates them. The stored code becomes the state,
// so a broken segment keeps its negative sign.
CBoltSegment FromOldSegment(const CTaskOldBolt& o)
{
    const auto& v = o.SegmentValues;
    CBoltSegment s;
    s.InitialLength = v[0], s.Force = v[1], s.Stiffness = v[2];
    s.End1X = v[3], s.End1Y = v[4], s.End2X = v[5], s.End2Y = v[6];
    s.Piece1X = v[7], s.Piece1Y = v[8], s.Piece2X = v[9], s.Piece2Y = v[10];
    s.TotalInitialLength = v[11], s.YieldLength = v[12], s.BreakLength = v[13];
    s.ElasticStiffness = v[14], s.PlasticStiffness = v[15], s.Damping = v[16], s.ValueA = v[17], s.ValueB = v[18];
    s.Length = std::sqrt((s.End2X - s.End1X) * (s.End2X - s.End1X) + (s.End2Y - s.End1Y) * (s.End2Y - s.End1Y));
    s.State = o.BoltCode;
    s.AnchorMode = o.BoltType;
    return s;
}

// Rebuilds the bolt's material entry from one of its segments: the first eight values have named
// fields and the rest go to ExtraParameters, which must have room for them. No line geometry is
// set.
CTaskBolt BoltOfOldSegment(const CTaskOldBolt& o)
{
    CTaskBolt b;
    b.GroupId = o.GroupId;
    b.Selected = 0;
    b.BoltType = o.BoltType;
    const auto& v = o.BoltValues;
    b.Diameter = v[0], b.YoungModulus = v[1], b.PoissonRatio = v[2], b.YieldStrength = v[3];
    b.TensileStrength = v[4], b.UltimateElongation = v[5], b.Prestress = v[6], b.VelocityReductionIndex = v[7];
    std::copy(v.begin() + 8, v.end(), b.ExtraParameters.begin());
    return b;
}

// The kept old segments, grouped by bolt (bolts in order of first appearance, each bolt's
// segments in stored order); adds one SolverBolts entry per old bolt.
std::vector<std::vector<CBoltSegment>> CarriedOverBolts(const CTaskModel& task, std::vector<CTaskBolt>& bolts)
{
    const std::vector<CTaskOldBolt>& old = task.TaskOldBolts;
    const std::int64_t count = static_cast<std::int64_t>(old.size());
    std::vector<CBoltSegment> segments(old.size());
    std::vector<std::int32_t> boltOf(old.size());
    std::unordered_map<int, std::int32_t> boltIndex;
    std::vector<std::size_t> firstSegment;
    for (std::size_t k = 0; k < old.size(); ++k)
    {
        // A broken segment stores the bitwise complement of its bolt code, so both forms must map
        // to one bolt: -4 gives ~(-4) = 3. Unlike a minus sign, the complement also works for bolt
        // 0, which becomes -1.
        const int code = old[k].BoltCode < 0 ? ~old[k].BoltCode : old[k].BoltCode;
        auto [it, added] = boltIndex.try_emplace(code, static_cast<std::int32_t>(firstSegment.size()));
        if (added)
            firstSegment.push_back(k);
        boltOf[k] = it->second;
    }

    const CBoltDiskLocator locator(task);
    // Bytes rather than vector<bool>, whose packed bits would make threads writing neighbouring
    // flags race.
    std::vector<char> lost(old.size(), 0);
#pragma omp parallel for schedule(dynamic, 64)
    // Each iteration writes just its own segment and flag, and the locator is read-only, so the
    // schedule does not affect the result.
    for (std::int64_t k = 0; k < count; ++k)
    {
        CBoltSegment& s = segments[static_cast<std::size_t>(k)];
        s = FromOldSegment(old[static_cast<std::size_t>(k)]);
        s.Disk1 = locator.FirstDiskContaining(s.End1X, s.End1Y);
        s.Disk2 = locator.FirstDiskContaining(s.End2X, s.End2Y);
        lost[static_cast<std::size_t>(k)] = s.Disk1 < 0 || s.Disk2 < 0 || s.Disk1 == s.Disk2;
    }
    // An end-anchored bolt acts as a whole: one lost segment loses all of its segments.
    std::vector<char> wholeBoltLost(firstSegment.size(), 0);
    // Runs serially after the loop, since several segments can set the flag of one bolt. If one of
    // five segments is lost, an end-anchored bolt loses all five and a fully grouted one keeps
    // four.
    for (std::size_t k = 0; k < old.size(); ++k)
        if (lost[k] && segments[k].AnchorMode == 0)
            wholeBoltLost[static_cast<std::size_t>(boltOf[k])] = 1;

    std::vector<std::vector<CBoltSegment>> kept(firstSegment.size());
    for (std::size_t k = 0; k < old.size(); ++k)
        if (!lost[k] && !wholeBoltLost[static_cast<std::size_t>(boltOf[k])])
            kept[static_cast<std::size_t>(boltOf[k])].push_back(segments[k]);
    // A bolt that lost all its segments still gets an entry here, so that bolts and kept stay
    // index for index alike; its range later comes out empty.
    for (std::size_t first : firstSegment)
        bolts.push_back(BoltOfOldSegment(old[first]));
    return kept;
}

// Swapping with a temporary gives the memory back, which clear() would not do. BuildBoltArrays
// calls this first, so its early return leaves no data of an earlier build behind.
void ReleaseBoltArrays(CSolverArrays& a)
{
    a.SolverBoltCount = a.BoltSegmentCount = 0;
    for (auto* v : {&a.BoltSegmentBegin, &a.BoltSegmentEnd, &a.BoltSegmentList, &a.BoltSegmentDisk1,
                    &a.BoltSegmentDisk2, &a.BoltSegmentState, &a.BoltSegmentAnchorMode})
        std::vector<std::int32_t>().swap(*v);
    for (auto* v : {&a.BoltSegmentLength,
                    &a.BoltSegmentInitialLength,
                    &a.BoltSegmentForce,
                    &a.BoltSegmentStiffness,
                    &a.BoltSegmentEnd1X,
                    &a.BoltSegmentEnd1Y,
                    &a.BoltSegmentEnd2X,
                    &a.BoltSegmentEnd2Y,
                    &a.BoltSegmentPiece1X,
                    &a.BoltSegmentPiece1Y,
                    &a.BoltSegmentPiece2X,
                    &a.BoltSegmentPiece2Y,
                    &a.BoltTotalInitialLength,
                    &a.BoltSegmentYieldLength,
                    &a.BoltSegmentBreakLength,
                    &a.BoltSegmentElasticStiffness,
                    &a.BoltSegmentPlasticStiffness,
                    &a.BoltSegmentDamping,
                    &a.BoltSegmentValueA,
                    &a.BoltSegmentValueB})
        std::vector<double>().swap(*v);
    std::vector<CTaskBolt>().swap(a.SolverBolts);
}

// Copies one segment into position p of the field arrays, where p is a position in link order, not
// in bolt order. The arrays must have been sized before.
void WriteSegment(CSolverArrays& a, std::size_t p, const CBoltSegment& s)
{
    a.BoltSegmentLength[p] = s.Length, a.BoltSegmentInitialLength[p] = s.InitialLength;
    a.BoltSegmentForce[p] = s.Force, a.BoltSegmentStiffness[p] = s.Stiffness;
    a.BoltSegmentEnd1X[p] = s.End1X, a.BoltSegmentEnd1Y[p] = s.End1Y;
    a.BoltSegmentEnd2X[p] = s.End2X, a.BoltSegmentEnd2Y[p] = s.End2Y;
    a.BoltSegmentPiece1X[p] = s.Piece1X, a.BoltSegmentPiece1Y[p] = s.Piece1Y;
    a.BoltSegmentPiece2X[p] = s.Piece2X, a.BoltSegmentPiece2Y[p] = s.Piece2Y;
    a.BoltTotalInitialLength[p] = s.TotalInitialLength, a.BoltSegmentYieldLength[p] = s.YieldLength;
    a.BoltSegmentBreakLength[p] = s.BreakLength, a.BoltSegmentElasticStiffness[p] = s.ElasticStiffness;
    a.BoltSegmentPlasticStiffness[p] = s.PlasticStiffness, a.BoltSegmentDamping[p] = s.Damping;
    a.BoltSegmentValueA[p] = s.ValueA, a.BoltSegmentValueB[p] = s.ValueB;
    a.BoltSegmentDisk1[p] = s.Disk1, a.BoltSegmentDisk2[p] = s.Disk2;
    a.BoltSegmentState[p] = s.State, a.BoltSegmentAnchorMode[p] = s.AnchorMode;
}

// Gives the field arrays one zeroed element per segment. BuildBoltArrays writes BoltSegmentList
// and the segment values by index afterwards, so this has to run first.
void SizeFieldArrays(CSolverArrays& a, std::size_t n)
{
#define VOREX_SIZE_SEGMENT_ARRAY(T, Name) a.Name.assign(n, T{});
    VOREX_BOLT_SEGMENT_FIELDS(VOREX_SIZE_SEGMENT_ARRAY)
#undef VOREX_SIZE_SEGMENT_ARRAY
    a.BoltSegmentValueA.assign(n, 0.0);
    a.BoltSegmentValueB.assign(n, 0.0);
}

} // namespace

// Works with two orders: bolt order for the per-bolt ranges, and link order for the field arrays,
// with BoltSegmentList mapping the first to the second. First disks 7, 3, 7, 9, 3 give links 0, 1,
// 0, 2, 1 with starts 0, 2, 4, and the list becomes 0, 2, 1, 4, 3.
void BuildBoltArrays(const CTaskModel& task, CSolverArrays& a, CBoltLinks& links)
{
    ReleaseBoltArrays(a);
    links.Start.clear();
    links.End.clear();

    std::vector<CTaskBolt> bolts;
    std::vector<std::vector<CBoltSegment>> perBolt = CarriedOverBolts(task, bolts);
    for (const CTaskBolt& b : task.TaskBolts)
    {
        // The stored entry keeps the material but drops the line geometry; cutting below therefore
        // works on b, not on entry.
        CTaskBolt entry = b;
        entry.Selected = 0;
        entry.X1 = entry.Y1 = entry.X2 = entry.Y2 = 0;
        entry.NormalX = entry.NormalY = entry.Offset = entry.Length = 0;
        entry.ExtraValues.clear();
        bolts.push_back(entry);
        perBolt.push_back(CutBoltIntoSegments(task, b));
    }

    std::size_t total = 0;
    for (const auto& segments : perBolt)
        total += segments.size();
    // Counts and positions are stored in 32 bits, so a larger total is treated like having no
    // segments: the arrays and links stay empty.
    if (total == 0 || total > static_cast<std::size_t>(INT32_MAX))
        return;

    // Read before the move below, which leaves bolts without dependable contents.
    const std::size_t boltCount = bolts.size();
    a.SolverBolts = std::move(bolts);
    a.SolverBoltCount = static_cast<std::int32_t>(boltCount);
    a.BoltSegmentCount = static_cast<std::int32_t>(total);
    a.BoltSegmentBegin.resize(boltCount);
    a.BoltSegmentEnd.resize(boltCount);
    // Holds pointers into perBolt, which must not be changed until the segments have been written.
    std::vector<const CBoltSegment*> ordered;
    ordered.reserve(total);
    for (std::size_t g = 0; g < boltCount; ++g)
    {
        a.BoltSegmentBegin[g] = static_cast<std::int32_t>(ordered.size());
        for (const CBoltSegment& s : perBolt[g])
            ordered.push_back(&s);
        a.BoltSegmentEnd[g] = static_cast<std::int32_t>(ordered.size());
    }

    // Links: distinct first disks in order of first appearance along the bolt-ordered list.
    std::vector<std::int32_t> linkOfDisk(task.TaskDisks.size(), -1);
    std::vector<std::int32_t> linkOfSegment(total);
    std::vector<std::int32_t> linkSize;
    for (std::size_t e = 0; e < total; ++e)
    {
        // Disk1 is a valid index here: old segments without a disk were dropped, and cut segments
        // take theirs from anchors found in the task.
        std::int32_t& link = linkOfDisk[static_cast<std::size_t>(ordered[e]->Disk1)];
        if (link < 0)
        {
            link = static_cast<std::int32_t>(linkSize.size());
            linkSize.push_back(0);
        }
        ++linkSize[static_cast<std::size_t>(link)];
        linkOfSegment[e] = link;
    }
    links.Start.resize(linkSize.size());
    links.End.resize(linkSize.size());
    std::int32_t next = 0;
    // End starts equal to Start and serves as the write position of its link; the list loop below
    // advances it to one past the link's last segment.
    for (std::size_t m = 0; m < linkSize.size(); ++m)
    {
        links.Start[m] = next;
        next += linkSize[m];
        links.End[m] = links.Start[m];
    }
    SizeFieldArrays(a, total);
    // Walking in bolt order keeps segments of the same link in that order too.
    for (std::size_t e = 0; e < total; ++e)
        a.BoltSegmentList[e] = links.End[static_cast<std::size_t>(linkOfSegment[e])]++;

    const std::int64_t n = static_cast<std::int64_t>(total);
#pragma omp parallel for schedule(dynamic, 256)
    // BoltSegmentList is a permutation of the positions, so no two threads write the same element.
    for (std::int64_t e = 0; e < n; ++e)
        WriteSegment(a, static_cast<std::size_t>(a.BoltSegmentList[static_cast<std::size_t>(e)]),
                     *ordered[static_cast<std::size_t>(e)]);
}

// Having no segments counts as success and leaves the kernel arrays unallocated. Otherwise
// allocation has to come before sending, and a failure of either is passed on to the caller.
bool PrepareBolts(const CTaskModel& task, CSolverArrays& a, CKernelArrays& kernel)
{
    CBoltLinks links;
    BuildBoltArrays(task, a, links);
    if (a.BoltSegmentCount == 0)
        return true;
    if (!AllocateBoltKernelArrays(kernel, a.SolverBoltCount, a.BoltSegmentCount, links.Count()))
        return false;
    CHostBoltArrays h;
#define VOREX_HOST_BOLT_VIEW(T, Name) h.Name = a.Name;
    VOREX_BOLT_FIELDS(VOREX_HOST_BOLT_VIEW)
    VOREX_BOLT_SEGMENT_FIELDS(VOREX_HOST_BOLT_VIEW)
#undef VOREX_HOST_BOLT_VIEW
    h.BoltLinkStart = links.Start, h.BoltLinkEnd = links.End;
    return SendBoltDataToDevice(kernel, h);
}

} // namespace DiskDDASolver
