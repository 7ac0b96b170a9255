// Disk-line contacts a step's solution makes outside the records its solve held, and the copy of
// the records a step taken again starts from.
#include "LineContactReach.h"

#include "KernelGrid.h"
#include "KernelParallel.h"
#include "KernelTolerances.h"
#include "SolverTolerances.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

namespace DiskDDASolver
{
namespace
{

// Halvings of a step at most in the search for the moment a movable line comes closest to a disk,
// and the change of their distance, as a share of the disk's radius, below which an interval is not
// halved again.
constexpr int kSweepDepth = 40;
constexpr double kSweepResolution = 1e-3;
// A record that acts in the solve holds its disk against the line where the line stands at the
// step's end. The share of the radius by which the line may come nearer the disk's centre on its
// way than where it stood at either end of the step (against a turning line the disk's straight
// path bends away a little).
constexpr double kHeldSweepShare = 0.1;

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

// The squared distance of the point (x, y) from the segment (its interior, or the nearer end point).
double DistanceSquaredToSegment(const CSegment& s, double x, double y)
{
    const double t = std::clamp(Foot(s, x, y), 0.0, 1.0);
    const double ex = x - (s.X1 + t * (s.X2 - s.X1)), ey = y - (s.Y1 + t * (s.Y2 - s.Y1));
    return ex * ex + ey * ey;
}

double DistanceTo(const CSegment& s, double x, double y) { return std::sqrt(DistanceSquaredToSegment(s, x, y)); }

// Whether a centre that ends the step at (x, y) has gone through the segment, against a record that
// held it there with the normal n (from the line towards the centre where the step started): it
// lies on the segment, or the way from the segment's nearest point to it has turned by more than a
// right angle from n. That is a centre through the segment's inside, through an end point (the
// corner two lines share), or round an end, alike: the record's next normal pushes it on. A disk
// that only presses deep, even to its centre, and comes back out stays on n's side.
bool CentreWentThrough(const CSegment& s, double nx, double ny, double x, double y)
{
    const double t = std::clamp(Foot(s, x, y), 0.0, 1.0);
    const double ex = x - (s.X1 + t * (s.X2 - s.X1)), ey = y - (s.Y1 + t * (s.Y2 - s.Y1));
    return ex * nx + ey * ny < 0 || (ex == 0 && ey == 0);
}

// The closest a centre moving straight from (x0, y0) to (x1, y1) comes to a segment, squared: 0 when
// the path crosses it, otherwise the least of the distances of the path's ends from the segment and
// of the segment's ends from the path (two segments that do not cross are closest at an end of one).
double PathClosestSquared(const CSegment& s, double x0, double y0, double x1, double y1)
{
    const CSegment path{x0, y0, x1, y1};
    const double a0 = Side(s, x0, y0), a1 = Side(s, x1, y1);
    const double b0 = Side(path, s.X1, s.Y1), b1 = Side(path, s.X2, s.Y2);
    if (((a0 > 0 && a1 < 0) || (a0 < 0 && a1 > 0)) && ((b0 > 0 && b1 < 0) || (b0 < 0 && b1 > 0)))
        return 0.0;
    return std::min({DistanceSquaredToSegment(s, x0, y0), DistanceSquaredToSegment(s, x1, y1),
                     DistanceSquaredToSegment(path, s.X1, s.Y1), DistanceSquaredToSegment(path, s.X2, s.Y2)});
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
                    // The disk meets the segment (its interior, an end point, from either side) when
                    // its centre's path comes closer to it than the radius, by more than
                    // kUnlistedOverlapShare of it.
                    const double reach = (1.0 - kUnlistedOverlapShare) * a.DiskRadius[d];
                    const double closest = PathClosestSquared(segment, x0, y0, x1, y1);
                    if (!(closest < reach * reach))
                        continue;
                    // A disk holding a record of the line is FixedLineRecordPassed's.
                    const auto& records = state.FixedContacts[d];
                    found = std::none_of(records.begin(), records.end(),
                                         [index](const auto& x) { return x.LineIndex == index; });
                }
            }
        if (found)
            unseen = 1;
    }
    return unseen > 0;
}

