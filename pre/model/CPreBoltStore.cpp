// CPreBoltStore and its implementation: bolts, old bolts and their section.
#include "CPreBoltStore.h"

#include "CDataStream.h"
#include "CStreamCursor.h"
#include "CPreBoltStoreImpl.h"
#include "CPreFileIORegistry.h"
#include "CPreModelContext.h"

namespace
{
// INT32 x3; DOUBLE x14; INT32; DOUBLE x19.
constexpr std::size_t kOldBoltRecordBytes = 3 * 5 + 14 * 9 + 5 + 19 * 9;

// Writes one old bolt as 37 values in the order LoadOldBolt reads them. kOldBoltRecordBytes counts
// 5 bytes per INT32 and 9 per DOUBLE, 317 in all, and must change together with both functions.
void SaveOldBolt(CDataStream& stream, const CPreOldBolt& oldBolt)
{
    for (int value : oldBolt.IntegerValues)
        stream.WriteInt32(value);
    for (double value : oldBolt.Parameters)
        stream.WriteDouble(value);
    stream.WriteInt32(oldBolt.PieceMarker);
    for (double value : oldBolt.StateValues)
        stream.WriteDouble(value);
}

// Stops at the first value that cannot be read and leaves the bolt partly filled. LoadSection
// therefore reads into a temporary list and rewinds the stream itself.
bool LoadOldBolt(CDataStream& stream, CPreOldBolt& oldBolt)
{
    for (int& value : oldBolt.IntegerValues)
        if (!stream.ReadInt32(value))
            return false;
    for (double& value : oldBolt.Parameters)
        if (!stream.ReadDouble(value))
            return false;
    if (!stream.ReadInt32(oldBolt.PieceMarker))
        return false;
    for (double& value : oldBolt.StateValues)
        if (!stream.ReadDouble(value))
            return false;
    return true;
}
} // namespace

// --- implementation ---------------------------------------------------------------------------

CPreBoltStoreImpl::CPreBoltStoreImpl(CPreModelContext* context) : CPreLineElementStoreImpl<CPreBolt>(context, true) {}

// Flattens the old bolts into runs of five doubles, x1, y1, x2, y2 and the selection flag, one run
// per drawn piece. Two whole bolts and one in two pieces give 5 + 5 + 10 = 20 values, so the size
// divided by five is the number of pieces, not of bolts.
std::vector<double> CPreBoltStoreImpl::GetOldBoltData() const
{
    std::vector<double> data;
    for (const CPreOldBolt& bolt : m_oldBolts)
    {
        const std::array<double, 19>& s = bolt.StateValues;
        const double flag = bolt.IntegerValues[1];
        if (bolt.PieceMarker >= 0)
            data.insert(data.end(), {s[3], s[4], s[5], s[6], flag});
        else
            data.insert(data.end(), {s[3], s[4], s[7], s[8], flag, s[5], s[6], s[9], s[10], flag});
    }
    return data;
}

// The format registry found through the context does the reading, and gets the context as the
// target of the import.
void CPreBoltStoreImpl::ImportFile(const std::filesystem::path& path)
{
    FileFormatsOf(GetContext()).ImportBolts(path, GetContext());
}

std::vector<std::string> CPreBoltStoreImpl::ListImportExtensions() const
{
    return FileFormatsOf(GetContext()).boltImport.Keys();
}

// Import and export have separate format tables, so the two extension lists need not agree.
std::vector<std::string> CPreBoltStoreImpl::ListExportExtensions() const
{
    return FileFormatsOf(GetContext()).boltExport.Keys();
}

void CPreBoltStoreImpl::ExportElements(const std::filesystem::path& path, const std::vector<CPreBolt*>& bolts)
{
    FileFormatsOf(GetContext()).ExportBolts(path, GetContext(), bolts);
}

void CPreBoltStoreImpl::UnifyAfterMove(int targetGroupId, const std::vector<CPreBolt*>& before,
                                       const std::vector<CPreBolt*>& moved)
{
    UnifyMaterialAfterMove(targetGroupId, before, moved);
}

// INT32 Id, GroupId, MaterialId; DOUBLE X1, Y1, X2, Y2; INT32 BoltType; DOUBLE Diameter to
// VelocityReductionIndex (eight values).
void CPreBoltStoreImpl::SaveRecord(CDataStream& stream, const CPreBolt& bolt) const
{
    // LoadRecord must read the same sixteen values in this order. ExtraParameters and CustomValues
    // are not in the record, so a bolt loaded into a fresh object keeps its defaults for them.
    stream.WriteInt32(bolt.Id);
    stream.WriteInt32(bolt.GroupId);
    stream.WriteInt32(bolt.MaterialId);
    for (double value : {bolt.X1, bolt.Y1, bolt.X2, bolt.Y2})
        stream.WriteDouble(value);
    stream.WriteInt32(bolt.BoltType);
    for (double value : {bolt.Diameter, bolt.YoungModulus, bolt.PoissonRatio, bolt.YieldStrength, bolt.TensileStrength,
                         bolt.UltimateElongation, bolt.Prestress, bolt.VelocityReductionIndex})
        stream.WriteDouble(value);
}

