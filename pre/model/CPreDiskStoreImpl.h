// CPreDiskStoreImpl: the data and the operations behind CPreDiskStore, reached by the sibling
// stores, the exchange formats, the project file and the model-file import through the context.
#pragma once

#include "CPreDisk.h"
#include "CPreDiskStore.h"
#include "CPreGroupTable.h"
#include "CPreStoreBase.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CPreBondStoreImpl;
class CPreCrackStoreImpl;
class CPreContactStore;

class CPreDiskStoreImpl : public CPreStoreImplBase
{
public:
    using DiskMap = std::map<int, std::unique_ptr<CPreDisk>>;

    explicit CPreDiskStoreImpl(CPreModelContext* context) : m_context(context) {}

    CPreModelContext* GetContext() const { return m_context; }

    // Lookups. Pointers stay valid until their disk is deleted or the store is cleared.
    CPreDisk* FindDisk(int diskId) const;
    const DiskMap& GetDisks() const { return m_disks; }
    int GetDiskCount() const { return static_cast<int>(m_disks.size()); }
    int GetFreeGroupDiskCount(int freeGroupId) const;
    int GetMaterialGroupDiskCount(int materialGroupId) const;
    std::array<double, 4> GetBoundingBox() const;

    // Groups.
    int AddMaterialGroup(const std::string& name);
    int AddFreeGroup(const std::string& name);
    CPreGroupList ListMaterialGroups() const { return m_materialGroups.List(); }
    CPreGroupList ListFreeGroups() const { return m_freeGroups.List(); }
    bool RenameMaterialGroup(int materialGroupId, const std::string& name);
    bool RenameFreeGroup(int freeGroupId, const std::string& name);
    void SetMaterialGroupMaterial(int materialGroupId, int materialId);
    int GetMaterialGroupMaterialId(int materialGroupId) const;
    void SetFreeGroupConditionIds(int freeGroupId, const std::vector<int>& conditionIds);
    std::vector<int> GetFreeGroupConditionIds(int freeGroupId) const;

    // Disks and membership.
    int AddDisk(double x, double y, double radius, int materialGroupId);
    void AddDisksToFreeGroup(const std::vector<int>& diskIds, int freeGroupId);
    void MoveDisksToMaterialGroup(const std::vector<int>& diskIds, int materialGroupId);
    // The member disks in ascending id; empty for an unknown group.
    std::vector<CPreDisk*> GetDisksOfFreeGroup(int freeGroupId) const;
    std::vector<CPreDisk*> GetDisksOfMaterialGroup(int materialGroupId) const;
    std::vector<int> GetSelectedDiskIdsOfMaterialGroup(int materialGroupId) const;
    std::vector<int> FindFloatingDisks() const;

    // Deleting. DeleteDisk deletes one disk with its bonds, micro-cracks and initial contacts and
    // notifies. RemoveAllDisks deletes every disk, bond, initial contact and micro-crack; the
    // group tables, their conditions and materials, and the id counters stay.
    void DeleteDisk(int diskId);
    void RemoveAllDisks();
    void DeleteDisks(const std::vector<int>& diskIds);
    void DeleteFreeGroup(int freeGroupId);
    void DeleteFreeGroupAndDisks(int freeGroupId);
    void DeleteMaterialGroup(int materialGroupId);

    // Selection of the members of a free group (isFreeGroup) or a material group.
    void SetGroupSelection(bool isFreeGroup, int groupId, int value);
    void InvertGroupSelection(bool isFreeGroup, int groupId);
    void SelectByPoint(bool isFreeGroup, int groupId, double x, double y, bool value);
    void SelectByCircle(bool isFreeGroup, int groupId, double cx, double cy, double radius, bool value);
    void SelectByPolyline(bool isFreeGroup, int groupId, const std::vector<double>& segments, bool value);
    void SelectByPolygon(bool isFreeGroup, int groupId, const std::vector<double>& edges, bool value);
    void SelectByRectangle(bool isFreeGroup, int groupId, double x1, double y1, double x2, double y2, bool value);

