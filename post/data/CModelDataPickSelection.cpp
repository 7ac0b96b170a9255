// CModelData: picking disks, fixed lines, movable lines and bolts in the view by point,
// rectangle, circle and polygon.
//
// A pick writes the requested flag into the elements hit, refreshes the kind's view layers
// and rebuilds the kind's list from the flags in index order. The disk tests of the
// rectangle, circle and polygon picks run as a parallel loop in which each disk writes only
// its own flag; the result does not depend on the thread count.
#include "CModelData.h"
#include "ParallelTeam.h"
#include "PostSelections.h"

#include "SelectionGeometry.h"
#include "SelectionText.h"

#include <cmath>
#include <type_traits>

namespace
{
// Turns a pick in the view into selection flags on the records of m_Header and into the index
// lists of m_Selection. The area picks only supply a hit test: PickDisks or PickLines runs it over
// the records, and the change in list length gives the numbers of the message. The point picks
// have their own loops, which stop at the first hit. The length has to be read before the list is
// rebuilt, and the flags have to be final before the layers are refreshed. Tests on lines and
// bolts work on segments, so one set of geometry helpers serves all of them.
constexpr double kPolygonTolerance = 0.001;
// Scaling by the frame's MinRadius ties the reach of a line or bolt click to the size of the
// model: a smallest radius of 0.5 gives a tolerance of 0.15.
constexpr double kLinePickFactor = 0.3; // of the smallest disk radius

SegmentEnds Ends(double x1, double y1, double x2, double y2) { return SegmentEnds{x1, y1, x2, y2}; }
// Works for any record with X1, Y1, X2 and Y2. For a bolt it spans end to end, so it suits only
// one that is not broken.
template <class Record> SegmentEnds Ends(const Record& r) { return SegmentEnds{r.X1, r.Y1, r.X2, r.Y2}; }
SegmentEnds FirstPiece(const CPostBolt& b) { return Ends(b.X1, b.Y1, b.BreakX1, b.BreakY1); }
// Runs from the second outer end inwards to its own break point; the two pieces share no point
// unless the break points coincide.
SegmentEnds SecondPiece(const CPostBolt& b) { return Ends(b.X2, b.Y2, b.BreakX2, b.BreakY2); }
// Only a negative State means broken; zero counts as whole.
bool IsBroken(const CPostBolt& b) { return b.State < 0; }

// The rim counts as inside: (3, 4) lies within radius 5 of the origin. A negative radius contains
// nothing, since a distance is never below zero.
bool Within(double px, double py, double cx, double cy, double radius)
{
    return std::hypot(px - cx, py - cy) <= radius;
}

// In these texts %1 takes the size of the change and %2 the number selected afterwards.
const char* const kDiskAdded = "新增%1个圆盘被选中，共有%2个圆盘被选中。";
const char* const kDiskRemoved = "%1个圆盘被弃选，仍有%2个圆盘被选中。";
const char* const kFixedLineAdded = "新增%1条固定线被选中，共有%2条固定线被选中。";
const char* const kFixedLineRemoved = "%1条固定线被弃选，仍有%2条固定线被选中。";
} // namespace

// The returned count serves as the new selection size in PickDisks, and the three rebuilds below
// do the same for PickLines, which calls them through a member pointer.
int CModelData::RebuildSelectedDiskList()
{
    return RebuildList(m_Selection.SelectedDisks, m_Header.Disks.data(), m_Header.DiskCount());
}
int CModelData::RebuildSelectedFixedLineList()
{
    return RebuildList(m_Selection.SelectedFixedLines, m_Header.FixedLines.data(), CountOf(m_Header.FixedLines));
}
int CModelData::RebuildSelectedMovableLineList()
{
    return RebuildList(m_Selection.SelectedMovableLines, m_Header.MovableLines.data(), CountOf(m_Header.MovableLines));
}
int CModelData::RebuildSelectedBoltList()
{
    return RebuildList(m_Selection.SelectedBolts, m_Header.Bolts.data(), CountOf(m_Header.Bolts));
}

// Reports the net change in the list, and stays silent when nothing changed. Adding with 5
// selected before and 8 after reports 3 and 8; removing with 8 before and 6 after reports 2 and 6.
void CModelData::ReportPick(std::size_t before, bool add, const char* addedText, const char* removedText,
                            std::size_t after)
{
    // The sizes are unsigned, so they are converted before the subtraction; 6 - 8 would otherwise
    // wrap to a huge positive number.
    const long long d = static_cast<long long>(after) - static_cast<long long>(before);
    if (add && d >= 1)
        ShowMessage(false, FillCount(addedText, d, static_cast<long long>(after)));
    else if (!add && d < 0)
        ShowMessage(false, FillCount(removedText, -d, static_cast<long long>(after)));
}

