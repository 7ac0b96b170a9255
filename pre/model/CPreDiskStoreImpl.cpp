// CPreDiskStoreImpl: groups, disks, membership, deletion and file-load support.
// (Selections and moves are in CPreDiskStoreSelection.cpp.)
#include "CPreDiskStoreImpl.h"

#include "CPreBondStoreImpl.h"
#include "CPreBoundaryConditionStoreImpl.h"
#include "CPreContactStore.h"
#include "CPreCrackStoreImpl.h"
#include "CPreModelContext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

// Owns the model's disks by id and keeps group membership recorded on both sides: a disk carries
// its material group id and its set of free group ids, and the group tables hold the matching sets
// of disk ids. Operations that change disks or membership call MembershipChanging first, because
// the cached member lists hold raw disk pointers. Bonds, cracks and contacts live in sibling
// stores reached through the context; a null store is skipped. Deletion removes a disk's cracks,
// unlinks it from groups, bonds and contacts, and only then destroys it. When filling from a file,
// groups go in before disks, since InsertDisk refuses a disk whose material group does not exist.
CPreBondStoreImpl* CPreDiskStoreImpl::Bonds() const { return m_context ? m_context->bonds : nullptr; }

CPreCrackStoreImpl* CPreDiskStoreImpl::Cracks() const { return m_context ? m_context->cracks : nullptr; }

CPreContactStore* CPreDiskStoreImpl::Contacts() const { return m_context ? m_context->initialContacts : nullptr; }

// --- lookups and counts -------------------------------------------------------------------------

CPreDisk* CPreDiskStoreImpl::FindDisk(int diskId) const
{
    const auto it = m_disks.find(diskId);
    return it == m_disks.end() ? nullptr : it->second.get();
}

int CPreDiskStoreImpl::GetFreeGroupDiskCount(int freeGroupId) const
{
    const std::set<int>* members = m_freeGroups.Members(freeGroupId);
    return members ? static_cast<int>(members->size()) : 0;
}

int CPreDiskStoreImpl::GetMaterialGroupDiskCount(int materialGroupId) const
{
    const std::set<int>* members = m_materialGroups.Members(materialGroupId);
    return members ? static_cast<int>(members->size()) : 0;
}

// Returns xmin, xmax, ymin, ymax of the discs, not just of their centres: a single disk at (2, 3)
// with radius 1 gives {1, 3, 2, 4}. With no disks the start values come back unchanged, so xmin is
// greater than xmax and a caller can recognise the empty case.
std::array<double, 4> CPreDiskStoreImpl::GetBoundingBox() const
{
    std::array<double, 4> box{1e30, -1e30, 1e30, -1e30};
    for (const auto& [id, disk] : m_disks)
    {
        const CPreDiskData& d = disk->Current;
        box[0] = std::min(box[0], d.X - d.Radius);
        box[1] = std::max(box[1], d.X + d.Radius);
        box[2] = std::min(box[2], d.Y - d.Radius);
        box[3] = std::max(box[3], d.Y + d.Radius);
    }
    return box;
}

const std::set<int>* CPreDiskStoreImpl::MembersOf(bool isFreeGroup, int groupId) const
{
    return isFreeGroup ? m_freeGroups.Members(groupId) : m_materialGroups.Members(groupId);
}

// The result is in ascending id whichever branch runs, and ids without a disk are dropped, so
// callers may pass ids that were never checked. With 1600 disks, 100 ids take the side-by-side
// walk (100 * 16 = 1600) and 99 ids take the lookups (1584).
std::vector<CPreDisk*> CPreDiskStoreImpl::DisksOf(const std::set<int>& ids) const
{
    std::vector<CPreDisk*> disks;
    disks.reserve(ids.size());
    // Both are ordered by id: a large group is gathered by walking the two side by side, which
    // avoids a tree search per member; a small group is looked up member by member.
    if (ids.size() * 16 >= m_disks.size())
    {
        auto it = m_disks.begin();
        for (const int id : ids)
        {
            while (it != m_disks.end() && it->first < id)
                ++it;
            if (it == m_disks.end())
                break;
            if (it->first == id)
                disks.push_back(it->second.get());
        }
    }
    else
    {
        for (const int id : ids)
            if (CPreDisk* disk = FindDisk(id))
                disks.push_back(disk);
    }
    return disks;
}

