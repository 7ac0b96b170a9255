// The material records' stream layouts and the material stores' operations.
#include "CPreMaterialStores.h"

#include "CDataStream.h"
#include "CStreamCursor.h"

#include <climits>

namespace
{

// Streams the four kinds of material record and implements the id-keyed stores that hold them. The
// helpers below handle runs of columns and doubles, and each load overload has to read in the
// order its save overload writes. SaveSection puts an id before each record, and LoadSection
// builds a separate map that replaces the store's content only once every record has been read.
// Adding, copying, inserting and loading all keep the next id above the ids in use, up to INT_MAX,
// where allocation stops.
template <std::size_t N> void WriteColumns(CDataStream& stream, const std::array<std::vector<double>, N>& columns)
{
    for (const std::vector<double>& column : columns)
        stream << column;
}

// Stops at the first column that fails, so earlier columns are already overwritten by then.
template <std::size_t N> bool ReadColumns(CDataStream& stream, std::array<std::vector<double>, N>& columns)
{
    for (std::vector<double>& column : columns)
        if (!stream.Read(column))
            return false;
    return true;
}

// Fills the targets in list order, so the caller's list must match the order of the values in the
// stream.
bool ReadDoubles(CDataStream& stream, std::initializer_list<double*> fields)
{
    for (double* field : fields)
        if (!stream.ReadDouble(*field))
            return false;
    return true;
}

// Bond type and CBB are stored as 0 or 1 whatever a file says.
int AsFlag(int value) { return value != 0 ? 1 : 0; }

} // namespace

void SaveMaterialRecord(CDataStream& stream, const CPreDiskMaterial& m)
{
    stream.WriteString(m.Name);
    stream.WriteInt32(m.DistributionMode);
    // This order is the file layout and has to stay equal to the list in the matching load.
    for (double v : {m.Density, m.YoungModulus, m.FrictionalCoefficient, m.VelocityReductionIndex,
                     m.AntiRollingCoefficient, m.Cohesion})
        stream.WriteDouble(v);
    WriteColumns(stream, m.Columns);
    stream << m.CustomVariables << m.ColumnCustomVariables;
}

bool LoadMaterialRecord(CDataStream& stream, CPreDiskMaterial& m)
{
    // The && chain fixes the left-to-right read order and skips all later reads after the first
    // failure.
    return stream.ReadString(m.Name) && stream.ReadInt32(m.DistributionMode) &&
           ReadDoubles(stream, {&m.Density, &m.YoungModulus, &m.FrictionalCoefficient, &m.VelocityReductionIndex,
                                &m.AntiRollingCoefficient, &m.Cohesion}) &&
           ReadColumns(stream, m.Columns) && stream.Read(m.CustomVariables) && stream.Read(m.ColumnCustomVariables);
}

void SaveMaterialRecord(CDataStream& stream, const CPreLineMaterial& m)
{
    stream.WriteString(m.Name);
    stream.WriteInt32(m.DistributionMode);
    for (double v : {m.YoungModulus, m.FrictionalCoefficient, m.VelocityReductionIndex, m.AntiRollingCoefficient})
        stream.WriteDouble(v);
    WriteColumns(stream, m.Columns);
    stream << m.CustomVariables << m.ColumnCustomVariables;
}

bool LoadMaterialRecord(CDataStream& stream, CPreLineMaterial& m)
{
    return stream.ReadString(m.Name) && stream.ReadInt32(m.DistributionMode) &&
           ReadDoubles(stream, {&m.YoungModulus, &m.FrictionalCoefficient, &m.VelocityReductionIndex,
                                &m.AntiRollingCoefficient}) &&
           ReadColumns(stream, m.Columns) && stream.Read(m.CustomVariables) && stream.Read(m.ColumnCustomVariables);
}

void SaveMaterialRecord(CDataStream& stream, const CPreBondMaterial& m)
{
    stream.WriteString(m.Name);
    stream.WriteInt32(m.DistributionMode);
    // Normalised on writing too, because a record changed through Find or Insert may hold another
    // value; 7 is written as 1.
    stream.WriteInt32(AsFlag(m.BondType));
    stream.WriteInt32(AsFlag(m.BondCBB));
    for (double v : {m.Stiffness, m.PoissonRatio, m.TensileStrength, m.InternalFrictionAngle, m.Cohesion,
                     m.VelocityReductionIndex})
        stream.WriteDouble(v);
    // Custom variables go before the columns here, unlike in disk and line records, and the load
    // below follows the same order.
    stream << m.CustomVariables;
    WriteColumns(stream, m.Columns);
    stream << m.ColumnCustomVariables;
}

