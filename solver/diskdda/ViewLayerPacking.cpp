// Packing of the view layers: colour-bar ranges, disks, lines, bonds, micro-cracks and bolts.
#include "ViewLayerPacking.h"

#include <algorithm>
#include <cmath>

namespace DiskDDASolver
{

namespace
{

// Items below which a packing loop runs on the calling thread: a team costs more than it saves.
constexpr long long kPackingParallelMinimum = 4096;

// Running minimum and maximum of the six quantities; the first value initialises each pair.
class CRangeAccumulator
{
public:
    // Feeds one disk into the range. Speed is computed from the doubles in both modes;
    // squaresFromFloats only decides whether the displacement length comes from the rounded
    // components or from the unrounded ones, which can differ in the last digits.
    void Add(double vx, double vy, double dx, double dy, bool squaresFromFloats)
    {
        const float fvx = static_cast<float>(vx), fvy = static_cast<float>(vy);
        const float fdx = static_cast<float>(dx), fdy = static_cast<float>(dy);
        const double v2 = vx * vx + vy * vy;
        const double d2 =
            squaresFromFloats ? static_cast<double>(fdx) * fdx + static_cast<double>(fdy) * fdy : dx * dx + dy * dy;
        const float values[6] = {fvx, fvy, static_cast<float>(std::sqrt(v2)),
                                 fdx, fdy, static_cast<float>(std::sqrt(d2))};
        // Quantity q owns the pair 2q (minimum) and 2q + 1 (maximum), so the speed at q = 2 lands
        // in entries 4 and 5. The order of values must therefore match the order documented for
        // ColorBarRange.
        for (int q = 0; q < 6; ++q)
        {
            float& lo = m_range[2 * q];
            float& hi = m_range[2 * q + 1];
            // The first disk overwrites the zeros the range starts with. Otherwise, velocities
            // between 3 and 5 would report a minimum of 0.
            if (m_empty || values[q] < lo)
                lo = values[q];
            if (m_empty || values[q] > hi)
                hi = values[q];
        }
        // Cleared only after all six quantities, since each of them needs the first-value
        // treatment.
        m_empty = false;
    }
    ColorBarRange Range() const { return m_range; }

private:
    ColorBarRange m_range{};
    bool m_empty = true;
};

using ViewLayerLayout::PutSegment;

// Per-disk first element of a list layout: the running sum of the counts before each disk.
template <class CountOf> std::vector<std::size_t> Offsets(int diskCount, CountOf countOf)
{
    // One entry more than there are disks: the last one is the total, which callers use to size
    // their output. Counts 2, 0, 3 give 0, 2, 2, 5, so disk 2 fills elements 2 to 4.
    std::vector<std::size_t> start(static_cast<std::size_t>(diskCount) + 1, 0);
    // A negative count is taken as 0, which keeps the sums from ever decreasing. The loop is
    // serial because each entry builds on the one before.
    for (int i = 0; i < diskCount; ++i)
        start[i + 1] = start[i] + static_cast<std::size_t>(std::max(0, countOf(i)));
    return start;
}

// Shared by the fixed and movable lines of a loaded task. Element k is line k, so the drawing
// order is the record order and iterations never touch each other's floats.
template <class Line> void PackLines(const std::vector<Line>& lines, std::vector<float>& out)
{
    const long long n = static_cast<long long>(lines.size());
    out.resize(static_cast<std::size_t>(n) * kSegmentFloats);
#pragma omp parallel for schedule(static) if (n > kPackingParallelMinimum)
    for (long long k = 0; k < n; ++k)
    {
        const Line& l = lines[k];
        PutSegment(&out[k * kSegmentFloats], l.X1, l.Y1, l.X2, l.Y2, l.GroupId, l.Selected);
    }
}

} // namespace

// Runs serially, as every disk updates the same accumulator. Displacement is the current position
// minus the reference position.
ColorBarRange RunningColorBarRange(const CProcessDiskArrays& d)
{
    CRangeAccumulator acc;
    for (std::size_t i = 0; i < d.DiskX.size(); ++i)
        acc.Add(d.DiskVelocityX[i], d.DiskVelocityY[i], d.DiskX[i] - d.DiskReferenceX[i],
                d.DiskY[i] - d.DiskReferenceY[i], true);
    return acc.Range();
}

// Writes one element per disk at i * kDiskFloats. The value order has to stay the same as in
// PackLoadedDisks, which fills the same layout from the task records.
void PackRunningDisks(const CProcessDiskArrays& d, std::vector<float>& out)
{
    const long long n = static_cast<long long>(d.DiskX.size());
    out.resize(static_cast<std::size_t>(n) * kDiskFloats);
#pragma omp parallel for schedule(static) if (n > kPackingParallelMinimum)
    for (long long i = 0; i < n; ++i)
    {
        float* e = &out[i * kDiskFloats];
        e[0] = static_cast<float>(d.DiskX[i]);
        e[1] = static_cast<float>(d.DiskY[i]);
        e[2] = static_cast<float>(d.DiskRadius[i]);
        e[3] = static_cast<float>(d.DiskVelocityX[i]);
        e[4] = static_cast<float>(d.DiskVelocityY[i]);
        // The subtraction is done in double before narrowing. Near 1000 neighbouring floats are
        // about 0.00006 apart, so a displacement of 0.00001 would vanish if the positions were
        // rounded first.
        e[5] = static_cast<float>(d.DiskX[i] - d.DiskReferenceX[i]);
        e[6] = static_cast<float>(d.DiskY[i] - d.DiskReferenceY[i]);
        // A float holds whole numbers exactly up to 16777216; larger group ids may be rounded.
        e[7] = static_cast<float>(d.DiskGroupId[i]);
        e[8] = static_cast<float>(d.DiskSelected[i]);
    }
}

void PackRunningMovableLines(std::span<const CProcessMovableLine> lines, double time, double cax2, double cay2,
                             std::vector<float>& out)
{
    const long long n = static_cast<long long>(lines.size());
    out.resize(static_cast<std::size_t>(n) * kSegmentFloats);
#pragma omp parallel for schedule(static) if (n > kPackingParallelMinimum)
    for (long long k = 0; k < n; ++k)
    {
        const CProcessMovableLine& l = lines[k];
        // With StartTime 1 and EndTime 3 the line is active at time 1 and no longer at time 3.
        const bool active = !(l.StartTime > time || time >= l.EndTime);
        if (active)
            PutSegment(&out[k * kSegmentFloats], l.X1, l.Y1, l.X2, l.Y2, l.GroupId, l.Selected);
        else
            PutSegment(&out[k * kSegmentFloats], cax2, cay2, cax2, cay2, l.GroupId, l.Selected);
    }
}

// Works in two passes: the bond counts fix where each disk's elements begin, then the disks are
// filled in parallel without sharing any element. Each element holds the owner's circle, the
// partner's circle and six owner values, twelve floats in all.
void PackRunningBonds(const CProcessDiskArrays& d, const CProcessBondArrays& b, std::vector<float>& out)
{
    const int n = static_cast<int>(d.DiskX.size());
    const std::vector<std::size_t> start = Offsets(n, [&](int i) { return b.DiskBondCount[i]; });
    out.resize(start[n] * kBondFloats);
#pragma omp parallel for schedule(dynamic, 64) if (n > kPackingParallelMinimum)
    // Work per disk varies with its bond count, so chunks of 64 disks are handed out as threads
    // become free.
    for (int i = 0; i < n; ++i)
    {
        // Pointer arithmetic instead of &out[...]: when the last disks have no bonds, their offset
        // equals the size of out, where indexing would be out of range. The pointer is then formed
        // but not written through.
        float* e = out.data() + start[i] * kBondFloats;
        const int first = b.DiskBondStart[i];
        // The length comes from the offsets and not from DiskBondCount, so a negative count gives
        // no iterations, in step with the room reserved.
        for (std::size_t k = 0; k < start[i + 1] - start[i]; ++k, e += kBondFloats)
        {
            int j = b.BondOtherDisk[first + k];
            // A partner index outside the disks falls back to the owner. The bond becomes a
            // zero-length element instead of being dropped, because its slot is already counted.
            if (j < 0 || j >= n)
                j = i;
            const float owner[6] = {static_cast<float>(d.DiskVelocityX[i]),
                                    static_cast<float>(d.DiskVelocityY[i]),
                                    static_cast<float>(d.DiskX[i] - d.DiskReferenceX[i]),
                                    static_cast<float>(d.DiskY[i] - d.DiskReferenceY[i]),
                                    static_cast<float>(d.DiskGroupId[i]),
                                    static_cast<float>(d.DiskSelected[i])};
            e[0] = static_cast<float>(d.DiskX[i]);
            e[1] = static_cast<float>(d.DiskY[i]);
            e[2] = static_cast<float>(d.DiskRadius[i]);
            e[3] = static_cast<float>(d.DiskX[j]);
            e[4] = static_cast<float>(d.DiskY[j]);
            e[5] = static_cast<float>(d.DiskRadius[j]);
            std::copy(owner, owner + 6, e + 6);
        }
    }
}

// Uses the same count-then-fill scheme as the bonds. The disk count is passed in, and
// DiskCrackCount and DiskCrackStart must have at least that many entries.
void PackRunningMicroCracks(const CProcessCrackArrays& c, int diskCount, std::vector<float>& out)
{
    const std::vector<std::size_t> start = Offsets(diskCount, [&](int i) { return c.DiskCrackCount[i]; });
    out.resize(start[diskCount] * kMicroCrackFloats);
#pragma omp parallel for schedule(dynamic, 64) if (diskCount > kPackingParallelMinimum)
    for (int i = 0; i < diskCount; ++i)
    {
        float* e = out.data() + start[i] * kMicroCrackFloats;
        const int first = c.DiskCrackStart[i];
        for (std::size_t k = 0; k < start[i + 1] - start[i]; ++k, e += kMicroCrackFloats)
        {
            // Cracks of one disk lie consecutively from DiskCrackStart, so m indexes the per-crack
            // arrays directly.
            const std::size_t m = first + k;
            e[0] = static_cast<float>(c.CrackType[m]);
            e[1] = static_cast<float>(c.CrackX1[m]);
            e[2] = static_cast<float>(c.CrackY1[m]);
            e[3] = static_cast<float>(c.CrackX2[m]);
            e[4] = static_cast<float>(c.CrackY2[m]);
        }
    }
}

// Sorting the segments into two index lists first gives every one a fixed output slot, so both
// loops can run in parallel. States 0, -1, 2 give intact {0, 2} and broken {1}: elements 0 and 1
// are the intact ones, 2 and 3 the two pieces of segment 1.
void PackRunningBolts(const CProcessBoltArrays& b, std::vector<float>& out)
{
    std::vector<int> intact, broken;
    // A negative state marks a broken segment; zero counts as intact.
    for (std::size_t s = 0; s < b.BoltSegmentState.size(); ++s)
        (b.BoltSegmentState[s] >= 0 ? intact : broken).push_back(static_cast<int>(s));
    const long long ni = static_cast<long long>(intact.size()), nb = static_cast<long long>(broken.size());
    out.resize(static_cast<std::size_t>(ni + 2 * nb) * kSegmentFloats);
#pragma omp parallel for schedule(static) if (ni > kPackingParallelMinimum)
    for (long long k = 0; k < ni; ++k)
    {
        const int s = intact[k];
        // Process bolts get group 1 and flag 1 throughout, whereas PackLoadedBolts takes both from
        // the records.
        PutSegment(&out[k * kSegmentFloats], b.BoltSegmentEnd1X[s], b.BoltSegmentEnd1Y[s], b.BoltSegmentEnd2X[s],
                   b.BoltSegmentEnd2Y[s], 1.0, 1.0);
    }
#pragma omp parallel for schedule(static) if (nb > kPackingParallelMinimum)
    for (long long k = 0; k < nb; ++k)
    {
        const int s = broken[k];
        // Broken segments start after the ni intact ones and take two elements each, so number k
        // begins at ni + 2k.
        float* e = &out[(ni + 2 * k) * kSegmentFloats];
        // Each piece runs from an original end to its own break point, leaving whatever gap lies
        // between piece 1 and piece 2 undrawn.
        PutSegment(e, b.BoltSegmentEnd1X[s], b.BoltSegmentEnd1Y[s], b.BoltSegmentPiece1X[s], b.BoltSegmentPiece1Y[s],
                   1.0, 1.0);
        PutSegment(e + kSegmentFloats, b.BoltSegmentEnd2X[s], b.BoltSegmentEnd2Y[s], b.BoltSegmentPiece2X[s],
                   b.BoltSegmentPiece2Y[s], 1.0, 1.0);
    }
}

// Displacements are stored in the records, so no reference position is involved, and their squares
// are summed in double.
ColorBarRange LoadedColorBarRange(const CTaskModel& task)
{
    CRangeAccumulator acc;
    for (const CTaskDisk& t : task.TaskDisks)
        acc.Add(t.InitVelocityX, t.InitVelocityY, t.InitDisplacementX, t.InitDisplacementY, false);
    return acc.Range();
}

void PackLoadedDisks(const CTaskModel& task, std::vector<float>& out)
{
    const long long n = task.TaskDiskCount();
    out.resize(static_cast<std::size_t>(n) * kDiskFloats);
#pragma omp parallel for schedule(static) if (n > kPackingParallelMinimum)
    for (long long i = 0; i < n; ++i)
    {
        const CTaskDisk& t = task.TaskDisks[i];
        // Values are collected as doubles in layout order and narrowed in one loop; the order must
        // match PackRunningDisks.
        const double values[kDiskFloats] = {t.X,
                                            t.Y,
                                            t.Radius,
                                            t.InitVelocityX,
                                            t.InitVelocityY,
                                            t.InitDisplacementX,
                                            t.InitDisplacementY,
                                            static_cast<double>(t.GroupId),
                                            static_cast<double>(t.Selected)};
        for (int v = 0; v < kDiskFloats; ++v)
            out[i * kDiskFloats + v] = static_cast<float>(values[v]);
    }
}

// Draws the rectangle's four edges as separate segments, in the order y = CAY1, x = CAX2, y =
// CAY2, x = CAX1, all with group 0 and flag 0.
void PackCalculationArea(const CTaskSettings& s, std::vector<float>& out)
{
    out.resize(4 * kSegmentFloats);
    PutSegment(&out[0], s.CAX1, s.CAY1, s.CAX2, s.CAY1, 0, 0);
    // The literal offsets 6, 12 and 18 rely on a segment taking six floats; they must follow any
    // change of kSegmentFloats.
    PutSegment(&out[6], s.CAX2, s.CAY1, s.CAX2, s.CAY2, 0, 0);
    PutSegment(&out[12], s.CAX1, s.CAY2, s.CAX2, s.CAY2, 0, 0);
    PutSegment(&out[18], s.CAX1, s.CAY1, s.CAX1, s.CAY2, 0, 0);
}

void PackLoadedFixedLines(const CTaskModel& task, std::vector<float>& out) { PackLines(task.TaskFixedLines, out); }

// No activity times are checked here, so every movable line appears at its stored end points,
// unlike in PackRunningMovableLines.
void PackLoadedMovableLines(const CTaskModel& task, std::vector<float>& out) { PackLines(task.TaskMovableLines, out); }

void PackLoadedBonds(const CTaskModel& task, std::vector<float>& out)
{
    const int n = task.TaskDiskCount();
    // The counts come from the same Bonds lists that are walked below, so each disk writes exactly
    // the elements reserved for it.
    const std::vector<std::size_t> start =
        Offsets(n, [&](int i) { return static_cast<int>(task.TaskDisks[i].Bonds.size()); });
    out.resize(start[n] * kBondFloats);
#pragma omp parallel for schedule(dynamic, 64) if (n > kPackingParallelMinimum)
    for (int i = 0; i < n; ++i)
    {
        const CTaskDisk& a = task.TaskDisks[i];
        float* e = out.data() + start[i] * kBondFloats;
        for (const CTaskBond& bond : a.Bonds)
        {
            const int j = bond.OtherDisk;
            // Binding b to the owner itself gives both circles the same position and radius.
            const CTaskDisk& b = j >= 0 && j < n ? task.TaskDisks[j] : a;
            const double values[kBondFloats] = {a.X,
                                                a.Y,
                                                a.Radius,
                                                b.X,
                                                b.Y,
                                                b.Radius,
                                                a.InitVelocityX,
                                                a.InitVelocityY,
                                                a.InitDisplacementX,
                                                a.InitDisplacementY,
                                                static_cast<double>(a.GroupId),
                                                static_cast<double>(a.Selected)};
            for (int v = 0; v < kBondFloats; ++v)
                e[v] = static_cast<float>(values[v]);
            // Moves on within this disk's own range; the next disk recomputes its start, so no
            // position is carried between iterations.
            e += kBondFloats;
        }
    }
}

// Follows PackLoadedBonds, with the counts taken from each disk's MicroCracks list.
void PackLoadedMicroCracks(const CTaskModel& task, std::vector<float>& out)
{
    const int n = task.TaskDiskCount();
    const std::vector<std::size_t> start =
        Offsets(n, [&](int i) { return static_cast<int>(task.TaskDisks[i].MicroCracks.size()); });
    out.resize(start[n] * kMicroCrackFloats);
#pragma omp parallel for schedule(dynamic, 64) if (n > kPackingParallelMinimum)
    for (int i = 0; i < n; ++i)
    {
        float* e = out.data() + start[i] * kMicroCrackFloats;
        for (const CTaskMicroCrack& c : task.TaskDisks[i].MicroCracks)
        {
            e[0] = static_cast<float>(c.CrackType);
            e[1] = static_cast<float>(c.X1);
            e[2] = static_cast<float>(c.Y1);
            e[3] = static_cast<float>(c.X2);
            e[4] = static_cast<float>(c.Y2);
            e += kMicroCrackFloats;
        }
    }
}

// Carried-over segment values: [3], [4] end 1; [5], [6] end 2; [7], [8] piece 1; [9], [10] piece 2.
void PackLoadedBolts(const CTaskModel& task, std::vector<float>& out)
{
    std::vector<int> intact, broken;
    // A negative BoltCode marks a broken carried-over segment, matching the state test in
    // PackRunningBolts.
    for (int k = 0; k < task.TaskOldBoltCount(); ++k)
        (task.TaskOldBolts[k].BoltCode >= 0 ? intact : broken).push_back(k);
    const long long nt = task.TaskBoltCount();
    const long long ni = static_cast<long long>(intact.size()), nb = static_cast<long long>(broken.size());
    // Three consecutive blocks. With 2 task bolts, 1 intact and 2 broken segments there are 2 + 1
    // + 4 = 7 elements.
    out.resize(static_cast<std::size_t>(nt + ni + 2 * nb) * kSegmentFloats);
#pragma omp parallel for schedule(static) if (nt > kPackingParallelMinimum)
    for (long long k = 0; k < nt; ++k)
    {
        const CTaskBolt& b = task.TaskBolts[k];
        PutSegment(&out[k * kSegmentFloats], b.X1, b.Y1, b.X2, b.Y2, b.GroupId, b.Selected);
    }
#pragma omp parallel for schedule(static) if (ni > kPackingParallelMinimum)
    for (long long k = 0; k < ni; ++k)
    {
        const CTaskOldBolt& o = task.TaskOldBolts[intact[k]];
        const auto& v = o.SegmentValues;
        PutSegment(&out[(nt + k) * kSegmentFloats], v[3], v[4], v[5], v[6], o.GroupId, o.Selected);
    }
#pragma omp parallel for schedule(static) if (nb > kPackingParallelMinimum)
    for (long long k = 0; k < nb; ++k)
    {
        const CTaskOldBolt& o = task.TaskOldBolts[broken[k]];
        const auto& v = o.SegmentValues;
        // In that example the second broken segment (k = 1) starts at element 2 + 1 + 2 = 5 and
        // also fills 6.
        float* e = &out[(nt + ni + 2 * k) * kSegmentFloats];
        PutSegment(e, v[3], v[4], v[7], v[8], o.GroupId, o.Selected);
        PutSegment(e + kSegmentFloats, v[5], v[6], v[9], v[10], o.GroupId, o.Selected);
    }
}

} // namespace DiskDDASolver
