// Bolt segment kernels: pair entries, axial spring terms, end motion and the tension law.
#include "BoltKernels.h"

#include "ContactLists.h"
#include "KernelParallel.h"

#include <algorithm>
#include <cmath>

namespace DiskDDASolver
{
namespace
{

// Carries bolt segments through a time step as axial springs between pairs of disks. After a
// re-detection, AssignBoltPairEntries gives intact segments a slot in their first disk's pair list
// and stores it in d_BoltSegmentState, where a negative value means broken.
// AddBoltSegmentTermsKernel reads that slot and the stored tension to add stiffness and load.
// After the solve, MoveBoltEndsKernel carries the anchors along and measures new lengths, from
// which UpdateBoltForcesKernel sets the next tension or breaks segments. Pair and spring work runs
// over links, the tension law over bolts through d_BoltSegmentList.
bool IsBondOrContactPartner(const CKernelArrays& s, int32_t i, int32_t k)
{
    const int32_t bondEnd = s.d_DiskBondStart[i] + s.d_DiskBondCount[i];
    for (int32_t b = s.d_DiskBondStart[i]; b < bondEnd; ++b)
        if (s.d_BondOtherDisk[b] == k)
            return true;
    const int32_t contactEnd = s.d_DiskContactStart[i] + s.d_DiskContactCount[i];
    for (int32_t c = s.d_DiskContactStart[i]; c < contactEnd; ++c)
        if (s.d_ContactOtherDisk[c] == k)
            return true;
    return false;
}

// The link's first segment speaks for all: its segments must share d_BoltSegmentDisk1. The start
// index is read without a range check, so a link needs at least one segment.
int32_t LinkDisk(const CKernelArrays& s, int64_t m) { return s.d_BoltSegmentDisk1[s.d_BoltLinkStart[m]]; }

// P' = R(dθ)·(P - C) + C + d for a point anchored to disk k.
void MoveWithDisk(const CKernelArrays& s, int32_t k, double& px, double& py)
{
    const double cx = s.d_DiskX[k], cy = s.d_DiskY[k];
    const double c = std::cos(s.d_DiskRotation[k]), sn = std::sin(s.d_DiskRotation[k]);
    const double rx = px - cx, ry = py - cy;
    px = c * rx - sn * ry + cx + s.d_DiskDisplacementX[k];
    py = sn * rx + c * ry + cy + s.d_DiskDisplacementY[k];
}

// Puts the two piece ends of a broken segment a gap γ apart, centred on the segment's midpoint.
void PlaceGap(CKernelArrays& s, int32_t seg, double gap)
{
    const double x1 = s.d_BoltSegmentEnd1X[seg], y1 = s.d_BoltSegmentEnd1Y[seg];
    const double dx = s.d_BoltSegmentEnd2X[seg] - x1, dy = s.d_BoltSegmentEnd2Y[seg] - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    // A zero-length segment has no direction, so both piece ends land on the midpoint whatever the
    // gap. Otherwise ends at x = 0 and x = 4 with a gap of 1 give pieces at 1.5 and 2.5.
    const double ex = length > 0 ? dx / length : 0.0, ey = length > 0 ? dy / length : 0.0;
    const double mx = x1 + 0.5 * dx, my = y1 + 0.5 * dy;
    s.d_BoltSegmentPiece1X[seg] = mx - ex * gap * 0.5;
    s.d_BoltSegmentPiece1Y[seg] = my - ey * gap * 0.5;
    s.d_BoltSegmentPiece2X[seg] = s.d_BoltSegmentPiece1X[seg] + ex * gap;
    s.d_BoltSegmentPiece2Y[seg] = s.d_BoltSegmentPiece1Y[seg] + ey * gap;
}

void UpdateWholeBolt(CKernelArrays& s, int32_t begin, int32_t end)
{
    const int32_t s0 = s.d_BoltSegmentList[begin];
    // The first segment's state stands for the whole bolt, because a break below marks every
    // segment of the list together.
    if (s.d_BoltSegmentState[s0] < 0)
        return;
    double total = 0.0, worstStrain = 0.0;
    int32_t worst = -1;
    for (int32_t e = begin; e < end; ++e)
    {
        const int32_t seg = s.d_BoltSegmentList[e];
        const double length = s.d_BoltSegmentLength[seg], initial = s.d_BoltSegmentInitialLength[seg];
        total += length;
        const double strain = (length - initial) / initial;
        // The first segment is taken even if its strain is negative, so worst is a valid index for
        // a non-empty range.
        if (worst < 0 || strain > worstStrain)
            worst = seg, worstStrain = strain;
    }
    if (total > s.d_BoltSegmentBreakLength[s0])
    {
        for (int32_t e = begin; e < end; ++e)
        {
            const int32_t seg = s.d_BoltSegmentList[e];
            s.d_BoltSegmentState[seg] = kBrokenBoltSegment;
            s.d_BoltSegmentForce[seg] = 0.0;
            PlaceGap(s, seg, 0.0);
        }
        // This placement must follow the loop, which has just closed every gap to zero. The
        // opening is the bolt's stretch at yield, capped by the worst segment's length: initial
        // 10, yield 10.5 and a worst length of 0.3 give 0.3, while a worst length of 2 gives 0.5.
        const double gap =
            std::min(s.d_BoltSegmentLength[worst], s.d_BoltSegmentYieldLength[s0] - s.d_BoltTotalInitialLength[s0]);
        PlaceGap(s, worst, gap);
        return;
    }
    const double force = BoltTension(total, s.d_BoltTotalInitialLength[s0], s.d_BoltSegmentYieldLength[s0],
                                     s.d_BoltSegmentElasticStiffness[s0], s.d_BoltSegmentPlasticStiffness[s0]);
    for (int32_t e = begin; e < end; ++e)
        s.d_BoltSegmentForce[s.d_BoltSegmentList[e]] = force;
}

void UpdateGroutedBolt(CKernelArrays& s, int32_t begin, int32_t end)
{
    for (int32_t e = begin; e < end; ++e)
    {
        const int32_t seg = s.d_BoltSegmentList[e];
        if (s.d_BoltSegmentState[seg] < 0)
            continue;
        const double length = s.d_BoltSegmentLength[seg];
        if (length > s.d_BoltSegmentBreakLength[seg])
        {
            // The broken segment keeps the tension of its last intact step.
            s.d_BoltSegmentState[seg] = kBrokenBoltSegment;
            PlaceGap(s, seg, s.d_BoltSegmentYieldLength[seg] - s.d_BoltSegmentInitialLength[seg]);
            continue;
        }
        s.d_BoltSegmentForce[seg] =
            BoltTension(length, s.d_BoltSegmentInitialLength[seg], s.d_BoltSegmentYieldLength[seg],
                        s.d_BoltSegmentElasticStiffness[seg], s.d_BoltSegmentPlasticStiffness[seg]);
    }
}

} // namespace

// The two tests run in order, and the second replaces the elastic result beyond yield. With
// initial length 2, yield 2.1 and stiffnesses 1000 and 100, length 1.9 gives 0, 2.05 gives 50, and
// 2.3 gives 100 + 20 = 120. Both formulas give 100 at yield, so the force has no jump there.
double BoltTension(double length, double initialLength, double yieldLength, double elasticStiffness,
                   double plasticStiffness)
{
    double force = 0.0;
    if (length >= initialLength)
        force = (length - initialLength) * elasticStiffness;
    if (length > yieldLength)
        force = (yieldLength - initialLength) * elasticStiffness + (length - yieldLength) * plasticStiffness;
    return force;
}

// Adds the demand on top of d_DiskPairCount, which then overstates the filled entries until
// AssignBoltPairEntries resets it. Iterations increment their disk's count without locking, so no
// two links may share a first disk.
void CountBoltPairsKernel(CKernelArrays& s)
{
    if (s.d_HasBolts <= 0)
        return;
    ParallelFor(s.d_BoltLinkCount, 1, [&](int64_t m) {
        const int32_t i = LinkDisk(s, m);
        for (int32_t seg = s.d_BoltLinkStart[m]; seg < s.d_BoltLinkEnd[m]; ++seg)
        {
            if (s.d_BoltSegmentState[seg] < 0)
                continue;
            // Two segments to the same new partner count twice, though AssignBoltPairsKernel gives
            // them one entry, so the demand is an upper bound.
            if (!IsBondOrContactPartner(s, i, s.d_BoltSegmentDisk2[seg]))
                ++s.d_DiskPairCount[i];
        }
    });
}

void AssignBoltPairsKernel(CKernelArrays& s)
{
    if (s.d_HasBolts <= 0)
        return;
    ParallelFor(s.d_BoltLinkCount, 1, [&](int64_t m) {
        const int32_t i = LinkDisk(s, m);
        const int32_t start = s.d_DiskPairStart[i];
        for (int32_t seg = s.d_BoltLinkStart[m]; seg < s.d_BoltLinkEnd[m]; ++seg)
        {
            if (s.d_BoltSegmentState[seg] < 0)
                continue;
            const int32_t k = s.d_BoltSegmentDisk2[seg];
            // The end is recomputed for each segment because an append moves it. With start 40 and
            // count 3, a new partner goes to slot 43; a later segment to the same disk then finds
            // slot 43 and shares it.
            const int32_t end = start + s.d_DiskPairCount[i];
            int32_t p = start;
            while (p < end && s.d_PairColumnDisk[p] != k)
                ++p;
            if (p == end)
            {
                // AssignBoltPairEntries sized the list for every new partner.
                if (s.d_DiskPairCount[i] >= s.d_DiskPairCapacity[i])
                    continue;
                s.d_PairRowDisk[p] = i;
                s.d_PairColumnDisk[p] = k;
                ++s.d_DiskPairCount[i];
            }
            s.d_BoltSegmentState[seg] = p;
        }
    });
}

void AssignBoltPairEntries(CKernelArrays& s, CContactWork& contactWork, CBoltWork& w)
{
    if (s.d_HasBolts <= 0)
        return;
    const int32_t n = s.d_DiskCount;
    CountBoltPairsKernel(s);
    bool grow = false;
    for (int32_t i = 0; i < n && !grow; ++i)
        grow = s.d_DiskPairCount[i] > s.d_DiskPairCapacity[i];
    if (grow)
    {
        // The old lists are copied first because the growth rule rewrites the starts, and lists
        // moving in parallel could overwrite entries another disk has yet to copy.
        w.OldPairStart.assign(s.d_DiskPairStart.begin(), s.d_DiskPairStart.end());
        w.OldPairRowDisk.assign(s.d_PairRowDisk.begin(), s.d_PairRowDisk.end());
        w.OldPairColumnDisk.assign(s.d_PairColumnDisk.begin(), s.d_PairColumnDisk.end());
        const int32_t total = ApplyListGrowthRule(n, s.d_DiskPairCount.data(), s.d_PairCapacity, s.d_PairGrowthFactor,
                                                  s.d_DiskPairCapacity.data(), s.d_DiskPairStart.data());
        if (total > s.d_PairCapacity)
            ResizePairEntries(s, total);
        // The bond and contact entries move with their disk's list; their slots follow.
        ParallelForItems(n, 0, [&](int64_t i) {
            // Only bond and contact entries move; segment entries are assigned afresh below. A
            // list moving from 40 to 52 shifts its slots by 12, so slot 41 becomes 53.
            const int32_t from = w.OldPairStart[i], to = s.d_DiskPairStart[i];
            const int32_t count = s.d_DiskBondCount[i] + s.d_DiskContactCount[i];
            std::copy_n(w.OldPairRowDisk.begin() + from, count, s.d_PairRowDisk.begin() + to);
            std::copy_n(w.OldPairColumnDisk.begin() + from, count, s.d_PairColumnDisk.begin() + to);
            const int32_t shift = to - from;
            const int32_t bondEnd = s.d_DiskBondStart[i] + s.d_DiskBondCount[i];
            for (int32_t b = s.d_DiskBondStart[i]; b < bondEnd; ++b)
                s.d_BondPairSlot[b] += shift;
            const int32_t contactEnd = s.d_DiskContactStart[i] + s.d_DiskContactCount[i];
            for (int32_t c = s.d_DiskContactStart[i]; c < contactEnd; ++c)
                s.d_ContactPairSlot[c] += shift;
        });
        ++w.PairRegrowths;
    }
    // Drops the demand added by CountBoltPairsKernel, so that AssignBoltPairsKernel appends right
    // after the bond and contact entries. Without it the search would run over slots that hold no
    // valid partner.
    ParallelForItems(n, 0, [&](int64_t i) { s.d_DiskPairCount[i] = s.d_DiskBondCount[i] + s.d_DiskContactCount[i]; });
    AssignBoltPairsKernel(s);
    AssignMirrorEntries(s, contactWork);
}

void AddBoltSegmentTermsKernel(CKernelArrays& s)
{
    if (s.d_HasBolts <= 0)
        return;
    ParallelFor(s.d_BoltLinkCount, 1, [&](int64_t m) {
        const int32_t i = LinkDisk(s, m);
        for (int32_t seg = s.d_BoltLinkStart[m]; seg < s.d_BoltLinkEnd[m]; ++seg)
        {
            const int32_t p = s.d_BoltSegmentState[seg];
            const double force = s.d_BoltSegmentForce[seg];
            // Written as a negation so that a NaN force is skipped too. Zero passes and adds
            // stiffness without load.
            if (p < 0 || !(force >= 0.0))
                continue; // broken, or in compression: carries nothing
            // Only an entry of i's pair list, as the last re-detection assigned it.
            if (p < s.d_DiskPairStart[i] || p >= s.d_DiskPairStart[i] + s.d_DiskPairCount[i])
                continue;
            const int32_t k = s.d_BoltSegmentDisk2[seg];
            const double ax = s.d_BoltSegmentEnd1X[seg], ay = s.d_BoltSegmentEnd1Y[seg];
            const double bx = s.d_BoltSegmentEnd2X[seg], by = s.d_BoltSegmentEnd2Y[seg];
            const double length = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
            if (!(length > 0.0))
                continue;
            const double nx = (bx - ax) / length, ny = (by - ay) / length;
            const int32_t q = s.d_PairMirrorSlot[p];
            const double vn =
                (s.d_DiskVelocityX[k] - s.d_DiskVelocityX[i]) * nx + (s.d_DiskVelocityY[k] - s.d_DiskVelocityY[i]) * ny;
            // The speed between the disk centres along the segment raises the stiffness whether
            // they part or close. With damping 0.5, a speed of 1 gives a factor of 1.5 and a speed
            // of 1/256 gives 1.25, as its 0.125 power is 0.5; at rest the factor is 1.
            const double kk =
                (1.0 + s.d_BoltSegmentDamping[seg] * std::pow(std::abs(vn), 0.125)) * s.d_BoltSegmentStiffness[seg];
            // Levers of the axial force about each centre. The spring's row is [nx, ny, mi] for
            // disk i and [nx, ny, mk] for disk k, and the blocks below are products of these rows.
            const double mi = (ax - s.d_DiskX[i]) * ny - (ay - s.d_DiskY[i]) * nx;
            const double mk = (bx - s.d_DiskX[k]) * ny - (by - s.d_DiskY[k]) * nx;
            s.d_PairFlag[p] = 0;
            s.d_MirrorFlag[q] = 0;

            s.d_DiagUU[i] += kk * nx * nx;
            s.d_DiagUV[i] += kk * nx * ny;
            s.d_DiagUR[i] += kk * mi * nx;
            s.d_DiagVV[i] += kk * ny * ny;
            s.d_DiagVR[i] += kk * mi * ny;
            s.d_DiagRR[i] += kk * mi * mi;
            s.d_LoadU[i] += force * nx;
            s.d_LoadV[i] += force * ny;
            s.d_LoadR[i] += force * mi;

            // Mirror layout of disk k: UU UV UR loadU VV VR loadV loadR RR.
            s.d_MirrorBlockUU[q] += kk * nx * nx;
            s.d_MirrorBlockUV[q] += kk * nx * ny;
            s.d_MirrorBlockUR[q] += kk * mk * nx;
            s.MirrorLoadU(q) -= force * nx;
            s.d_MirrorBlockVV[q] += kk * ny * ny;
            s.d_MirrorBlockVR[q] += kk * mk * ny;
            s.MirrorLoadV(q) -= force * ny;
            s.MirrorLoadR(q) -= force * mk;
            s.d_MirrorBlockRR[q] += kk * mk * mk;

            // The first letter names disk i's equation and the second disk k's unknown, so UR
            // takes mk and RU takes mi. These lines accumulate because the entry may be shared
            // with a bond, a contact or another segment; AddBondTerms assigns its pair block, so
            // it has to run first.
            s.d_PairBlockUU[p] -= kk * nx * nx;
            s.d_PairBlockUV[p] -= kk * nx * ny;
            s.d_PairBlockUR[p] -= kk * mk * nx;
            s.d_PairBlockVU[p] -= kk * nx * ny;
            s.d_PairBlockVV[p] -= kk * ny * ny;
            s.d_PairBlockVR[p] -= kk * mk * ny;
            s.d_PairBlockRU[p] -= kk * mi * nx;
            s.d_PairBlockRV[p] -= kk * mi * ny;
            s.d_PairBlockRR[p] -= kk * mi * mk;
        }
    });
}

void MoveBoltEndsKernel(CKernelArrays& s)
{
    if (s.d_HasBolts <= 0)
        return;
    ParallelFor(s.d_BoltSegmentCount, 256, [&](int64_t seg) {
        const int32_t a = s.d_BoltSegmentDisk1[seg], b = s.d_BoltSegmentDisk2[seg];
        MoveWithDisk(s, a, s.d_BoltSegmentEnd1X[seg], s.d_BoltSegmentEnd1Y[seg]);
        MoveWithDisk(s, b, s.d_BoltSegmentEnd2X[seg], s.d_BoltSegmentEnd2Y[seg]);
        // A broken segment's length is no longer refreshed; its ends still follow their disks, and
        // each piece end follows the disk on its own side.
        if (s.d_BoltSegmentState[seg] >= 0)
        {
            const double dx = s.d_BoltSegmentEnd2X[seg] - s.d_BoltSegmentEnd1X[seg];
            const double dy = s.d_BoltSegmentEnd2Y[seg] - s.d_BoltSegmentEnd1Y[seg];
            s.d_BoltSegmentLength[seg] = std::sqrt(dx * dx + dy * dy);
        }
        else
        {
            MoveWithDisk(s, a, s.d_BoltSegmentPiece1X[seg], s.d_BoltSegmentPiece1Y[seg]);
            MoveWithDisk(s, b, s.d_BoltSegmentPiece2X[seg], s.d_BoltSegmentPiece2Y[seg]);
        }
    });
}

void UpdateBoltForcesKernel(CKernelArrays& s)
{
    if (s.d_HasBolts <= 0)
        return;
    ParallelFor(s.d_BoltCount, 1, [&](int64_t g) {
        const int32_t begin = s.d_BoltSegmentBegin[g], end = s.d_BoltSegmentEnd[g];
        if (begin >= end)
            return;
        // The first segment's anchor mode decides for the whole bolt, which is why an empty range
        // returns above. A mode other than 0 or 1 leaves forces and states unchanged.
        const int32_t mode = s.d_BoltSegmentAnchorMode[s.d_BoltSegmentList[begin]];
        if (mode == 0)
            UpdateWholeBolt(s, begin, end);
        else if (mode == 1)
            UpdateGroutedBolt(s, begin, end);
    });
}

} // namespace DiskDDASolver
