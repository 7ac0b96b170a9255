// The model-file import: a ".VXF2" written by the solver (or the post-processor) replaces the
// model. The file is read completely into plain records and checked, then applied to a separate
// model and, only when that worked, to this one.
#include "CDataStream.h"
#include "CStreamCursor.h"
#include "PreTaskRecords.h"
#include "CPreBoltStoreImpl.h"
#include "CPreBondStoreImpl.h"
#include "CPreBoundaryConditionStoreImpl.h"
#include "CPreCrackStoreImpl.h"
#include "CPreDiskStoreImpl.h"
#include "CPreFixedLineStoreImpl.h"
#include "CPreMaterialStoreImpl.h"
#include "CPreModel.h"
#include "CPreModelContext.h"
#include "CPreModelFileContent.h"
#include "CPreMovableLineStoreImpl.h"
#include "CPreContactStore.h"
#include "CPreTaskExport.h"
#include "FileBytes.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <stdexcept>

namespace
{

constexpr const char* kOpenMessage = "无法打开文件:";
constexpr const char* kVersionMessage = "无法识别版本信息:";
constexpr const char* kDamagedMessage = "模型文件数据错误，无法读取，模型未改变！";
constexpr const char* kDefaultGroup = "默认分组";

struct CReadFailure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

void ThrowIfFailed(const CStreamCursor& in)
{
    if (in.Failed())
        throw CReadFailure(in.Message());
}

// The fewest bytes of a disk record: group, selection flag, values and five empty lists.
std::size_t MinDiskRecordBytes()
{
    CPreRecordSize size;
    const CPreDiskData values;
    VisitDiskValues(size, values);
    return 2 * CStreamCursor::kInt32Bytes + size.Bytes() + 5 * CStreamCursor::kInt32Bytes;
}

// The fewest bytes of a bond record: the other disk's index and the values.
std::size_t MinBondRecordBytes()
{
    CPreRecordSize size;
    const CPreBond values;
    VisitBondValues(size, values);
    return CStreamCursor::kInt32Bytes + size.Bytes();
}

template <class TRecord> void ReadRecords(CStreamCursor& in, std::vector<TRecord>& records)
{
    records.resize(static_cast<std::size_t>(in.Count(MinTaskRecordBytes<TRecord>())));
    for (TRecord& r : records)
        if (in.Ok())
            VisitTaskFields(in, r);
}

// --- reading stages -----------------------------------------------------------------------------

// Disks with their five lists. Imported disks start unselected, with their values in the stored block.
void ReadDisks(CStreamCursor& in, CPreModelFileContent& content)
{
    content.disks.resize(static_cast<std::size_t>(in.Count(MinDiskRecordBytes(), "disks")));
    for (std::size_t i = 0; i < content.disks.size() && in.Ok(); ++i)
    {
        CPreModelFileDisk& rd = content.disks[i];
        rd.disk = std::make_unique<CPreDisk>();
        CPreDiskData& d = rd.disk->Current;
        in.Int(d.MaterialGroupId);
        in.Int32("selected");
        VisitDiskValues(in, d);
        rd.disk->Id = static_cast<int>(i);
        d.Selected = 0;
        PreTaskExport::StoreWorkingValues(*rd.disk);
        ReadRecords(in, rd.contacts.diskDisk);
        ReadRecords(in, rd.contacts.fixedLine);
        ReadRecords(in, rd.contacts.movableLine);
        rd.bonds.resize(static_cast<std::size_t>(in.Count(MinBondRecordBytes(), "bonds")));
        for (CPreBond& b : rd.bonds)
        {
            in.Int(b.SecondDiskId);
            VisitBondValues(in, b);
            b.FirstDiskId = static_cast<int>(i);
        }
        ReadRecords(in, rd.cracks);
        for (CPreCrack& c : rd.cracks)
        {
            c.ElementKey = static_cast<int>(i);
            if (in.Ok() && (c.Type < CPreCrack::kPrimary || c.Type > CPreCrack::kTensile))
                in.Fail("micro-crack", "unknown micro-crack kind");
        }
    }
}

// The time-dependent loads and velocities: carried by the file for the solver, not kept here.
void SkipTimeTables(CStreamCursor& in)
{
    constexpr std::size_t kMinEntryBytes = 2 * CStreamCursor::kInt32Bytes + 2 * CStreamCursor::kDoubleBytes;
    for (int list = 0; list < 2; ++list)
        for (int n = in.Count(kMinEntryBytes, "time tables"); n > 0 && in.Ok(); --n)
        {
            for (int k = in.Count(CStreamCursor::kInt32Bytes, "time table disks"); k > 0; --k)
                in.Int32();
            in.Double(), in.Double();
            for (int k = 2 * in.Count(2 * CStreamCursor::kDoubleBytes, "time table"); k > 0; --k)
                in.Double();
        }
}

void ReadSettings(CStreamCursor& in, double cplit, std::set<std::string> outputNames, CPreDiskDDASolverSettings& settings)
{
    settings.SetCalculationDynamicGrade(in.Int32());
    settings.SetCalSpanContMode(in.Int32());
    settings.SetConvergenceValue(in.Double());
    settings.SetConvergenceMonitoringStep(in.Int32());
    settings.SetTimeStep(in.Double());
    settings.SetSaveIntervalTime(in.Double());
    settings.SetUVI(in.Int32());
    settings.SetCAX1(in.Double());
    settings.SetCAY1(in.Double());
    settings.SetCAX2(in.Double());
    settings.SetCAY2(in.Double());
    settings.SetSolverError(in.Double());
    settings.SetFileOutput(in.Int32());
    settings.SetSpecialSetting(in.Int32());
    std::vector<double> customValues;
    in.Extra(customValues);
    settings.SetCPLIT(cplit);
    settings.SetOutputQuantitySet(std::move(outputNames));
}

template <class TMaterial> void ReadMaterials(CStreamCursor& in, std::vector<TMaterial>& materials, const char* field)
{
    materials.resize(static_cast<std::size_t>(in.Count(MinMaterialRecordBytes<TMaterial>(), field)));
    for (TMaterial& m : materials)
        if (in.Ok() && !LoadMaterialRecord(in.Stream(), m))
            in.Fail(field, "damaged material");
}

// A group list: name, material index (-1 for none) where the kind has one, and member indexes.
std::vector<CPreModelFileGroup> ReadGroups(CStreamCursor& in, bool withMaterial, std::size_t memberCount,
                                   std::size_t materialCount, bool pairs)
{
    constexpr std::size_t kMinGroupBytes = 2 * CStreamCursor::kInt32Bytes; // empty name, no members
    std::vector<CPreModelFileGroup> groups(static_cast<std::size_t>(in.Count(kMinGroupBytes, "groups")));
    for (CPreModelFileGroup& g : groups)
    {
        g.name = in.String("group name");
        if (withMaterial)
        {
            g.material = in.Int32("group material");
            if (in.Ok() && (g.material < -1 || g.material >= static_cast<int>(materialCount)))
                in.Fail("group material", "material index of group " + g.name);
        }
        g.members.resize(static_cast<std::size_t>(in.Count(CStreamCursor::kInt32Bytes, "group members")));
        for (int& m : g.members)
            m = in.Index(static_cast<std::int32_t>(std::min<std::size_t>(memberCount, INT32_MAX)), "group member");
        if (in.Ok() && pairs && g.members.size() % 2 != 0)
            in.Fail("group members", "odd pair list of group " + g.name);
    }
    return groups;
}

// The nested block: materials of the four kinds, the conditions, then the five group lists.
void ReadNestedBlock(CStreamCursor& in, CPreModelFileContent& content)
{
    ReadMaterials(in, content.diskMaterials, "disk materials");
    ReadMaterials(in, content.lineMaterials, "line materials");
    ReadMaterials(in, content.bondMaterials, "bond materials");
    ReadMaterials(in, content.boltMaterials, "bolt materials");
    constexpr std::size_t kMinConditionBytes = 2 * CStreamCursor::kInt32Bytes; // kind and an empty name
    content.conditions.resize(static_cast<std::size_t>(in.Count(kMinConditionBytes, "conditions")));
    for (auto& c : content.conditions)
    {
        const int kind = in.Int32("condition kind");
        if (in.Failed())
            break;
        c = CreateBoundaryCondition(kind);
        if (!c || !c->Load(in.Stream()))
            in.Fail("condition", "damaged condition");
    }
    const std::size_t disks = content.disks.size();
    content.materialGroups = ReadGroups(in, true, disks, content.diskMaterials.size(), false);
    content.freeGroups = ReadGroups(in, false, disks, 0, false);
    content.bondGroups = ReadGroups(in, true, disks, content.bondMaterials.size(), true);
    content.fixedGroups = ReadGroups(in, true, content.fixedLines.size(), content.lineMaterials.size(), false);
    content.movableGroups = ReadGroups(in, true, content.movableLines.size(), content.lineMaterials.size(), false);
}

// The whole body after the two version texts.
void ReadBody(CDataStream& stream, CPreModelFileContent& content)
{
    CStreamCursor in(stream);
    in.Take(content.outputNames, "output names");
    ReadDisks(in, content);
    ReadRecords(in, content.fixedLines);
    for (CPreFixedLine& l : content.fixedLines)
        l.Selected = l.Selected != 0 ? 1 : 0;
    ReadRecords(in, content.movableLines);
    for (CPreMovableLine& l : content.movableLines)
        l.Selected = l.Selected != 0 ? 1 : 0;
    ReadRecords(in, content.oldBolts);
    const double cplit = in.Double("CPLIT");
    SkipTimeTables(in);
    ReadSettings(in, cplit, content.outputNames, content.settings);
    CDataStream nestedStream = in.Custom("nested block");
    ThrowIfFailed(in);
    CStreamCursor nested(nestedStream);
    ReadNestedBlock(nested, content);
    ThrowIfFailed(nested);
}

// Every disk in exactly one material group; contacts and bonds name other disks or lines that exist.
void CheckIndexes(CPreModelFileContent& content)
{
    const std::size_t diskCount = content.disks.size();
    content.materialGroupOf.assign(diskCount, -1);
    for (std::size_t g = 0; g < content.materialGroups.size(); ++g)
        for (int m : content.materialGroups[g].members)
        {
            if (content.materialGroupOf[static_cast<std::size_t>(m)] >= 0)
                throw CReadFailure("disk " + std::to_string(m) + " in two material groups");
            content.materialGroupOf[static_cast<std::size_t>(m)] = static_cast<int>(g);
        }
    const auto otherDiskOk = [&](int other, std::size_t i) {
        return other >= 0 && static_cast<std::size_t>(other) < diskCount && static_cast<std::size_t>(other) != i;
    };
    const auto lineOk = [](int line, std::size_t count) { return line >= 0 && static_cast<std::size_t>(line) < count; };
    for (std::size_t i = 0; i < diskCount; ++i)
    {
        const CPreModelFileDisk& d = content.disks[i];
        if (content.materialGroupOf[i] < 0)
            throw CReadFailure("disk " + std::to_string(i) + " in no material group");
        for (const auto& c : d.contacts.diskDisk)
            if (!otherDiskOk(c.SecondDiskId, i))
                throw CReadFailure("contact of disk " + std::to_string(i));
        for (const auto& b : d.bonds)
            if (!otherDiskOk(b.SecondDiskId, i))
                throw CReadFailure("bond of disk " + std::to_string(i));
        for (const auto& c : d.contacts.fixedLine)
            if (!lineOk(c.LineId, content.fixedLines.size()))
                throw CReadFailure("fixed-line contact of disk " + std::to_string(i));
        for (const auto& c : d.contacts.movableLine)
            if (!lineOk(c.LineId, content.movableLines.size()))
                throw CReadFailure("movable-line contact of disk " + std::to_string(i));
    }
}

// --- applying stages ----------------------------------------------------------------------------

void ApplyMaterialsAndConditions(const CPreModelContext& model, CPreModelFileContent& content)
{
    const auto insert = [](auto& store, auto& materials) {
        for (std::size_t i = 0; i < materials.size(); ++i)
            store.Insert(static_cast<int>(i), std::move(materials[i]));
    };
    insert(*model.diskMaterials, content.diskMaterials);
    insert(*model.lineMaterials, content.lineMaterials);
    insert(*model.bondMaterials, content.bondMaterials);
    insert(*model.boltMaterials, content.boltMaterials);
    for (auto& c : content.conditions)
        model.boundaryConditions->Add(std::move(c));
    model.boundaryConditions->EnsureReservedConditions();
}

void ApplyDisks(const CPreModelContext& model, CPreModelFileContent& content)
{
    CPreDiskStoreImpl& diskStore = *model.disks;
    std::vector<int> materialGroupIds;
    for (const CPreModelFileGroup& g : content.materialGroups)
    {
        const int id = diskStore.AddMaterialGroup(g.name);
        if (id < 0)
            throw CReadFailure("material group " + g.name);
        diskStore.SetMaterialGroupMaterial(id, g.material);
        materialGroupIds.push_back(id);
    }
    std::vector<int> freeGroupIds;
    for (const CPreModelFileGroup& g : content.freeGroups)
    {
        const int id = diskStore.AddFreeGroup(g.name);
        if (id < 0)
            throw CReadFailure("free group " + g.name);
        freeGroupIds.push_back(id);
    }
    for (std::size_t g = 0; g < content.freeGroups.size(); ++g)
        for (int m : content.freeGroups[g].members)
            content.disks[static_cast<std::size_t>(m)].disk->FreeGroups.insert(freeGroupIds[g]);
    for (std::size_t i = 0; i < content.disks.size(); ++i)
    {
        CPreDisk& disk = *content.disks[i].disk;
        disk.Current.MaterialGroupId = materialGroupIds[static_cast<std::size_t>(content.materialGroupOf[i])];
        if (!diskStore.InsertDisk(std::move(content.disks[i].disk)))
            throw CReadFailure("disk " + std::to_string(i) + " has no valid geometry");
    }
}

// Bonds join their pair's group (a default group for pairs no group lists); a repeated pair or
// coincident disks add nothing. Cracks go with their disks.
void ApplyBondsAndCracks(const CPreModelContext& model, const CPreModelFileContent& content)
{
    CPreBondStoreImpl& bondStore = *model.bonds;
    std::map<std::uint64_t, int> bondGroupOfKey;
    for (const CPreModelFileGroup& g : content.bondGroups)
    {
        const int id = bondStore.AddGroup(g.name);
        if (id < 0)
            throw CReadFailure("bond group " + g.name);
        bondStore.SetGroupMaterial(id, g.material);
        for (std::size_t k = 0; k + 1 < g.members.size(); k += 2)
            bondGroupOfKey[MakeBondKey(g.members[k], g.members[k + 1])] = id;
    }
    int defaultBondGroup = -1;
    for (std::size_t i = 0; i < content.disks.size(); ++i)
    {
        for (const CPreBond& read : content.disks[i].bonds)
        {
            const std::uint64_t key = MakeBondKey(static_cast<int>(i), read.SecondDiskId);
            int group = -1;
            if (const auto it = bondGroupOfKey.find(key); it != bondGroupOfKey.end())
                group = it->second;
            else
            {
                if (defaultBondGroup < 0)
                    defaultBondGroup = bondStore.AddGroup(kDefaultGroup);
                group = defaultBondGroup;
            }
            if (bondStore.FindBond(key) || bondStore.AddBond(static_cast<int>(i), read.SecondDiskId, group) != key)
                continue;
            CPreBond& bond = *bondStore.FindBond(key);
            // The values of the record; ids, links, group and material stay the store's.
            CPreBond values = read;
            values.SecondDiskId = bond.SecondDiskId, values.FirstDiskId = bond.FirstDiskId, values.Key = bond.Key;
            values.FirstDisk = bond.FirstDisk, values.SecondDisk = bond.SecondDisk;
            values.GroupId = bond.GroupId, values.MaterialId = bond.MaterialId, values.Selected = bond.Selected;
            bond = std::move(values);
        }
        for (const CPreCrack& c : content.disks[i].cracks)
            model.cracks->Append(c);
    }
}

template <class TStore, class TLine>
void ApplyLines(TStore& store, std::vector<TLine>& lines, const std::vector<CPreModelFileGroup>& groups)
{
    std::vector<int> groupOf(lines.size(), -1);
    for (const CPreModelFileGroup& g : groups)
    {
        const int id = store.GetOrAddGroup(g.name);
        if (id < 0)
            throw CReadFailure("line group " + g.name);
        for (int m : g.members)
            groupOf[static_cast<std::size_t>(m)] = id;
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        TLine& read = lines[i];
        int group = groupOf[i];
        if (group < 0)
            group = store.GetOrAddGroup(kDefaultGroup);
        const int id = store.AddToGroup(read.X1, read.Y1, read.X2, read.Y2, group);
        if (id != static_cast<int>(i))
            throw CReadFailure("line " + std::to_string(i) + " has no valid segment");
        auto* line = store.FindElement(id);
        const int materialId = line->MaterialId;
        read.GroupId = group;
        read.Id = id;
        read.MaterialId = materialId;
        // The end points give the line equation, as for every other segment.
        read.NormalX = line->NormalX, read.NormalY = line->NormalY;
        read.Offset = line->Offset, read.Length = line->Length;
        *line = read;
    }
    for (const CPreModelFileGroup& g : groups)
        store.SetGroupMaterial(store.GetGroupId(g.name), g.material);
}

// The disk-line contacts a disk's record carries, linked to the disk and their lines.
template <class TContact, class TLines, class TAdd>
void AddLineContacts(CPreContactStore& contacts, TAdd add, const std::vector<TContact>& read, int diskIndex,
                     CPreDisk* disk, const TLines& lines)
{
    for (const TContact& r : read)
    {
        auto c = std::make_unique<TContact>(r);
        c->DiskId = diskIndex;
        c->Disk = disk;
        c->Line = lines.FindElement(r.LineId);
        (contacts.*add)(std::move(c));
    }
}

// Contacts last, once every element they link is in.
void ApplyContacts(const CPreModelContext& model, const CPreModelFileContent& content)
{
    CPreContactStore& contacts = *model.initialContacts;
    for (std::size_t i = 0; i < content.disks.size(); ++i)
    {
        const int index = static_cast<int>(i);
        CPreDisk* disk = model.disks->FindDisk(index);
        const CPreTaskContactLists& read = content.disks[i].contacts;
        for (const CPreDiskDiskContact& r : read.diskDisk)
        {
            auto c = std::make_unique<CPreDiskDiskContact>(r);
            c->FirstDiskId = index;
            c->FirstDisk = disk;
            c->SecondDisk = model.disks->FindDisk(r.SecondDiskId);
            contacts.AddDiskDiskContact(std::move(c));
        }
        AddLineContacts(contacts, &CPreContactStore::AddDiskFixedLineContact, read.fixedLine, index, disk, *model.fixedLines);
        AddLineContacts(contacts, &CPreContactStore::AddDiskMovableLineContact, read.movableLine, index, disk,
                        *model.movableLines);
    }
}

bool VersionAccepted(const std::string& text)
{
    const std::size_t v = text.rfind('V');
    std::string number = v == std::string::npos ? text : text.substr(v + 1);
    const char* blanks = " \t\r\n";
    const std::size_t first = number.find_first_not_of(blanks);
    if (first == std::string::npos)
        return false;
    number = number.substr(first, number.find_last_not_of(blanks) - first + 1);
    return number == "1.1";
}

} // namespace

