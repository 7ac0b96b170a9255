// The disk and bond sections of the project file's model part.
//
// Disk section: INT32 n; n disk records in ascending id; the material-group tables (members,
// name to id, id to name, materials); the free-group tables (members, condition ids, name to id,
// id to name); INT32 next disk id, next material-group id, next free-group id.
// Bond section: INT32 n; n bond records in ascending key; the group tables (id to name, name to
// id, materials, members); the disk index (disk id to bond keys); INT32 next bond-group id.
//
// The member tables and the disk index repeat what the records say. The readers rebuild them
// from the records, so they hold only elements that exist; a bond's key is recomputed from its
// two disk ids. Each counter ends at least one above the largest id read.
#pragma once

class CDataStream;
class CPreDiskStoreImpl;
class CPreBondStoreImpl;

void SaveDiskSection(const CPreDiskStoreImpl& disks, CDataStream& stream);
void SaveBondSection(const CPreBondStoreImpl& bonds, CDataStream& stream);

// Read into an emptied store. False when the section is damaged: a missing value or one of
// another kind, a count that the bytes left cannot hold, inconsistent group names, a disk whose
// material group is missing, a repeated or negative disk id, a disk with a non-finite centre or
// a radius that is not positive, a bond of a group that does not exist. The store then holds part
// of the section and must be cleared or discarded. Bonds whose disks are missing or coincide, and
// repeated pairs, are dropped without failing the section. The bond section needs the disks
// already read into the model's disk store.
bool LoadDiskSection(CPreDiskStoreImpl& disks, CDataStream& stream);
bool LoadBondSection(CPreBondStoreImpl& bonds, CDataStream& stream);
