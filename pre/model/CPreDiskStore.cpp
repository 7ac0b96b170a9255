// CPreDiskStore: the handle's forwarders, the disk handle and the file operations.
#include "CPreDiskStore.h"

#include "CPreBoundaryConditionStoreImpl.h"
#include "CPreDiskStoreImpl.h"
#include "CPreFileIORegistry.h"
#include "CPreModelContext.h"

#include <algorithm>
#include <numbers>
#include <set>

// --- disk handle --------------------------------------------------------------------------------

const CPreDisk* CPreDiskHandle::Find() const
{
    // A missing context, a context without a disk store and an id that is no longer stored all end
    // in null, so the accessors need only one test.
    return m_context && m_context->disks ? m_context->disks->FindDisk(m_diskId) : nullptr;
}

double CPreDiskHandle::GetX() const
{
    const CPreDisk* disk = Find();
    // Position, radius and selection are read from Current, whereas the initial displacement and
    // velocity further down start from Stored.
    return disk ? disk->Current.X : 0.0;
}

double CPreDiskHandle::GetY() const
{
    const CPreDisk* disk = Find();
    return disk ? disk->Current.Y : 0.0;
}

double CPreDiskHandle::GetRadius() const
{
    const CPreDisk* disk = Find();
    return disk ? disk->Current.Radius : 0.0;
}

double CPreDiskHandle::GetArea() const
{
    // Going through GetRadius gives an area of 0 for a disk that is gone, with no test of its own.
    const double r = GetRadius();
    return std::numbers::pi * r * r;
}

bool CPreDiskHandle::IsSelected() const
{
    // This test has to come before the lookup: Find also answers null without a context, which
    // would turn the answer into false.
    if (!m_context)
        return true;
    const CPreDisk* disk = Find();
    return disk && disk->Current.Selected != 0;
}

namespace
{
// The stored value, replaced by each condition of the kind met in the disk's free groups.
double InitialValue(const CPreModelContext* context, const CPreDisk* disk, double stored, int typeId, int component)
{
    // A non-null disk was found through the context and its disk store, so both pointers are used
    // below without another test. The order matters, because context may be null when disk is.
    if (!disk)
        return 0.0;
    double value = stored;
    const CPreBoundaryConditionStoreImpl* conditions = context->boundaryConditions;
    // Without a condition store the group lists cannot be resolved, and the stored value stands.
    if (!conditions)
        return value;
    // The loops run to the end without an early exit, and each match overwrites value instead of
    // adding to it. With a stored 0.1 and matching conditions of 0.3 in group 2 and 0.5 in group
    // 5, the result is 0.5.
    for (const int groupId : disk->FreeGroups)
        for (const int conditionId : context->disks->GetFreeGroupConditionIds(groupId))
        {
            const CBoundaryConditionBase* condition = conditions->Get(conditionId);
            // Ids that no longer resolve are skipped. The type must be checked before any value is
            // read, because it decides whether the pair or the triple accessor applies.
            if (!condition || condition->GetTypeId() != typeId)
                continue;
            // Displacement conditions are read as a pair. The only other kind the callers pass is
            // the initial velocity, read as a triple of which they ask for components 0 and 1
            // only.
            if (typeId == CBCInitDisplacement::kTypeId)
            {
                const auto [x, y] = condition->GetPair();
                value = component == 0 ? x : y;
            }
            else
                value = condition->GetTriple()[static_cast<std::size_t>(component)];
        }
    return value;
}
} // namespace

double CPreDiskHandle::GetInitDisplacementX() const
{
    const CPreDisk* disk = Find();
    // The arguments are evaluated before InitialValue can test disk, so the null check is needed
    // here as well. The type id and the component must fit together: 0 picks x and 1 picks y, here
    // and in the three accessors that follow.
    return InitialValue(m_context, disk, disk ? disk->Stored.InitDisplacementX : 0.0, CBCInitDisplacement::kTypeId, 0);
}

double CPreDiskHandle::GetInitDisplacementY() const
{
    const CPreDisk* disk = Find();
    return InitialValue(m_context, disk, disk ? disk->Stored.InitDisplacementY : 0.0, CBCInitDisplacement::kTypeId, 1);
}

