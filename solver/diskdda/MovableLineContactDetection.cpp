// Disk-movable-line contact detection over the cells of the lines' rectangles.
#include "MovableLineContactDetection.h"

#include "KernelTolerances.h"
#include "SolverTolerances.h"

#include <algorithm>
#include <cmath>

namespace DiskDDASolver
{
namespace
{

// Penetration of a disk (centre (x, y), radius r) into the segment (x1, y1)-(x2, y2): against its
// interior where the perpendicular foot lies on it, otherwise against the nearer end.
double SegmentPenetration(double x1, double y1, double x2, double y2, double x, double y, double r)
{
    const double dx = x2 - x1, dy = y2 - y1;
    const double lengthSquared = dx * dx + dy * dy;
    const double s = lengthSquared > 0 ? ((x - x1) * dx + (y - y1) * dy) / lengthSquared : 0.0;
    if (s >= 0 && s <= 1)
        return r - std::abs((x - x1) * dy - (y - y1) * dx) / std::sqrt(lengthSquared);
    const double ex = s > 1 ? x2 : x1, ey = s > 1 ? y2 : y1;
    return r - std::hypot(x - ex, y - ey);
}

} // namespace

CMovableLineHit TestDiskAgainstMovableLine(const CSolverMovableLine& line, double x, double y, double radius,
                                           double reach)
{
    CMovableLineHit hit;
    if (!(line.Length > kZeroLength))
        return hit;
    // The disk's side is the one it was on against the line where it stood at the start of the step
    // (its end point and its direction then: a turning line's normal turned with it): a line that
    // moved past the disk's centre in this step has the centre behind it, and pushes it on.
    const double signedDistance = line.NormalX * x + line.NormalY * y + line.Offset;
    const double startX1 = line.X1 - line.StepMotionX1, startY1 = line.Y1 - line.StepMotionY1;
    const double startDX = line.X2 - line.StepMotionX2 - startX1, startDY = line.Y2 - line.StepMotionY2 - startY1;
    const double startSide = (x - startX1) * startDY - (y - startY1) * startDX;
    const bool positiveSide = startSide != 0 ? startSide > 0 : signedDistance > 0;
    const double distance = positiveSide ? signedDistance : -signedDistance;
    hit.Penetration = radius - distance;
    if (!(hit.Penetration > -reach))
        return hit;
    const double s = ((y - line.Y1) * line.NormalX - (x - line.X1) * line.NormalY) / line.Length;
    if (s >= 0 && s <= 1)
    {
        hit.OnSegment = true;
        hit.NormalX = positiveSide ? line.NormalX : -line.NormalX;
        hit.NormalY = positiveSide ? line.NormalY : -line.NormalY;
        hit.ContactX = line.X1 + s * line.DX;
        hit.ContactY = line.Y1 + s * line.DY;
        hit.VelocityX = line.End1VelocityX + s * (line.End2VelocityX - line.End1VelocityX);
        hit.VelocityY = line.End1VelocityY + s * (line.End2VelocityY - line.End1VelocityY);
    }
    else
    {
        const bool atEnd2 = s > 1;
        const double ex = atEnd2 ? line.X2 : line.X1, ey = atEnd2 ? line.Y2 : line.Y1;
        const double dx = x - ex, dy = y - ey;
        const double dist = std::sqrt(dx * dx + dy * dy);
        hit.Penetration = radius - dist;
        if (!(hit.Penetration > -reach))
            return hit;
        hit.OnSegment = false;
        if (dist > kDirectionlessDistance)
            hit.NormalX = dx / dist, hit.NormalY = dy / dist;
        else
            hit.NormalX = 0, hit.NormalY = 1.0;
        hit.ContactX = ex, hit.ContactY = ey;
        hit.VelocityX = atEnd2 ? line.End2VelocityX : line.End1VelocityX;
        hit.VelocityY = atEnd2 ? line.End2VelocityY : line.End1VelocityY;
    }
    hit.WithinReach = true;
    hit.Found = hit.Penetration > 0;
    hit.StartPenetration = hit.Penetration;
    if (line.StepMotionX1 != 0 || line.StepMotionY1 != 0 || line.StepMotionX2 != 0 || line.StepMotionY2 != 0)
        hit.StartPenetration =
            SegmentPenetration(line.X1 - line.StepMotionX1, line.Y1 - line.StepMotionY1, line.X2 - line.StepMotionX2,
                               line.Y2 - line.StepMotionY2, x, y, radius);
    return hit;
}

namespace
{

// A loading line keeps only touching records, and they never wait for the open-close passes. The
// hit's penetrations are the disk's radius less its distance from the line; the record works with
// its reference radius instead (the disk's radius when the detection made it, the centre distance
// the task gave a disk that touched the line), as a fixed-line record does: its overlap, and whether
// it was apart from the line where it stood at the start of the step, are taken against that.
void StoreGeometry(CDiskMovableLineContact& c, const CMovableLineHit& hit, double radius, bool loadingLine)
{
    const double shift = radius - c.ReferenceRadius;
    c.ContactX = hit.ContactX, c.ContactY = hit.ContactY;
    c.NormalX = hit.NormalX, c.NormalY = hit.NormalY;
    c.Overlap = hit.Penetration - shift;
    c.LineApproach = loadingLine ? 0.0 : hit.Penetration - hit.StartPenetration;
    c.LineVelocityX = hit.VelocityX, c.LineVelocityY = hit.VelocityY;
    c.OnSegment = hit.OnSegment;
    c.Gap = !loadingLine && !(hit.StartPenetration - shift > 0);
}

} // namespace

void DetectMovableLineContacts(const CSolverArrays& a, CLineContactState& state)
{
    std::int64_t created = 0;
    const std::int64_t runs = static_cast<std::int64_t>(state.MovableLinkRunStart.size()) - 1;
#pragma omp parallel for schedule(dynamic, 16) reduction(+ : created) if (runs > kParallelCellMinimum)
    for (std::int64_t r = 0; r < runs; ++r)
    {
        const std::int64_t first = state.MovableLinkRunStart[static_cast<std::size_t>(r)];
        const std::int64_t end = state.MovableLinkRunStart[static_cast<std::size_t>(r) + 1];
        const std::size_t cell =
            static_cast<std::size_t>(state.MovableLineCellLinks[static_cast<std::size_t>(first)].Cell);
        if (cell + 1 >= state.CellDiskStart.size())
            continue;
        for (std::int32_t k = state.CellDiskStart[cell]; k < state.CellDiskStart[cell + 1]; ++k)
        {
            const std::int32_t d = state.CellDisks[static_cast<std::size_t>(k)];
            std::vector<CDiskMovableLineContact>& list = state.MovableContacts[static_cast<std::size_t>(d)];
            for (std::int64_t l = first; l < end; ++l)
            {
                const std::int32_t lineIndex = state.MovableLineCellLinks[static_cast<std::size_t>(l)].LineIndex;
                const CSolverMovableLine& line = a.SolverMovableLines[static_cast<std::size_t>(lineIndex)];
                // A loading line only spreads its load over the disks touching it.
                const bool loadingLine = line.UseModeLoad == 1;
                const double reach = loadingLine ? 0.0 : a.LineContactDetectDistance;
                const CMovableLineHit hit =
                    TestDiskAgainstMovableLine(line, a.DiskX[d], a.DiskY[d], a.DiskRadius[d], reach);
                if (!hit.WithinReach)
                    continue;
                const auto found = std::find_if(list.begin(), list.end(), [&](const CDiskMovableLineContact& c) {
                    return c.LineIndex == lineIndex;
                });
                if (found != list.end())
                {
                    found->ContactState += 10;
                    StoreGeometry(*found, hit, a.DiskRadius[d], loadingLine);
                    continue;
                }
                CDiskMovableLineContact c;
                c.LineIndex = lineIndex;
                c.ContactState = -1;
                c.ReferenceRadius = a.DiskRadius[d];
                c.NormalStiffness = line.YoungModulus + a.DiskYoungModulus[d];
                c.FrictionCoefficient =
                    a.DiskFrictionalCoefficient[d] < kFrictionlessDisk ? 0.0 : line.FrictionalCoefficient;
                c.Damping =
                    std::sqrt(a.DiskMass[d]) * (line.VelocityReductionIndex + a.DiskVelocityReductionIndex[d]) * 0.5;
                StoreGeometry(c, hit, a.DiskRadius[d], loadingLine);
                list.insert(list.begin(), c);
                state.DiskHasLineContact[static_cast<std::size_t>(d)] = 1;
                ++created;
            }
        }
    }
    state.NewRecordCount += created;
}

} // namespace DiskDDASolver
