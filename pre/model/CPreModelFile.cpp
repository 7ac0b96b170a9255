// CPreModel: the model part of the project file (save, version check, all-or-nothing load).
#include "CPreModel.h"

#include "CDataStream.h"
#include "CPreBoltStoreImpl.h"
#include "CPreBondStoreImpl.h"
#include "CPreBoundaryConditionStoreImpl.h"
#include "CPreContactStore.h"
#include "CPreCrackStoreImpl.h"
#include "CPreDiskBondSections.h"
#include "CPreDiskStoreImpl.h"
#include "CPreFixedLineStoreImpl.h"
#include "CPreJointStoreImpl.h"
#include "CPreMovableLineStoreImpl.h"

#include <exception>

namespace
{

constexpr const char* kVersionMessage = "无法识别版本信息:";
constexpr const char* kDamagedMessage = "项目文件数据错误，无法读取，模型未改变！";

// The text after the last "V" (all of it when there is none), without blanks, tabs and line
// ends at either end.
std::string VersionNumber(const std::string& text)
{
    const std::size_t v = text.rfind('V');
    std::string number = v == std::string::npos ? text : text.substr(v + 1);
    const char* blanks = " \t\r\n";
    const std::size_t first = number.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    const std::size_t last = number.find_last_not_of(blanks);
    return number.substr(first, last - first + 1);
}

} // namespace

void CPreModel::Save(CDataStream& stream) const
{
    stream.WriteString(kProjectVersion);
    m_diskMaterials.GetImpl()->SaveSection(stream);
    m_lineMaterials.GetImpl()->SaveSection(stream);
    m_bondMaterials.GetImpl()->SaveSection(stream);
    m_boltMaterials.GetImpl()->SaveSection(stream);
    m_boundaryConditions.GetImpl()->SaveSection(stream);
    m_joints.GetImpl()->SaveSection(stream);
    m_fixedLines.GetImpl()->SaveSection(stream);
    m_movableLines.GetImpl()->SaveSection(stream);
    m_bolts.GetImpl()->SaveSection(stream);
    SaveDiskSection(*m_disks.GetImpl(), stream);
    SaveBondSection(*m_bonds.GetImpl(), stream);
    m_cracks.GetImpl()->SaveSection(stream);
    GetContactStore().Save(stream);
}

bool CPreModel::Load(CDataStream& stream)
{
    std::string text;
    if (!stream.ReadString(text))
        text.clear();
    const std::string number = VersionNumber(text);
    if (number != "1.1")
    {
        ReportError(kVersionMessage + number);
        return false;
    }
    return LoadSections(stream);
}

bool CPreModel::LoadSections(CDataStream& stream)
{
    const std::uint64_t start = stream.Position();
    // First pass: a separate model takes the whole part, so a damaged file never touches this one.
    bool valid = false;
    try
    {
        CPreModel staging;
        valid = staging.ReadSections(stream);
    }
    catch (const std::exception&)
    {
        valid = false;
    }
    if (!valid)
    {
        stream.SetPosition(start);
        ReportError(kDamagedMessage);
        return false;
    }

    // Second pass: the same bytes, which have just read completely, refill this model's stores in
    // place, so handles and observer registrations stay. The stores are held meanwhile so that
    // nothing reaches the tree before the model is whole.
    stream.SetPosition(start);
    const std::vector<CPreStoreImplBase*> stores = ReloadOrder();
    for (CPreStoreImplBase* store : stores)
        store->Hold();
    bool applied = false;
    try
    {
        ClearStores();
        applied = ReadSections(stream);
    }
    catch (const std::exception&)
    {
        applied = false;
    }
    if (!applied)
    {
        // Only running out of memory gets here: leave an empty model rather than a partial one.
        ClearStores();
        m_boundaryConditions.EnsureReservedConditions();
        stream.SetPosition(start);
    }
    for (CPreStoreImplBase* store : stores)
        store->Release();
    NotifyStoresReloaded();
    if (!applied)
        ReportError(kDamagedMessage);
    return applied;
}

void CPreModel::ClearStores()
{
    // Links point from contacts and bonds to disks and lines, so those go first.
    GetContactStore().Clear();
    m_bonds.GetImpl()->Clear();
    m_cracks.GetImpl()->Clear();
    m_disks.GetImpl()->Clear();
    m_bolts.GetImpl()->Clear();
    m_movableLines.GetImpl()->Clear();
    m_fixedLines.GetImpl()->Clear();
    m_joints.GetImpl()->Clear();
    m_boundaryConditions.GetImpl()->Clear();
    m_diskMaterials.GetImpl()->Clear();
    m_lineMaterials.GetImpl()->Clear();
    m_bondMaterials.GetImpl()->Clear();
    m_boltMaterials.GetImpl()->Clear();
}

bool CPreModel::ReadSections(CDataStream& stream)
{
    const bool ok = m_diskMaterials.GetImpl()->LoadSection(stream) && m_lineMaterials.GetImpl()->LoadSection(stream) &&
                    m_bondMaterials.GetImpl()->LoadSection(stream) && m_boltMaterials.GetImpl()->LoadSection(stream) &&
                    m_boundaryConditions.GetImpl()->LoadSection(stream) && m_joints.GetImpl()->LoadSection(stream) &&
                    m_fixedLines.GetImpl()->LoadSection(stream) && m_movableLines.GetImpl()->LoadSection(stream) &&
                    m_bolts.GetImpl()->LoadSection(stream) && LoadDiskSection(*m_disks.GetImpl(), stream) &&
                    LoadBondSection(*m_bonds.GetImpl(), stream) && m_cracks.GetImpl()->LoadSection(stream) &&
                    GetContactStore().Load(stream);
    if (ok)
        m_boundaryConditions.EnsureReservedConditions();
    return ok;
}

void CPreModel::ReportError(const std::string& text) const
{
    m_disks.ImplBase().NotifyError(-1, text);
}