namespace
{

// Whether disk d, moving straight from (x0, y0) to (x1, y1), passes the line of its record c
// unseen or unheld (FixedLineRecordPassed).
bool RecordPassed(const CSolverArrays& a, const CDiskFixedLineContact& c, double x0, double y0, double x1, double y1)
{
    const CSolverLine& line = a.SolverLines[static_cast<std::size_t>(c.LineIndex)];
    if (!(line.Length > kZeroLength))
        return false;
    const CSegment segment{line.X1, line.Y1, line.X2, line.Y2};
    // A record that acted in the solve holds the disk against the line, unless its centre went
    // through the segment (its inside, an end, a corner): a spring that cannot stop the disk within
    // its radius.
    if (c.ContactState > 0)
        return CentreWentThrough(segment, c.NormalX, c.NormalY, x1, y1);
    const double closest = PathClosestSquared(segment, x0, y0, x1, y1);
    // The one that stood for a record left out beside it holds it too (of two with one normal the
    // assembly and the passes keep one, and no end behind an interior contact's line): those left
    // out overlapped at the start, or wait undecided (-1). One that stayed open (0) from a gap saw
    // nothing of the way: the disk met the line unseen where its path comes closer to it than the
    // record touches at and than it stood at the start, by more than round-off.
    if (c.ContactState != 0 || c.Overlap > 0)
        return false;
    const double start = DistanceTo(segment, x0, y0);
    const double reach = (1.0 - kUnlistedOverlapShare) * std::min(c.ReferenceRadius, start);
    return closest < reach * reach;
}

} // namespace

bool FixedLineRecordPassed(const CSolverArrays& a, const CLineContactState& state,
                           std::span<const std::int32_t> entries, std::span<const double> dx,
                           std::span<const double> dy)
{
    const std::int64_t n = static_cast<std::int64_t>(std::min({entries.size(), dx.size(), dy.size()}));
    int passed = 0;
#pragma omp parallel for schedule(dynamic, 64) reduction(max : passed) if (n > kParallelDiskMinimum)
    for (std::int64_t e = 0; e < n; ++e)
    {
        const std::size_t d = static_cast<std::size_t>(entries[static_cast<std::size_t>(e)]);
        const double x0 = a.DiskX[d], y0 = a.DiskY[d];
        const double x1 = x0 + dx[static_cast<std::size_t>(e)], y1 = y0 + dy[static_cast<std::size_t>(e)];
        if (!std::isfinite(x1) || !std::isfinite(y1))
            continue;
        for (const CDiskFixedLineContact& c : state.FixedContacts[d])
            if (RecordPassed(a, c, x0, y0, x1, y1))
                passed = 1;
    }
    return passed > 0;
}

