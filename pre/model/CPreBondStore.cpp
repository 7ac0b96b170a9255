// CPreBondStore: the handle's forwarders and the bond handle.
#include "CPreBondStore.h"

#include "CPreBondStoreImpl.h"
#include "CPreDiskStoreImpl.h"
#include "CPreModelContext.h"

#include <algorithm>
#include <numbers>

// --- bond handle --------------------------------------------------------------------------------

const CPreBond* CPreBondHandle::Find() const
{
    // The handle keeps a key and no bond pointer, so it may outlive its bond. A missing context, a
    // missing store and a deleted bond all end in nullptr, which the accessors turn into their
    // fallback values.
    return m_context && m_context->bonds ? m_context->bonds->FindBond(m_key) : nullptr;
}

// Goes through the bond to the disk's id, not its pointer, so the result is again a handle. A bond
// that is gone gives a default-constructed one.
CPreDiskHandle CPreBondHandle::Disk1() const
{
    const CPreBond* bond = Find();
    return bond ? CPreDiskHandle(m_context, bond->FirstDiskId) : CPreDiskHandle();
}

// Disk 1 is the disk with the smaller id, whatever order the pair was given in when the bond was
// made.
int CPreBondHandle::GetDisk1Id() const
{
    const CPreBond* bond = Find();
    return bond ? bond->FirstDiskId : -1;
}

int CPreBondHandle::GetDisk2Id() const
{
    const CPreBond* bond = Find();
    return bond ? bond->SecondDiskId : -1;
}

// Reads the disk's current position through the bond's pointer, with no null check: this relies on
// the rule that a disk's bonds are deleted before the disk. The fallback -1.0 can also be a real
// coordinate, so a caller that must detect a lost bond should ask for a disk id.
double CPreBondHandle::GetDisk1X() const
{
    const CPreBond* bond = Find();
    return bond ? bond->FirstDisk->Current.X : -1.0;
}

double CPreBondHandle::GetDisk1Y() const
{
    const CPreBond* bond = Find();
    return bond ? bond->FirstDisk->Current.Y : -1.0;
}

double CPreBondHandle::GetDisk2X() const
{
    const CPreBond* bond = Find();
    return bond ? bond->SecondDisk->Current.X : -1.0;
}

double CPreBondHandle::GetDisk2Y() const
{
    const CPreBond* bond = Find();
    return bond ? bond->SecondDisk->Current.Y : -1.0;
}

double CPreBondHandle::GetDisk1Radius() const
{
    const CPreBond* bond = Find();
    return bond ? bond->FirstDisk->Current.Radius : -1.0;
}

double CPreBondHandle::GetDisk2Radius() const
{
    const CPreBond* bond = Find();
    return bond ? bond->SecondDisk->Current.Radius : -1.0;
}

// Both radii come from a single lookup, whereas calling GetDisk1Radius and GetDisk2Radius would
// search for the bond twice.
double CPreBondHandle::GetMaxRadius() const
{
    const CPreBond* bond = Find();
    return bond ? std::max(bond->FirstDisk->Current.Radius, bond->SecondDisk->Current.Radius) : -1.0;
}

double CPreBondHandle::GetMinRadius() const
{
    const CPreBond* bond = Find();
    return bond ? std::min(bond->FirstDisk->Current.Radius, bond->SecondDisk->Current.Radius) : -1.0;
}

double CPreBondHandle::GetArea() const
{
    const CPreBond* bond = Find();
    if (!bond)
        return -1.0;
    const double diameter = 2.0 * bond->FirstDisk->Current.Radius;
    return std::numbers::pi * diameter * diameter;
}

// The four initial values are not stored in the bond. Each call looks up the bond, builds the disk
// handle and asks that, so a later edit of the disk needs no update here.
double CPreBondHandle::GetDisk1InitDisplacementX() const { return Disk1().GetInitDisplacementX(); }
double CPreBondHandle::GetDisk1InitDisplacementY() const { return Disk1().GetInitDisplacementY(); }
double CPreBondHandle::GetDisk1InitVelocityX() const { return Disk1().GetInitVelocityX(); }
double CPreBondHandle::GetDisk1InitVelocityY() const { return Disk1().GetInitVelocityY(); }

// The missing bond is tested first, which keeps the flag from being read through a null pointer.
bool CPreBondHandle::IsSelected() const
{
    const CPreBond* bond = Find();
    return !bond || bond->Selected == 1;
}

// --- store handle -------------------------------------------------------------------------------

CPreBondStore::CPreBondStore(CPreModelContext* context) : CPreStore(std::make_unique<CPreBondStoreImpl>(context)) {}

// Defined here, where CPreBondStoreImpl is a complete type; the header only forward-declares it.
CPreBondStore::~CPreBondStore() = default;

