// CPreDiskStoreImpl: the selections of a group's disks and the moves of disks.
//
// The geometric selections run as one OpenMP loop over the group's disks (static schedule):
// each iteration reads one disk and writes only that disk's flag, so the result does not depend
// on the number of threads.
#include "CPreDiskStoreImpl.h"

#include "CPreBondStoreImpl.h"
#include "CPreContactStore.h"
#include "CPreCrackStoreImpl.h"
#include "CPreDiskGeometry.h"
#include "CPreModelContext.h"
#include "ParallelTeam.h"
#include "IsPointInPolygon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace
{
// Gives the value to every disk that does not have it yet and passes the test. testCost is the
// test's work in light items (the edges or segments it walks), which sizes the team.
template <class Test>
void SelectWhere(const std::vector<CPreDisk*>& disks, int value, const Test& test, std::int64_t testCost = 1)
{
    const std::int64_t count = static_cast<std::int64_t>(disks.size());
    const int team = VorexParallel::TeamFor(count * testCost);
#pragma omp parallel num_threads(team)
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(static) nowait
        for (std::int64_t i = 0; i < count; ++i)
        {
            CPreDiskData& d = disks[static_cast<std::size_t>(i)]->Current;
            if (d.Selected != value && test(d))
                d.Selected = value;
        }
    }
}

constexpr double kRadiansPerDegree = 0.017453292519943295;
} // namespace

// --- selection ----------------------------------------------------------------------------------

void CPreDiskStoreImpl::SetGroupSelection(bool isFreeGroup, int groupId, int value)
{
    if (const std::vector<CPreDisk*>* disks = CachedMembers(isFreeGroup, groupId))
        SelectWhere(*disks, value, [](const CPreDiskData&) { return true; });
}

void CPreDiskStoreImpl::InvertGroupSelection(bool isFreeGroup, int groupId)
{
    const std::vector<CPreDisk*>* members = CachedMembers(isFreeGroup, groupId);
    if (!members)
        return;
    const std::vector<CPreDisk*>& disks = *members;
    const std::int64_t count = static_cast<std::int64_t>(disks.size());
#pragma omp parallel num_threads(VorexParallel::TeamFor(count))
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(static) nowait
        for (std::int64_t i = 0; i < count; ++i)
        {
            CPreDiskData& d = disks[static_cast<std::size_t>(i)]->Current;
            d.Selected = d.Selected != 0 ? 0 : 1;
        }
    }
}

void CPreDiskStoreImpl::SelectByPoint(bool isFreeGroup, int groupId, double x, double y, bool value)
{
    const std::vector<CPreDisk*>* disks = CachedMembers(isFreeGroup, groupId);
    if (!disks)
        return;
    for (CPreDisk* disk : *disks)
    {
        CPreDiskData& d = disk->Current;
        if (DiskContainsPoint(d.X, d.Y, d.Radius, x, y))
        {
            d.Selected = value ? 1 : 0;
            return;
        }
    }
}

void CPreDiskStoreImpl::SelectByCircle(bool isFreeGroup, int groupId, double cx, double cy, double radius, bool value)
{
    if (const std::vector<CPreDisk*>* disks = CachedMembers(isFreeGroup, groupId))
        SelectWhere(*disks, value ? 1 : 0,
                    [=](const CPreDiskData& d) { return std::hypot(d.X - cx, d.Y - cy) <= radius; });
}

void CPreDiskStoreImpl::SelectByPolyline(bool isFreeGroup, int groupId, const std::vector<double>& segments, bool value)
{
    const std::vector<CPreDisk*>* disks = CachedMembers(isFreeGroup, groupId);
    const std::size_t segmentCount = segments.size() / 4;
    if (!disks || segmentCount == 0)
        return;
    SelectWhere(
        *disks, value ? 1 : 0,
        [&](const CPreDiskData& d) {
            for (std::size_t s = 0; s < segmentCount; ++s)
            {
                const double* p = &segments[4 * s];
                if (SegmentTouchesDisk(d.X, d.Y, d.Radius, p[0], p[1], p[2], p[3]))
                    return true;
            }
            return false;
        },
        static_cast<std::int64_t>(segmentCount));
}

void CPreDiskStoreImpl::SelectByPolygon(bool isFreeGroup, int groupId, const std::vector<double>& edges, bool value)
{
    const std::vector<CPreDisk*>* disks = CachedMembers(isFreeGroup, groupId);
    // A material group's polygon needs three edges; a free group's runs with what it gets.
    if (!disks || (!isFreeGroup && edges.size() < 12))
        return;
    SelectWhere(
        *disks, value ? 1 : 0,
        [&](const CPreDiskData& d) { return IsPointInPolygon(d.X, d.Y, edges, kPolygonEdgeTolerance); },
        static_cast<std::int64_t>(edges.size() / 4 + 1));
}

void CPreDiskStoreImpl::SelectByRectangle(bool isFreeGroup, int groupId, double x1, double y1, double x2, double y2,
                                          bool value)
{
    const std::vector<CPreDisk*>* disks = CachedMembers(isFreeGroup, groupId);
    if (!disks)
        return;
    const double xmin = std::min(x1, x2);
    const double xmax = std::max(x1, x2);
    const double ymin = std::min(y1, y2);
    const double ymax = std::max(y1, y2);
    SelectWhere(*disks, value ? 1 : 0,
                [=](const CPreDiskData& d) { return IsPointInRectangle(d.X, d.Y, xmin, ymin, xmax, ymax); });
}

