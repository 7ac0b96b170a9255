// The disk and bond sections of the project file's model part.
#include "CPreDiskBondSections.h"

#include "CDataStream.h"
#include "CStreamCursor.h"
#include "CPreBondStoreImpl.h"
#include "CPreDiskStoreImpl.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

// Fields 6 to 27 of the stored block: Density to the point constraint's spring modulus.
std::vector<double CPreDiskData::*> StoredParameterFields()
{
    // The order of this list is the order in the file. SaveDiskRecord and LoadDiskRecord both walk
    // it, so they cannot disagree on these 22 doubles, but inserting, removing or moving an entry
    // changes the record layout and makes existing files read wrongly.
    return {&CPreDiskData::Density,
            &CPreDiskData::YoungModulus,
            &CPreDiskData::FrictionalCoefficient,
            &CPreDiskData::VelocityReductionIndex,
            &CPreDiskData::AntiRollingCoefficient,
            &CPreDiskData::Cohesion,
            &CPreDiskData::InitVelocityX,
            &CPreDiskData::InitVelocityY,
            &CPreDiskData::InitRotationalVelocity,
            &CPreDiskData::GravityX,
            &CPreDiskData::GravityY,
            &CPreDiskData::InitDisplacementX,
            &CPreDiskData::InitDisplacementY,
            &CPreDiskData::InitPointLoadX,
            &CPreDiskData::InitPointLoadY,
            &CPreDiskData::ConstraintDirectionX,
            &CPreDiskData::ConstraintDirectionY,
            &CPreDiskData::ConstraintDisplacement,
            &CPreDiskData::ConstraintStiffness,
            &CPreDiskData::PointConstraintX,
            &CPreDiskData::PointConstraintY,
            &CPreDiskData::PointConstraintStiffness};
}

// Takes the material group and the geometry from the current block and the parameters from the
// stored block. The selected flag, the wave velocities, the joint friction factor and Young's
// modulus, and the custom values are not written, so LoadDiskRecord leaves them as they are in the
// disk passed in.
void SaveDiskRecord(CDataStream& stream, const CPreDisk& disk)
{
    static const std::vector<double CPreDiskData::*> fields = StoredParameterFields();
    stream.WriteInt32(disk.Id);
    stream.WriteInt32(disk.Current.MaterialGroupId);
    stream.WriteInt32(disk.MaterialId);
    // The set has variable length, so a record's size depends on how many free groups the disk is
    // in. This is why the reader can only check the count against a minimum size.
    stream << disk.FreeGroups;
    stream.WriteDouble(disk.Current.X);
    stream.WriteDouble(disk.Current.Y);
    stream.WriteDouble(disk.Current.Radius);
    const CPreDiskData& s = disk.Stored;
    for (double CPreDiskData::*field : fields)
        stream.WriteDouble(s.*field);
    stream.WriteDouble(s.ConstantLoadX);
    stream.WriteDouble(s.ConstantLoadY);
    stream.WriteInt32(s.JointSideCode);
    stream.WriteDouble(s.JointNormalX);
    stream.WriteDouble(s.JointNormalY);
    stream.WriteDouble(s.JointOffset);
}

bool LoadDiskRecord(CDataStream& stream, CPreDisk& disk)
{
    // The list is built on the first call and then reused, so a large model does not allocate it
    // once per disk.
    static const std::vector<double CPreDiskData::*> fields = StoredParameterFields();
    // The chain must name the fields in the order SaveDiskRecord writes them. It stops at the
    // first value that cannot be read and leaves the disk partly filled, so the caller drops the
    // disk on false.
    if (!(stream.ReadInt32(disk.Id) && stream.ReadInt32(disk.Current.MaterialGroupId) &&
          stream.ReadInt32(disk.MaterialId) && stream.Read(disk.FreeGroups) && stream.ReadDouble(disk.Current.X) &&
          stream.ReadDouble(disk.Current.Y) && stream.ReadDouble(disk.Current.Radius)))
        return false;
    CPreDiskData& s = disk.Stored;
    for (double CPreDiskData::*field : fields)
        if (!stream.ReadDouble(s.*field))
            return false;
    return stream.ReadDouble(s.ConstantLoadX) && stream.ReadDouble(s.ConstantLoadY) &&
           stream.ReadInt32(s.JointSideCode) && stream.ReadDouble(s.JointNormalX) &&
           stream.ReadDouble(s.JointNormalY) && stream.ReadDouble(s.JointOffset);
}