bool ReadModelFileContent(CDataStream& stream, CPreModelFileContent& content, std::string& error)
{
    try
    {
        ReadBody(stream, content);
        CheckIndexes(content);
        return true;
    }
    catch (const std::exception& e)
    {
        error = e.what();
        return false;
    }
}

bool CPreModel::ReadTaskData(CDataStream& stream, std::string& error)
{
    m_solverSettings.clear();
    try
    {
        CPreModelFileContent content;
        if (!ReadModelFileContent(stream, content, error))
            return false;
        const CPreModelContext& model = *m_context;
        ApplyMaterialsAndConditions(model, content);
        ApplyDisks(model, content);
        ApplyBondsAndCracks(model, content);
        ApplyLines(*model.fixedLines, content.fixedLines, content.fixedGroups);
        ApplyLines(*model.movableLines, content.movableLines, content.movableGroups);
        ApplyContacts(model, content);
        for (const CPreOldBolt& o : content.oldBolts)
            model.bolts->AppendOldBolt(o);
        m_solverSettings = {std::move(content.settings)};
        return true;
    }
    catch (const std::exception& e)
    {
        error = e.what();
        return false;
    }
}

bool CPreModel::ImportModelFile(const std::filesystem::path& path)
{
    std::vector<char> bytes;
    std::string error;
    if (!ReadFileBytes(path, bytes, error))
    {
        ReportError(kOpenMessage + path.string());
        return false;
    }
    return ImportModelFileBytes(bytes.data(), bytes.size(), path.string());
}

bool CPreModel::ImportModelFileBytes(const void* data, std::size_t size, const std::string& source)
{
    CDataStream stream;
    stream.Assign(data, size);
    std::string version, preVersion;
    if (!stream.ReadString(version) || !VersionAccepted(version))
    {
        ReportError(kVersionMessage + source);
        return false;
    }
    if (!stream.ReadString(preVersion))
    {
        ReportError(std::string(kDamagedMessage) + "\nmissing the pre-processor's version");
        return false;
    }
    std::string error;
    const ELoadResult result = LoadInTwoPasses(stream, &CPreModel::ReadTaskData, error);
    if (result == ELoadResult::Refused)
    {
        ReportError(std::string(kDamagedMessage) + "\n" + error);
        return false;
    }
    NotifyModelObserversReloaded();
    NotifyStoresReloaded();
    if (result == ELoadResult::Emptied)
        ReportError(kDamagedMessage);
    return result == ELoadResult::Applied;
}
