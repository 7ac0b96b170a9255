// CPreBondStoreImpl: groups, making, regrouping and deleting bonds.
// (Generation, cutting and selection are in CPreBondStoreGeometry.cpp.)
#include "CPreBondStoreImpl.h"

#include "CPreDiskStoreImpl.h"
#include "CPreModelContext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

// Keeps bonds between pairs of disks in a map by key, and lists each key again in the member set
// of the bond's group and in the key sets of its two disks. MakeBond fills these together and
// EraseBond clears them together, so a new path that adds or drops single bonds should go through
// them. Deletions by key, disk or group end in DeleteBond, which erases and then notifies. A
// group's material is held once for the group and copied into its bonds; SetGroupMaterial keeps
// the two in step.
CPreBond* CPreBondStoreImpl::FindBond(std::uint64_t key) const
{
    const auto it = m_bonds.find(key);
    return it == m_bonds.end() ? nullptr : it->second.get();
}

// An empty set counts as no bonds, so HasBonds can test the pointer alone.
const CPreBondStoreImpl::KeySet* CPreBondStoreImpl::FindKeysOfDisk(int diskId) const
{
    const auto it = m_keysOfDisk.find(diskId);
    return it == m_keysOfDisk.end() || it->second.empty() ? nullptr : &it->second;
}

// --- groups -------------------------------------------------------------------------------------

int CPreBondStoreImpl::AddGroup(const std::string& name)
{
    const auto [id, made] = m_groups.FindOrAdd(name, m_nextGroupId);
    // A name already in the table gives its old id and keeps the group's material; only a new
    // group starts with none (-1).
    if (made)
        m_groupMaterials[id] = -1;
    return id;
}

// Answers -1 both for an unknown group and for a group without a material.
int CPreBondStoreImpl::GetGroupMaterialId(int groupId) const
{
    const auto it = m_groupMaterials.find(groupId);
    return it == m_groupMaterials.end() ? -1 : it->second;
}

void CPreBondStoreImpl::SetGroupMaterial(int groupId, int materialId)
{
    if (!m_groups.Contains(groupId))
        return;
    // Recorded for the group as well as written to its present bonds, because AddBond reads it
    // from here for bonds made later.
    m_groupMaterials[groupId] = materialId;
    for (CPreBond* bond : GetBondsOfGroup(groupId))
        bond->MaterialId = materialId;
}

int CPreBondStoreImpl::GetGroupBondCount(int groupId) const
{
    const KeySet* members = m_groups.Members(groupId);
    return members ? static_cast<int>(members->size()) : 0;
}

std::vector<CPreBond*> CPreBondStoreImpl::GetBondsOfGroup(int groupId) const
{
    std::vector<CPreBond*> bonds;
    const KeySet* members = m_groups.Members(groupId);
    if (!members)
        return bonds;
    bonds.reserve(members->size());
    // Both are ordered by key: a large group is gathered by walking the two side by side, a
    // small one by looking each key up.
    if (members->size() * 16 >= m_bonds.size())
    {
        // With 100 members the walk is used for up to 1600 bonds in the store; at 1601 each key is
        // looked up instead. The iterator is not reset between keys, which works only because both
        // containers ascend.
        auto it = m_bonds.begin();
        for (const std::uint64_t key : *members)
        {
            while (it != m_bonds.end() && it->first < key)
                ++it;
            if (it == m_bonds.end())
                break;
            if (it->first == key)
                bonds.push_back(it->second.get());
        }
        return bonds;
    }
    for (const std::uint64_t key : *members)
        if (CPreBond* bond = FindBond(key))
            bonds.push_back(bond);
    return bonds;
}

std::vector<std::uint64_t> CPreBondStoreImpl::GetSelectedBondKeys(int groupId) const
{
    std::vector<std::uint64_t> keys;
    for (const CPreBond* bond : GetBondsOfGroup(groupId))
        if (bond->Selected != 0)
            keys.push_back(bond->Key);
    return keys;
}

std::vector<CPreBond*> CPreBondStoreImpl::GetBondsOfDisk(int diskId) const
{
    std::vector<CPreBond*> bonds;
    if (const KeySet* keys = FindKeysOfDisk(diskId))
        for (const std::uint64_t key : *keys)
            if (CPreBond* bond = FindBond(key))
                bonds.push_back(bond);
    return bonds;
}

// --- making bonds -------------------------------------------------------------------------------