double CPreDiskHandle::GetInitVelocityX() const
{
    const CPreDisk* disk = Find();
    return InitialValue(m_context, disk, disk ? disk->Stored.InitVelocityX : 0.0, CBCInitVelocity::kTypeId, 0);
}

double CPreDiskHandle::GetInitVelocityY() const
{
    const CPreDisk* disk = Find();
    return InitialValue(m_context, disk, disk ? disk->Stored.InitVelocityY : 0.0, CBCInitVelocity::kTypeId, 1);
}

// --- store handle -------------------------------------------------------------------------------

CPreDiskStore::CPreDiskStore(CPreModelContext* context) : CPreStore(std::make_unique<CPreDiskStoreImpl>(context)) {}

// The header only forward-declares CPreDiskStoreImpl, so the destructor is defined here, where the
// type is complete.
CPreDiskStore::~CPreDiskStore() = default;

// From here to the file section the methods mostly pass their arguments on unchanged; rules about
// ids, notifications and dependent stores are kept in the implementation, so a change of behaviour
// belongs there.
int CPreDiskStore::GetDiskCount() const { return ImplRef().GetDiskCount(); }
int CPreDiskStore::GetFreeGroupDiskCount(int id) const { return ImplRef().GetFreeGroupDiskCount(id); }
int CPreDiskStore::GetMaterialGroupDiskCount(int id) const { return ImplRef().GetMaterialGroupDiskCount(id); }
std::array<double, 4> CPreDiskStore::GetBoundingBox() const { return ImplRef().GetBoundingBox(); }

int CPreDiskStore::AddMaterialGroup(const std::string& name) { return ImplRef().AddMaterialGroup(name); }
int CPreDiskStore::AddFreeGroup(const std::string& name) { return ImplRef().AddFreeGroup(name); }
CPreGroupList CPreDiskStore::ListMaterialGroups() const { return ImplRef().ListMaterialGroups(); }
CPreGroupList CPreDiskStore::ListFreeGroups() const { return ImplRef().ListFreeGroups(); }
bool CPreDiskStore::RenameMaterialGroup(int id, const std::string& name)
{
    return ImplRef().RenameMaterialGroup(id, name);
}
bool CPreDiskStore::RenameFreeGroup(int id, const std::string& name) { return ImplRef().RenameFreeGroup(id, name); }
void CPreDiskStore::SetMaterialGroupMaterial(int id, int materialId)
{
    ImplRef().SetMaterialGroupMaterial(id, materialId);
}
int CPreDiskStore::GetMaterialGroupMaterialId(int id) const { return ImplRef().GetMaterialGroupMaterialId(id); }

void CPreDiskStore::SetFreeGroupConditionIds(int id, const std::vector<int>& conditionIds)
{
    ImplRef().SetFreeGroupConditionIds(id, conditionIds);
}

std::vector<int> CPreDiskStore::GetFreeGroupConditionIds(int id) const
{
    return ImplRef().GetFreeGroupConditionIds(id);
}

int CPreDiskStore::AddDisk(double x, double y, double radius, int materialGroupId)
{
    return ImplRef().AddDisk(x, y, radius, materialGroupId);
}

void CPreDiskStore::AddDisksToFreeGroup(const std::vector<int>& ids, int groupId)
{
    ImplRef().AddDisksToFreeGroup(ids, groupId);
}

void CPreDiskStore::MoveDisksToMaterialGroup(const std::vector<int>& ids, int groupId)
{
    ImplRef().MoveDisksToMaterialGroup(ids, groupId);
}

namespace
{
std::vector<CPreDiskHandle> Handles(CPreModelContext* context, const std::vector<CPreDisk*>& disks)
{
    // Only the ids are kept, in the order of the input. The raw disk pointers stay inside this
    // file, so callers hold nothing that a later deletion could leave dangling.
    std::vector<CPreDiskHandle> handles;
    handles.reserve(disks.size());
    for (const CPreDisk* disk : disks)
        handles.emplace_back(context, disk->Id);
    return handles;
}
} // namespace

std::vector<CPreDiskHandle> CPreDiskStore::GetDisksOfFreeGroup(int id) const
{
    // The handles get the implementation's own context, so their later lookups go to the same
    // model the list came from.
    return Handles(ImplRef().GetContext(), ImplRef().GetDisksOfFreeGroup(id));
}

