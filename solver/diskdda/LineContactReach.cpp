// Disk-line contacts a step's solution makes outside the records its solve held, and the copy of
// the records a step taken again starts from.
#include "LineContactReach.h"

#include "KernelGrid.h"
#include "KernelParallel.h"
#include "KernelTolerances.h"
#include "SolverTolerances.h"

#include <algorithm>
#include <cmath>

namespace DiskDDASolver
{
namespace
{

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

bool FixedLineContactUnseen(const CSolverArrays& a, const CLineContactState& state, const CKernelArrays& k)
{
    const std::int64_t n = static_cast<std::int64_t>(a.DiskX.size());
    const std::int64_t rows = k.d_GridRows, columns = k.d_GridColumns;
    if (a.DiskDisplacementIncrementX.size() < a.DiskX.size() || k.d_DiskCount != n || rows < 3 || columns < 3 ||
        !(k.d_GridCellSize > 0) || static_cast<std::int64_t>(k.d_CellListStart.size()) < k.d_GridCellCount)
        return false;
    // How far a disk can be from where it stood at the search while on its path: the largest radius
    // and the longest such way widen each line's band of cells.
    const double* ax = k.d_DiskAccumulatedX.data();
    const double* ay = k.d_DiskAccumulatedY.data();
    const double* ux = a.DiskDisplacementIncrementX.data();
    const double* uy = a.DiskDisplacementIncrementY.data();
    double radius = 0.0, farthest = 0.0;
    const int team = TeamForItems(n);
#pragma omp parallel for simd schedule(static) reduction(max : radius, farthest) num_threads(team) \
    if (parallel : team > 1)
    for (std::int64_t i = 0; i < n; ++i)
    {
        const double ex = ax[i] + ux[i], ey = ay[i] + uy[i];
        const double start = ax[i] * ax[i] + ay[i] * ay[i], end = ex * ex + ey * ey;
        const double far = start > end ? start : end;
        farthest = farthest > far ? farthest : far;
        radius = radius > a.DiskRadius[static_cast<std::size_t>(i)] ? radius : a.DiskRadius[static_cast<std::size_t>(i)];
    }
    if (!std::isfinite(farthest))
        farthest = 0.0;
    const double widen = radius + std::sqrt(farthest), h = k.d_GridCellSize;
    const double halfDiagonal = 0.7072 * h;
    const std::int64_t lines = static_cast<std::int64_t>(a.SolverLines.size());
    int unseen = 0;
    const int lineTeam = TeamForItems(lines);
#pragma omp parallel for schedule(dynamic, 1) reduction(max : unseen) num_threads(lineTeam) if (lineTeam > 1)
    for (std::int64_t l = 0; l < lines; ++l)
    {
        const CSolverLine& line = a.SolverLines[static_cast<std::size_t>(l)];
        if (!(line.Length > kZeroLength))
            continue;
        const CSegment segment{line.X1, line.Y1, line.X2, line.Y2};
        const std::int32_t index = static_cast<std::int32_t>(l);
        // A disk that meets the line on its path stood within `widen` of it at the search: it is
        // listed in a cell of the line's band (the grid's border cells hold the disks outside).
        const std::int64_t low =
            KernelCellOfPoint(k, std::min(line.X1, line.X2) - widen, std::min(line.Y1, line.Y2) - widen);
        const std::int64_t high =
            KernelCellOfPoint(k, std::max(line.X1, line.X2) + widen, std::max(line.Y1, line.Y2) + widen);
        const double reach = widen + halfDiagonal;
        bool found = false;
        for (std::int64_t r = low / columns; r <= high / columns && !found; ++r)
            for (std::int64_t c = low % columns; c <= high % columns && !found; ++c)
            {
                const bool border = r <= 1 || r >= rows - 2 || c <= 1 || c >= columns - 2;
                if (!border && DistanceSquaredToSegment(segment, k.d_GridOriginX + (c - 0.5) * h,
                                                        k.d_GridOriginY + (r - 0.5) * h) > reach * reach)
                    continue;
                const std::int64_t cell = r * columns + c;
                const std::int32_t begin = k.d_CellListStart[static_cast<std::size_t>(cell)];
                const std::int32_t end = begin + k.d_CellListCount[static_cast<std::size_t>(cell)];
                for (std::int32_t e = begin; e < end && !found; ++e)
                {
                    const std::int32_t b = k.d_CellDiskList[static_cast<std::size_t>(e)];
                    const std::size_t d = static_cast<std::size_t>(b);
                    // Within the search's tolerance of where it stood then, the disk was searched
                    // for this line: it holds a record if it can reach it.
                    const double ex = ax[b] + ux[b], ey = ay[b] + uy[b];
                    if (!(std::max(ax[b] * ax[b] + ay[b] * ay[b], ex * ex + ey * ey) > k.d_RedetectDistanceSquared))
                        continue;
                    const double x0 = a.DiskX[d], y0 = a.DiskY[d];
                    const double x1 = x0 + ux[b], y1 = y0 + uy[b];
                    if (!std::isfinite(x1) || !std::isfinite(y1))
                        continue;
                    const EPathMeeting meeting = PathMeetsSegment(segment, x0, y0, x1, y1, a.DiskRadius[d]);
                    if (meeting == EPathMeeting::None)
                        continue;
                    // Without a record of the line, or crossing it while the record stayed open
                    // through the passes (they close those the solution leaves the disk in).
                    const auto& records = state.FixedContacts[d];
                    const auto record = std::find_if(records.begin(), records.end(), [index](const auto& x) {
                        return x.LineIndex == index;
                    });
                    found = record == records.end() || (meeting == EPathMeeting::Crosses && record->ContactState <= 0);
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