// The order here is repeated by hand in LoadBondRecord, with no shared field list. A new field
// must be added at the same place in both functions, and in the copy at the end of
// LoadBondSection, or it is lost on loading.
void SaveBondRecord(CDataStream& stream, const CPreBond& bond)
{
    // The key is written for the file layout; LoadBondSection does not use it for lookup but
    // derives the key again from the two disk ids.
    stream.WriteUInt64(bond.Key);
    stream.WriteInt32(bond.GroupId);
    stream.WriteInt32(bond.MaterialId);
    stream.WriteInt32(bond.FirstDiskId);
    stream.WriteInt32(bond.SecondDiskId);
    stream.WriteInt32(bond.BondType);
    stream.WriteDouble(bond.Length);
    stream.WriteDouble(bond.NormalStiffness);
    stream.WriteDouble(bond.ShearStiffness);
    stream.WriteInt32(bond.BondCBB);
    for (double v : {bond.TensileStrength, bond.InternalFrictionAngle, bond.Cohesion, bond.VelocityReductionIndex,
                     bond.ExtraValue1, bond.ExtraValue2, bond.ExtraValue3})
        stream.WriteDouble(v);
    stream << bond.CustomValues;
}

bool LoadBondRecord(CDataStream& stream, CPreBond& bond)
{
    // Reads in the order of SaveBondRecord, the vector of custom values last. && evaluates left to
    // right and stops at the first failure, so the later fields then keep their previous values.
    return stream.ReadUInt64(bond.Key) && stream.ReadInt32(bond.GroupId) && stream.ReadInt32(bond.MaterialId) &&
           stream.ReadInt32(bond.FirstDiskId) && stream.ReadInt32(bond.SecondDiskId) &&
           stream.ReadInt32(bond.BondType) && stream.ReadDouble(bond.Length) &&
           stream.ReadDouble(bond.NormalStiffness) && stream.ReadDouble(bond.ShearStiffness) &&
           stream.ReadInt32(bond.BondCBB) && stream.ReadDouble(bond.TensileStrength) &&
           stream.ReadDouble(bond.InternalFrictionAngle) && stream.ReadDouble(bond.Cohesion) &&
           stream.ReadDouble(bond.VelocityReductionIndex) && stream.ReadDouble(bond.ExtraValue1) &&
           stream.ReadDouble(bond.ExtraValue2) && stream.ReadDouble(bond.ExtraValue3) && stream.Read(bond.CustomValues);
}

// The bytes of a record with empty sets and vectors: the fewest a record can take.
template <class TRecord, class TSave> std::size_t MinRecordBytes(TSave save)
{
    // Measures the minimum by saving a default record into a scratch stream. The result follows
    // the save function by itself when fields are added. It is a true minimum only while a
    // default-constructed record has empty containers.
    CDataStream stream;
    save(stream, TRecord{});
    return stream.Size();
}

// Reads a count that the bytes left can hold at minRecordBytes each.
bool ReadCount(CDataStream& stream, std::size_t minRecordBytes, int& count)
{
    // The count is to be used only when the result is true. Both section readers allocate from it,
    // so this check keeps a damaged count from asking for far more memory than the data could
    // fill.
    CStreamCursor in(stream);
    count = in.Count(minRecordBytes);
    return in.Ok();
}