int CPreBondStore::AddGroup(const std::string& name) { return ImplRef().AddGroup(name); }
CPreGroupList CPreBondStore::ListGroups() const { return ImplRef().ListGroups(); }
bool CPreBondStore::RenameGroup(int id, const std::string& name) { return ImplRef().RenameGroup(id, name); }
int CPreBondStore::GetGroupMaterialId(int id) const { return ImplRef().GetGroupMaterialId(id); }
void CPreBondStore::SetGroupMaterial(int id, int materialId) { ImplRef().SetGroupMaterial(id, materialId); }
int CPreBondStore::GetBondCount() const { return static_cast<int>(ImplRef().GetBonds().size()); }
int CPreBondStore::GetGroupBondCount(int id) const { return ImplRef().GetGroupBondCount(id); }

// Answers handles by value, so the list stays usable after some of its bonds are deleted; those
// handles then give their fallback values.
std::vector<CPreBondHandle> CPreBondStore::GetBondsOfGroup(int id) const
{
    std::vector<CPreBondHandle> handles;
    // A null member set leaves the result empty.
    if (const CPreBondStoreImpl::KeySet* keys = ImplRef().GroupMembers(id))
    {
        handles.reserve(keys->size());
        for (const std::uint64_t key : *keys)
            handles.emplace_back(ImplRef().GetContext(), key);
    }
    return handles;
}

std::vector<std::uint64_t> CPreBondStore::GetSelectedBondKeys(int id) const
{
    return ImplRef().GetSelectedBondKeys(id);
}
// Unlike GetBondsOfGroup this hands out raw pointers, which must not be kept across a call that
// deletes bonds.
std::vector<CPreBond*> CPreBondStore::GetBondsOfDisk(int diskId) const { return ImplRef().GetBondsOfDisk(diskId); }

int CPreBondStore::BondDisks(const std::vector<int>& diskIds, const std::string& groupName)
{
    return ImplRef().BondDisks(diskIds, groupName);
}

// The answer 0 for an unknown group cannot be mistaken for a bond: a disk is never bonded to
// itself, so the smallest key from non-negative ids is that of disks 0 and 1, which is 1 * 2 / 2 +
// 1 = 2.
std::uint64_t CPreBondStore::AddBond(int firstDiskId, int secondDiskId, int groupId)
{
    return ImplRef().AddBond(firstDiskId, secondDiskId, groupId);
}

void CPreBondStore::MoveBondsToGroup(const std::vector<std::uint64_t>& keys, int id)
{
    ImplRef().MoveBondsToGroup(keys, id);
}
// The order matters: the first group disappears and the second one receives its bonds.
void CPreBondStore::MergeGroups(int sourceId, int targetId) { ImplRef().MergeGroups(sourceId, targetId); }
void CPreBondStore::DeleteBonds(const std::vector<std::uint64_t>& keys) { ImplRef().DeleteBonds(keys); }
void CPreBondStore::RemoveBondsOfDisk(int diskId) { ImplRef().RemoveBondsOfDisk(diskId); }
void CPreBondStore::DeleteGroup(int id) { ImplRef().DeleteGroup(id); }

bool CPreBondStore::CutBondsByLines(int id, const std::vector<double>& segments)
{
    return ImplRef().CutBondsByLines(id, segments);
}

// Selecting and clearing are the same operation with the flag value 1 or 0; inverting needs its
// own, since the new value depends on each bond.
void CPreBondStore::SelectAll(int id) { ImplRef().SetGroupSelection(id, 1); }
void CPreBondStore::ClearSelection(int id) { ImplRef().SetGroupSelection(id, 0); }
void CPreBondStore::InvertSelection(int id) { ImplRef().InvertSelection(id); }
// Changes at most one bond, unlike the area selections below.
void CPreBondStore::SelectByPoint(int id, double x, double y, bool value) { ImplRef().SelectByPoint(id, x, y, value); }

// One disk centre inside the circle is enough here, while the polygon and the rectangle require
// both centres inside.
void CPreBondStore::SelectByCircle(int id, double cx, double cy, double radius, bool value)
{
    ImplRef().SelectByCircle(id, cx, cy, radius, value);
}

void CPreBondStore::SelectByPolygon(int id, const std::vector<double>& edges, bool value)
{
    ImplRef().SelectByPolygon(id, edges, value);
}

void CPreBondStore::SelectByRectangle(int id, double xmin, double ymin, double xmax, double ymax, bool value)
{
    ImplRef().SelectByRectangle(id, xmin, ymin, xmax, ymax, value);
}

// Applies the crossing test of CutBondsByLines without deleting anything.
void CPreBondStore::SelectByCuttingLines(int id, const std::vector<double>& segments, bool value)
{
    ImplRef().SelectByCuttingLines(id, segments, value);
}