// The first call for a group builds its list and later calls return the same one. The pointer is
// good until the next MembershipChanging, which destroys the list. A known group without members
// gives an empty list, not null.
const std::vector<CPreDisk*>* CPreDiskStoreImpl::CachedMembers(bool isFreeGroup, int groupId) const
{
    const std::set<int>* members = MembersOf(isFreeGroup, groupId);
    if (!members)
        return nullptr;
    const auto [it, made] = m_memberCache.try_emplace({isFreeGroup, groupId});
    if (made)
        it->second = DisksOf(*members);
    return &it->second;
}

// Going through a set sorts the ids and merges repeats, so each disk comes out at most once: {5,
// 2, 5} gives disks 2 and 5.
std::vector<CPreDisk*> CPreDiskStoreImpl::CollectDisks(const std::vector<int>& diskIds) const
{
    return DisksOf(std::set<int>(diskIds.begin(), diskIds.end()));
}

// --- groups -------------------------------------------------------------------------------------

int CPreDiskStoreImpl::AddMaterialGroup(const std::string& name)
{
    MembershipChanging();
    if (name.empty())
        return -1;
    const auto [id, made] = m_materialGroups.FindOrAdd(name, m_nextMaterialGroupId);
    // Only a newly made group starts with material -1, the value that also stands for no entry in
    // GetMaterialGroupMaterialId. Asking for an existing name leaves its material alone.
    if (made)
        m_materialGroupMaterials[id] = -1;
    return id;
}

int CPreDiskStoreImpl::AddFreeGroup(const std::string& name)
{
    MembershipChanging();
    const auto [id, made] = m_freeGroups.FindOrAdd(name, m_nextFreeGroupId);
    // The bare index expression creates an empty condition list for the new group; an existing
    // group keeps its list.
    if (made)
        m_freeGroupConditions[id];
    return id;
}

// Cached member lists are keyed by group id, so a rename leaves them valid and does not call
// MembershipChanging.
bool CPreDiskStoreImpl::RenameMaterialGroup(int materialGroupId, const std::string& name)
{
    return m_materialGroups.Rename(materialGroupId, name, false);
}

bool CPreDiskStoreImpl::RenameFreeGroup(int freeGroupId, const std::string& name)
{
    return m_freeGroups.Rename(freeGroupId, name, true);
}

// The material is kept twice, once for the group and once in each member disk, and both must
// change together. The group's entry is what later disks copy in AddDisk and InsertDisk.
void CPreDiskStoreImpl::SetMaterialGroupMaterial(int materialGroupId, int materialId)
{
    const std::set<int>* members = m_materialGroups.Members(materialGroupId);
    if (!members)
        return;
    m_materialGroupMaterials[materialGroupId] = materialId;
    for (CPreDisk* disk : DisksOf(*members))
        disk->MaterialId = materialId;
}

int CPreDiskStoreImpl::GetMaterialGroupMaterialId(int materialGroupId) const
{
    const auto it = m_materialGroupMaterials.find(materialGroupId);
    return it == m_materialGroupMaterials.end() ? -1 : it->second;
}

// Replaces the whole list, keeping the given order but dropping unknown ids and repeats: {4, 2, 4,
// 9} with no condition 9 becomes {4, 2}. Without a condition store no id can be confirmed, and the
// list ends up empty.
void CPreDiskStoreImpl::SetFreeGroupConditionIds(int freeGroupId, const std::vector<int>& conditionIds)
{
    if (!m_freeGroups.Contains(freeGroupId))
        return;
    const CPreBoundaryConditionStoreImpl* conditions = m_context ? m_context->boundaryConditions : nullptr;
    std::vector<int> kept;
    for (const int id : conditionIds)
        if (conditions && conditions->Get(id) && std::find(kept.begin(), kept.end(), id) == kept.end())
            kept.push_back(id);
    m_freeGroupConditions[freeGroupId] = std::move(kept);
}

