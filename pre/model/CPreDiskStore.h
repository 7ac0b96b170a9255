// CPreDiskStore: the model's disks, their material groups and their free groups.
//
// Every disk belongs to exactly one material group (which gives it its material) and to any
// number of free groups (which carry boundary-condition ids). Ids of disks, material groups and
// free groups come from three counters that only grow; deleting disks never resets them, so a
// tree item never comes to name a different group. Unknown ids are ignored: getters answer 0,
// -1, false or empty lists. Group lists and disk lists come out in ascending id.
//
// The store reaches the bond, crack, contact and boundary-condition stores through the model's
// context. Deleting disks removes their bonds, micro-cracks and initial contacts; moving disks
// removes the bonds and initial contacts that join a moved disk to an unmoved one and the line
// contacts of moved disks. Bulk operations send one OnDataChanged per store they touch.
// Geometric selections run in parallel over a group's disks and send nothing. GUI thread only.
#pragma once

#include "CPreDisk.h"
#include "CPreStoreBase.h"

#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class CPreDiskStoreImpl;
struct CPreModelContext;

// A value handle of one disk for the model tree. Every accessor looks the disk up again, so a
// handle outlives its disk: then the accessors answer 0 (IsSelected false).
class CPreDiskHandle
{
public:
    CPreDiskHandle() = default;
    CPreDiskHandle(CPreModelContext* context, int diskId) : m_context(context), m_diskId(diskId) {}

    int GetId() const { return m_diskId; }
    double GetX() const;
    double GetY() const;
    double GetRadius() const;
    double GetArea() const;
    // True for a handle without a context.
    bool IsSelected() const;
    // The stored value, replaced by the last initial-displacement (velocity) condition met in the
    // disk's free groups, in ascending group id and list order.
    double GetInitDisplacementX() const;
    double GetInitDisplacementY() const;
    double GetInitVelocityX() const;
    double GetInitVelocityY() const;

    bool operator==(const CPreDiskHandle& other) const = default;

private:
    const CPreDisk* Find() const;

    CPreModelContext* m_context = nullptr;
    int m_diskId = -1;
};

using CPreGroupList = std::vector<std::pair<int, std::string>>;

class CPreDiskStore : public CPreStore<CPreDiskStoreImpl>
{
public:
    using Impl = CPreDiskStoreImpl;

    explicit CPreDiskStore(CPreModelContext* context);
    ~CPreDiskStore();

    // Counts and extent. The bounding box is {xmin, xmax, ymin, ymax} over every disk's extent;
    // {1e30, -1e30, 1e30, -1e30} for an empty store.
    int GetDiskCount() const;
    int GetFreeGroupDiskCount(int freeGroupId) const;
    int GetMaterialGroupDiskCount(int materialGroupId) const;
    std::array<double, 4> GetBoundingBox() const;

    // Groups. AddMaterialGroup refuses an empty name (-1); both answer the existing group of the
    // name. Renames refuse (false) an empty name, an unknown id and a name another group of the
    // kind uses; renaming a group to its own name is refused for material groups and accepted
    // for free groups.
    int AddMaterialGroup(const std::string& name);
    int AddFreeGroup(const std::string& name);
    CPreGroupList ListMaterialGroups() const;
    CPreGroupList ListFreeGroups() const;
    bool RenameMaterialGroup(int materialGroupId, const std::string& name);
    bool RenameFreeGroup(int freeGroupId, const std::string& name);
    void SetMaterialGroupMaterial(int materialGroupId, int materialId);
    int GetMaterialGroupMaterialId(int materialGroupId) const;
    // Replaces the group's list by the ids that exist in the condition store, each once, in
    // first-seen order; an empty list clears it.
    void SetFreeGroupConditionIds(int freeGroupId, const std::vector<int>& conditionIds);
    std::vector<int> GetFreeGroupConditionIds(int freeGroupId) const;

    // Disks and membership (no notification).
    // -1 for an unknown material group, or a radius that is not positive or values not finite.
    int AddDisk(double x, double y, double radius, int materialGroupId);
    void AddDisksToFreeGroup(const std::vector<int>& diskIds, int freeGroupId);
    void MoveDisksToMaterialGroup(const std::vector<int>& diskIds, int materialGroupId);
    std::vector<CPreDiskHandle> GetDisksOfFreeGroup(int freeGroupId) const;
    std::vector<CPreDiskHandle> GetDisksOfMaterialGroup(int materialGroupId) const;
    std::vector<int> GetSelectedDiskIdsOfMaterialGroup(int materialGroupId) const;
    // Disks with neither a bond nor an initial contact, ascending.
    std::vector<int> FindFloatingDisks() const;

    // Deleting.
    void RemoveAllDisks();
    void DeleteDisks(const std::vector<int>& diskIds);
    void DeleteFreeGroup(int freeGroupId);
    void DeleteFreeGroupAndDisks(int freeGroupId);
    void DeleteMaterialGroup(int materialGroupId);

    // Selection; value true sets the flags, false clears them. Segment and edge lists hold four
    // doubles (x1, y1, x2, y2) per segment; a polygon's list includes its closing edge.
    void SelectAllInFreeGroup(int freeGroupId);
    void SelectAllInMaterialGroup(int materialGroupId);
    void ClearFreeGroupSelection(int freeGroupId);
    void ClearMaterialGroupSelection(int materialGroupId);
    void InvertFreeGroupSelection(int freeGroupId);
    void InvertMaterialGroupSelection(int materialGroupId);
    void SelectFreeGroupByPoint(int freeGroupId, double x, double y, bool value);
    void SelectMaterialGroupByPoint(int materialGroupId, double x, double y, bool value);
    void SelectFreeGroupByCircle(int freeGroupId, double cx, double cy, double radius, bool value);
    void SelectMaterialGroupByCircle(int materialGroupId, double cx, double cy, double radius, bool value);
    void SelectFreeGroupByPolyline(int freeGroupId, const std::vector<double>& segments, bool value);
    void SelectMaterialGroupByPolyline(int materialGroupId, const std::vector<double>& segments, bool value);
    void SelectFreeGroupByPolygon(int freeGroupId, const std::vector<double>& edges, bool value);
    void SelectMaterialGroupByPolygon(int materialGroupId, const std::vector<double>& edges, bool value);
    void SelectFreeGroupByRectangle(int freeGroupId, double x1, double y1, double x2, double y2, bool value);
    void SelectMaterialGroupByRectangle(int materialGroupId, double x1, double y1, double x2, double y2, bool value);

    // Moving; the angle is in degrees, counter-clockwise.
    void TranslateDisks(const std::vector<int>& diskIds, double dx, double dy);
    void RotateDisks(const std::vector<int>& diskIds, double cx, double cy, double angleDegrees);

    // Files, through the file-IO registry, by the path's extension.
    std::vector<std::string> ListImportExtensions() const;
    std::vector<std::string> ListExportExtensions() const;
    void ImportFile(const std::filesystem::path& path);
    void ExportFreeGroup(const std::filesystem::path& path, int freeGroupId);
    void ExportMaterialGroup(const std::filesystem::path& path, int materialGroupId);
    void ExportFreeGroups(const std::filesystem::path& path, const std::vector<int>& freeGroupIds);
    void ExportMaterialGroups(const std::filesystem::path& path, const std::vector<int>& materialGroupIds);

    // Tells the store's observers of an error (code -1: shown to the user).
    void NotifyError(int code, const std::string& text);
};
