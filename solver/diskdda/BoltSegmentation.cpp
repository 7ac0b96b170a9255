// Bolt segmentation: anchor search, end anchors, thinning and the segment values.
#include "BoltSegmentation.h"

#include "SolverTolerances.h"

#include <omp.h>

#include <algorithm>
#include <cmath>

namespace DiskDDASolver
{
namespace
{

// Finds where a bolt line passes through disks and cuts it into springs between neighbouring
// disks. Each disk deep enough on the line yields an anchor; the anchors are sorted along the
// bolt, the outer two are moved to the bolt's entry and exit, and crowded ones are thinned out.
// The remaining neighbours become segments with lengths and stiffnesses from the bolt's material.
// The load-time check repeats the steps up to the end anchors, so that a bad definition is
// reported by number rather than yielding no segments.
constexpr double kQuarterPi = 0.7853981633974483;

double Squared(double x) { return x * x; }

double Distance2(double ax, double ay, double bx, double by) { return Squared(ax - bx) + Squared(ay - by); }

// The anchor of one disk, or false when the line does not enter it deeply enough.
bool AnchorInDisk(const CTaskBolt& b, const CTaskDisk& d, std::int32_t index, CBoltAnchor& out)
{
    // The normal has unit length, so the absolute value is the centre's distance from the endless
    // line. The negated comparison also rejects NaN.
    double depth = d.Radius - std::abs(b.NormalX * d.X + b.NormalY * d.Y + b.Offset);
    if (!(depth >= 1e-8))
        return false;
    // Projects the centre onto the bolt direction, which is (-NormalY, NormalX), and scales by the
    // length so that 0 and 1 are the two ends.
    const double t = (b.NormalX * (d.Y - b.Y1) - b.NormalY * (d.X - b.X1)) / b.Length;
    double px, py;
    if (t >= 0 && t <= 1)
    {
        px = b.X1 + t * (b.X2 - b.X1);
        py = b.Y1 + t * (b.Y2 - b.Y1);
    }
    else
    {
        // The foot lies beyond an end, so the disk counts only if that end itself is deep enough
        // inside it. T keeps its value outside 0 to 1 for sorting.
        px = t > 1 ? b.X2 : b.X1;
        py = t > 1 ? b.Y2 : b.Y1;
        depth = d.Radius - std::sqrt(Distance2(d.X, d.Y, px, py));
        if (!(depth >= 1e-8))
            return false;
    }
    out = {index, t, px, py, depth / d.Radius};
    return true;
}

// Moves the first anchor to where the bolt enters its disk (or to the bolt's start inside it),
// and the last to where it leaves (or to the bolt's end).
void PlaceEndAnchors(const CTaskModel& task, const CTaskBolt& b, CBoltAnchor& first, CBoltAnchor& last)
{
    // The direction passed in points outward along the bolt. An end inside the disk becomes the
    // anchor; otherwise the foot moves outward by half the chord. With radius 5 and a foot 3 from
    // the centre, it moves by 4.
    const auto place = [&](CBoltAnchor& a, double ex, double ey, double dirX, double dirY) {
        const CTaskDisk& d = task.TaskDisks[static_cast<std::size_t>(a.Disk)];
        const double r2 = d.Radius * d.Radius;
        if (Distance2(ex, ey, d.X, d.Y) < r2)
        {
            a.PointX = ex, a.PointY = ey;
            return;
        }
        const double h = std::sqrt(std::max(0.0, r2 - Distance2(a.PointX, a.PointY, d.X, d.Y)));
        a.PointX += h * dirX;
        a.PointY += h * dirY;
    };
    place(first, b.X1, b.Y1, b.NormalY, -b.NormalX);
    place(last, b.X2, b.Y2, -b.NormalY, b.NormalX);
}

// Drops anchors that crowd each other (closer than m); the two end anchors stay.
std::vector<CBoltAnchor> ThinAnchors(const std::vector<CBoltAnchor>& a, double m)
{
    const int n = static_cast<int>(a.size());
    const double m2 = m * m;
    std::vector<char> removed(a.size(), 0);
    const auto close = [&](int i, int j) { return Distance2(a[i].PointX, a[i].PointY, a[j].PointX, a[j].PointY) < m2; };
    // Clears inner anchors too close to the first one, stopping at the first that is far enough
    // away.
    int first = 1;
    for (; first <= n - 2 && close(first, 0); ++first)
        removed[first] = 1;
    // All inner anchors were removed; the index goes back to a valid start and the loops below
    // skip the removed ones.
    if (first > n - 2)
        first = 1;
    int last = n - 2;
    // The same from the far end, stopping at an anchor that the first pass already removed.
    for (; last >= 1 && !removed[last] && close(last, n - 1); --last)
        removed[last] = 1;
    if (last < 1)
        last = n - 2;
    // Of two close neighbours the relatively deeper one stays, and on a tie the earlier one. Close
    // anchors with depths 0.4, 0.9 and 0.6 leave 0.9: it first beats 0.4 and then removes 0.6.
    for (int k = first; k < last; ++k)
    {
        if (removed[k])
            continue;
        for (int j = k + 1; j <= last; ++j)
        {
            if (removed[j])
                continue;
            if (!close(k, j))
                break;
            if (a[k].RelativeDepth < a[j].RelativeDepth)
            {
                removed[k] = 1;
                break;
            }
            removed[j] = 1;
        }
    }
    std::vector<CBoltAnchor> kept;
    for (int k = 0; k < n; ++k)
        if (!removed[k])
            kept.push_back(a[k]);
    return kept;
}

bool AllFinite(const CTaskBolt& b)
{
    for (double v : {b.X1, b.Y1, b.X2, b.Y2, b.NormalX, b.NormalY, b.Offset, b.Length, b.Diameter, b.YoungModulus,
                     b.YieldStrength, b.TensileStrength, b.UltimateElongation, b.Prestress, b.VelocityReductionIndex})
        if (!std::isfinite(v))
            return false;
    return true;
}

// The unit normal, offset and length follow from the end points, whatever the task stored.
CTaskBolt WithLineFromEnds(const CTaskBolt& b)
{
    // Needs distinct end points, because it divides by the length; callers test for that first. A
    // line from (0, 0) to (3, 4) gets length 5, normal (0.8, -0.6) and offset 0.
    CTaskBolt l = b;
    l.Length = std::sqrt(Distance2(b.X1, b.Y1, b.X2, b.Y2));
    l.NormalX = (b.Y2 - b.Y1) / l.Length;
    l.NormalY = -(b.X2 - b.X1) / l.Length;
    l.Offset = -(l.NormalX * b.X1 + l.NormalY * b.Y1);
    return l;
}

} // namespace

// These conditions keep the divisors in CutBoltIntoSegments positive: E + prestress divides the
// bolt length, and a tensile strength above the yield strength puts the break length beyond the
// yield length.
std::string CheckBoltDefinition(const CTaskBolt& b)
{
    if (!AllFinite(b))
        return "数值无效";
    if (!(std::sqrt(Distance2(b.X1, b.Y1, b.X2, b.Y2)) > kZeroLength))
        return "长度为零";
    if (!(b.YoungModulus > 0) || !(b.YoungModulus + b.Prestress > 0))
        return "弹性模量无效";
    if (!(b.Diameter > 0))
        return "直径无效";
    if (!(b.YieldStrength > 0) || !(b.TensileStrength > b.YieldStrength))
        return "屈服强度或抗拉强度无效";
    return {};
}

std::vector<CBoltAnchor> FindBoltAnchors(const CTaskModel& task, const CTaskBolt& line)
{
    if (!(std::sqrt(Distance2(line.X1, line.Y1, line.X2, line.Y2)) > kZeroLength))
        return {};
    const CTaskBolt b = WithLineFromEnds(line);
    // Widening the line's box by the largest radius allows a cheap rejection of far disks.
    // MaxRadius must not be below any disk's radius, or a disk that the line enters could be
    // skipped.
    const double w = task.MaxRadius;
    const double minX = std::min(b.X1, b.X2) - w, maxX = std::max(b.X1, b.X2) + w;
    const double minY = std::min(b.Y1, b.Y2) - w, maxY = std::max(b.Y1, b.Y2) + w;
    const std::int32_t n = task.TaskDiskCount();
    // Each thread collects into its own list, so no lock is needed; the sort below removes the
    // dependence on scheduling.
    std::vector<std::vector<CBoltAnchor>> perThread(static_cast<std::size_t>(omp_get_max_threads()));
#pragma omp parallel
    {
        std::vector<CBoltAnchor>& mine = perThread[static_cast<std::size_t>(omp_get_thread_num())];
#pragma omp for schedule(dynamic, 256)
        for (std::int32_t i = 0; i < n; ++i)
        {
            const CTaskDisk& d = task.TaskDisks[static_cast<std::size_t>(i)];
            if (d.X < minX || d.X > maxX || d.Y < minY || d.Y > maxY)
                continue;
            CBoltAnchor a;
            if (AnchorInDisk(b, d, i, a))
                mine.push_back(a);
        }
    }
    std::vector<CBoltAnchor> anchors;
    for (const auto& part : perThread)
        anchors.insert(anchors.end(), part.begin(), part.end());
    std::sort(anchors.begin(), anchors.end(),
              [](const CBoltAnchor& x, const CBoltAnchor& y) { return x.T != y.T ? x.T < y.T : x.Disk < y.Disk; });
    return anchors;
}

std::vector<CBoltSegment> CutBoltIntoSegments(const CTaskModel& task, const CTaskBolt& definition)
{
    std::vector<CBoltSegment> segments;
    if (!CheckBoltDefinition(definition).empty())
        return segments;
    const CTaskBolt b = WithLineFromEnds(definition);
    std::vector<CBoltAnchor> anchors = FindBoltAnchors(task, b);
    if (anchors.size() < 2)
        return segments;
    // Must come before thinning, which measures crowding from the final end points.
    PlaceEndAnchors(task, b, anchors.front(), anchors.back());
    const std::vector<CBoltAnchor> chain = ThinAnchors(anchors, task.MinRadius);

    const CBoltAnchor& p0 = chain.front();
    const CBoltAnchor& pn = chain.back();
    const double lb = std::sqrt(Distance2(p0.PointX, p0.PointY, pn.PointX, pn.PointY));
    if (!(lb > kZeroLength))
        return segments;
    const double e = b.YoungModulus, sp = b.Prestress, sy = b.YieldStrength, st = b.TensileStrength;
    const double area = b.Diameter * kQuarterPi * b.Diameter;
    // Solves lb = l0 * (1 + sp / e) for the unstressed length. With e = 200, sp = 50 and lb = 10,
    // l0 is 8, and the strain of 0.25 gives back the prestress of 50.
    const double l0 = e * lb / (e + sp);
    const double ratio = l0 / lb;
    const double f0 = sp * area;
    // Break length as a multiple of the unstressed length. Taking at least the elastic strain at
    // tensile strength keeps it beyond the yield length even when the given elongation is small.
    const double f = std::max(b.UltimateElongation, st / e) + 1;

    segments.reserve(chain.size() - 1);
    for (std::size_t k = 0; k + 1 < chain.size(); ++k)
    {
        const CBoltAnchor* a1 = &chain[k];
        const CBoltAnchor* a2 = &chain[k + 1];
        // End 1 goes to the disk with the lower index, whatever the direction along the bolt. The
        // points are swapped together with their disks.
        if (a2->Disk < a1->Disk)
            std::swap(a1, a2);
        CBoltSegment s;
        s.Length = std::sqrt(Distance2(a1->PointX, a1->PointY, a2->PointX, a2->PointY));
        s.InitialLength = s.Length * ratio;
        s.Force = f0;
        s.Disk1 = a1->Disk, s.Disk2 = a2->Disk;
        s.End1X = a1->PointX, s.End1Y = a1->PointY, s.End2X = a2->PointX, s.End2Y = a2->PointY;
        s.State = 0;
        s.AnchorMode = b.BoltType;
        s.TotalInitialLength = l0;
        // A fully grouted bolt's segments act alone; any other bolt acts as a whole.
        const double base = b.BoltType == 1 ? s.InitialLength : l0;
        s.Stiffness = area * e / base;
        // For a bolt that acts as a whole, base is the full unstressed length, so the yield and
        // break lengths are those of the whole bolt, not of this segment.
        s.YieldLength = (sy / e + 1) * base;
        s.BreakLength = f * base;
        s.ElasticStiffness = area * sy / (s.YieldLength - base);
        // The slope of the straight line from the yield force at the yield length to the tensile
        // force at the break length.
        s.PlasticStiffness = (st - sy) * area / (s.BreakLength - s.YieldLength);
        s.Damping = b.VelocityReductionIndex;
        s.ValueA = b.ExtraParameters[0];
        s.ValueB = b.ExtraParameters[1];
        segments.push_back(s);
    }
    return segments;
}

// Stops at the first problem, definitions before old segments, and numbers them from 1 in the
// message. A bolt with a single anchor passes, though it later yields no segments.
std::string CheckTaskBolts(const CTaskModel& task)
{
    for (std::size_t g = 0; g < task.TaskBolts.size(); ++g)
    {
        std::string why = CheckBoltDefinition(task.TaskBolts[g]);
        if (why.empty())
        {
            const CTaskBolt b = WithLineFromEnds(task.TaskBolts[g]);
            std::vector<CBoltAnchor> anchors = FindBoltAnchors(task, b);
            if (anchors.empty())
                why = "不穿过任何颗粒";
            else if (anchors.size() >= 2)
            {
                PlaceEndAnchors(task, b, anchors.front(), anchors.back());
                const CBoltAnchor& a = anchors.front();
                const CBoltAnchor& z = anchors.back();
                // Compares squared distances, so the limit of 1e-28 is a distance of 1e-14.
                if (!(Distance2(a.PointX, a.PointY, z.PointX, z.PointY) > 1e-28))
                    why = "锚固点重合";
            }
        }
        if (!why.empty())
            return "锚杆 " + std::to_string(g + 1) + " 定义无效：" + why;
    }
    for (std::size_t k = 0; k < task.TaskOldBolts.size(); ++k)
    {
        const CTaskOldBolt& o = task.TaskOldBolts[k];
        bool finite = true;
        for (double v : o.SegmentValues)
            finite = finite && std::isfinite(v);
        for (double v : o.BoltValues)
            finite = finite && std::isfinite(v);
        // SegmentValues[0] is the unstressed length that BoltPreparation reads into InitialLength.
        if (!finite || !(o.SegmentValues[0] > 0))
            return "锚杆段 " + std::to_string(k + 1) + " 数据无效";
    }
    return "Success";
}

} // namespace DiskDDASolver