CPreBondStoreImpl::BondMap::iterator CPreBondStoreImpl::MakeBond(CPreDisk* first, CPreDisk* second, int groupId,
                                                                 int materialId, BondMap::iterator hint)
{
    // The disk with the smaller id becomes the first, whichever way round the pair was passed:
    // disks 9 and 4 are stored as 4 and 9.
    if (second->Id < first->Id)
        std::swap(first, second);
    auto bond = std::make_unique<CPreBond>();
    bond->Key = MakeBondKey(first->Id, second->Id);
    bond->FirstDiskId = first->Id;
    bond->SecondDiskId = second->Id;
    bond->FirstDisk = first;
    bond->SecondDisk = second;
    bond->GroupId = groupId;
    bond->MaterialId = materialId;
    bond->Length = std::hypot(second->Current.X - first->Current.X, second->Current.Y - first->Current.Y);
    // Copied out because the pointer is empty once moved into the map, while the group's and the
    // disks' sets still need the key.
    const std::uint64_t key = bond->Key;
    const auto it = m_bonds.emplace_hint(hint, key, std::move(bond));
    // Not tested for null: the caller must have checked that the group exists, as AddBond does.
    KeySet* members = m_groups.Members(groupId);
    // New keys mostly come in ascending order and above the group's older ones.
    members->emplace_hint(members->end(), key);
    m_keysOfDisk[first->Id].insert(key);
    m_keysOfDisk[second->Id].insert(key);
    return it;
}

// Checks what MakeBond takes for granted: two existing, different disks, a known group and a pair
// that is not bonded yet.
std::uint64_t CPreBondStoreImpl::AddBond(int firstDiskId, int secondDiskId, int groupId)
{
    const CPreDiskStoreImpl* disks = m_context ? m_context->disks : nullptr;
    CPreDisk* first = disks ? disks->FindDisk(firstDiskId) : nullptr;
    CPreDisk* second = disks ? disks->FindDisk(secondDiskId) : nullptr;
    if (!first || !second || first == second)
        return CPreBondStore::kNoBond;
    if (!m_groups.Contains(groupId))
        return 0;
    const std::uint64_t key = MakeBondKey(firstDiskId, secondDiskId);
    // A pair that is already bonded gives back its existing key and stays in its old group, even
    // when another group was asked for.
    if (m_bonds.count(key) != 0)
        return key;
    // Two coincident disks have no direction between them: such a bond could never be drawn,
    // cut or given a stiffness.
    if (std::hypot(second->Current.X - first->Current.X, second->Current.Y - first->Current.Y) < 1e-14)
        return CPreBondStore::kNoBond;
    MakeBond(first, second, groupId, GetGroupMaterialId(groupId), m_bonds.end());
    return key;
}

// --- regrouping ---------------------------------------------------------------------------------

void CPreBondStoreImpl::MoveBondsToGroup(const std::vector<std::uint64_t>& keys, int groupId)
{
    KeySet* members = m_groups.Members(groupId);
    if (!members)
        return;
    // Used only when the target group has no material: listed bonds with materials -1, 4 and 7, in
    // that order, give the group 4.
    int firstMaterial = -1;
    for (const std::uint64_t key : keys)
    {
        CPreBond* bond = FindBond(key);
        if (!bond)
            continue;
        // Read before the group test below, so a listed bond that is already in the target group
        // can supply the material too.
        if (firstMaterial < 0 && bond->MaterialId >= 0)
            firstMaterial = bond->MaterialId;
        // This also makes a key listed twice harmless, as its bond is in the target group the
        // second time.
        if (bond->GroupId == groupId)
            continue;
        if (KeySet* old = m_groups.Members(bond->GroupId))
            old->erase(key);
        bond->GroupId = groupId;
        members->insert(key);
    }
    const int own = GetGroupMaterialId(groupId);
    // Goes to the whole group and not just to the moved bonds, so that its members share one
    // material.
    SetGroupMaterial(groupId, own >= 0 ? own : firstMaterial);
}

void CPreBondStoreImpl::MergeGroups(int sourceGroupId, int targetGroupId)
{
    KeySet* source = m_groups.Members(sourceGroupId);
    KeySet* target = m_groups.Members(targetGroupId);
    // Merging a group into itself must stop here, since the source group is erased at the end.
    if (!source || !target || sourceGroupId == targetGroupId)
        return;
    // The source set is not trimmed key by key, because it is being walked and goes away with its
    // group. The disks' key sets stay as they are, since a key depends on the disks and not on the
    // group.
    for (const std::uint64_t key : *source)
        if (CPreBond* bond = FindBond(key))
        {
            bond->GroupId = targetGroupId;
            target->insert(key);
        }
    m_groups.Erase(sourceGroupId);
    m_groupMaterials.erase(sourceGroupId);
    // The arriving bonds still carry their old material; this gives them the target group's.
    SetGroupMaterial(targetGroupId, GetGroupMaterialId(targetGroupId));
}

// --- deleting -----------------------------------------------------------------------------------