// The two name maps of a group table must be inverse to each other.
bool NamesAgree(const std::map<int, std::string>& names, const std::map<std::string, int>& ids)
{
    // Equal sizes plus a matching way back for each id make the two maps exact inverses. With
    // names {1: a, 2: a} and ids {a: 1, b: 2} the sizes match, but id 2 finds a, which leads to 1,
    // so the result is false. Two empty maps agree.
    if (names.size() != ids.size())
        return false;
    for (const auto& [id, name] : names)
    {
        const auto it = ids.find(name);
        if (it == ids.end() || it->second != id)
            return false;
    }
    return true;
}

int ValueOr(const std::map<int, int>& map, int key, int fallback)
{
    // Uses find rather than operator[], which would need a map that can be changed and would
    // insert a 0 for a missing key.
    const auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}

} // namespace

void SaveDiskSection(const CPreDiskStoreImpl& disks, CDataStream& stream)
{
    std::map<int, std::set<int>> materialMembers;
    std::map<int, std::set<int>> freeMembers;
    std::map<std::string, int> materialIds;
    std::map<int, std::string> materialNames;
    std::map<int, int> materialOfGroup;
    std::map<int, std::vector<int>> freeConditions;
    std::map<std::string, int> freeIds;
    std::map<int, std::string> freeNames;
    for (const auto& [id, name] : disks.ListMaterialGroups())
    {
        // The bare operator[] creates an empty member set, so a group without disks still has its
        // entry in the member table.
        materialMembers[id];
        materialIds[name] = id;
        materialNames[id] = name;
        materialOfGroup[id] = disks.GetMaterialGroupMaterialId(id);
    }
    for (const auto& [id, name] : disks.ListFreeGroups())
    {
        freeMembers[id];
        freeConditions[id] = disks.GetFreeGroupConditionIds(id);
        freeIds[name] = id;
        freeNames[id] = name;
    }

    // Must equal the number of records the loop below writes, since the reader takes exactly this
    // many before it expects the tables.
    stream.WriteInt32(disks.GetDiskCount());
    for (const auto& [id, disk] : disks.GetDisks())
    {
        SaveDiskRecord(stream, *disk);
        // Membership is gathered from the disks in the same pass that writes them, so the tables
        // cannot differ from the records.
        materialMembers[disk->Current.MaterialGroupId].insert(id);
        for (const int group : disk->FreeGroups)
            freeMembers[group].insert(id);
    }
    // The table order is part of the format and differs between the two kinds: the materials come
    // last for material groups, while the condition ids come right after the members for free
    // groups. LoadDiskSection reads in this same order.
    stream << materialMembers << materialIds << materialNames << materialOfGroup;
    stream << freeMembers << freeConditions << freeIds << freeNames;
    // The counters are saved because the records alone cannot give them. With disks 1 and 2 left
    // and a next id of 10, the records would only suggest 3.
    stream.WriteInt32(disks.GetNextDiskId());
    stream.WriteInt32(disks.GetNextMaterialGroupId());
    stream.WriteInt32(disks.GetNextFreeGroupId());
}

