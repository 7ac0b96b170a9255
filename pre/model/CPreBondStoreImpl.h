// CPreBondStoreImpl: the data and the operations behind CPreBondStore, reached by the disk store,
// the exchange formats, the project file and the model-file import through the context.
#pragma once

#include "CPreBond.h"
#include "CPreBondStore.h"
#include "CPreGroupTable.h"
#include "CPreStoreBase.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class CPreBondStoreImpl : public CPreStoreImplBase
{
public:
    using BondMap = std::map<std::uint64_t, std::unique_ptr<CPreBond>>;
    using KeySet = std::set<std::uint64_t>;

    explicit CPreBondStoreImpl(CPreModelContext* context) : m_context(context) {}

    CPreModelContext* GetContext() const { return m_context; }

    CPreBond* FindBond(std::uint64_t key) const;
    const BondMap& GetBonds() const { return m_bonds; }
    // The keys of the bonds of a disk; null when it has none.
    const KeySet* FindKeysOfDisk(int diskId) const;
    bool HasBonds(int diskId) const { return FindKeysOfDisk(diskId) != nullptr; }

    int AddGroup(const std::string& name);
    CPreGroupList ListGroups() const { return m_groups.List(); }
    bool RenameGroup(int groupId, const std::string& name) { return m_groups.Rename(groupId, name, true); }
    int GetGroupMaterialId(int groupId) const;
    void SetGroupMaterial(int groupId, int materialId);
    int GetGroupBondCount(int groupId) const;
    const KeySet* GroupMembers(int groupId) const { return m_groups.Members(groupId); }
    // The group's bonds in ascending key.
    std::vector<CPreBond*> GetBondsOfGroup(int groupId) const;
    std::vector<std::uint64_t> GetSelectedBondKeys(int groupId) const;
    std::vector<CPreBond*> GetBondsOfDisk(int diskId) const;

    int BondDisks(const std::vector<int>& diskIds, const std::string& groupName);
    std::uint64_t AddBond(int firstDiskId, int secondDiskId, int groupId);

    void MoveBondsToGroup(const std::vector<std::uint64_t>& keys, int groupId);
    void MergeGroups(int sourceGroupId, int targetGroupId);

    // Deletes one bond and notifies.
    void DeleteBond(std::uint64_t key);
    void DeleteBonds(const std::vector<std::uint64_t>& keys);
    void RemoveBondsOfDisk(int diskId);
    void DeleteGroup(int groupId);
    bool CutBondsByLines(int groupId, const std::vector<double>& segments);

    void SetGroupSelection(int groupId, int value);
    void InvertSelection(int groupId);
    void SelectByPoint(int groupId, double x, double y, bool value);
    void SelectByCircle(int groupId, double cx, double cy, double radius, bool value);
    void SelectByPolygon(int groupId, const std::vector<double>& edges, bool value);
    void SelectByRectangle(int groupId, double xmin, double ymin, double xmax, double ymax, bool value);
    void SelectByCuttingLines(int groupId, const std::vector<double>& segments, bool value);

    // Destroys every bond and empties every group; the groups, their materials and the counter
    // stay. Sends nothing (the disk store tells the observers).
    void RemoveAllBonds();
    // Destroys every bond and group and resets the group counter, without notifying: the
    // project-file load and the model-file import clear the store so before they fill it.
    void Clear() override;
    // Exchanges the content (elements, groups, counters) with a store of another model; observers
    // and hold flags stay with their stores.
    void SwapContent(CPreBondStoreImpl& other);
    // The project section (CPreDiskBondSections.h).
    void SaveSection(CDataStream& stream) const override;
    bool LoadSection(CDataStream& stream) override;
    // Makes a group under a given id read from a file, keeping the counter above it. False when
    // the id is negative or either the id or the name is taken.
    bool InsertGroup(int id, const std::string& name, int materialId);
    // Raises the group counter to at least the given value; it never goes down.
    void RaiseGroupCounter(int nextGroupId) { m_nextGroupId = std::max(m_nextGroupId, nextGroupId); }
    int GetNextGroupId() const { return m_nextGroupId; }

private:
    // Makes one bond of two existing, distinct disks into a known group; the pair must not be
    // bonded yet. The hint speeds up inserting keys in ascending order.
    BondMap::iterator MakeBond(CPreDisk* first, CPreDisk* second, int groupId, int materialId, BondMap::iterator hint);
    // Deletes the bonds (existing keys) in one bulk change.
    void DeleteKeys(const std::vector<std::uint64_t>& keys);
    void EraseBond(BondMap::iterator it);
    void UnlistFromDisk(int diskId, std::uint64_t key);

    int m_nextGroupId = 0;
    CPreModelContext* m_context;
    BondMap m_bonds;
    CPreGroupTable<std::uint64_t> m_groups;
    std::map<int, int> m_groupMaterials;
    // Disk id to the keys of its bonds; hashed, since it is only ever looked up by id.
    std::unordered_map<int, KeySet> m_keysOfDisk;
};