bool CPreBoltStoreImpl::LoadRecord(CDataStream& stream, CPreBolt& bolt) const
{
    // The && chain fixes the reading order and stops at the first failure, with the earlier fields
    // already overwritten.
    return stream.ReadInt32(bolt.Id) && stream.ReadInt32(bolt.GroupId) && stream.ReadInt32(bolt.MaterialId) &&
           stream.ReadDouble(bolt.X1) && stream.ReadDouble(bolt.Y1) && stream.ReadDouble(bolt.X2) &&
           stream.ReadDouble(bolt.Y2) && stream.ReadInt32(bolt.BoltType) && stream.ReadDouble(bolt.Diameter) &&
           stream.ReadDouble(bolt.YoungModulus) && stream.ReadDouble(bolt.PoissonRatio) &&
           stream.ReadDouble(bolt.YieldStrength) && stream.ReadDouble(bolt.TensileStrength) &&
           stream.ReadDouble(bolt.UltimateElongation) && stream.ReadDouble(bolt.Prestress) &&
           stream.ReadDouble(bolt.VelocityReductionIndex);
}

// Three INT32, four DOUBLE, one INT32 and eight DOUBLE: 15 + 36 + 5 + 72 = 128 bytes. Keep it in
// step with SaveRecord.
std::size_t CPreBoltStoreImpl::MinRecordBytes() const { return 3 * 5 + 4 * 9 + 5 + 8 * 9; }

void CPreBoltStoreImpl::SaveSection(CDataStream& stream) const
{
    // The base section comes first, then the old-bolt count, then the records; LoadSection depends
    // on this order.
    CPreLineElementStoreImpl<CPreBolt>::SaveSection(stream);
    stream.WriteInt32(static_cast<int>(m_oldBolts.size()));
    for (const CPreOldBolt& oldBolt : m_oldBolts)
        SaveOldBolt(stream, oldBolt);
}

// Reads everything into locals and commits only after the last old bolt has been read. On failure
// the old bolts stay as they were and the stream returns to where the section began.
bool CPreBoltStoreImpl::LoadSection(CDataStream& stream)
{
    const std::uint64_t start = stream.Position();
    // Returns false so that each failing step can rewind and leave in one statement.
    const auto fail = [&stream, start] {
        stream.SetPosition(start);
        return false;
    };
    Tables tables;
    if (!ReadTables(stream, tables))
        return fail();
    // The cursor works on the same stream, so the direct reads below continue right after the
    // count.
    CStreamCursor in(stream);
    const int count = in.Count(kOldBoltRecordBytes);
    // Must come before the count is used to size the list, as a failed count is not a usable
    // number.
    if (in.Failed())
        return fail();
    std::vector<CPreOldBolt> oldBolts(static_cast<std::size_t>(count));
    for (CPreOldBolt& oldBolt : oldBolts)
        if (!LoadOldBolt(stream, oldBolt))
            return fail();
    // No read follows from here on, so the bolt tables and the old bolts are replaced together.
    CommitTables(std::move(tables));
    m_oldBolts = std::move(oldBolts);
    return true;
}

void CPreBoltStoreImpl::Clear()
{
    // The base knows nothing of the old bolts, so they are cleared here; otherwise they would stay
    // behind in the emptied store.
    CPreLineElementStoreImpl<CPreBolt>::Clear();
    m_oldBolts.clear();
}

void CPreBoltStoreImpl::SwapContent(CPreBoltStoreImpl& other)
{
    // Both halves must be exchanged, or each store would end up with its own old bolts beside the
    // other's bolts.
    CPreLineElementStoreImpl<CPreBolt>::SwapContent(other);
    m_oldBolts.swap(other.m_oldBolts);
}

// --- handle ------------------------------------------------------------------------------------

CPreBoltStore::CPreBoltStore(CPreModelContext* context)
    : CPreLineElementStore(std::make_unique<CPreBoltStoreImpl>(context))
{
}

CPreBoltStore::~CPreBoltStore() = default;

int CPreBoltStore::AddBolt(double x1, double y1, double x2, double y2, int groupId)
{
    return ImplRef().AddWithDefaultGroup(x1, y1, x2, y2, groupId);
}

int CPreBoltStore::AddBoltToGroup(double x1, double y1, double x2, double y2, int groupId)
{
    return ImplRef().AddToGroup(x1, y1, x2, y2, groupId);
}

void CPreBoltStore::DeleteBolts(const std::vector<int>& ids) { ImplRef().DeleteElements(ids); }

int CPreBoltStore::GetBoltCount() const { return ImplRef().GetElementCount(); }

std::vector<CPreBolt*> CPreBoltStore::GetBoltsOfGroup(int groupId) const { return ImplRef().GetGroupMembers(groupId); }

int CPreBoltStore::GetGroupBoltCount(int groupId) const { return ImplRef().GetGroupElementCount(groupId); }

std::vector<int> CPreBoltStore::GetSelectedBoltIds(int groupId) const { return ImplRef().GetSelectedIds(groupId); }

bool CPreBoltStore::MoveBoltsToGroup(const std::vector<int>& ids, int targetGroupId)
{
    return ImplRef().MoveElementsToGroup(ids, targetGroupId);
}

bool CPreBoltStore::SetGroupMaterial(int groupId, int materialId)
{
    return ImplRef().SetGroupMaterial(groupId, materialId);
}

// Answers with the material of the group's first member, so it speaks for the whole group only
// while the members share one material.
int CPreBoltStore::GetGroupMaterialId(int groupId) const { return ImplRef().GetFirstMemberMaterialId(groupId); }

std::vector<double> CPreBoltStore::GetOldBoltData() const { return ImplRef().GetOldBoltData(); }

void CPreBoltStore::ClearOldBolts() { ImplRef().ClearOldBolts(); }

// Old bolts are kept in a list of their own, apart from the bolts with ids and groups, and so have
// their own count.
int CPreBoltStore::GetOldBoltCount() const { return static_cast<int>(ImplRef().GetOldBolts().size()); }