void CPreBondStoreImpl::UnlistFromDisk(int diskId, std::uint64_t key)
{
    const auto it = m_keysOfDisk.find(diskId);
    // A missing entry is normal: RemoveBondsOfDisk drops the disk's whole entry before its bonds
    // are deleted.
    if (it == m_keysOfDisk.end())
        return;
    it->second.erase(key);
    if (it->second.empty())
        m_keysOfDisk.erase(it);
}

void CPreBondStoreImpl::EraseBond(BondMap::iterator it)
{
    const CPreBond& bond = *it->second;
    if (KeySet* members = m_groups.Members(bond.GroupId))
        members->erase(bond.Key);
    UnlistFromDisk(bond.FirstDiskId, bond.Key);
    UnlistFromDisk(bond.SecondDiskId, bond.Key);
    // Must come last, because this entry owns the bond that the reference above points to.
    m_bonds.erase(it);
}

void CPreBondStoreImpl::DeleteBond(std::uint64_t key)
{
    const auto it = m_bonds.find(key);
    if (it == m_bonds.end())
        return;
    EraseBond(it);
    // Sent after the erase, when the map and the key sets agree again.
    NotifyDataChanged();
}

void CPreBondStoreImpl::DeleteKeys(const std::vector<std::uint64_t>& keys)
{
    if (keys.empty())
        return;
    // Lives until the function returns, so the notifications of all the DeleteBond calls fall
    // inside the one bulk change.
    CPreBulkChange change{this};
    for (const std::uint64_t key : keys)
        DeleteBond(key);
}

void CPreBondStoreImpl::DeleteBonds(const std::vector<std::uint64_t>& keys)
{
    std::vector<std::uint64_t> existing;
    // The set drops repeated keys and the test drops unknown ones: 7, 7, 3 with only bond 7
    // present becomes just 7. If nothing is left, DeleteKeys returns without opening a bulk
    // change.
    for (const std::uint64_t key : std::set<std::uint64_t>(keys.begin(), keys.end()))
        if (m_bonds.count(key) != 0)
            existing.push_back(key);
    DeleteKeys(existing);
}

void CPreBondStoreImpl::RemoveBondsOfDisk(int diskId)
{
    const auto it = m_keysOfDisk.find(diskId);
    if (it == m_keysOfDisk.end())
        return;
    // Copied because the entry is erased next. With it gone, each deletion only has to update the
    // key set of the disk at the other end.
    const std::vector<std::uint64_t> keys(it->second.begin(), it->second.end());
    m_keysOfDisk.erase(it);
    DeleteKeys(keys);
}

void CPreBondStoreImpl::DeleteGroup(int groupId)
{
    const KeySet* members = m_groups.Members(groupId);
    if (!members)
        return;
    // Passed as a copy, since EraseBond takes each key out of this same member set while the
    // deletion loop runs.
    DeleteKeys(std::vector<std::uint64_t>(members->begin(), members->end()));
    m_groups.Erase(groupId);
    m_groupMaterials.erase(groupId);
}

// --- clearing and filling from files ------------------------------------------------------------

void CPreBondStoreImpl::RemoveAllBonds()
{
    m_bonds.clear();
    m_keysOfDisk.clear();
    m_groups.ClearMembers();
}

void CPreBondStoreImpl::Clear()
{
    m_bonds.clear();
    m_keysOfDisk.clear();
    m_groups.Clear();
    m_groupMaterials.clear();
    // Numbering starts again, so a group id kept from before the call may later name a different
    // group.
    m_nextGroupId = 0;
}

// The context pointer stays with its store. The exchanged bonds keep their raw disk pointers,
// which still refer to the disks they were made with.
void CPreBondStoreImpl::SwapContent(CPreBondStoreImpl& o)
{
    m_bonds.swap(o.m_bonds);
    m_keysOfDisk.swap(o.m_keysOfDisk);
    std::swap(m_groups, o.m_groups);
    m_groupMaterials.swap(o.m_groupMaterials);
    std::swap(m_nextGroupId, o.m_nextGroupId);
}

bool CPreBondStoreImpl::InsertGroup(int id, const std::string& name, int materialId)
{
    // The largest int is refused because the counter could not be kept above it.
    if (id < 0 || id == std::numeric_limits<int>::max() || m_groups.Contains(id) || m_groups.FindByName(name) >= 0)
        return false;
    // A local counter lets the table use exactly the wanted id, and the store's own counter is
    // only ever raised: at 5, id 2 leaves it at 5, while id 8 lifts it above 8.
    int nextId = id;
    m_groups.FindOrAdd(name, nextId);
    m_groupMaterials[id] = materialId;
    m_nextGroupId = std::max(m_nextGroupId, nextId);
    return true;
}