namespace
{

// The segment of a movable line at fraction tau of its step's motion.
CSegment SweepAt(const CMovableLineSweep& w, double tau)
{
    if (w.Turn == 0)
        return {w.StartX1 + tau * w.MoveX1, w.StartY1 + tau * w.MoveY1, w.StartX2 + tau * w.MoveX2,
                w.StartY2 + tau * w.MoveY2};
    const double c = std::cos(tau * w.Turn), s = std::sin(tau * w.Turn);
    const double ox = w.CentreX + tau * w.MoveX1, oy = w.CentreY + tau * w.MoveY1;
    const double x1 = w.StartX1 - w.CentreX, y1 = w.StartY1 - w.CentreY;
    const double x2 = w.StartX2 - w.CentreX, y2 = w.StartY2 - w.CentreY;
    return {ox + c * x1 - s * y1, oy + c * y1 + s * x1, ox + c * x2 - s * y2, oy + c * y2 + s * x2};
}

CMovableLineSweep SweepOf(const CSolverMovableLine& line)
{
    CMovableLineSweep w{};
    // A line that moved in the step sweeps over every disk on its way, wherever it ends (also beyond
    // the calculation area's edge, where its rectangle of cells is empty and it finds no disk); one
    // that stands still is looked at where it can touch a disk. A line inactive in this step does
    // neither.
    const bool moved = line.StepMotionX1 != 0 || line.StepMotionY1 != 0 || line.StepMotionX2 != 0 ||
                       line.StepMotionY2 != 0 || line.StepTurn != 0;
    w.Checked = line.UseModeLoad != 1 && line.Length > kZeroLength &&
                (moved || (line.CellRowMin <= line.CellRowMax && line.CellColumnMin <= line.CellColumnMax));
    w.StartX1 = line.X1 - line.StepMotionX1, w.StartY1 = line.Y1 - line.StepMotionY1;
    w.StartX2 = line.X2 - line.StepMotionX2, w.StartY2 = line.Y2 - line.StepMotionY2;
    w.Turn = line.StepTurn;
    double margin = 0;
    if (w.Turn == 0)
    {
        w.MoveX1 = line.StepMotionX1, w.MoveY1 = line.StepMotionY1;
        w.MoveX2 = line.StepMotionX2, w.MoveY2 = line.StepMotionY2;
        w.Speed = std::max(std::hypot(w.MoveX1, w.MoveY1), std::hypot(w.MoveX2, w.MoveY2));
    }
    else
    {
        // The turning point's move: end 1's move less what the turn alone makes of it.
        w.CentreX = line.StepTurnCentreX, w.CentreY = line.StepTurnCentreY;
        const double c = std::cos(w.Turn), s = std::sin(w.Turn);
        const double x1 = w.StartX1 - w.CentreX, y1 = w.StartY1 - w.CentreY;
        w.MoveX1 = w.MoveX2 = line.X1 - w.CentreX - (c * x1 - s * y1);
        w.MoveY1 = w.MoveY2 = line.Y1 - w.CentreY - (c * y1 + s * x1);
        const double arm = std::max(std::hypot(x1, y1), std::hypot(w.StartX2 - w.CentreX, w.StartY2 - w.CentreY));
        w.Speed = std::hypot(w.MoveX1, w.MoveY1) + std::abs(w.Turn) * arm;
        // Every point of the segment moves at most Speed over the step, so it stays within half of
        // that of where it stood at the start or where it stands at the end.
        margin = 0.5 * w.Speed;
    }
    w.BoxMinX = std::min({w.StartX1, w.StartX2, line.X1, line.X2}) - margin;
    w.BoxMaxX = std::max({w.StartX1, w.StartX2, line.X1, line.X2}) + margin;
    w.BoxMinY = std::min({w.StartY1, w.StartY2, line.Y1, line.Y2}) - margin;
    w.BoxMaxY = std::max({w.StartY1, w.StartY2, line.Y1, line.Y2}) + margin;
    return w;
}

// Whether the disk (radius r), moving straight from (x0, y0) by (u, v) over the step, comes closer
// to the sweeping line than `closest` at some moment of the step. The distance between them changes
// no faster than `rate` per whole step, which bounds it between two moments; an interval where the
// bound leaves the answer open is halved, down to intervals over which the distance changes by less
// than `resolution` (a graze shallower than half that between two moments goes unseen; at the
// step's end every overlap is seen).
bool SweepMeets(const CMovableLineSweep& w, double x0, double y0, double u, double v, double closest, double rate,
                double resolution, double ta, double da, double tb, double db, int depth)
{
    if (da < closest || db < closest)
        return true;
    const double span = rate * (tb - ta);
    if (0.5 * (da + db - span) >= closest || depth == 0 || span < resolution)
        return false;
    const double tm = 0.5 * (ta + tb);
    const double dm = DistanceTo(SweepAt(w, tm), x0 + tm * u, y0 + tm * v);
    return SweepMeets(w, x0, y0, u, v, closest, rate, resolution, ta, da, tm, dm, depth - 1) ||
           SweepMeets(w, x0, y0, u, v, closest, rate, resolution, tm, dm, tb, db, depth - 1);
}

// Whether a disk whose record of the line acts in the solve is not held by it: the record holds the
// disk against the line where the line ends the step, a small share of its radius deep, on the side
// the disk was found on after the line moved (for an end, the side of the end it then lay on). The
// disk moves straight from (x0, y0) to (x1, y1) over the step, while the segment moves from `start`
// to `end`; d0 and d1 are the centre's distances from it at the two ends of the step.
bool HeldDiskMisses(const CMovableLineSweep& w, const CSolverMovableLine& line, const CDiskMovableLineContact& record,
                    const CSegment& start, const CSegment& end, double r, double x0, double y0, double x1, double y1,
                    double d0, double d1)
{
    // The disk ends the step on the side its record's normal points to: its centre did not go
    // through the line where the line ends the step (its inside, an end, a corner).
    if (CentreWentThrough({line.X1, line.Y1, line.X2, line.Y2}, record.NormalX, record.NormalY, x1, y1))
        return true;
    // Nor is one an end of the line went past: it touched the line from the start, and seen from its
    // centre the end its record holds it against (where the line ends the step) lies more than a
    // right angle away from where that end stood at the start.
    if (!record.OnSegment && d0 < record.ReferenceRadius)
    {
        const bool atEnd2 = Foot(end, x0, y0) > 1;
        const double ax = (atEnd2 ? start.X2 : start.X1) - x0, ay = (atEnd2 ? start.Y2 : start.Y1) - y0;
        const double bx = (atEnd2 ? end.X2 : end.X1) - x0, by = (atEnd2 ? end.Y2 : end.Y1) - y0;
        if (ax * bx + ay * by < 0)
            return true;
    }
    // Nor is one the line came nearer on its way, by more than a straight path bends away from a
    // turning line, than where it stood at either end of the step: a line turning near half a turn
    // in a step ends close to where it started, whatever it swept over on the way.
    const double nearest = std::min(d0, d1) - kHeldSweepShare * r;
    const double rate = std::hypot(x1 - x0, y1 - y0) + w.Speed;
    return nearest > 0 &&
           SweepMeets(w, x0, y0, x1 - x0, y1 - y0, nearest, rate, kSweepResolution * r, 0, d0, 1, d1, kSweepDepth);
}

// Whether a line meets disk d in the step without a record acting in the solve, or a record that
// acts does not hold the disk (HeldDiskMisses).
bool DiskMeetsALineUnseen(const CSolverArrays& a, const CLineContactState& state, std::size_t d)
{
    const double r = a.DiskRadius[d];
    const double x0 = a.DiskX[d], y0 = a.DiskY[d];
    const double u = a.DiskDisplacementIncrementX[d], v = a.DiskDisplacementIncrementY[d];
    const double x1 = x0 + u, y1 = y0 + v;
    const double pathMinX = std::min(x0, x1) - r, pathMaxX = std::max(x0, x1) + r;
    const double pathMinY = std::min(y0, y1) - r, pathMaxY = std::max(y0, y1) + r;
    for (std::size_t k = 0; k < state.LineSweeps.size(); ++k)
    {
        const CMovableLineSweep& w = state.LineSweeps[k];
        if (!w.Checked || pathMaxX < w.BoxMinX || pathMinX > w.BoxMaxX || pathMaxY < w.BoxMinY || pathMinY > w.BoxMaxY)
            continue;
        const std::int32_t index = static_cast<std::int32_t>(k);
        const auto& records = state.MovableContacts[d];
        const auto acting = std::find_if(records.begin(), records.end(), [index](const CDiskMovableLineContact& c) {
            return c.LineIndex == index && c.ContactState > 0;
        });
        const CSegment start = SweepAt(w, 0.0), end = SweepAt(w, 1.0);
        const double d0 = DistanceTo(start, x0, y0), d1 = DistanceTo(end, x1, y1);
        if (acting != records.end())
        {
            if (HeldDiskMisses(w, a.SolverMovableLines[k], *acting, start, end, r, x0, y0, x1, y1, d0, d1))
                return true;
            continue;
        }
        // A record left out beside one that acts is held by that one (HeldDiskMisses judges it), as a
        // fixed-line record left out beside an acting one is: the corner two lines share, an end on
        // another line.
        const auto record = std::find_if(records.begin(), records.end(),
                                         [index](const CDiskMovableLineContact& c) { return c.LineIndex == index; });
        const auto acts = [](const CDiskMovableLineContact& c) { return c.ContactState > 0; };
        if (record != records.end() && record->LeftOut && std::any_of(records.begin(), records.end(), acts))
            continue;
        // Any other disk the line meets on the way, from the start of the step to its end, within the
        // radius its record of the line works with (the disk's own without one); a disk that
        // overlapped the line where it stood at the start (a line that draws back from it) only when
        // the line cuts deeper into it.
        const double reach = record != records.end() ? record->ReferenceRadius : r;
        const double rate = std::hypot(u, v) + w.Speed;
        const double closest = std::min(reach * (1 - kUnlistedOverlapShare), d0 - kSweepResolution * r);
        if (closest > 0 && SweepMeets(w, x0, y0, u, v, closest, rate, kSweepResolution * r, 0, d0, 1, d1, kSweepDepth))
            return true;
    }
    return false;
}

} // namespace

