// CPreJointStore and its implementation: joints, their parameters and their section.
#include "CPreJointStore.h"

#include "CDataStream.h"
#include "CPreFileIORegistry.h"
#include "CPreModelContext.h"
#include "CPreJointStoreImpl.h"

// --- implementation ---------------------------------------------------------------------------

CPreJointStoreImpl::CPreJointStoreImpl(CPreModelContext* context) : CPreLineElementStoreImpl<CPreJoint>(context, false)
{
}

// The group is checked separately because an empty group is valid: the loop then does nothing and
// the answer is still true. The members are pointers to the stored joints, so the assignments
// change the model directly.
bool CPreJointStoreImpl::SetGroupProperties(int groupId, double youngModulus, double frictionFactor, double jointWidth)
{
    if (!HasGroup(groupId))
        return false;
    for (CPreJoint* joint : GetGroupMembers(groupId))
    {
        joint->YoungModulus = youngModulus;
        joint->FrictionFactor = frictionFactor;
        joint->JointWidth = jointWidth;
    }
    return true;
}

// Here before holds the target's joints from before the move, and moved those that arrived. When
// before is empty, moved must not be, since back() on an empty vector is undefined. If the
// target's first joint has width 0.02 and a joint of width 0.01 moves in, the whole group ends
// with 0.02.
void CPreJointStoreImpl::UnifyAfterMove(int targetGroupId, const std::vector<CPreJoint*>& before,
                                        const std::vector<CPreJoint*>& moved)
{
    // The group keeps the parameters it had; an empty group takes the last moved joint's.
    const CPreJoint& source = before.empty() ? *moved.back() : *before.front();
    // The source may itself belong to the group being rewritten, so its values are copied out
    // first; it then simply gets its own values back.
    const double youngModulus = source.YoungModulus;
    const double frictionFactor = source.FrictionFactor;
    const double jointWidth = source.JointWidth;
    SetGroupProperties(targetGroupId, youngModulus, frictionFactor, jointWidth);
}

void CPreJointStoreImpl::ImportFile(const std::filesystem::path& path)
{
    FileFormatsOf(GetContext()).ImportJoints(path, GetContext());
}

// Taken from the registry's joint import table, so the list follows whatever formats are
// registered.
std::vector<std::string> CPreJointStoreImpl::ListImportExtensions() const
{
    return FileFormatsOf(GetContext()).jointImport.Keys();
}

std::vector<std::string> CPreJointStoreImpl::ListExportExtensions() const
{
    return FileFormatsOf(GetContext()).jointExport.Keys();
}

// The joints to write are chosen by the caller, and the registry gets the context along with them.
void CPreJointStoreImpl::ExportElements(const std::filesystem::path& path, const std::vector<CPreJoint*>& joints)
{
    FileFormatsOf(GetContext()).ExportJoints(path, GetContext(), joints);
}

// INT32 Id, GroupId, MaterialId; DOUBLE X1, Y1, X2, Y2, JointWidth, FrictionFactor, YoungModulus.
void CPreJointStoreImpl::SaveRecord(CDataStream& stream, const CPreJoint& joint) const
{
    // The three integers come first and the seven doubles after them; LoadRecord reads in the same
    // order, so a new field needs a change in both and in MinRecordBytes.
    stream.WriteInt32(joint.Id);
    stream.WriteInt32(joint.GroupId);
    stream.WriteInt32(joint.MaterialId);
    for (double value :
         {joint.X1, joint.Y1, joint.X2, joint.Y2, joint.JointWidth, joint.FrictionFactor, joint.YoungModulus})
        stream.WriteDouble(value);
}

bool CPreJointStoreImpl::LoadRecord(CDataStream& stream, CPreJoint& joint) const
{
    // The stored material id is read into a local only to move past its field. Without that read,
    // the next one would meet an integer where it expects X1.
    int materialId = -1;
    // The chain stops at the first failed read, which leaves the remaining fields as they were.
    // The caller must look at the result before using the joint.
    const bool ok = stream.ReadInt32(joint.Id) && stream.ReadInt32(joint.GroupId) && stream.ReadInt32(materialId) &&
                    stream.ReadDouble(joint.X1) && stream.ReadDouble(joint.Y1) && stream.ReadDouble(joint.X2) &&
                    stream.ReadDouble(joint.Y2) && stream.ReadDouble(joint.JointWidth) &&
                    stream.ReadDouble(joint.FrictionFactor) && stream.ReadDouble(joint.YoungModulus);
    // Joints have no material, whatever the file says.
    joint.MaterialId = -1;
    return ok;
}

// Three tagged integers and seven tagged doubles: 15 + 63 = 78 bytes, the exact size of what
// SaveRecord writes.
std::size_t CPreJointStoreImpl::MinRecordBytes() const { return 3 * 5 + 7 * 9; }

// --- handle ------------------------------------------------------------------------------------

CPreJointStore::CPreJointStore(CPreModelContext* context)
    : CPreLineElementStore(std::make_unique<CPreJointStoreImpl>(context))
{
}

// The implementation type is complete only in this source file, not in the header, so the
// destructor has to be defined here.
CPreJointStore::~CPreJointStore() = default;

// Uses the default-group variant, so an unknown group id still yields a joint. Callers that need
// to notice a wrong id should use AddJointToGroup instead.
int CPreJointStore::AddJoint(double x1, double y1, double x2, double y2, int groupId)
{
    return ImplRef().AddWithDefaultGroup(x1, y1, x2, y2, groupId);
}

int CPreJointStore::AddJointToGroup(double x1, double y1, double x2, double y2, int groupId)
{
    return ImplRef().AddToGroup(x1, y1, x2, y2, groupId);
}

void CPreJointStore::DeleteJoints(const std::vector<int>& ids) { ImplRef().DeleteElements(ids); }

int CPreJointStore::GetJointCount() const { return ImplRef().GetElementCount(); }

// Hands out pointers to the stored joints, not copies, so a change made through one is a change to
// the model.
std::vector<CPreJoint*> CPreJointStore::GetJointsOfGroup(int groupId) const
{
    return ImplRef().GetGroupMembers(groupId);
}

int CPreJointStore::GetGroupJointCount(int groupId) const { return ImplRef().GetGroupElementCount(groupId); }

std::vector<int> CPreJointStore::GetSelectedJointIds(int groupId) const { return ImplRef().GetSelectedIds(groupId); }

bool CPreJointStore::MoveJointsToGroup(const std::vector<int>& ids, int targetGroupId)
{
    return ImplRef().MoveElementsToGroup(ids, targetGroupId);
}

// Overwrites the values of each joint in the group, so differences between its joints, such as
// those left by a merge, are lost.
bool CPreJointStore::SetGroupProperties(int groupId, double youngModulus, double frictionFactor, double jointWidth)
{
    return ImplRef().SetGroupProperties(groupId, youngModulus, frictionFactor, jointWidth);
}