std::vector<int> CPreDiskStoreImpl::GetFreeGroupConditionIds(int freeGroupId) const
{
    const auto it = m_freeGroupConditions.find(freeGroupId);
    return it == m_freeGroupConditions.end() ? std::vector<int>{} : it->second;
}

// --- disks and membership -----------------------------------------------------------------------

namespace
{
// A disk needs a finite centre and a finite, positive radius: the neighbour searches, the
// selections and the solver all divide by or square these.
bool IsValidGeometry(double x, double y, double radius)
{
    // The comparison alone would let an infinite radius through, hence the finite test on it as
    // well.
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(radius) && radius > 0.0;
}
} // namespace

bool CPreDiskStoreImpl::IsValidGeometry(const CPreDiskData& data)
{
    // The leading :: is needed: inside the class the plain name finds this member, which hides the
    // three-number function above.
    return ::IsValidGeometry(data.X, data.Y, data.Radius);
}

// Both checks come before anything changes, so a refused disk uses up no id and leaves the cached
// lists in place. Returns -1 on refusal, otherwise the new id.
int CPreDiskStoreImpl::AddDisk(double x, double y, double radius, int materialGroupId)
{
    std::set<int>* members = m_materialGroups.Members(materialGroupId);
    if (!members || !::IsValidGeometry(x, y, radius))
        return -1;
    MembershipChanging();
    auto disk = std::make_unique<CPreDisk>();
    disk->Id = m_nextDiskId++;
    disk->MaterialId = GetMaterialGroupMaterialId(materialGroupId);
    disk->Current.MaterialGroupId = materialGroupId;
    disk->Current.X = x;
    disk->Current.Y = y;
    disk->Current.Radius = radius;
    // Read before the move below, which leaves disk null.
    const int id = disk->Id;
    // Ids only grow, so the new disk goes at the end of both ordered containers.
    m_disks.emplace_hint(m_disks.end(), id, std::move(disk));
    members->emplace_hint(members->end(), id);
    return id;
}

void CPreDiskStoreImpl::AddDisksToFreeGroup(const std::vector<int>& diskIds, int freeGroupId)
{
    MembershipChanging();
    std::set<int>* members = m_freeGroups.Members(freeGroupId);
    if (!members)
        return;
    // Sets on both sides make adding a disk that is already a member harmless. Other free groups
    // of the disk are untouched, since a disk can be in several.
    for (CPreDisk* disk : CollectDisks(diskIds))
    {
        disk->FreeGroups.insert(freeGroupId);
        members->insert(disk->Id);
    }
}

void CPreDiskStoreImpl::MoveDisksToMaterialGroup(const std::vector<int>& diskIds, int materialGroupId)
{
    MembershipChanging();
    std::set<int>* members = m_materialGroups.Members(materialGroupId);
    if (!members)
        return;
    for (CPreDisk* disk : CollectDisks(diskIds))
    {
        // Erase has to come before insert: for a disk already in the target group, old and members
        // are the same set, and the reverse order would drop it from its own group.
        if (std::set<int>* old = m_materialGroups.Members(disk->Current.MaterialGroupId))
            old->erase(disk->Id);
        disk->Current.MaterialGroupId = materialGroupId;
        members->insert(disk->Id);
    }
    // Gives the arrivals the target group's material by setting it again on all members, including
    // those that were there before.
    SetMaterialGroupMaterial(materialGroupId, GetMaterialGroupMaterialId(materialGroupId));
}