bool LoadMaterialRecord(CDataStream& stream, CPreBondMaterial& m)
{
    const bool ok = stream.ReadString(m.Name) && stream.ReadInt32(m.DistributionMode) && stream.ReadInt32(m.BondType) &&
                    stream.ReadInt32(m.BondCBB) &&
                    ReadDoubles(stream, {&m.Stiffness, &m.PoissonRatio, &m.TensileStrength, &m.InternalFrictionAngle,
                                         &m.Cohesion, &m.VelocityReductionIndex}) &&
                    stream.Read(m.CustomVariables) && ReadColumns(stream, m.Columns) &&
                    stream.Read(m.ColumnCustomVariables);
    // Runs even after a failed read, so both flags end as 0 or 1 in either case; -3 becomes 1.
    m.BondType = AsFlag(m.BondType);
    m.BondCBB = AsFlag(m.BondCBB);
    return ok;
}

void SaveMaterialRecord(CDataStream& stream, const CPreBoltMaterial& m)
{
    stream.WriteString(m.Name);
    // Written as it stands, without the 0 or 1 mapping that bond flags get.
    stream.WriteInt32(m.BoltType);
    for (double v : {m.Diameter, m.YoungModulus, m.PoissonRatio, m.YieldStrength, m.TensileStrength,
                     m.UltimateElongation, m.Prestress, m.VelocityReductionIndex})
        stream.WriteDouble(v);
    stream << m.CustomVariables;
}

bool LoadMaterialRecord(CDataStream& stream, CPreBoltMaterial& m)
{
    return stream.ReadString(m.Name) && stream.ReadInt32(m.BoltType) &&
           ReadDoubles(stream, {&m.Diameter, &m.YoungModulus, &m.PoissonRatio, &m.YieldStrength, &m.TensileStrength,
                                &m.UltimateElongation, &m.Prestress, &m.VelocityReductionIndex}) &&
           stream.Read(m.CustomVariables);
}

template <class TMaterial> std::size_t MinMaterialRecordBytes()
{
    // Measured once, on the first call, by saving a default record, whose name, columns and maps
    // are empty. The minimum therefore follows the save layout when fields are added.
    static const std::size_t bytes = [] {
        CDataStream stream;
        SaveMaterialRecord(stream, TMaterial{});
        return stream.Size();
    }();
    return bytes;
}

// The template body is in this source file, so a new material kind needs its own instantiation
// line here to link elsewhere.
template std::size_t MinMaterialRecordBytes<CPreDiskMaterial>();
template std::size_t MinMaterialRecordBytes<CPreLineMaterial>();
template std::size_t MinMaterialRecordBytes<CPreBondMaterial>();
template std::size_t MinMaterialRecordBytes<CPreBoltMaterial>();

// --- store --------------------------------------------------------------------------------------

template <class TMaterial> int CPreMaterialStoreImplT<TMaterial>::AddMaterial(const std::string& name)
{
    // INT_MAX marks exhaustion and is not handed out here, since incrementing past it would
    // overflow. The last id given is INT_MAX - 1.
    if (m_nextId == INT_MAX)
        return -1;
    const int id = m_nextId++;
    TMaterial material;
    material.Name = name;
    m_materials[id] = std::move(material);
    return id;
}

template <class TMaterial> int CPreMaterialStoreImplT<TMaterial>::CopyMaterial(int id, const std::string& newName)
{
    const auto it = m_materials.find(id);
    // Both refusals come before the increment, so a failed copy leaves the next id alone.
    if (it == m_materials.end() || m_nextId == INT_MAX)
        return -1;
    const int newId = m_nextId++;
    TMaterial copy = it->second;
    copy.Name = newName;
    m_materials[newId] = std::move(copy);
    return newId;
}

template <class TMaterial> bool CPreMaterialStoreImplT<TMaterial>::RenameMaterial(int id, const std::string& name)
{
    TMaterial* material = Find(id);
    if (!material || name.empty())
        return false;
    material->Name = name;
    return true;
}

template <class TMaterial> bool CPreMaterialStoreImplT<TMaterial>::RemoveMaterial(int id)
{
    // The next id is not lowered: after removing id 4 with the next id at 5, the following add
    // still gets 5.
    return m_materials.erase(id) != 0;
}

