// CPreBondStoreImpl: bond generation between touching disks, cutting by lines, and selections.
//
// Selections run as one OpenMP loop over the group's bonds (static schedule); each iteration
// writes only its own bond's flag, so the result does not depend on the number of threads.
#include "CPreBondStoreImpl.h"

#include "CPreBondGrid.h"
#include "CPreCrackStoreImpl.h"
#include "CPreDiskGeometry.h"
#include "CPreDiskStoreImpl.h"
#include "CPreModelContext.h"
#include "ParallelTeam.h"
#include "IsPointInPolygon.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace
{
// Two disks whose rims are closer than this are taken as touching.
constexpr double kTouchGap = 2e-8;

// testCost: the test's work in light items (the edges or segments it walks), which sizes the team.
template <class Test>
void SelectWhere(const std::vector<CPreBond*>& bonds, int value, const Test& test, std::int64_t testCost = 1)
{
    // Signed, to match the signed loop index of the OpenMP loop.
    const std::int64_t count = static_cast<std::int64_t>(bonds.size());
    const int team = VorexParallel::TeamFor(count * testCost);
#pragma omp parallel num_threads(team)
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(static) nowait
        // No barrier is needed after the loop, because the parallel region ends right behind it
        // with its own.
        for (std::int64_t i = 0; i < count; ++i)
        {
            CPreBond& bond = *bonds[static_cast<std::size_t>(i)];
            // The cheap flag comparison saves the geometry test for bonds that already have the
            // value. Bonds that fail the test keep their flag, so successive selections add up and
            // do not replace each other. The test runs on several threads at once and must not
            // modify shared data.
            if (bond.Selected != value && test(bond.FirstDisk->Current, bond.SecondDisk->Current))
                bond.Selected = value;
        }
    }
}

// A bond counts as crossed when the segment between its two disk centres meets at least one of the
// given segments.
bool CrossedBySegments(const CPreDiskData& a, const CPreDiskData& b, const std::vector<double>& segments)
{
    // A trailing incomplete segment is ignored: with 10 doubles s takes 0 and 4, and 8 + 4 exceeds
    // 10.
    for (std::size_t s = 0; s + 4 <= segments.size(); s += 4)
        if (SegmentsIntersect(a.X, a.Y, b.X, b.Y, segments[s], segments[s + 1], segments[s + 2], segments[s + 3]))
            return true;
    return false;
}
} // namespace

// --- generation ---------------------------------------------------------------------------------

int CPreBondStoreImpl::BondDisks(const std::vector<int>& diskIds, const std::string& groupName)
{
    const CPreDiskStoreImpl* diskStore = m_context ? m_context->disks : nullptr;
    if (!diskStore)
        return -1;
    // FindTouchingPairs needs unique ids, so a disk listed twice is reduced to one entry.
    std::vector<int> ids(diskIds);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    // The two lists are filled in step: the indices in a touching pair refer to circles but also
    // pick the right disk. An id without a disk is left out of both, which keeps them aligned.
    std::vector<CPreDisk*> disks;
    std::vector<CPreGridCircle> circles;
    disks.reserve(ids.size());
    circles.reserve(ids.size());
    for (const int id : ids)
        if (CPreDisk* disk = diskStore->FindDisk(id))
        {
            disks.push_back(disk);
            circles.push_back({disk->Current.X, disk->Current.Y, disk->Current.Radius, id});
        }

    // The callback reads m_bonds from several threads, which works because nothing is inserted
    // until the search has returned. It drops pairs that are already bonded, so the loop below
    // makes new bonds only.
    const std::vector<CPreTouchingPair> pairs =
        FindTouchingPairs(circles, kTouchGap, [this](std::uint64_t key) { return m_bonds.count(key) != 0; });
    // Leaving before AddGroup is what keeps a call without new bonds from creating an empty group.
    if (pairs.empty())
        return -1;

    const int groupId = AddGroup(groupName);
    // Read once, after the group exists, and given to every new bond, so that the bonds agree with
    // their group's material.
    const int materialId = GetGroupMaterialId(groupId);
    // The pairs come in ascending key: hinting each insertion with the successor of the last one
    // makes it constant-time wherever no older bond lies in between.
    auto hint = m_bonds.end();
    for (const CPreTouchingPair& pair : pairs)
        hint = std::next(MakeBond(disks[pair.First], disks[pair.Second], groupId, materialId, hint));
    std::cout << "Error Nums: 0 " << m_bonds.size() << ' ' << pairs.size() << std::endl;
    return groupId;
}

// --- cutting ------------------------------------------------------------------------------------

