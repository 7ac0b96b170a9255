// The reach of the disk-disk contact list over one step: the test after the solve, the overlaps
// outside the list, and what a step taken again starts from.
#include "ContactReach.h"

#include "ContactCodes.h"
#include "ContactDetection.h"
#include "DiskMotion.h"
#include "KernelGrid.h"
#include "KernelParallel.h"
#include "KernelTolerances.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace DiskDDASolver
{

// The restore of a step taken again is light streaming work: on the calling thread it costs a few
// microseconds per thousand disks, less than waking a team does, which pays only for many disks.
constexpr int64_t kStepCopyTeamDisks = 64 * kReductionBlock;

// A disk's displacement in a step is taken to stay within this many times what the fastest disk
// travels over it at its speed at the start: a collision at most reverses a velocity, and hands a
// disk at rest no more than the other's. A step that goes further all the same is still taken
// again, from the contacts its solve left.
constexpr double kReachTravelFactor = 3.0;

CStepTravel MeasureStepTravel(const CKernelArrays& s)
{
    CStepTravel travel;
    if (s.d_DynamicLevel == 0)
        return travel;
    const int64_t n = s.d_DiskCount;
    const double* ax = s.d_DiskAccumulatedX.data();
    const double* ay = s.d_DiskAccumulatedY.data();
    const double* dx = s.d_DiskDisplacementX.data();
    const double* dy = s.d_DiskDisplacementY.data();
    // The longest squared path and the range of the displacements: maxima and minima, the same at
    // any team and in any order. (The if clause names the parallel construct: unnamed it would
    // switch the simd loop off with the team.)
    constexpr double kNone = std::numeric_limits<double>::infinity();
    double longest = 0.0, loX = kNone, hiX = -kNone, loY = kNone, hiY = -kNone;
    const int team = TeamForItems(n);
#pragma omp parallel for simd schedule(static) reduction(max : longest, hiX, hiY) reduction(min : loX, loY) \
    num_threads(team) if (parallel : team > 1)
    for (int64_t i = 0; i < n; ++i)
    {
        const double x = ax[i] + dx[i], y = ay[i] + dy[i];
        const double end = x * x + y * y, step = dx[i] * dx[i] + dy[i] * dy[i];
        const double farther = end > step ? end : step;
        longest = longest > farther ? longest : farther;
        loX = loX < dx[i] ? loX : dx[i], hiX = hiX > dx[i] ? hiX : dx[i];
        loY = loY < dy[i] ? loY : dy[i], hiY = hiY > dy[i] ? hiY : dy[i];
    }
    travel.PassesListReach = longest > s.d_RedetectDistanceSquared;
    if (n > 0)
        travel.RelativeSquared = (hiX - loX) * (hiX - loX) + (hiY - loY) * (hiY - loY);
    return travel;
}

namespace
{

// Disk a's contact with disk b in the list (a < b), or -1.
int32_t ListedContact(const CKernelArrays& s, int32_t a, int32_t b)
{
    const int32_t end = s.d_DiskContactStart[a] + s.d_DiskContactCount[a];
    for (int32_t c = s.d_DiskContactStart[a]; c < end; ++c)
        if (s.d_ContactOtherDisk[c] == b)
            return c;
    return -1;
}

// The motion the disks share in a step, taken out before telling which disks move against the
// others: the middle of the range of their displacements since the lists were built (A) and of the
// step's solution (D). A pair's motion against each other is the difference of what each moves
// against the shared motion, whatever it is.
struct CSharedMotion
{
    double Ax = 0.0, Ay = 0.0, Dx = 0.0, Dy = 0.0;
    double Spread = 0.0; // the most any disk moves against it: half the ranges' diagonals
};

// The farthest disk i gets from where it stood when the lists were built, against the shared motion,
// along the straight path of the step's solution (its distance from a point is largest at an end),
// or in the step alone; squared.
double PathAgainstShared(const CKernelArrays& s, int64_t i, const CSharedMotion& m)
{
    const double ax = s.d_DiskAccumulatedX[i] - m.Ax, ay = s.d_DiskAccumulatedY[i] - m.Ay;
    const double dx = s.d_DiskDisplacementX[i] - m.Dx, dy = s.d_DiskDisplacementY[i] - m.Dy;
    const double ex = ax + dx, ey = ay + dy;
    return std::max({ax * ax + ay * ay, ex * ex + ey * ey, dx * dx + dy * dy});
}

// The least of |p + t·q| over the step (t from 0 to 1), squared: the closest two disks come whose
// centres stand p apart at the start and move q against each other.
double ClosestApproachSquared(double px, double py, double qx, double qy)
{
    const double qq = qx * qx + qy * qy;
    const double t = qq > 0.0 ? std::clamp(-(px * qx + py * qy) / qq, 0.0, 1.0) : 0.0;
    const double x = px + t * qx, y = py + t * qy;
    return x * x + y * y;
}

} // namespace

int64_t CountUnlistedOverlaps(const CKernelArrays& s)
{
    const int64_t n = s.d_DiskCount;
    const int64_t rows = s.d_GridRows, columns = s.d_GridColumns;
    if (n <= 0 || columns <= 0 || static_cast<int64_t>(s.d_CellListStart.size()) < s.d_GridCellCount)
        return 0;
    // An unlisted pair stood further apart than the search distance when the lists were built, so
    // one of its disks moves at least half of it against the shared motion on its path: only such
    // disks look for partners, around where they stood at the build. A listed pair whose open
    // contact the step grazes while moving the search distance against each other has one such
    // disk too.
    const double half = 0.5 * s.d_SearchDistance, halfSquared = half * half;
    const double searchSquared = s.d_SearchDistance * s.d_SearchDistance;
    constexpr double kNone = std::numeric_limits<double>::infinity();
    double radius = 0.0, loAx = kNone, hiAx = -kNone, loAy = kNone, hiAy = -kNone, loDx = kNone, hiDx = -kNone,
           loDy = kNone, hiDy = -kNone;
    const int team = TeamForItems(n);
#pragma omp parallel for simd schedule(static) reduction(max : radius, hiAx, hiAy, hiDx, hiDy) \
    reduction(min : loAx, loAy, loDx, loDy) num_threads(team) if (parallel : team > 1)
    for (int64_t i = 0; i < n; ++i)
    {
        const double ax = s.d_DiskAccumulatedX[i], ay = s.d_DiskAccumulatedY[i];
        const double dx = s.d_DiskDisplacementX[i], dy = s.d_DiskDisplacementY[i];
        radius = radius > s.d_DiskRadius[i] ? radius : s.d_DiskRadius[i];
        loAx = loAx < ax ? loAx : ax, hiAx = hiAx > ax ? hiAx : ax;
        loAy = loAy < ay ? loAy : ay, hiAy = hiAy > ay ? hiAy : ay;
        loDx = loDx < dx ? loDx : dx, hiDx = hiDx > dx ? hiDx : dx;
        loDy = loDy < dy ? loDy : dy, hiDy = hiDy > dy ? hiDy : dy;
    }
    CSharedMotion shared;
    shared.Ax = 0.5 * (loAx + hiAx), shared.Ay = 0.5 * (loAy + hiAy);
    shared.Dx = 0.5 * (loDx + hiDx), shared.Dy = 0.5 * (loDy + hiDy);
    shared.Spread = 0.5 * (std::hypot(hiAx - loAx, hiAy - loAy) + std::hypot(hiDx - loDx, hiDy - loDy));
    const double widen = radius + shared.Spread;
    int64_t found = 0;
#pragma omp parallel for schedule(dynamic, 256) reduction(+ : found) num_threads(team) if (team > 1)
    for (int64_t ia = 0; ia < n; ++ia)
    {
        const double own = PathAgainstShared(s, ia, shared);
        if (!(own >= halfSquared))
            continue;
        const int32_t a = static_cast<int32_t>(ia);
        const double xa = s.d_DiskX[a], ya = s.d_DiskY[a], ra = s.d_DiskRadius[a];
        const double dxa = s.d_DiskDisplacementX[a], dya = s.d_DiskDisplacementY[a];
        if (!std::isfinite(xa + dxa) || !std::isfinite(ya + dya))
            continue;
        // A partner stood within the radius sum and both disks' motion against the shared one of
        // a where the lists were built: its cell lies in that box around a's place then.
        const double w = ra + widen + std::sqrt(own);
        const double bx = xa - s.d_DiskAccumulatedX[a], by = ya - s.d_DiskAccumulatedY[a];
        const int64_t low = KernelCellOfPoint(s, bx - w, by - w);
        const int64_t high = KernelCellOfPoint(s, bx + w, by + w);
        const int64_t rowMin = low / columns, rowMax = std::min(rows - 1, high / columns);
        const int64_t columnMin = low % columns, columnMax = high % columns;
        for (int64_t r = rowMin; r <= rowMax; ++r)
            for (int64_t k = columnMin; k <= columnMax; ++k)
            {
                const int64_t cc = r * columns + k;
                const int32_t begin = s.d_CellListStart[cc];
                const int32_t end = begin + s.d_CellListCount[cc];
                for (int32_t e = begin; e < end; ++e)
                {
                    const int32_t b = s.d_CellDiskList[e];
                    // A pair of two travelling disks is counted by the lower one.
                    if (b == a || (b < a && PathAgainstShared(s, b, shared) >= halfSquared))
                        continue;
                    const double sum = ra + s.d_DiskRadius[b];
                    const double reach = (1.0 - kUnlistedOverlapShare) * sum;
                    const double px = s.d_DiskX[b] - xa, py = s.d_DiskY[b] - ya;
                    const double qx = s.d_DiskDisplacementX[b] - dxa, qy = s.d_DiskDisplacementY[b] - dya;
                    const double closest = ClosestApproachSquared(px, py, qx, qy);
                    if (!(closest < reach * reach))
                        continue;
                    const int32_t lo = std::min(a, b), hi = std::max(a, b);
                    const int32_t c = ListedContact(s, lo, hi);
                    if (c >= 0)
                    {
                        // A listed contact is in the solve unless it stayed open through the passes
                        // (they close those the solution leaves overlapped at the end): its pair
                        // overlapped on the way unseen when it moved the search distance against each
                        // other, past what a sub-step is cut to, and its paths came closer than the
                        // contact closes at and than the pair stood at the start (a pair that opens
                        // from an overlap moves apart): a glancing pass. Slower pairs graze only as
                        // deep as the step's length lets every contact. A pair that goes through each
                        // other is CountPairsPassingEachOther's, whatever its contact did.
                        const int32_t state = s.d_ContactState[c];
                        if (s.d_ContactJointType[c] != 0 ||
                            (state != Code(EContactState::Open) && state != Code(EContactState::New)))
                            continue;
                        const double start = std::sqrt(px * px + py * py);
                        const double closes =
                            (1.0 - kUnlistedOverlapShare) * std::min(s.d_ContactReferenceDistance[c], start);
                        if (!(qx * qx + qy * qy >= searchSquared) || !(closest < closes * closes))
                            continue;
                    }
                    else if (DisksBonded(s, lo, hi))
                        continue;
                    ++found;
                }
            }
    }
    return found;
}

void KeepStepStarts(const CKernelArrays& s, CStepStarts& starts)
{
    const size_t n = static_cast<size_t>(std::max(0, s.d_DiskCount));
    starts.X.swap(starts.PreviousX);
    starts.Y.swap(starts.PreviousY);
    starts.HasPrevious = starts.PreviousX.size() >= n && n > 0;
    if (starts.X.size() < n)
    {
        starts.X.resize(n);
        starts.Y.resize(n);
    }
    std::copy_n(s.d_DiskX.begin(), n, starts.X.begin());
    std::copy_n(s.d_DiskY.begin(), n, starts.Y.begin());
}

namespace
{

// The least distance, squared, from the origin to the way from (fx, fy) to (tx, ty).
double LegApproachSquared(double fx, double fy, double tx, double ty)
{
    return ClosestApproachSquared(fx, fy, tx - fx, ty - fy);
}

// Whether the way of a pair whose line of centres turned past the right angle from s (TurnsPastFrom)
// comes closer than `reach`: from s to p, through `through` (the line of centres between, when
// given), then from p to e. Kept apart from the turn's test, which every listed pair takes in every
// (sub-)step, so that the test stays inline in the pass's loop.
[[gnu::noinline]] bool WayFromStartComesWithin(double sx, double sy, double px, double py, double ex, double ey,
                                               double reach, const double* through)
{
    const double reachSquared = reach * reach;
    if (LegApproachSquared(px, py, ex, ey) < reachSquared)
        return true;
    if (through == nullptr)
        return LegApproachSquared(sx, sy, px, py) < reachSquared;
    const double tx = through[0], ty = through[1];
    return LegApproachSquared(sx, sy, tx, ty) < reachSquared || LegApproachSquared(tx, ty, px, py) < reachSquared;
}

// Whether the line of centres of the pair (a, b), which stood s apart where the disks stood at
// (x, y), turns past the right angle from there in a (sub-)step from p to e (its line of centres at
// the (sub-)step's start and end), the way the pair went from s to e coming closer than `reach`:
// straight from s to p (through their line of centres where the disks stood at (mx, my), when
// given), then from p to e. Two disks that swing round each other at a distance turn their line
// past the right angle over two steps too, but the chord from the first step's start to the second
// one's end cuts inside the way they went.
inline bool TurnsPastFrom(const std::vector<double>& x, const std::vector<double>& y, int32_t a, int32_t b, double px,
                          double py, double ex, double ey, double reach, const std::vector<double>* mx = nullptr,
                          const std::vector<double>* my = nullptr)
{
    const double sx = x[b] - x[a], sy = y[b] - y[a];
    if (!(sx * px + sy * py >= 0.0 && sx * ex + sy * ey < 0.0))
        return false;
    if (mx == nullptr)
        return WayFromStartComesWithin(sx, sy, px, py, ex, ey, reach, nullptr);
    const double through[2] = {(*mx)[b] - (*mx)[a], (*my)[b] - (*my)[a]};
    return WayFromStartComesWithin(sx, sy, px, py, ex, ey, reach, through);
}

// Whether centres that stand p apart and move q against each other in a (sub-)step come closer
// than `within` on the way (ClosestApproachSquared). Nearly every listed pair moves far less in a
// step than it stands apart and is told without the division: where |p|² > 2.01·(|q|² + within²)
// ≥ 1.005·(|q| + within)², the least distance, at least |p| − |q|, exceeds `within` by far more
// than ClosestApproachSquared's round-off, so the answer is the one it would give.
inline bool ComesWithin(double px, double py, double qx, double qy, double within)
{
    const double withinSquared = within * within;
    if (px * px + py * py > 2.01 * (qx * qx + qy * qy + withinSquared))
        return false;
    return ClosestApproachSquared(px, py, qx, qy) < withinSquared;
}

} // namespace

int64_t CountPairsPassingEachOther(const CKernelArrays& s, const CStepTravel& travel, const CStepStarts& starts)
{
    // A pair whose centres stand p apart and move q against each other passes when p·(p + q) < 0,
    // so |q| > |p|: with every |q| below the floor only centres closer than it could.
    const double floor = kPassingPairFloorShare * kPassingPairFloorShare * s.d_RedetectDistanceSquared;
    if (s.d_DynamicLevel == 0 || !(travel.RelativeSquared >= floor))
        return 0;
    const int64_t n = s.d_DiskCount;
    const bool thisStep = starts.X.size() >= static_cast<size_t>(n);
    const bool stepBefore = thisStep && starts.HasPrevious;
    int64_t found = 0;
    const int team = TeamForItems(n);
#pragma omp parallel for schedule(static) reduction(+ : found) num_threads(team) if (team > 1)
    for (int64_t ia = 0; ia < n; ++ia)
    {
        const int32_t a = static_cast<int32_t>(ia);
        const int32_t begin = s.d_DiskContactStart[a];
        const int32_t end = begin + s.d_DiskContactCount[a];
        if (begin == end)
            continue;
        const double xa = s.d_DiskX[a], ya = s.d_DiskY[a];
        const double dxa = s.d_DiskDisplacementX[a], dya = s.d_DiskDisplacementY[a];
        for (int32_t c = begin; c < end; ++c)
        {
            if (s.d_ContactJointType[c] != 0)
                continue;
            const int32_t b = s.d_ContactOtherDisk[c];
            const double px = s.d_DiskX[b] - xa, py = s.d_DiskY[b] - ya;
            const double qx = s.d_DiskDisplacementX[b] - dxa, qy = s.d_DiskDisplacementY[b] - dya;
            const double ex = px + qx, ey = py + qy;
            const double reach = (1.0 - kUnlistedOverlapShare) * (s.d_DiskRadius[a] + s.d_DiskRadius[b]);
            // The line of centres turned by more than a right angle in the (sub-)step (false for a
            // path not finite), or from where this step or the step before started, the way there
            // coming deeper than a graze.
            bool passes = px * ex + py * ey < 0.0 && ClosestApproachSquared(px, py, qx, qy) < reach * reach;
            const double deep = (1.0 - kPassFromStartDepthShare) * (s.d_DiskRadius[a] + s.d_DiskRadius[b]);
            if (!passes && thisStep && !(s.d_ContactCohesion[c] > 0.0))
                passes = TurnsPastFrom(starts.X, starts.Y, a, b, px, py, ex, ey, deep) ||
                         (stepBefore && TurnsPastFrom(starts.PreviousX, starts.PreviousY, a, b, px, py, ex, ey, deep,
                                                      &starts.X, &starts.Y));
            // A smaller disk that comes wholly inside a larger one went through its rim, however
            // little the line of their centres turned.
            const double inside = (1.0 - kUnlistedOverlapShare) * std::abs(s.d_DiskRadius[a] - s.d_DiskRadius[b]);
            if (!passes && ComesWithin(px, py, qx, qy, inside))
                passes = true;
            if (passes)
                ++found;
        }
    }
    return found;
}

void RequestListRebuild(CKernelArrays& s)
{
    ComputeDiskCellsKernel(s);
    s.d_RedetectFlag = 1;
}

namespace
{

// Disk i's listed contacts between the kernel arrays and the step's copy: to the copy when
// ToCopy, back otherwise. The one list of the fields a step taken again starts from.
template <bool ToCopy, class State, class Work> void CopyContactsOfDisk(State& s, Work& w, int64_t i)
{
    const int32_t from = s.d_DiskContactStart[i];
    const int32_t end = from + s.d_DiskContactCount[i];
    const auto move = [](auto& kernel, auto& copy, int32_t c) {
        if constexpr (ToCopy)
            copy[c] = kernel[c];
        else
            kernel[c] = copy[c];
    };
    auto& d = w.StepContactDoubles;
    auto& n = w.StepContactInts;
    for (int32_t c = from; c < end; ++c)
    {
        move(s.d_ContactShearDisplacement, d[0], c);
        move(s.d_ContactSlideDirectionX, d[1], c);
        move(s.d_ContactSlideDirectionY, d[2], c);
        move(s.d_ContactMinNormalForce, d[3], c);
        move(s.d_ContactReferenceDistance, d[4], c);
        move(s.d_ContactRelativeRotation, d[5], c);
        move(s.d_ContactState, n[0], c);
        move(s.d_ContactJointType, n[1], c);
        move(s.d_ContactRollingMode, n[2], c);
    }
}

} // namespace

void SizeContactStepCopy(const CKernelArrays& s, CContactWork& w)
{
    const size_t slots = static_cast<size_t>(std::max(0, s.d_ContactSlotCount));
    for (auto& v : w.StepContactDoubles)
        if (v.size() < slots)
            v.resize(slots);
    for (auto& v : w.StepContactInts)
        if (v.size() < slots)
            v.resize(slots);
}

bool StepMayPassListReach(const CKernelArrays& s)
{
    if (s.d_DynamicLevel == 0)
        return false;
    if (s.d_DynamicLevel < 2 || s.d_MaxSpeedSquared < 0.0 || s.d_BoundaryDiskCount > 0)
        return true;
    const double travel = std::sqrt(s.d_LongestAccumulatedSquared) +
                          kReachTravelFactor * std::sqrt(s.d_MaxSpeedSquared) * s.d_TimeStep;
    return !(travel * travel <= s.d_RedetectDistanceSquared);
}

bool KeepStepContacts(const CKernelArrays& s, CContactWork& w)
{
    const bool keep = w.StepCopyRule == EStepContactCopy::Always ||
                      (w.StepCopyRule == EStepContactCopy::WhereTheStepMayPassTheReach && StepMayPassListReach(s));
    if (keep)
        SizeContactStepCopy(s, w);
    return keep;
}

void SaveContactsOfDisk(const CKernelArrays& s, CContactWork& w, int32_t i) { CopyContactsOfDisk<true>(s, w, i); }

void RestoreContactStepState(CKernelArrays& s, const CContactWork& w)
{
    const auto restore = [&](int64_t i) { CopyContactsOfDisk<false>(s, w, i); };
    if (s.d_DiskCount < kStepCopyTeamDisks)
        for (int64_t i = 0; i < s.d_DiskCount; ++i)
            restore(i);
    else
        ParallelForBlocks(s.d_DiskCount, s.m_RowChunk, restore);
}

void StartFrictionNotes(CKernelArrays& s, bool note)
{
    s.m_FrictionStartCount = 0;
    s.m_NoteFrictionStart = note;
    const size_t slots = static_cast<size_t>(std::max(0, s.d_ContactSlotCount));
    if (note && s.m_FrictionStart.size() < slots)
        s.m_FrictionStart.resize(slots);
}

void NoteFrictionStart(CKernelArrays& s, int32_t c)
{
    if (!s.m_NoteFrictionStart)
        return;
    const int64_t e = std::atomic_ref<int64_t>(s.m_FrictionStartCount).fetch_add(1, std::memory_order_relaxed);
    if (e < static_cast<int64_t>(s.m_FrictionStart.size()))
        s.m_FrictionStart[static_cast<size_t>(e)] = {c,
                                                     s.d_ContactState[c],
                                                     s.d_ContactShearDisplacement[c],
                                                     s.d_ContactSlideDirectionX[c],
                                                     s.d_ContactSlideDirectionY[c],
                                                     s.d_ContactRollingMode[c],
                                                     s.d_ContactRelativeRotation[c]};
}

void RestoreFrictionStart(CKernelArrays& s)
{
    const int64_t count = std::min<int64_t>(s.m_FrictionStartCount, static_cast<int64_t>(s.m_FrictionStart.size()));
    // Each contact is noted once a step: the order of the notes does not matter.
    for (int64_t e = 0; e < count; ++e)
    {
        const CKernelArrays::CFrictionStart& f = s.m_FrictionStart[static_cast<size_t>(e)];
        s.d_ContactState[f.Contact] = f.State;
        s.d_ContactShearDisplacement[f.Contact] = f.Shear;
        s.d_ContactSlideDirectionX[f.Contact] = f.SlideX;
        s.d_ContactSlideDirectionY[f.Contact] = f.SlideY;
        s.d_ContactRollingMode[f.Contact] = f.RollingMode;
        s.d_ContactRelativeRotation[f.Contact] = f.Rotation;
    }
    s.m_FrictionStartCount = 0;
}

} // namespace DiskDDASolver
