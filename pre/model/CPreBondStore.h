// CPreBondStore: the model's bonds between pairs of disks, in named bond groups.
//
// A bond is named by its key (MakeBondKey of its two disk ids), so a pair of disks holds at most
// one bond; a disk is never bonded to itself and two coincident disks are never bonded. Every
// bond is in exactly one group and takes the group's bond material. Group ids come from a counter
// that only grows until the store is cleared by a load. Unknown keys and ids are ignored. Bulk
// deletions send one OnDataChanged per store they touch; generating, adding, regrouping and
// selecting send nothing (the model tree refreshes its bond items after them). GUI thread only.
#pragma once

#include "CPreBond.h"
#include "CPreDiskStore.h"
#include "CPreStoreBase.h"

#include <cstdint>
#include <string>
#include <vector>

class CPreBondStoreImpl;
struct CPreModelContext;

// A value handle of one bond for the model tree; every accessor looks the bond up again. For a
// bond that is gone the disk ids answer -1, the geometry -1.0, the initial values 0 and
// IsSelected true.
class CPreBondHandle
{
public:
    CPreBondHandle() = default;
    CPreBondHandle(CPreModelContext* context, std::uint64_t key) : m_context(context), m_key(key) {}

    std::uint64_t GetKey() const { return m_key; }
    int GetDisk1Id() const;
    int GetDisk2Id() const;
    double GetDisk1X() const;
    double GetDisk1Y() const;
    double GetDisk2X() const;
    double GetDisk2Y() const;
    double GetDisk1Radius() const;
    double GetDisk2Radius() const;
    double GetMaxRadius() const;
    double GetMinRadius() const;
    // π (2 r1)², r1 the first disk's radius.
    double GetArea() const;
    double GetDisk1InitDisplacementX() const;
    double GetDisk1InitDisplacementY() const;
    double GetDisk1InitVelocityX() const;
    double GetDisk1InitVelocityY() const;
    bool IsSelected() const;

    bool operator==(const CPreBondHandle& other) const = default;

private:
    const CPreBond* Find() const;
    CPreDiskHandle Disk1() const;

    CPreModelContext* m_context = nullptr;
    std::uint64_t m_key = 0;
};

class CPreBondStore : public CPreStore<CPreBondStoreImpl>
{
public:
    using Impl = CPreBondStoreImpl;
    // What AddBond answers for a disk that does not exist.
    static constexpr std::uint64_t kNoBond = ~std::uint64_t{0};

    explicit CPreBondStore(CPreModelContext* context);
    ~CPreBondStore();

    static std::uint64_t MakeBondKey(int firstDiskId, int secondDiskId)
    {
        return ::MakeBondKey(firstDiskId, secondDiskId);
    }

    // Groups. AddGroup answers the group of that name, made when there is none (an empty name is
    // a valid name). RenameGroup refuses an unknown id, an empty name or one another group uses.
    int AddGroup(const std::string& name);
    CPreGroupList ListGroups() const;
    bool RenameGroup(int groupId, const std::string& name);
    int GetGroupMaterialId(int groupId) const;
    void SetGroupMaterial(int groupId, int materialId);
    int GetBondCount() const;
    int GetGroupBondCount(int groupId) const;
    std::vector<CPreBondHandle> GetBondsOfGroup(int groupId) const;
    std::vector<std::uint64_t> GetSelectedBondKeys(int groupId) const;
    // The bonds of a disk in ascending key (for the solver-task export).
    std::vector<CPreBond*> GetBondsOfDisk(int diskId) const;

    // Bonds every pair of listed disks whose rims touch or overlap (centre distance below
    // r1 + r2 + 2e-8) and that is not bonded yet, into the group of that name. Answers the
    // group's id, or -1 when no bond was made (then no group is made).
    int BondDisks(const std::vector<int>& diskIds, const std::string& groupName);
    // Answers the key; kNoBond when a disk does not exist, the ids are equal or the centres
    // coincide; 0 for an unknown group; the existing key, changing nothing, for a bonded pair.
    std::uint64_t AddBond(int firstDiskId, int secondDiskId, int groupId);

    // Regrouping. MoveBondsToGroup gives the group and its bonds the group's material, or when it
    // has none the material of the first moved bond that has one. MergeGroups moves every bond of
    // the source into the target and removes the source; equal ids change nothing.
    void MoveBondsToGroup(const std::vector<std::uint64_t>& keys, int groupId);
    void MergeGroups(int sourceGroupId, int targetGroupId);

    // Deleting.
    void DeleteBonds(const std::vector<std::uint64_t>& keys);
    void RemoveBondsOfDisk(int diskId);
    void DeleteGroup(int groupId);
    // Deletes every bond of the group that a segment (four doubles each) crosses and puts two
    // original micro-cracks in its place, one on each disk's rim; true when a bond was cut.
    bool CutBondsByLines(int groupId, const std::vector<double>& segments);

    // Selection; value true sets the flags, false clears them.
    void SelectAll(int groupId);
    void ClearSelection(int groupId);
    void InvertSelection(int groupId);
    void SelectByPoint(int groupId, double x, double y, bool value);
    void SelectByCircle(int groupId, double cx, double cy, double radius, bool value);
    void SelectByPolygon(int groupId, const std::vector<double>& edges, bool value);
    // The corners are taken in the order given: the view passes them ordered.
    void SelectByRectangle(int groupId, double xmin, double ymin, double xmax, double ymax, bool value);
    void SelectByCuttingLines(int groupId, const std::vector<double>& segments, bool value);
};