// With parallel set, hit is called from several threads at once, so it must not change shared
// state. The tests passed in this file only read their captures.
void CModelData::PickDisks(bool add, const std::function<bool(const CPostDisk&)>& hit, bool parallel)
{
    if (m_Header.DiskCount() <= 0)
        return;
    // Taken before the rebuild below, which replaces the list this length belongs to.
    const std::size_t before = m_Selection.SelectedDisks.size();
    const int want = add ? 1 : 0;
    const int n = m_Header.DiskCount();
    CPostDisk* disks = m_Header.Disks.data();
#pragma omp parallel num_threads(parallel ? VorexParallel::TeamFor(n) : 1)
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(dynamic, 1024) nowait
        // No wait is needed at the end of the loop, because the parallel region itself ends with a
        // barrier; the code after it sees every flag written.
        for (int i = 0; i < n; ++i)
        {
            // The cheap flag comparison comes first, so a disk already in the wanted state skips
            // the geometry test.
            if (disks[i].Selected != want && hit(disks[i]))
                disks[i].Selected = want;
        }
    }
    // At this point the flags are new but the index list still holds the previous selection; it is
    // rebuilt only afterwards.
    UpdateViewData("Disk");
    UpdateViewData("Bond");
    const std::size_t after = static_cast<std::size_t>(RebuildSelectedDiskList());
    ReportPick(before, add, kDiskAdded, kDiskRemoved, after);
}

// Serial counterpart of PickDisks for lines and bolts. The callers name Record explicitly, because
// it could not be deduced from a lambda passed as the std::function parameter. The layer name and
// the rebuild method must belong to the same kind as Record, or another kind's list would be
// refilled and counted.
template <class Record>
void CModelData::PickLines(Record* records, int count, bool add, const char* layer, int (CModelData::*rebuild)(),
                           bool fixedLineMessages, const std::function<bool(const Record&)>& hit)
{
    if (count <= 0)
        return;
    // A reference to the member list that rebuild is expected to refill, chosen at compile time;
    // any type other than the two line records falls to the bolts.
    const std::vector<int>& list = std::is_same_v<Record, CPostFixedLine>     ? m_Selection.SelectedFixedLines
                                   : std::is_same_v<Record, CPostMovableLine> ? m_Selection.SelectedMovableLines
                                                                              : m_Selection.SelectedBolts;
    // The length is copied as a number, since the list behind the reference changes during the
    // rebuild.
    const std::size_t before = list.size();
    const int want = add ? 1 : 0;
    for (int i = 0; i < count; ++i)
    {
        if (records[i].Selected != want && hit(records[i]))
            records[i].Selected = want;
    }
    UpdateViewData(layer);
    const std::size_t after = static_cast<std::size_t>((this->*rebuild)());
    // Movable lines and bolts pass false here and are picked without a message.
    if (fixedLineMessages)
        ReportPick(before, add, kFixedLineAdded, kFixedLineRemoved, after);
}

// ---- point picks: the first element hit in index order, no skip, no message ----

void CModelData::SelectDiskAtPoint(double x, double y, bool add)
{
    if (m_Header.DiskCount() <= 0)
        return;
    // Where disks overlap, the lowest index wins. The search ends there even if that disk already
    // has the requested flag, so clicking again does not reach the disk beneath.
    for (int i = 0; i < m_Header.DiskCount(); ++i)
    {
        CPostDisk& d = m_Header.Disks[i];
        if (Within(x, y, d.X, d.Y, d.Radius))
        {
            d.Selected = add ? 1 : 0;
            break;
        }
    }
    // Runs after a miss as well; only a model without disks returns earlier.
    UpdateViewData("Disk");
    UpdateViewData("Bond");
    RebuildSelectedDiskList();
}