bool MovableLineContactUnseen(const CSolverArrays& a, CLineContactState& state)
{
    const std::int64_t n = static_cast<std::int64_t>(a.DiskX.size());
    if (a.DiskDisplacementIncrementX.size() < a.DiskX.size())
        return false;
    std::vector<CMovableLineSweep>& sweeps = state.LineSweeps;
    sweeps.resize(a.SolverMovableLines.size());
    bool any = false;
    for (std::size_t k = 0; k < sweeps.size(); ++k)
    {
        sweeps[k] = SweepOf(a.SolverMovableLines[k]);
        any = any || sweeps[k].Checked;
    }
    if (!any)
        return false;
    const double* x = a.DiskX.data();
    const double* y = a.DiskY.data();
    const double* u = a.DiskDisplacementIncrementX.data();
    const double* v = a.DiskDisplacementIncrementY.data();
    const double* radius = a.DiskRadius.data();
    std::atomic<int> unseen{0};
    // One pass over the disks for all lines, block by block with the team the disks' count asks
    // for: a branch-free pass per line marks the disks whose path's box meets the line's sweep (a
    // non-finite path meets nothing), and only those are tested in full.
    ParallelForOverBlocks(ReductionBlockCount(n), 0, [&](std::int64_t b) {
        const std::int64_t begin = b * kReductionBlock;
        const std::int64_t count = std::min(kReductionBlock, n - begin);
        std::array<std::uint8_t, kReductionBlock> near{};
        for (const CMovableLineSweep& w : sweeps)
        {
            if (!w.Checked)
                continue;
            for (std::int64_t j = 0; j < count; ++j)
            {
                const std::int64_t i = begin + j;
                const double x1 = x[i] + u[i], y1 = y[i] + v[i], r = radius[i];
                near[static_cast<std::size_t>(j)] |= static_cast<std::uint8_t>(
                    (std::max(x[i], x1) + r >= w.BoxMinX) & (std::min(x[i], x1) - r <= w.BoxMaxX) &
                    (std::max(y[i], y1) + r >= w.BoxMinY) & (std::min(y[i], y1) - r <= w.BoxMaxY));
            }
        }
        for (std::int64_t j = 0; j < count && unseen.load(std::memory_order_relaxed) == 0; ++j)
            if (near[static_cast<std::size_t>(j)] != 0 &&
                DiskMeetsALineUnseen(a, state, static_cast<std::size_t>(begin + j)))
                unseen.store(1, std::memory_order_relaxed);
    });
    return unseen.load() > 0;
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