template <class TMaterial>
std::vector<std::pair<int, std::string>> CPreMaterialStoreImplT<TMaterial>::ListMaterials() const
{
    std::vector<std::pair<int, std::string>> list;
    list.reserve(m_materials.size());
    // Map iteration gives the list in ascending id order, not by name.
    for (const auto& [id, material] : m_materials)
        list.emplace_back(id, material.Name);
    return list;
}

template <class TMaterial> void CPreMaterialStoreImplT<TMaterial>::Clear()
{
    m_materials.clear();
    m_nextId = 0;
}

template <class TMaterial>
bool CPreMaterialStoreImplT<TMaterial>::SetCustomVariables(int id, const std::map<std::string, double>& variables)
{
    TMaterial* material = Find(id);
    if (!material)
        return false;
    material->CustomVariables = variables;
    return true;
}

template <class TMaterial> const TMaterial* CPreMaterialStoreImplT<TMaterial>::Find(int id) const
{
    const auto it = m_materials.find(id);
    // The pointer refers to the record inside the map. It survives adding or removing other ids,
    // but dangles once this record is removed, or the store is cleared or reloaded.
    return it == m_materials.end() ? nullptr : &it->second;
}

template <class TMaterial> TMaterial* CPreMaterialStoreImplT<TMaterial>::Find(int id)
{
    const auto it = m_materials.find(id);
    return it == m_materials.end() ? nullptr : &it->second;
}

template <class TMaterial> bool CPreMaterialStoreImplT<TMaterial>::Insert(int id, TMaterial material)
{
    if (id < 0)
        return false;
    m_materials[id] = std::move(material);
    // With the next id at 3, inserting id 7 moves it to 8, and a later insert of id 2 leaves it at
    // 8. For INT_MAX it stays there, which ends allocation.
    if (id >= m_nextId)
        m_nextId = id == INT_MAX ? INT_MAX : id + 1;
    return true;
}

template <class TMaterial> void CPreMaterialStoreImplT<TMaterial>::SaveSection(CDataStream& stream) const
{
    stream.WriteInt32(static_cast<int>(m_materials.size()));
    for (const auto& [id, material] : m_materials)
    {
        stream.WriteInt32(id);
        SaveMaterialRecord(stream, material);
    }
}

template <class TMaterial> bool CPreMaterialStoreImplT<TMaterial>::LoadSection(CDataStream& stream)
{
    const std::uint64_t start = stream.Position();
    // Every failure leaves through here, so the stream goes back to where the section began.
    const auto fail = [&stream, start] {
        stream.SetPosition(start);
        return false;
    };
    constexpr std::size_t kIdBytes = 5;
    CStreamCursor in(stream);
    // The smallest possible size of one entry lets an oversized count be refused before any record
    // is read.
    const int count = in.Count(kIdBytes + MinMaterialRecordBytes<TMaterial>());
    if (in.Failed())
        return fail();
    MaterialMap materials;
    int largestId = -1;
    for (int i = 0; i < count; ++i)
    {
        int id = -1;
        // A fresh record for each entry keeps values of the previous one from carrying over.
        TMaterial material;
        if (!stream.ReadInt32(id) || id < 0 || !LoadMaterialRecord(stream, material))
            return fail();
        // If an id occurs twice in the section, the later record replaces the earlier one.
        materials[id] = std::move(material);
        largestId = std::max(largestId, id);
    }
    // Nothing can fail from here on. The old records move into the local map and are destroyed on
    // return.
    m_materials.swap(materials);
    // The next id is not in the stream, so it is derived: ids 2 and 9 give 10, and an empty
    // section gives -1 + 1 = 0. Ids removed above the largest saved one can thus be given out
    // again after a load.
    m_nextId = largestId == INT_MAX ? INT_MAX : largestId + 1;
    return true;
}

template <class TMaterial> void CPreMaterialStoreImplT<TMaterial>::SwapContent(CPreMaterialStoreImplT& other) noexcept
{
    // Records change owner without being copied, so pointers from Find stay valid but now belong
    // to the other store. The next ids must move along, or an add could reuse an id already
    // present.
    m_materials.swap(other.m_materials);
    std::swap(m_nextId, other.m_nextId);
}

// These match the extern template declarations in the header, which stop other sources from
// instantiating the members implicitly.
template class CPreMaterialStoreImplT<CPreDiskMaterial>;
template class CPreMaterialStoreImplT<CPreLineMaterial>;
template class CPreMaterialStoreImplT<CPreBondMaterial>;
template class CPreMaterialStoreImplT<CPreBoltMaterial>;