void CModelData::SelectFixedLineAtPoint(double x, double y, bool add)
{
    if (CountOf(m_Header.FixedLines) <= 0)
        return;
    const double tolerance = kLinePickFactor * m_Frame.MinRadius;
    for (int i = 0; i < CountOf(m_Header.FixedLines); ++i)
    {
        // The tolerance gives a line, which has no width of its own, an area that can be clicked.
        if (IsPointNearSegment(Ends(m_Header.FixedLines[i]), x, y, tolerance))
        {
            m_Header.FixedLines[i].Selected = add ? 1 : 0;
            break;
        }
    }
    UpdateViewData("FixedLine");
    RebuildSelectedFixedLineList();
}

void CModelData::SelectMovableLineAtPoint(double x, double y, bool add)
{
    if (CountOf(m_Header.MovableLines) <= 0)
        return;
    const double tolerance = kLinePickFactor * m_Frame.MinRadius;
    for (int i = 0; i < CountOf(m_Header.MovableLines); ++i)
    {
        if (IsPointNearSegment(Ends(m_Header.MovableLines[i]), x, y, tolerance))
        {
            m_Header.MovableLines[i].Selected = add ? 1 : 0;
            break;
        }
    }
    UpdateViewData("MovableLine");
    RebuildSelectedMovableLineList();
}

void CModelData::SelectBoltAtPoint(double x, double y, bool add)
{
    if (CountOf(m_Header.Bolts) <= 0)
        return;
    const double tolerance = kLinePickFactor * m_Frame.MinRadius;
    for (int i = 0; i < CountOf(m_Header.Bolts); ++i)
    {
        const CPostBolt& b = m_Header.Bolts[i];
        // A broken bolt is tested piece by piece, so a click in an open gap between the break
        // points, farther from both pieces than the tolerance, does not select it.
        const bool hit = IsBroken(b) ? IsPointNearSegment(FirstPiece(b), x, y, tolerance) ||
                                           IsPointNearSegment(SecondPiece(b), x, y, tolerance)
                                     : IsPointNearSegment(Ends(b), x, y, tolerance);
        if (hit)
        {
            // The flag belongs to the whole record, so hitting one piece selects or deselects
            // both.
            m_Header.Bolts[i].Selected = add ? 1 : 0;
            break;
        }
    }
    UpdateViewData("Bolt");
    RebuildSelectedBoltList();
}

// ---- disks ----

void CModelData::SelectDisksInRectangle(double xa, double ya, double xb, double yb, bool add)
{
    // Only the centre of a disk is tested; a disk that merely overlaps the edge of the rectangle
    // is not picked. Capturing r by reference is fine because PickDisks finishes its loop before
    // it returns.
    const PickRectangle r(xa, ya, xb, yb);
    PickDisks(
        add, [&r](const CPostDisk& d) { return r.Contains(d.X, d.Y); }, true);
}

void CModelData::SelectDisksInCircle(double cx, double cy, double radius, bool add)
{
    // A negative radius needs no early return here: Within then fails for every disk and no flag
    // changes.
    PickDisks(
        add, [=](const CPostDisk& d) { return Within(d.X, d.Y, cx, cy, radius); }, true);
}

void CModelData::SelectDisksInPolygon(const std::vector<double>& edges, bool add)
{
    PickDisks(
        add, [&edges](const CPostDisk& d) { return IsPointInPickPolygon(d.X, d.Y, edges, kPolygonTolerance); }, true);
}

// ---- fixed lines ----

void CModelData::SelectFixedLinesInRectangle(double xa, double ya, double xb, double yb, bool add)
{
    const PickRectangle r(xa, ya, xb, yb);
    PickLines<CPostFixedLine>(m_Header.FixedLines.data(), CountOf(m_Header.FixedLines), add, "FixedLine",
                              &CModelData::RebuildSelectedFixedLineList, true, [&r](const CPostFixedLine& l) {
                                  // One end inside is enough, but a line that crosses the
                                  // rectangle with both ends outside is not picked.
                                  return r.Contains(l.X1, l.Y1) || r.Contains(l.X2, l.Y2);
                              });
}

void CModelData::SelectFixedLinesInCircle(double cx, double cy, double radius, bool add)
{
    // A negative radius leaves flags, layers and list untouched.
    if (radius < 0)
        return;
    PickLines<CPostFixedLine>(m_Header.FixedLines.data(), CountOf(m_Header.FixedLines), add, "FixedLine",
                              &CModelData::RebuildSelectedFixedLineList, true,
                              [=](const CPostFixedLine& l) { return IsEndPointWithin(Ends(l), cx, cy, radius); });
}