    void TranslateDisks(const std::vector<int>& diskIds, double dx, double dy);
    void RotateDisks(const std::vector<int>& diskIds, double cx, double cy, double angleDegrees);

    // Empties everything and resets the three counters, without notifying: the project-file
    // load and the model-file import clear the store so before they fill it.
    void Clear() override;
    // Exchanges the content (elements, groups, counters) with a store of another model; observers
    // and hold flags stay with their stores.
    void SwapContent(CPreDiskStoreImpl& other);
    // The project section (CPreDiskBondSections.h).
    void SaveSection(CDataStream& stream) const override;
    bool LoadSection(CDataStream& stream) override;
    // Inserts a disk read from a file under its own id, keeping the next disk id above it; its
    // material id is taken from the group and free groups that do not exist are dropped. False
    // (the disk is dropped) when the material group does not exist, the id is taken or negative,
    // or the centre or radius is not finite or the radius not positive.
    bool InsertDisk(std::unique_ptr<CPreDisk> disk);
    // Makes a group under a given id read from a file, keeping the counter above it. False when
    // the id is negative or either the id or the name is taken.
    bool InsertMaterialGroup(int id, const std::string& name, int materialId);
    bool InsertFreeGroup(int id, const std::string& name, const std::vector<int>& conditionIds);
    // Raises each counter to at least the given value (a loaded file may carry counters above
    // its largest ids); a counter never goes down.
    void RaiseCounters(int nextDiskId, int nextMaterialGroupId, int nextFreeGroupId)
    {
        m_nextDiskId = std::max(m_nextDiskId, nextDiskId);
        m_nextMaterialGroupId = std::max(m_nextMaterialGroupId, nextMaterialGroupId);
        m_nextFreeGroupId = std::max(m_nextFreeGroupId, nextFreeGroupId);
    }
    int GetNextDiskId() const { return m_nextDiskId; }
    int GetNextMaterialGroupId() const { return m_nextMaterialGroupId; }
    int GetNextFreeGroupId() const { return m_nextFreeGroupId; }

    static bool IsValidGeometry(const CPreDiskData& data);

private:
    const std::set<int>* MembersOf(bool isFreeGroup, int groupId) const;
    // The group's disks as a list, kept between calls so that repeated selections on a large
    // group skip the walk over the ordered containers; null for an unknown group.
    const std::vector<CPreDisk*>* CachedMembers(bool isFreeGroup, int groupId) const;
    // Every operation that adds, removes or regroups disks or groups calls this first.
    void MembershipChanging() { m_memberCache.clear(); }
    std::vector<CPreDisk*> DisksOf(const std::set<int>& ids) const;
    std::vector<CPreDisk*> CollectDisks(const std::vector<int>& diskIds) const;
    // Deletes the disks (existing, each once) in bulk: one notification per store touched. When
    // allowed and the list holds every disk, takes the RemoveAllDisks path instead.
    void DeleteDiskList(const std::vector<CPreDisk*>& disks, bool mayRemoveAll);
    // Unlinks and destroys one disk; its cracks are removed by the caller.
    void EraseDisk(CPreDisk* disk);
    // After disks moved: drops the bonds and contacts between moved and unmoved disks, and the
    // line contacts of moved disks; updates the length of bonds whose disks both moved.
    void AfterMove(const std::vector<CPreDisk*>& moved);

    CPreBondStoreImpl* Bonds() const;
    CPreCrackStoreImpl* Cracks() const;
    CPreContactStore* Contacts() const;

    int m_nextDiskId = 0;
    int m_nextMaterialGroupId = 0;
    int m_nextFreeGroupId = 0;
    CPreModelContext* m_context;
    DiskMap m_disks;
    CPreGroupTable<int> m_materialGroups;
    std::map<int, int> m_materialGroupMaterials;
    CPreGroupTable<int> m_freeGroups;
    std::map<int, std::vector<int>> m_freeGroupConditions;
    // (free group?, group id) to the group's disks; emptied by MembershipChanging.
    mutable std::map<std::pair<bool, int>, std::vector<CPreDisk*>> m_memberCache;
};
