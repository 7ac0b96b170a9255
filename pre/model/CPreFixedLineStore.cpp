// CPreFixedLineStore and its implementation: fixed lines, their contacts and their section.
#include "CPreFixedLineStore.h"

#include "CDataStream.h"
#include "CPreContactStore.h"
#include "CPreFileIORegistry.h"
#include "CPreFixedLineStoreImpl.h"
#include "CPreModelContext.h"

// --- implementation ---------------------------------------------------------------------------

namespace
{
// INT32 Id, GroupId, MaterialId; DOUBLE X1, Y1, X2, Y2; DOUBLE LineParameters 2 to 5.
constexpr std::size_t kFixedLineRecordBytes = 3 * 5 + 8 * 9;
} // namespace

CPreFixedLineStoreImpl::CPreFixedLineStoreImpl(CPreModelContext* context)
    : CPreLineElementStoreImpl<CPreFixedLine>(context, true)
{
}

// The base merge runs first, and when it refuses, the material is left alone. Afterwards the
// target's own material entry is set on the target again, which carries it over to the lines that
// came from the source group.
bool CPreFixedLineStoreImpl::MergeGroups(int sourceGroupId, int targetGroupId)
{
    if (!CPreLineElementStoreImpl<CPreFixedLine>::MergeGroups(sourceGroupId, targetGroupId))
        return false;
    SetGroupMaterial(targetGroupId, GetGroupMaterialEntry(targetGroupId));
    return true;
}

void CPreFixedLineStoreImpl::ImportFile(const std::filesystem::path& path)
{
    FileFormatsOf(GetContext()).ImportFixedLines(path, GetContext());
}

// The extensions are the keys of the registry's import table, so a format registered there shows
// up without a change here.
std::vector<std::string> CPreFixedLineStoreImpl::ListImportExtensions() const
{
    return FileFormatsOf(GetContext()).fixedLineImport.Keys();
}

std::vector<std::string> CPreFixedLineStoreImpl::ListExportExtensions() const
{
    return FileFormatsOf(GetContext()).fixedLineExport.Keys();
}

// Writes just the lines it is handed; choosing them by group is left to the caller.
void CPreFixedLineStoreImpl::ExportElements(const std::filesystem::path& path, const std::vector<CPreFixedLine*>& lines)
{
    FileFormatsOf(GetContext()).ExportFixedLines(path, GetContext(), lines);
}

// The field order is the file format: LoadRecord must read the same order, and
// kFixedLineRecordBytes must match it. Slots 0 and 1 of LineParameters and the CustomValues are
// not stored.
void CPreFixedLineStoreImpl::SaveRecord(CDataStream& stream, const CPreFixedLine& line) const
{
    stream.WriteInt32(line.Id);
    stream.WriteInt32(line.GroupId);
    stream.WriteInt32(line.MaterialId);
    for (double value : {line.X1, line.Y1, line.X2, line.Y2})
        stream.WriteDouble(value);
    for (int slot = 2; slot < 6; ++slot)
        stream.WriteDouble(line.LineParameters[slot]);
}

// The reads are chained with &&, so the first failure stops the rest and later fields are not read
// from a wrong position. On false the line may be partly filled, so its contents should not be
// used. Slots 0 and 1 keep the values the line came with.
bool CPreFixedLineStoreImpl::LoadRecord(CDataStream& stream, CPreFixedLine& line) const
{
    bool ok = stream.ReadInt32(line.Id) && stream.ReadInt32(line.GroupId) && stream.ReadInt32(line.MaterialId) &&
              stream.ReadDouble(line.X1) && stream.ReadDouble(line.Y1) && stream.ReadDouble(line.X2) &&
              stream.ReadDouble(line.Y2);
    // Testing ok in the loop condition skips the parameters once an earlier read has failed.
    for (int slot = 2; ok && slot < 6; ++slot)
        ok = stream.ReadDouble(line.LineParameters[slot]);
    return ok;
}

// Three tagged integers of 5 bytes and eight tagged doubles of 9 give 15 + 72 = 87 bytes.
// SaveRecord writes no field of variable length, so this is also its full size.
std::size_t CPreFixedLineStoreImpl::MinRecordBytes() const { return kFixedLineRecordBytes; }

// The contacts are looked up by the line's address, so they must go while the line still exists. A
// store without a context or without a contact store has nothing to remove.
void CPreFixedLineStoreImpl::BeforeErase(CPreFixedLine& line)
{
    if (GetContext() && GetContext()->initialContacts)
        GetContext()->initialContacts->RemoveFixedLineContacts(&line);
}

// Only the material is unified here, whereas the joint store's override copies three parameters
// across the group.
void CPreFixedLineStoreImpl::UnifyAfterMove(int targetGroupId, const std::vector<CPreFixedLine*>& before,
                                            const std::vector<CPreFixedLine*>& moved)
{
    UnifyMaterialAfterMove(targetGroupId, before, moved);
}

// --- handle ------------------------------------------------------------------------------------

CPreFixedLineStore::CPreFixedLineStore(CPreModelContext* context)
    : CPreLineElementStore(std::make_unique<CPreFixedLineStoreImpl>(context))
{
}

// Defined here because the header only forward-declares the implementation type, and destroying
// the owned object needs the complete type.
CPreFixedLineStore::~CPreFixedLineStore() = default;

// Does the same as AddFixedLineToGroup. Both use AddToGroup, not the default-group variant that
// CPreJointStore::AddJoint uses, so an unknown group is not replaced by another one.
int CPreFixedLineStore::AddFixedLine(double x1, double y1, double x2, double y2, int groupId)
{
    return ImplRef().AddToGroup(x1, y1, x2, y2, groupId);
}

int CPreFixedLineStore::AddFixedLineToGroup(double x1, double y1, double x2, double y2, int groupId)
{
    return ImplRef().AddToGroup(x1, y1, x2, y2, groupId);
}

void CPreFixedLineStore::DeleteFixedLines(const std::vector<int>& ids) { ImplRef().DeleteElements(ids); }

int CPreFixedLineStore::GetFixedLineCount() const { return ImplRef().GetElementCount(); }

std::vector<CPreFixedLine*> CPreFixedLineStore::GetFixedLinesOfGroup(int groupId) const
{
    return ImplRef().GetGroupMembers(groupId);
}

int CPreFixedLineStore::GetGroupFixedLineCount(int groupId) const { return ImplRef().GetGroupElementCount(groupId); }

std::vector<int> CPreFixedLineStore::GetSelectedFixedLineIds(int groupId) const
{
    return ImplRef().GetSelectedIds(groupId);
}

bool CPreFixedLineStore::MoveFixedLinesToGroup(const std::vector<int>& ids, int targetGroupId)
{
    return ImplRef().MoveElementsToGroup(ids, targetGroupId);
}

bool CPreFixedLineStore::SetGroupMaterial(int groupId, int materialId)
{
    return ImplRef().SetGroupMaterial(groupId, materialId);
}

// The answer comes from a member line, not from the group's material entry that MergeGroups reads,
// which is why a group without lines gives -1.
int CPreFixedLineStore::GetGroupMaterialId(int groupId) const { return ImplRef().GetFirstMemberMaterialId(groupId); }