void CModelData::SelectFixedLinesInPolygon(const std::vector<double>& edges, bool add)
{
    // Fewer than four values end the pick before any flag or layer is touched.
    if (edges.size() < 4)
        return;
    PickLines<CPostFixedLine>(m_Header.FixedLines.data(), CountOf(m_Header.FixedLines), add, "FixedLine",
                              &CModelData::RebuildSelectedFixedLineList, true, [&edges](const CPostFixedLine& l) {
                                  return IsSegmentEndInPolygon(Ends(l), edges, kPolygonTolerance);
                              });
}

// ---- movable lines ----

void CModelData::SelectMovableLinesInRectangle(double xa, double ya, double xb, double yb, bool add)
{
    const PickRectangle r(xa, ya, xb, yb);
    PickLines<CPostMovableLine>(m_Header.MovableLines.data(), CountOf(m_Header.MovableLines), add, "MovableLine",
                                &CModelData::RebuildSelectedMovableLineList, false, [&r](const CPostMovableLine& l) {
                                    // Same rule as for fixed lines: either end inside selects the
                                    // line.
                                    return r.Contains(l.X1, l.Y1) || r.Contains(l.X2, l.Y2);
                                });
}

void CModelData::SelectMovableLinesInCircle(double cx, double cy, double radius, bool add)
{
    if (radius < 0)
        return;
    PickLines<CPostMovableLine>(m_Header.MovableLines.data(), CountOf(m_Header.MovableLines), add, "MovableLine",
                                &CModelData::RebuildSelectedMovableLineList, false,
                                [=](const CPostMovableLine& l) { return IsEndPointWithin(Ends(l), cx, cy, radius); });
}

void CModelData::SelectMovableLinesInPolygon(const std::vector<double>& edges, bool add)
{
    PickLines<CPostMovableLine>(
        m_Header.MovableLines.data(), CountOf(m_Header.MovableLines), add, "MovableLine",
        &CModelData::RebuildSelectedMovableLineList, false,
        [&edges](const CPostMovableLine& l) { return IsSegmentEndInPolygon(Ends(l), edges, kPolygonTolerance); });
}

// ---- bolts: a broken bolt is its two pieces ----

void CModelData::SelectBoltsInRectangle(double xa, double ya, double xb, double yb, bool add)
{
    // A broken bolt is hit by the outer end or the break point of its first piece only.
    const PickRectangle r(xa, ya, xb, yb);
    PickLines<CPostBolt>(m_Header.Bolts.data(), CountOf(m_Header.Bolts), add, "Bolt",
                         &CModelData::RebuildSelectedBoltList, false, [&r](const CPostBolt& b) {
                             if (IsBroken(b))
                                 return r.Contains(b.X1, b.Y1) || r.Contains(b.BreakX1, b.BreakY1);
                             // A whole bolt follows the rule of the lines, with either outer end
                             // sufficient.
                             return r.Contains(b.X1, b.Y1) || r.Contains(b.X2, b.Y2);
                         });
}

void CModelData::SelectBoltsInCircle(double cx, double cy, double radius, bool add)
{
    if (radius < 0)
        return;
    PickLines<CPostBolt>(m_Header.Bolts.data(), CountOf(m_Header.Bolts), add, "Bolt",
                         &CModelData::RebuildSelectedBoltList, false, [=](const CPostBolt& b) {
                             // Both pieces are tried here, so the second piece can select the bolt
                             // on its own.
                             if (IsBroken(b))
                                 return IsEndPointWithin(FirstPiece(b), cx, cy, radius) ||
                                        IsEndPointWithin(SecondPiece(b), cx, cy, radius);
                             return IsEndPointWithin(Ends(b), cx, cy, radius);
                         });
}

void CModelData::SelectBoltsInPolygon(const std::vector<double>& edges, bool add)
{
    if (edges.size() < 4)
        return;
    PickLines<CPostBolt>(m_Header.Bolts.data(), CountOf(m_Header.Bolts), add, "Bolt",
                         &CModelData::RebuildSelectedBoltList, false, [&edges](const CPostBolt& b) {
                             // As in the circle pick, a hit on either piece selects the whole
                             // bolt.
                             if (IsBroken(b))
                                 return IsSegmentEndInPolygon(FirstPiece(b), edges, kPolygonTolerance) ||
                                        IsSegmentEndInPolygon(SecondPiece(b), edges, kPolygonTolerance);
                             return IsSegmentEndInPolygon(Ends(b), edges, kPolygonTolerance);
                         });
}
