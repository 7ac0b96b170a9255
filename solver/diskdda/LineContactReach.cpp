// Disk-line contacts a step's solution makes outside the records its solve held, and the copy of
// the records a step taken again starts from.
#include "LineContactReach.h"

#include "KernelParallel.h"
#include "KernelTolerances.h"
#include "LineContactGrid.h"
#include "SolverTolerances.h"

#include <algorithm>
#include <cmath>

namespace DiskDDASolver
{
namespace
{

// Cells of a disk's path above which the fixed-line test of the disk takes every fixed line rather
// than the lines linked to the cells.
constexpr std::int64_t kSweptCellLimit = 64;

struct CSegment
{
    double X1, Y1, X2, Y2;
};

// (P2 - P1) x (c - P1): above 0 on one side of the segment's line, below 0 on the other.
double Side(const CSegment& s, double x, double y) { return (s.X2 - s.X1) * (y - s.Y1) - (s.Y2 - s.Y1) * (x - s.X1); }

// Where the foot of the perpendicular from (x, y) lies along the segment (0 at P1, 1 at P2).
double Foot(const CSegment& s, double x, double y)
{
    const double dx = s.X2 - s.X1, dy = s.Y2 - s.Y1;
    const double l2 = dx * dx + dy * dy;
    return l2 > 0 ? ((x - s.X1) * dx + (y - s.Y1) * dy) / l2 : 0.0;
}

// Penetration of a disk of radius r centred at (x, y) into the segment (its interior, or the nearer
// end point).
double Penetration(const CSegment& s, double x, double y, double r)
{
    const double t = std::clamp(Foot(s, x, y), 0.0, 1.0);
    return r - std::hypot(x - (s.X1 + t * (s.X2 - s.X1)), y - (s.Y1 + t * (s.Y2 - s.Y1)));
}

// The disk moved from (x0, y0), against the segment `before`, to (x1, y1), against `after`.
bool MeetsUnseen(const CSegment& before, const CSegment& after, double x0, double y0, double x1, double y1, double r)
{
    if (Penetration(after, x1, y1, r) > kUnlistedOverlapShare * r)
        return true;
    const double s0 = Side(before, x0, y0), s1 = Side(after, x1, y1);
    if (!((s0 > 0 && s1 < 0) || (s0 < 0 && s1 > 0)))
        return false;
    const double f0 = Foot(before, x0, y0), f1 = Foot(after, x1, y1);
    return (f0 >= 0 && f0 <= 1) || (f1 >= 0 && f1 <= 1);
}

// The squared distance of the point (x, y) from the segment.
double DistanceSquaredToSegment(const CSegment& s, double x, double y)
{
    const double t = std::clamp(Foot(s, x, y), 0.0, 1.0);
    const double ex = x - (s.X1 + t * (s.X2 - s.X1)), ey = y - (s.Y1 + t * (s.Y2 - s.Y1));
    return ex * ex + ey * ey;
}

// How a disk of radius r moving straight from (x0, y0) to (x1, y1) meets a segment on the way:
// its centre's path crosses the segment, or passes closer to it than the radius (by more than
// kUnlistedOverlapShare of it), or neither.
enum class EPathMeeting
{
    None,
    Touches,
    Crosses,
};

EPathMeeting PathMeetsSegment(const CSegment& s, double x0, double y0, double x1, double y1, double r)
{
    const double reach = (1.0 - kUnlistedOverlapShare) * r, reachSquared = reach * reach;
    const CSegment path{x0, y0, x1, y1};
    const double a0 = Side(s, x0, y0), a1 = Side(s, x1, y1);
    const double b0 = Side(path, s.X1, s.Y1), b1 = Side(path, s.X2, s.Y2);
    if (((a0 > 0 && a1 < 0) || (a0 < 0 && a1 > 0)) && ((b0 > 0 && b1 < 0) || (b0 < 0 && b1 > 0)))
        return EPathMeeting::Crosses;
    const bool touches = DistanceSquaredToSegment(s, x0, y0) < reachSquared ||
                         DistanceSquaredToSegment(s, x1, y1) < reachSquared ||
                         DistanceSquaredToSegment(path, s.X1, s.Y1) < reachSquared ||
                         DistanceSquaredToSegment(path, s.X2, s.Y2) < reachSquared;
    return touches ? EPathMeeting::Touches : EPathMeeting::None;
}

template <class Record> bool HasRecord(const std::vector<Record>& list, std::int32_t line)
{
    return std::any_of(list.begin(), list.end(), [line](const Record& c) { return c.LineIndex == line; });
}

} // namespace

bool FixedLineContactUnseen(const CSolverArrays& a, const CLineContactState& state, const CLineSearchReach& reach)
{
    const std::int64_t n = static_cast<std::int64_t>(a.DiskX.size());
    if (a.DiskDisplacementIncrementX.size() < a.DiskX.size() || a.GridRows < 3 || a.GridColumns < 3 ||
        !(a.GridCellSize > 0) || state.FixedLinkRunStart.size() < 2)
        return false;
    const std::int64_t runs = static_cast<std::int64_t>(state.FixedLinkRunStart.size()) - 1;
    const double h = a.GridCellSize;
    const auto row = [&](double y) {
        return std::clamp<std::int64_t>(GridIndexOf(y, a.GridOriginY, h), 1, a.GridRows - 2);
    };
    const auto column = [&](double x) {
        return std::clamp<std::int64_t>(GridIndexOf(x, a.GridOriginX, h), 1, a.GridColumns - 2);
    };
    int unseen = 0;
    const int team = TeamForItems(n);
#pragma omp parallel for schedule(dynamic, 256) reduction(max : unseen) num_threads(team) if (team > 1)
    for (std::int64_t i = 0; i < n; ++i)
    {
        const std::size_t d = static_cast<std::size_t>(i);
        const double r = a.DiskRadius[d];
        const double x0 = a.DiskX[d], y0 = a.DiskY[d];
        const double ux = a.DiskDisplacementIncrementX[d], uy = a.DiskDisplacementIncrementY[d];
        const double x1 = x0 + ux, y1 = y0 + uy;
        if (!std::isfinite(x1) || !std::isfinite(y1))
            continue;
        if (reach.AccumulatedX != nullptr)
        {
            // The farther end of the path from where the disk stood at the search.
            const double ax = reach.AccumulatedX[i], ay = reach.AccumulatedY[i];
            const double ex = ax + ux, ey = ay + uy;
            if (!(std::max(ax * ax + ay * ay, ex * ex + ey * ey) > reach.ToleranceSquared))
                continue;
        }
        // A line the disk meets without a record of it, or crosses while its record stayed open
        // through the passes (they close those the solution leaves the disk in).
        const auto meets = [&](std::int32_t index) {
            const CSolverLine& line = a.SolverLines[static_cast<std::size_t>(index)];
            const CSegment s{line.X1, line.Y1, line.X2, line.Y2};
            const EPathMeeting meeting = PathMeetsSegment(s, x0, y0, x1, y1, r);
            if (meeting == EPathMeeting::None)
                return false;
            const auto& records = state.FixedContacts[d];
            const auto record = std::find_if(records.begin(), records.end(),
                                             [index](const CDiskFixedLineContact& c) { return c.LineIndex == index; });
            return record == records.end() || (meeting == EPathMeeting::Crosses && record->ContactState <= 0);
        };
        // The cells of the box around the disk's path, widened by its radius: a line the disk
        // touches at its end, or crosses on the way, passes through one of them and is linked to it.
        const std::int64_t rowMin = row(std::min(y0, y1) - r), rowMax = row(std::max(y0, y1) + r);
        const std::int64_t columnMin = column(std::min(x0, x1) - r), columnMax = column(std::max(x0, x1) + r);
        bool found = false;
        if ((rowMax - rowMin + 1) * (columnMax - columnMin + 1) > kSweptCellLimit)
        {
            // A path across many cells: every fixed line (a few disks of a step at most).
            for (std::int64_t l = 0; l < static_cast<std::int64_t>(a.SolverLines.size()) && !found; ++l)
                found = a.SolverLines[static_cast<std::size_t>(l)].Length > kZeroLength &&
                        meets(static_cast<std::int32_t>(l));
        }
        else
        {
            for (std::int64_t q = rowMin; q <= rowMax && !found; ++q)
                for (std::int64_t c = columnMin; c <= columnMax && !found; ++c)
                {
                    const std::int64_t cell = q * a.GridColumns + c;
                    // The cell's run of links, if it has one (runs sorted by cell).
                    std::int64_t lo = 0, hi = runs;
                    while (lo < hi)
                    {
                        const std::int64_t mid = (lo + hi) / 2;
                        const std::int64_t first = state.FixedLinkRunStart[static_cast<std::size_t>(mid)];
                        if (state.FixedLineCellLinks[static_cast<std::size_t>(first)].Cell < cell)
                            lo = mid + 1;
                        else
                            hi = mid;
                    }
                    if (lo == runs)
                        continue;
                    const std::int64_t first = state.FixedLinkRunStart[static_cast<std::size_t>(lo)];
                    if (state.FixedLineCellLinks[static_cast<std::size_t>(first)].Cell != cell)
                        continue;
                    const std::int64_t end = state.FixedLinkRunStart[static_cast<std::size_t>(lo) + 1];
                    for (std::int64_t l = first; l < end && !found; ++l)
                        found = meets(state.FixedLineCellLinks[static_cast<std::size_t>(l)].LineIndex);
                }
        }
        if (found)
            unseen = 1;
    }
    return unseen > 0;
}

bool MovableLineContactUnseen(const CSolverArrays& a, const CLineContactState& state)
{
    const std::int64_t n = static_cast<std::int64_t>(a.DiskX.size());
    if (a.DiskDisplacementIncrementX.size() < a.DiskX.size())
        return false;
    int unseen = 0;
    for (std::size_t k = 0; k < a.SolverMovableLines.size(); ++k)
    {
        const CSolverMovableLine& line = a.SolverMovableLines[k];
        if (line.UseModeLoad == 1 || line.CellRowMin < 0 || !(line.Length > kZeroLength))
            continue;
        const CSegment after{line.X1, line.Y1, line.X2, line.Y2};
        const CSegment before{line.X1 - line.StepMotionX1, line.Y1 - line.StepMotionY1, line.X2 - line.StepMotionX2,
                              line.Y2 - line.StepMotionY2};
        const std::int32_t index = static_cast<std::int32_t>(k);
#pragma omp parallel for schedule(static) reduction(max : unseen) if (n > kParallelDiskMinimum)
        for (std::int64_t i = 0; i < n; ++i)
        {
            const std::size_t d = static_cast<std::size_t>(i);
            const double x0 = a.DiskX[d], y0 = a.DiskY[d];
            const double x1 = x0 + a.DiskDisplacementIncrementX[d], y1 = y0 + a.DiskDisplacementIncrementY[d];
            if (MeetsUnseen(before, after, x0, y0, x1, y1, a.DiskRadius[d]) &&
                !HasRecord(state.MovableContacts[d], index))
                unseen = 1;
        }
        if (unseen > 0)
            return true;
    }
    return false;
}

void SaveLineContactStep(const CSolverArrays& a, const CLineContactState& state, CLineContactStepCopy& copy)
{
    copy.Disks = a.DisksWithLineContacts;
    const std::size_t listed = copy.Disks.size();
    if (copy.Fixed.size() < listed)
    {
        copy.Fixed.resize(listed);
        copy.Movable.resize(listed);
    }
    for (std::size_t e = 0; e < listed; ++e)
    {
        const std::size_t d = static_cast<std::size_t>(copy.Disks[e]);
        copy.Fixed[e] = state.FixedContacts[d];
        copy.Movable[e] = state.MovableContacts[d];
    }
    copy.Lines = a.SolverMovableLines;
    copy.NewRecordCount = state.NewRecordCount;
}

void RestoreLineContactStep(CSolverArrays& a, CLineContactState& state, const CLineContactStepCopy& copy)
{
    for (auto& list : state.FixedContacts)
        list.clear();
    for (auto& list : state.MovableContacts)
        list.clear();
    std::fill(state.DiskHasLineContact.begin(), state.DiskHasLineContact.end(), 0);
    for (std::size_t e = 0; e < copy.Disks.size(); ++e)
    {
        const std::size_t d = static_cast<std::size_t>(copy.Disks[e]);
        state.FixedContacts[d] = copy.Fixed[e];
        state.MovableContacts[d] = copy.Movable[e];
        if (d < state.DiskHasLineContact.size())
            state.DiskHasLineContact[d] = 1;
    }
    a.DisksWithLineContacts = copy.Disks;
    a.SolverMovableLines = copy.Lines;
    state.NewRecordCount = copy.NewRecordCount;
}

} // namespace DiskDDASolver