std::vector<CPreDiskHandle> CPreDiskStore::GetDisksOfMaterialGroup(int id) const
{
    return Handles(ImplRef().GetContext(), ImplRef().GetDisksOfMaterialGroup(id));
}

std::vector<int> CPreDiskStore::GetSelectedDiskIdsOfMaterialGroup(int id) const
{
    // This answers plain ids instead of handles, in the form that DeleteDisks, TranslateDisks and
    // the other bulk operations take.
    return ImplRef().GetSelectedDiskIdsOfMaterialGroup(id);
}

std::vector<int> CPreDiskStore::FindFloatingDisks() const { return ImplRef().FindFloatingDisks(); }

void CPreDiskStore::RemoveAllDisks() { ImplRef().RemoveAllDisks(); }
void CPreDiskStore::DeleteDisks(const std::vector<int>& ids) { ImplRef().DeleteDisks(ids); }
void CPreDiskStore::DeleteFreeGroup(int id) { ImplRef().DeleteFreeGroup(id); }
void CPreDiskStore::DeleteFreeGroupAndDisks(int id) { ImplRef().DeleteFreeGroupAndDisks(id); }
void CPreDiskStore::DeleteMaterialGroup(int id) { ImplRef().DeleteMaterialGroup(id); }

// The first argument of the shared selection methods picks the kind of group: true for free
// groups, false for material groups. The two kinds number their groups separately, so the same id
// can exist in both, and a wrong flag would silently address another group. The last argument is
// the flag to store, 1 or 0.
void CPreDiskStore::SelectAllInFreeGroup(int id) { ImplRef().SetGroupSelection(true, id, 1); }
void CPreDiskStore::SelectAllInMaterialGroup(int id) { ImplRef().SetGroupSelection(false, id, 1); }
void CPreDiskStore::ClearFreeGroupSelection(int id) { ImplRef().SetGroupSelection(true, id, 0); }
void CPreDiskStore::ClearMaterialGroupSelection(int id) { ImplRef().SetGroupSelection(false, id, 0); }
void CPreDiskStore::InvertFreeGroupSelection(int id) { ImplRef().InvertGroupSelection(true, id); }
void CPreDiskStore::InvertMaterialGroupSelection(int id) { ImplRef().InvertGroupSelection(false, id); }

void CPreDiskStore::SelectFreeGroupByPoint(int id, double x, double y, bool value)
{
    ImplRef().SelectByPoint(true, id, x, y, value);
}

void CPreDiskStore::SelectMaterialGroupByPoint(int id, double x, double y, bool value)
{
    ImplRef().SelectByPoint(false, id, x, y, value);
}

void CPreDiskStore::SelectFreeGroupByCircle(int id, double cx, double cy, double radius, bool value)
{
    ImplRef().SelectByCircle(true, id, cx, cy, radius, value);
}

void CPreDiskStore::SelectMaterialGroupByCircle(int id, double cx, double cy, double radius, bool value)
{
    ImplRef().SelectByCircle(false, id, cx, cy, radius, value);
}

void CPreDiskStore::SelectFreeGroupByPolyline(int id, const std::vector<double>& segments, bool value)
{
    // Segments are passed one by one, not as a chain of points: a line through (0, 0), (4, 0) and
    // (4, 3) is the eight numbers 0, 0, 4, 0, 4, 0, 4, 3, with the middle point given twice.
    ImplRef().SelectByPolyline(true, id, segments, value);
}

void CPreDiskStore::SelectMaterialGroupByPolyline(int id, const std::vector<double>& segments, bool value)
{
    ImplRef().SelectByPolyline(false, id, segments, value);
}

void CPreDiskStore::SelectFreeGroupByPolygon(int id, const std::vector<double>& edges, bool value)
{
    // A triangle (0, 0), (4, 0), (0, 3) therefore takes twelve numbers, the last four being the
    // closing edge 0, 3, 0, 0.
    ImplRef().SelectByPolygon(true, id, edges, value);
}

void CPreDiskStore::SelectMaterialGroupByPolygon(int id, const std::vector<double>& edges, bool value)
{
    ImplRef().SelectByPolygon(false, id, edges, value);
}

void CPreDiskStore::SelectFreeGroupByRectangle(int id, double x1, double y1, double x2, double y2, bool value)
{
    ImplRef().SelectByRectangle(true, id, x1, y1, x2, y2, value);
}