std::vector<CPreDisk*> CPreDiskStoreImpl::GetDisksOfFreeGroup(int freeGroupId) const
{
    const std::set<int>* members = m_freeGroups.Members(freeGroupId);
    return members ? DisksOf(*members) : std::vector<CPreDisk*>{};
}

std::vector<CPreDisk*> CPreDiskStoreImpl::GetDisksOfMaterialGroup(int materialGroupId) const
{
    const std::set<int>* members = m_materialGroups.Members(materialGroupId);
    return members ? DisksOf(*members) : std::vector<CPreDisk*>{};
}

std::vector<int> CPreDiskStoreImpl::GetSelectedDiskIdsOfMaterialGroup(int materialGroupId) const
{
    std::vector<int> ids;
    for (const CPreDisk* disk : GetDisksOfMaterialGroup(materialGroupId))
        if (disk->Current.Selected != 0)
            ids.push_back(disk->Id);
    return ids;
}

// A disk floats when it has no bond and no contact with a disk, fixed line or movable line. If
// neither store exists, all disks are returned.
std::vector<int> CPreDiskStoreImpl::FindFloatingDisks() const
{
    const CPreBondStoreImpl* bonds = Bonds();
    const CPreContactStore* contacts = Contacts();
    // The totals are checked once up front so that a model without contacts skips three lookups
    // per disk.
    const bool anyContact =
        contacts && (contacts->GetDiskDiskContactCount() > 0 || contacts->GetDiskFixedLineContactCount() > 0 ||
                     contacts->GetDiskMovableLineContactCount() > 0);
    std::vector<int> floating;
    for (const auto& [id, disk] : m_disks)
    {
        if (bonds && bonds->HasBonds(id))
            continue;
        if (anyContact && (!contacts->GetDiskDiskContactsOf(disk.get()).empty() ||
                           !contacts->GetFixedLineContactsOfDisk(disk.get()).empty() ||
                           !contacts->GetMovableLineContactsOfDisk(disk.get()).empty()))
            continue;
        floating.push_back(id);
    }
    return floating;
}

// --- deleting -----------------------------------------------------------------------------------

void CPreDiskStoreImpl::EraseDisk(CPreDisk* disk)
{
    MembershipChanging();
    // The id is copied because the steps below still need it up to the final erase, which destroys
    // the disk. Bonds and contacts must go before that, as they refer to the disk by pointer.
    // Afterwards the caller's pointer is dangling.
    const int id = disk->Id;
    if (std::set<int>* members = m_materialGroups.Members(disk->Current.MaterialGroupId))
        members->erase(id);
    for (const int groupId : disk->FreeGroups)
        if (std::set<int>* members = m_freeGroups.Members(groupId))
            members->erase(id);
    if (CPreBondStoreImpl* bonds = Bonds())
        bonds->RemoveBondsOfDisk(id);
    if (CPreContactStore* contacts = Contacts())
        contacts->RemoveDiskContacts(disk);
    m_disks.erase(id);
}

void CPreDiskStoreImpl::DeleteDisk(int diskId)
{
    CPreDisk* disk = FindDisk(diskId);
    if (!disk)
        return;
    // Cracks go first because EraseDisk does not remove them.
    if (CPreCrackStoreImpl* cracks = Cracks())
        cracks->RemoveCracksOfDisks({diskId});
    EraseDisk(disk);
    NotifyDataChanged();
}

// The list must not be one returned by CachedMembers: EraseDisk clears the cache and would destroy
// the list while it is being walked. Callers pass freshly built vectors.
void CPreDiskStoreImpl::DeleteDiskList(const std::vector<CPreDisk*>& disks, bool mayRemoveAll)
{
    if (disks.empty())
        return;
    // Comparing sizes is enough to tell that all disks are listed, because the list holds existing
    // disks, each once.
    if (mayRemoveAll && disks.size() == m_disks.size())
    {
        RemoveAllDisks();
        return;
    }
    // Bond store first, then crack store, then disk store: the order the notifications go out in.
    CPreBulkChange change{Bonds(), Cracks(), this};
    std::vector<int> ids;
    ids.reserve(disks.size());
    for (const CPreDisk* disk : disks)
        ids.push_back(disk->Id);
    // One pass over the crack list for all disks, not one per disk.
    if (CPreCrackStoreImpl* cracks = Cracks())
        cracks->RemoveCracksOfDisks(ids);
    for (CPreDisk* disk : disks)
        EraseDisk(disk);
}