bool CPreBondStoreImpl::CutBondsByLines(int groupId, const std::vector<double>& segments)
{
    const std::vector<CPreBond*> bonds = GetBondsOfGroup(groupId);
    if (bonds.empty() || segments.size() < 4)
        return false;
    // The crossed bonds are collected before any is deleted, so the crossing test never runs on a
    // bond that is already gone.
    std::vector<CPreBond*> crossed;
    for (CPreBond* bond : bonds)
        if (CrossedBySegments(bond->FirstDisk->Current, bond->SecondDisk->Current, segments))
            crossed.push_back(bond);
    if (crossed.empty())
        return false;

    CPreCrackStoreImpl* cracks = m_context ? m_context->cracks : nullptr;
    // Must span the whole loop: the changes of many bonds are to reach observers as one
    // notification per store.
    CPreBulkChange change{cracks, this};
    for (CPreBond* bond : crossed)
    {
        const CPreDiskData& first = bond->FirstDisk->Current;
        const CPreDiskData& second = bond->SecondDisk->Current;
        const double d = std::hypot(second.X - first.X, second.Y - first.Y);
        // Copied out of the bond, so that the argument of DeleteBond does not live inside the
        // object being deleted.
        const std::uint64_t key = bond->Key;
        // With no crack store or with coincident centres the bond is still deleted, just without
        // cracks. The test on d also guards the divisions below.
        if (cracks && d > 0.0)
        {
            // u points from the first centre to the second, w across; each crack stands on the
            // rim point of its disk that faces the other disk, half-length √(r1 r2).
            const double ux = (second.X - first.X) / d;
            const double uy = (second.Y - first.Y) / d;
            const double wx = -uy;
            const double wy = ux;
            // For centres (0, 0) and (5, 0) with radii 1 and 4, u is (1, 0), w is (0, 1) and h is
            // 2. Both rim points are (1, 0), so both cracks run from (1, 2) to (1, -2). With a gap
            // or an overlap between the rims the two cracks lie apart.
            const double h = std::sqrt(first.Radius * second.Radius);
            const double px = first.X + first.Radius * ux;
            const double py = first.Y + first.Radius * uy;
            const double qx = second.X - second.Radius * ux;
            const double qy = second.Y - second.Radius * uy;
            cracks->Append({CPreCrack::kPrimary, px + h * wx, py + h * wy, px - h * wx, py - h * wy, 0.0,
                            bond->FirstDiskId, bond->FirstDiskId});
            cracks->Append(
                {CPreCrack::kPrimary, qx + h * wx, qy + h * wy, qx - h * wx, qy - h * wy, 0.0, bond->SecondDiskId, -1});
            cracks->NotifyDataChanged();
        }
        // From here on the bond pointer in crossed is dangling; the loop goes on to the next entry
        // and does not touch it again.
        DeleteBond(key);
    }
    return true;
}

// --- selection ----------------------------------------------------------------------------------

void CPreBondStoreImpl::SetGroupSelection(int groupId, int value)
{
    for (CPreBond* bond : GetBondsOfGroup(groupId))
        bond->Selected = value;
}

void CPreBondStoreImpl::InvertSelection(int groupId)
{
    // Any non-zero flag becomes 0, so the result is always 0 or 1.
    for (CPreBond* bond : GetBondsOfGroup(groupId))
        bond->Selected = bond->Selected != 0 ? 0 : 1;
}

// Takes the first bond, in the group's order, whose centre line is touched by a disk of the
// smaller radius around the point. For radii 1 and 3 the reach is thus 1.
void CPreBondStoreImpl::SelectByPoint(int groupId, double x, double y, bool value)
{
    for (CPreBond* bond : GetBondsOfGroup(groupId))
    {
        const CPreDiskData& a = bond->FirstDisk->Current;
        const CPreDiskData& b = bond->SecondDisk->Current;
        const double rmin = std::min(a.Radius, b.Radius);
        if (SegmentTouchesDisk(x, y, rmin, a.X, a.Y, b.X, b.Y))
        {
            bond->Selected = value ? 1 : 0;
            // Stops at the first hit even if that bond already had the wanted value, so where
            // bonds overlap a repeated click does not move on to the next one.
            return;
        }
    }
}

void CPreBondStoreImpl::SelectByCircle(int groupId, double cx, double cy, double radius, bool value)
{
    SelectWhere(GetBondsOfGroup(groupId), value ? 1 : 0, [=](const CPreDiskData& a, const CPreDiskData& b) {
        // The centres are what counts, border included: a disk that merely reaches into the circle
        // with its rim does not select the bond.
        return std::hypot(a.X - cx, a.Y - cy) <= radius || std::hypot(b.X - cx, b.Y - cy) <= radius;
    });
}

void CPreBondStoreImpl::SelectByPolygon(int groupId, const std::vector<double>& edges, bool value)
{
    // Too short a list leaves every flag as it is; it does not clear the selection.
    if (edges.size() < 4)
        return;
    // The last argument scales the work estimate with the polygon: 16 doubles give a cost of 9, so
    // 1000 bonds count as 9000 items when the team is sized. Capturing edges by reference is
    // enough, as SelectWhere finishes before this method returns.
    SelectWhere(
        GetBondsOfGroup(groupId), value ? 1 : 0,
        [&](const CPreDiskData& a, const CPreDiskData& b) {
            return IsPointInPolygon(a.X, a.Y, edges, kPolygonEdgeTolerance) &&
                   IsPointInPolygon(b.X, b.Y, edges, kPolygonEdgeTolerance);
        },
        static_cast<std::int64_t>(edges.size() / 2 + 1));
}

// Both disk centres must lie in the rectangle, so a bond that straddles its border keeps its flag.
void CPreBondStoreImpl::SelectByRectangle(int groupId, double xmin, double ymin, double xmax, double ymax, bool value)
{
    SelectWhere(GetBondsOfGroup(groupId), value ? 1 : 0, [=](const CPreDiskData& a, const CPreDiskData& b) {
        return IsPointInRectangle(a.X, a.Y, xmin, ymin, xmax, ymax) &&
               IsPointInRectangle(b.X, b.Y, xmin, ymin, xmax, ymax);
    });
}

// Shares CrossedBySegments with CutBondsByLines, so with value true it marks exactly the bonds
// that a cut of the same group along the same segments would delete. Keep the two on one test, or
// a selection would no longer show what a cut removes.
void CPreBondStoreImpl::SelectByCuttingLines(int groupId, const std::vector<double>& segments, bool value)
{
    if (segments.size() < 4)
        return;
    SelectWhere(
        GetBondsOfGroup(groupId), value ? 1 : 0,
        [&](const CPreDiskData& a, const CPreDiskData& b) { return CrossedBySegments(a, b, segments); },
        static_cast<std::int64_t>(segments.size() / 4 + 1));
}