// Reads the whole section into local variables first, then checks the names, and only then fills
// the store: groups, disks, counters. A failure while reading therefore leaves the store as it
// was, but a refused insertion leaves it partly filled. The stream position is not restored on
// failure.
bool LoadDiskSection(CPreDiskStoreImpl& disks, CDataStream& stream)
{
    static const std::size_t minBytes = MinRecordBytes<CPreDisk>(SaveDiskRecord);
    int count = 0;
    if (!ReadCount(stream, minBytes, count))
        return false;
    // The records are held by unique_ptr because InsertDisk takes over each disk. If the function
    // returns early, the disks not yet handed over are freed here.
    std::vector<std::unique_ptr<CPreDisk>> records;
    records.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        auto disk = std::make_unique<CPreDisk>();
        if (!LoadDiskRecord(stream, *disk))
            return false;
        records.push_back(std::move(disk));
    }

    // Both member tables are read only to move the stream past them. What they say is not used.
    std::map<int, std::set<int>> materialMembers;
    std::map<int, std::set<int>> freeMembers;
    std::map<std::string, int> materialIds;
    std::map<int, std::string> materialNames;
    std::map<int, int> materialOfGroup;
    std::map<int, std::vector<int>> freeConditions;
    std::map<std::string, int> freeIds;
    std::map<int, std::string> freeNames;
    int nextDiskId = 0;
    int nextMaterialGroupId = 0;
    int nextFreeGroupId = 0;
    if (!(stream.Read(materialMembers) && stream.Read(materialIds) && stream.Read(materialNames) &&
          stream.Read(materialOfGroup) && stream.Read(freeMembers) && stream.Read(freeConditions) &&
          stream.Read(freeIds) && stream.Read(freeNames) && stream.ReadInt32(nextDiskId) &&
          stream.ReadInt32(nextMaterialGroupId) && stream.ReadInt32(nextFreeGroupId)))
        return false;
    // Checked before the first insertion, so contradicting name tables are refused while the store
    // is still untouched.
    if (!NamesAgree(materialNames, materialIds) || !NamesAgree(freeNames, freeIds))
        return false;

    // The groups come from the name tables; member sets are rebuilt from the disks.
    for (const auto& [id, name] : materialNames)
        if (!disks.InsertMaterialGroup(id, name, ValueOr(materialOfGroup, id, -1)))
            return false;
    for (const auto& [id, name] : freeNames)
    {
        // A free group without an entry in the condition table is accepted with no conditions,
        // just as a material group without a material gets -1.
        const auto it = freeConditions.find(id);
        if (!disks.InsertFreeGroup(id, name, it == freeConditions.end() ? std::vector<int>{} : it->second))
            return false;
    }
    // Runs after the groups because a disk whose material group does not exist is refused, which
    // fails the section.
    for (std::unique_ptr<CPreDisk>& record : records)
    {
        // The id and the material id are copied out first, because the record is empty once it has
        // been moved into InsertDisk.
        const int id = record->Id;
        const int materialId = record->MaterialId;
        if (!disks.InsertDisk(std::move(record)))
            return false;
        // The disk keeps the material id it was saved with.
        disks.FindDisk(id)->MaterialId = materialId;
    }
    // Comes last so that the saved counters are applied on top of whatever ids the insertions have
    // used.
    disks.RaiseCounters(nextDiskId, nextMaterialGroupId, nextFreeGroupId);
    return true;
}

void SaveBondSection(const CPreBondStoreImpl& bonds, CDataStream& stream)
{
    std::map<int, std::string> names;
    std::map<std::string, int> ids;
    std::map<int, int> materials;
    std::map<int, std::set<std::uint64_t>> members;
    // Index from disk to bonds. Each bond is filed under both of its ends: a bond between disks 3
    // and 7 puts its key in the sets of 3 and of 7.
    std::map<int, std::set<std::uint64_t>> keysOfDisk;
    for (const auto& [id, name] : bonds.ListGroups())
    {
        names[id] = name;
        ids[name] = id;
        materials[id] = bonds.GetGroupMaterialId(id);
        // Gives a group without bonds its empty entry in the member table.
        members[id];
    }
    stream.WriteInt32(static_cast<int>(bonds.GetBonds().size()));
    for (const auto& [key, bond] : bonds.GetBonds())
    {
        SaveBondRecord(stream, *bond);
        members[bond->GroupId].insert(key);
        keysOfDisk[bond->FirstDiskId].insert(key);
        keysOfDisk[bond->SecondDiskId].insert(key);
    }
    // This order differs from the disk section, where the members come first. LoadBondSection must
    // read in the same order.
    stream << names << ids << materials << members << keysOfDisk;
    stream.WriteInt32(bonds.GetNextGroupId());
}