void CPreDiskStoreImpl::RemoveAllDisks()
{
    // Everything is emptied before anyone is told: an observer that reads the bonds while the
    // disks are gone would follow their pointers into freed disks.
    MembershipChanging();
    CPreBondStoreImpl* bonds = Bonds();
    if (bonds)
        bonds->RemoveAllBonds();
    if (CPreContactStore* contacts = Contacts())
        contacts->Clear();
    CPreCrackStoreImpl* cracks = Cracks();
    if (cracks)
        cracks->Clear();
    // Bonds and contacts are already empty here, so none is left pointing at the disks being
    // destroyed. ClearMembers then empties the groups' id sets while the groups themselves stay.
    m_disks.clear();
    m_materialGroups.ClearMembers();
    m_freeGroups.ClearMembers();
    NotifyAllRemoved();
    if (bonds)
        bonds->NotifyAllRemoved();
    if (cracks)
        cracks->NotifyDataChanged();
}

// CollectDisks drops unknown ids and merges repeats, which DeleteDiskList relies on: a disk listed
// twice would be used after it was destroyed.
void CPreDiskStoreImpl::DeleteDisks(const std::vector<int>& diskIds) { DeleteDiskList(CollectDisks(diskIds), true); }

void CPreDiskStoreImpl::DeleteFreeGroup(int freeGroupId)
{
    MembershipChanging();
    if (!m_freeGroups.Contains(freeGroupId))
        return;
    // The disks survive and only lose the group id. This must precede the Erase below, because the
    // member list is read from the group table.
    for (CPreDisk* disk : GetDisksOfFreeGroup(freeGroupId))
        disk->FreeGroups.erase(freeGroupId);
    m_freeGroups.Erase(freeGroupId);
    m_freeGroupConditions.erase(freeGroupId);
    NotifyDataChanged();
}

void CPreDiskStoreImpl::DeleteFreeGroupAndDisks(int freeGroupId)
{
    MembershipChanging();
    if (!m_freeGroups.Contains(freeGroupId))
        return;
    // The group is erased only afterwards, since its member set supplies the list. Passing false
    // keeps to disk-by-disk deletion even when the group holds every disk.
    DeleteDiskList(GetDisksOfFreeGroup(freeGroupId), false);
    m_freeGroups.Erase(freeGroupId);
    m_freeGroupConditions.erase(freeGroupId);
}

void CPreDiskStoreImpl::DeleteMaterialGroup(int materialGroupId)
{
    MembershipChanging();
    if (!m_materialGroups.Contains(materialGroupId))
        return;
    // Disks go before their group: with the group erased first, the list would be empty and the
    // disks would stay behind with a material group id that no longer exists.
    DeleteDiskList(GetDisksOfMaterialGroup(materialGroupId), true);
    m_materialGroups.Erase(materialGroupId);
    m_materialGroupMaterials.erase(materialGroupId);
}

// --- clearing and filling from files ------------------------------------------------------------

void CPreDiskStoreImpl::Clear()
{
    MembershipChanging();
    // Only this store is emptied. Bonds and contacts that refer to these disks must be cleared by
    // whoever calls this, or they keep pointers to freed disks.
    m_disks.clear();
    m_materialGroups.Clear();
    m_materialGroupMaterials.clear();
    m_freeGroups.Clear();
    m_freeGroupConditions.clear();
    // The insert functions only ever raise the counters, so without this reset a loaded file would
    // continue from the previous model's ids.
    m_nextDiskId = 0;
    m_nextMaterialGroupId = 0;
    m_nextFreeGroupId = 0;
}

