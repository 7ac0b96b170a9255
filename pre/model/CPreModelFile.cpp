// CPreModel: the model part of the project file (save, version check, all-or-nothing load).
#include "CPreModel.h"

#include "CDataStream.h"
#include "FileBytes.h"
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
    for (const CStoreEntry& entry : m_stores)
        entry.store->SaveSection(stream);
}

bool CPreModel::Load(CDataStream& stream)
{
    std::string reason;
    return Load(stream, reason);
}

bool CPreModel::Load(CDataStream& stream, std::string& reason)
{
    std::string number, why;
    if (!ReadVersion(stream, number, why))
    {
        // A version the user can read is named alone; without one, what stands there instead.
        reason = kVersionMessage + (number.empty() ? why : number);
        ReportError(reason);
        return false;
    }
    return LoadSections(stream, reason);
}

bool CPreModel::ReadVersion(CDataStream& stream, std::string& number, std::string& why)
{
    const std::uint64_t at = stream.Position();
    const std::string position = "（字节位置 " + std::to_string(at) + "）";
    std::string text;
    if (!stream.ReadString(text))
    {
        number.clear();
        why = "文件开头的版本文字缺失或类型不符" + position;
        return false;
    }
    number = VersionNumber(text);
    if (number == "1.1")
        return true;
    why = number.empty() ? "文件开头的版本文字中没有版本号" + position
                         : "版本号 " + number + " 不是本程序能读取的 1.1" + position;
    return false;
}

bool CPreModel::LoadSections(CDataStream& stream)
{
    std::string reason;
    return LoadSections(stream, reason);
}

bool CPreModel::LoadSections(CDataStream& stream, std::string& reason)
{
    const ELoadResult result = LoadInTwoPasses(stream, &CPreModel::ReadSections, reason);
    if (result != ELoadResult::Refused)
        NotifyStoresReloaded();
    if (result != ELoadResult::Applied)
        ReportError(kDamagedMessage);
    return result == ELoadResult::Applied;
}

CPreModel::ELoadResult CPreModel::LoadInTwoPasses(CDataStream& stream, PartReader read, std::string& error)
{
    const std::uint64_t start = stream.Position();
    // First pass: a separate model takes the whole part, so a damaged file never touches this one.
    bool valid = false;
    try
    {
        CPreModel staging(m_fileFormats);
        valid = (staging.*read)(stream, error);
    }
    catch (const std::exception& e)
    {
        error = ExceptionText(e);
    }
    stream.SetPosition(start);
    if (!valid)
        return ELoadResult::Refused;

    // Second pass: the same bytes, which have just read completely, refill this model's stores in
    // place, so handles and observer registrations stay. The stores are held meanwhile.
    const std::vector<CPreStoreImplBase*> stores = ReloadOrder();
    for (CPreStoreImplBase* store : stores)
        store->Hold();
    bool applied = false;
    try
    {
        ClearStores();
        applied = (this->*read)(stream, error);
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
    return applied ? ELoadResult::Applied : ELoadResult::Emptied;
}

void CPreModel::ClearStores()
{
    // Links point from later stores to earlier ones (contacts and bonds to disks and lines), so
    // the list is emptied from its end.
    for (auto it = m_stores.rbegin(); it != m_stores.rend(); ++it)
        it->store->Clear();
}

bool CPreModel::ReadSections(CDataStream& stream, std::string& error)
{
    for (const CStoreEntry& entry : m_stores)
    {
        const std::uint64_t start = stream.Position();
        if (!entry.store->LoadSection(stream))
        {
            error = std::string(entry.name) + "数据段已损坏（字节位置 " + std::to_string(start) + "）";
            return false;
        }
    }
    m_boundaryConditions.EnsureReservedConditions();
    return true;
}

void CPreModel::ReportError(const std::string& text) const { m_disks.ImplBase().NotifyError(-1, text); }

void CPreModel::ReportNotice(const std::string& text) const { m_disks.ImplBase().NotifyNotice(text); }
