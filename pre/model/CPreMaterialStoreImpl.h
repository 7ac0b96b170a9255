// CPreMaterialStoreImpl: the data and operations behind the four material stores, reached by the
// project file, the checks, the task export and the model-file import through the context.
//
// A store maps material ids to records. Ids come from a next id that only grows until the store
// is cleared or loaded, so an id is never handed out twice. Unknown ids are never an error.
// Nothing here notifies: the tree item that edits a material redraws itself, and loads tell the
// observers once the whole model is in.
#pragma once

#include "CPreMaterial.h"
#include "CPreStoreBase.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class CDataStream;

template <class TMaterial> class CPreMaterialStoreImplT : public CPreStoreImplBase
{
public:
    using Material = TMaterial;
    using MaterialMap = std::map<int, TMaterial>;

    // A default record with the name under the next id; -1 when the ids are exhausted.
    int AddMaterial(const std::string& name);
    // A copy of every field under the new name and the next id; -1 (no id used) for an absent id.
    int CopyMaterial(int id, const std::string& newName);
    // False for an empty name or an absent id.
    bool RenameMaterial(int id, const std::string& name);
    bool RemoveMaterial(int id);
    std::vector<std::pair<int, std::string>> ListMaterials() const;
    bool HasMaterial(int id) const { return m_materials.count(id) != 0; }
    // Deletes every record and sets the next id to 0.
    void Clear() override;
    // The record's custom variables become equal to the map; false for an absent id.
    bool SetCustomVariables(int id, const std::map<std::string, double>& variables);

    const TMaterial* Find(int id) const;
    TMaterial* Find(int id);
    const MaterialMap& GetMaterials() const { return m_materials; }
    int GetNextId() const { return m_nextId; }

    // Stores a record read from a file under its id, replacing what was there, and keeps the next
    // id above it. Negative ids are refused (false).
    bool Insert(int id, TMaterial material);

    // INT32 n, then per material in ascending id its INT32 id and its record.
    void SaveSection(CDataStream& stream) const override;
    // Reads a section written by SaveSection and, only when all of it reads, replaces the
    // content; the next id becomes one more than the largest id, 0 for an empty store. False,
    // with the store and the stream position unchanged, on a missing, negative or oversized
    // count, a negative id or an incomplete record.
    bool LoadSection(CDataStream& stream) override;

    // Exchanges the content (records and next id) with another store of the kind; observers and
    // hold flags stay with their stores.
    void SwapContent(CPreMaterialStoreImplT& other) noexcept;

private:
    MaterialMap m_materials;
    int m_nextId = 0;
};

class CPreDiskMaterialStoreImpl final : public CPreMaterialStoreImplT<CPreDiskMaterial>
{
};
class CPreLineMaterialStoreImpl final : public CPreMaterialStoreImplT<CPreLineMaterial>
{
};
class CPreBondMaterialStoreImpl final : public CPreMaterialStoreImplT<CPreBondMaterial>
{
};
class CPreBoltMaterialStoreImpl final : public CPreMaterialStoreImplT<CPreBoltMaterial>
{
};

extern template class CPreMaterialStoreImplT<CPreDiskMaterial>;
extern template class CPreMaterialStoreImplT<CPreLineMaterial>;
extern template class CPreMaterialStoreImplT<CPreBondMaterial>;
extern template class CPreMaterialStoreImplT<CPreBoltMaterial>;