void CPreDiskStoreImpl::SwapContent(CPreDiskStoreImpl& o)
{
    // Both caches are cleared because each would otherwise list disks that now belong to the other
    // store. The disks themselves do not move in memory, so pointers to them stay valid, but they
    // are then owned by the other store.
    MembershipChanging();
    o.MembershipChanging();
    m_disks.swap(o.m_disks);
    std::swap(m_materialGroups, o.m_materialGroups);
    m_materialGroupMaterials.swap(o.m_materialGroupMaterials);
    std::swap(m_freeGroups, o.m_freeGroups);
    m_freeGroupConditions.swap(o.m_freeGroupConditions);
    std::swap(m_nextDiskId, o.m_nextDiskId);
    std::swap(m_nextMaterialGroupId, o.m_nextMaterialGroupId);
    std::swap(m_nextFreeGroupId, o.m_nextFreeGroupId);
}

bool CPreDiskStoreImpl::InsertMaterialGroup(int id, const std::string& name, int materialId)
{
    MembershipChanging();
    // The largest int is refused because the counter has to end up above the id, and id + 1 would
    // overflow.
    if (id < 0 || id == std::numeric_limits<int>::max() || name.empty() || m_materialGroups.Contains(id) ||
        m_materialGroups.FindByName(name) >= 0)
        return false;
    // FindOrAdd numbers a new group from the counter it is given, so a local counter starting at
    // id yields exactly that id. With id 7 and the store's counter at 3, the counter becomes 8; a
    // later group with id 2 leaves it at 8.
    int nextId = id;
    m_materialGroups.FindOrAdd(name, nextId);
    m_materialGroupMaterials[id] = materialId;
    m_nextMaterialGroupId = std::max(m_nextMaterialGroupId, nextId);
    return true;
}

bool CPreDiskStoreImpl::InsertFreeGroup(int id, const std::string& name, const std::vector<int>& conditionIds)
{
    MembershipChanging();
    if (id < 0 || id == std::numeric_limits<int>::max() || m_freeGroups.Contains(id) ||
        m_freeGroups.FindByName(name) >= 0)
        return false;
    int nextId = id;
    m_freeGroups.FindOrAdd(name, nextId);
    // Stored as given, without the lookup and duplicate check that SetFreeGroupConditionIds makes.
    m_freeGroupConditions[id] = conditionIds;
    m_nextFreeGroupId = std::max(m_nextFreeGroupId, nextId);
    return true;
}

bool CPreDiskStoreImpl::InsertDisk(std::unique_ptr<CPreDisk> disk)
{
    MembershipChanging();
    // This and the group check below finish before any table is changed, so a refused disk leaves
    // no trace in the groups.
    if (!disk || disk->Id < 0 || m_disks.count(disk->Id) != 0 || !IsValidGeometry(disk->Current))
        return false;
    std::set<int>* members = m_materialGroups.Members(disk->Current.MaterialGroupId);
    if (!members)
        return false;
    const int id = disk->Id;
    disk->MaterialId = GetMaterialGroupMaterialId(disk->Current.MaterialGroupId);
    // Rebuilt so that the disk lists only groups whose member sets also list it: {1, 5} with no
    // group 5 becomes {1}.
    std::set<int> freeGroups;
    for (const int groupId : disk->FreeGroups)
        if (std::set<int>* freeMembers = m_freeGroups.Members(groupId))
        {
            freeMembers->insert(id);
            freeGroups.insert(groupId);
        }
    disk->FreeGroups = std::move(freeGroups);
    members->insert(id);
    m_disks.emplace(id, std::move(disk));
    // Split off because id + 1 would overflow for the largest int.
    if (id == std::numeric_limits<int>::max())
        m_nextDiskId = id;
    else
        m_nextDiskId = std::max(m_nextDiskId, id + 1);
    return true;
}