// Follows the steps of LoadDiskSection: read into locals, check the names, insert the groups, then
// the bonds. AddBond builds each bond from its disk ids and group, and the saved values are then
// laid over it.
bool LoadBondSection(CPreBondStoreImpl& bonds, CDataStream& stream)
{
    static const std::size_t minBytes = MinRecordBytes<CPreBond>(SaveBondRecord);
    int count = 0;
    if (!ReadCount(stream, minBytes, count))
        return false;
    // All records are allocated at once, which is why the count is checked against the bytes left
    // beforehand.
    std::vector<CPreBond> records(static_cast<std::size_t>(count));
    for (CPreBond& bond : records)
        if (!LoadBondRecord(stream, bond))
            return false;

    std::map<int, std::string> names;
    std::map<std::string, int> ids;
    std::map<int, int> materials;
    // The members and the disk index are read only to reach the counter behind them; AddBond is
    // given the ids from the records instead.
    std::map<int, std::set<std::uint64_t>> members;
    std::map<int, std::set<std::uint64_t>> keysOfDisk;
    int nextGroupId = 0;
    if (!(stream.Read(names) && stream.Read(ids) && stream.Read(materials) && stream.Read(members) &&
          stream.Read(keysOfDisk) && stream.ReadInt32(nextGroupId)))
        return false;
    if (!NamesAgree(names, ids))
        return false;
    for (const auto& [id, name] : names)
        if (!bonds.InsertGroup(id, name, ValueOr(materials, id, -1)))
            return false;

    for (const CPreBond& record : records)
    {
        // An unknown group fails the whole section, unlike a bond whose disks are missing, which
        // is merely skipped further down.
        if (!bonds.GroupMembers(record.GroupId))
            return false;
        // The key names the pair; a pair read twice keeps its first record.
        if (bonds.FindBond(MakeBondKey(record.FirstDiskId, record.SecondDiskId)))
            continue;
        const std::uint64_t key = bonds.AddBond(record.FirstDiskId, record.SecondDiskId, record.GroupId);
        // No bond comes back when a disk is missing or both ends are the same disk. The record is
        // then dropped and loading goes on.
        CPreBond* bond = key == CPreBondStore::kNoBond ? nullptr : bonds.FindBond(key);
        if (!bond)
            continue;
        // Overwrites what AddBond set with the saved values. The key, the group and the disk ids
        // are left out on purpose of this list, since AddBond has already received or derived them
        // and changing them here could break the store's lookups.
        bond->MaterialId = record.MaterialId;
        bond->BondType = record.BondType;
        bond->Length = record.Length;
        bond->NormalStiffness = record.NormalStiffness;
        bond->ShearStiffness = record.ShearStiffness;
        bond->BondCBB = record.BondCBB;
        bond->TensileStrength = record.TensileStrength;
        bond->InternalFrictionAngle = record.InternalFrictionAngle;
        bond->Cohesion = record.Cohesion;
        bond->VelocityReductionIndex = record.VelocityReductionIndex;
        bond->ExtraValue1 = record.ExtraValue1;
        bond->ExtraValue2 = record.ExtraValue2;
        bond->ExtraValue3 = record.ExtraValue3;
        bond->CustomValues = record.CustomValues;
    }
    // Done after the groups are in, so the counter takes account of both the saved value and the
    // inserted ids.
    bonds.RaiseGroupCounter(nextGroupId);
    return true;
}

void CPreDiskStoreImpl::SaveSection(CDataStream& stream) const { SaveDiskSection(*this, stream); }

// On false the store may hold part of the section, so the caller has to clear or discard it.
bool CPreDiskStoreImpl::LoadSection(CDataStream& stream) { return LoadDiskSection(*this, stream); }

void CPreBondStoreImpl::SaveSection(CDataStream& stream) const { SaveBondSection(*this, stream); }

// The model's disks must be loaded before this call, otherwise the bonds find no disks and are
// dropped without an error.
bool CPreBondStoreImpl::LoadSection(CDataStream& stream) { return LoadBondSection(*this, stream); }