void CPreDiskStore::SelectMaterialGroupByRectangle(int id, double x1, double y1, double x2, double y2, bool value)
{
    ImplRef().SelectByRectangle(false, id, x1, y1, x2, y2, value);
}

void CPreDiskStore::TranslateDisks(const std::vector<int>& ids, double dx, double dy)
{
    ImplRef().TranslateDisks(ids, dx, dy);
}

void CPreDiskStore::RotateDisks(const std::vector<int>& ids, double cx, double cy, double angleDegrees)
{
    // The angle is handed on in degrees; no conversion to radians takes place at this level.
    ImplRef().RotateDisks(ids, cx, cy, angleDegrees);
}

// --- files --------------------------------------------------------------------------------------

std::vector<std::string> CPreDiskStore::ListImportExtensions() const
{
    // Import and export formats are kept in separate tables, so an extension listed here need not
    // be offered for export.
    return FileFormatsOf(ImplRef().GetContext()).diskImport.Keys();
}

std::vector<std::string> CPreDiskStore::ListExportExtensions() const
{
    return FileFormatsOf(ImplRef().GetContext()).diskExport.Keys();
}

void CPreDiskStore::ImportFile(const std::filesystem::path& path)
{
    // The importer receives the whole model context, not just this store.
    FileFormatsOf(ImplRef().GetContext()).ImportDisks(path, ImplRef().GetContext());
}

void CPreDiskStore::ExportFreeGroup(const std::filesystem::path& path, int id)
{
    // An unknown group and a group without disks both give an empty list; the exporter is then not
    // called and nothing is reported to the caller.
    const std::vector<CPreDisk*> disks = ImplRef().GetDisksOfFreeGroup(id);
    if (!disks.empty())
        FileFormatsOf(ImplRef().GetContext()).ExportDisks(path, ImplRef().GetContext(), disks);
}

void CPreDiskStore::ExportMaterialGroup(const std::filesystem::path& path, int id)
{
    const std::vector<CPreDisk*> disks = ImplRef().GetDisksOfMaterialGroup(id);
    if (!disks.empty())
        FileFormatsOf(ImplRef().GetContext()).ExportDisks(path, ImplRef().GetContext(), disks);
}

namespace
{
// The disks of every listed group, each once, in ascending id.
template <class GetDisks> std::vector<CPreDisk*> DisksOfGroups(const std::vector<int>& groupIds, GetDisks getDisks)
{
    // A group id listed twice is fetched only once. This merely saves work, since repeated disks
    // are removed below in any case.
    std::set<int> seenGroups;
    std::vector<CPreDisk*> disks;
    for (const int groupId : groupIds)
        if (seenGroups.insert(groupId).second)
            for (CPreDisk* disk : getDisks(groupId))
                disks.push_back(disk);
    // A disk may sit in several free groups, and std::unique drops only adjacent repeats, so the
    // sort has to come first. Groups holding disks 3, 7 and 5, 7 give 3, 7, 5, 7, then 3, 5, 7, 7
    // and finally 3, 5, 7. Disks of material groups have no repeats, so for them only the ordering
    // matters.
    std::sort(disks.begin(), disks.end(), [](const CPreDisk* a, const CPreDisk* b) { return a->Id < b->Id; });
    disks.erase(std::unique(disks.begin(), disks.end()), disks.end());
    return disks;
}
} // namespace

void CPreDiskStore::ExportFreeGroups(const std::filesystem::path& path, const std::vector<int>& ids)
{
    const auto disks = DisksOfGroups(ids, [this](int id) { return ImplRef().GetDisksOfFreeGroup(id); });
    // The merged list goes to the exporter even when it is empty, unlike in the export of a single
    // group.
    FileFormatsOf(ImplRef().GetContext()).ExportDisks(path, ImplRef().GetContext(), disks);
}

void CPreDiskStore::ExportMaterialGroups(const std::filesystem::path& path, const std::vector<int>& ids)
{
    const auto disks = DisksOfGroups(ids, [this](int id) { return ImplRef().GetDisksOfMaterialGroup(id); });
    FileFormatsOf(ImplRef().GetContext()).ExportDisks(path, ImplRef().GetContext(), disks);
}

void CPreDiskStore::NotifyError(int code, const std::string& text) { ImplRef().NotifyError(code, text); }