// --- moving -------------------------------------------------------------------------------------

void CPreDiskStoreImpl::TranslateDisks(const std::vector<int>& diskIds, double dx, double dy)
{
    const std::vector<CPreDisk*> moved = CollectDisks(diskIds);
    if (moved.empty())
        return;
    std::unordered_set<int> movedIds;
    for (CPreDisk* disk : moved)
    {
        disk->Current.X += dx;
        disk->Current.Y += dy;
        movedIds.insert(disk->Id);
    }
    if (CPreCrackStoreImpl* cracks = Cracks())
        for (CPreCrack& crack : cracks->MutableCracks())
            if (movedIds.count(crack.ElementKey) != 0)
            {
                crack.X1 += dx;
                crack.Y1 += dy;
                crack.X2 += dx;
                crack.Y2 += dy;
            }
    AfterMove(moved);
}

void CPreDiskStoreImpl::RotateDisks(const std::vector<int>& diskIds, double cx, double cy, double angleDegrees)
{
    const std::vector<CPreDisk*> moved = CollectDisks(diskIds);
    if (moved.empty())
        return;
    const double theta = angleDegrees * kRadiansPerDegree;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const auto rotate = [=](double& x, double& y) {
        const double rx = c * (x - cx) - s * (y - cy) + cx;
        const double ry = s * (x - cx) + c * (y - cy) + cy;
        x = rx;
        y = ry;
    };
    std::unordered_set<int> movedIds;
    for (CPreDisk* disk : moved)
    {
        rotate(disk->Current.X, disk->Current.Y);
        movedIds.insert(disk->Id);
    }
    if (CPreCrackStoreImpl* cracks = Cracks())
        for (CPreCrack& crack : cracks->MutableCracks())
            if (movedIds.count(crack.ElementKey) != 0)
            {
                rotate(crack.X1, crack.Y1);
                rotate(crack.X2, crack.Y2);
            }
    AfterMove(moved);
}

void CPreDiskStoreImpl::AfterMove(const std::vector<CPreDisk*>& moved)
{
    // Disk store, bond store, crack store: the order the notifications go out in.
    CPreBulkChange change{this, Bonds(), Cracks()};

    if (CPreBondStoreImpl* bonds = Bonds())
    {
        // A bond met from both of its disks moved rigidly with them; one met once joins a moved
        // disk to an unmoved one and no longer holds.
        std::unordered_map<std::uint64_t, int> timesMet;
        for (const CPreDisk* disk : moved)
            if (const CPreBondStoreImpl::KeySet* keys = bonds->FindKeysOfDisk(disk->Id))
                for (const std::uint64_t key : *keys)
                    ++timesMet[key];
        std::vector<std::uint64_t> broken;
        for (const auto& [key, count] : timesMet)
        {
            if (count == 1)
                broken.push_back(key);
            else if (CPreBond* bond = bonds->FindBond(key))
                bond->Length = std::hypot(bond->SecondDisk->Current.X - bond->FirstDisk->Current.X,
                                          bond->SecondDisk->Current.Y - bond->FirstDisk->Current.Y);
        }
        std::sort(broken.begin(), broken.end());
        for (const std::uint64_t key : broken)
            bonds->DeleteBond(key);
    }

    CPreContactStore* contacts = Contacts();
    if (!contacts || (contacts->GetDiskDiskContactCount() == 0 && contacts->GetDiskFixedLineContactCount() == 0 &&
                      contacts->GetDiskMovableLineContactCount() == 0))
        return;
    // Contacts between two moved disks survive; those with an unmoved disk and the line contacts
    // of moved disks go. The store removes a disk's contacts only all at once, so the surviving
    // ones are copied, every contact of the moved disks removed, and the copies put back.
    const std::unordered_set<const CPreDisk*> movedSet(moved.begin(), moved.end());
    std::unordered_set<const CPreDiskDiskContact*> kept;
    std::vector<CPreDiskDiskContact> survivors;
    std::vector<const CPreDisk*> touched;
    for (const CPreDisk* disk : moved)
    {
        const auto diskContacts = contacts->GetDiskDiskContactsOf(disk);
        for (const CPreDiskDiskContact* contact : diskContacts)
            if (movedSet.count(contact->FirstDisk) != 0 && movedSet.count(contact->SecondDisk) != 0 &&
                kept.insert(contact).second)
                survivors.push_back(*contact);
        if (!diskContacts.empty() || !contacts->GetFixedLineContactsOfDisk(disk).empty() ||
            !contacts->GetMovableLineContactsOfDisk(disk).empty())
            touched.push_back(disk);
    }
    for (const CPreDisk* disk : touched)
        contacts->RemoveDiskContacts(disk);
    for (const CPreDiskDiskContact& contact : survivors)
        contacts->AddDiskDiskContact(std::make_unique<CPreDiskDiskContact>(contact));
}
