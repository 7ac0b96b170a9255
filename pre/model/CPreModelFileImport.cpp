// The model-file import: a ".VXF2" written by the solver (or the post-processor) replaces the
// model. The file is read once, completely, into plain records and checked, then applied to a
// separate model; only when that worked does the separate model's content replace the shown
// one's, store by store, and the contacts read are linked to the elements that moved in.
#include "CDataStream.h"
#include "CStreamCursor.h"
#include "PreTaskRecordMap.h"
#include "TaskFileWalk.h"
#include "CPreBoltStoreImpl.h"
#include "CPreBondStoreImpl.h"
#include "CPreBoundaryConditionStoreImpl.h"
#include "CPreCrackStoreImpl.h"
#include "CPreDiskStoreImpl.h"
#include "CPreFixedLineStoreImpl.h"
#include "CPreJointStoreImpl.h"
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
#include <utility>

namespace
{

constexpr const char* kOpenMessage = "无法打开文件:";
constexpr const char* kVersionMessage = "无法识别版本信息:";
constexpr const char* kDamagedMessage = "模型文件数据错误，无法读取，模型未改变！";
constexpr const char* kPreVersionText = "前处理器版本信息";
constexpr const char* kDefaultGroup = "默认分组";
constexpr const char* kSettingsText = "计算设置";

struct CReadFailure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Progress is reported once every this many disks of a walk.
constexpr std::size_t kProgressStride = 4096;

// Thrown where a cancelled read stops; not a std::exception, so no refusal takes it for damage.
struct CReadCancelled
{
};

// Counts the disks of one walk over them: step `i` of the walk that starts at `base` steps; stops
// a read the user cancelled.
void ReportDisk(CPreReadProgress* progress, std::int64_t base, std::size_t i)
{
    if (progress == nullptr || i % kProgressStride != 0)
        return;
    progress->done.store(base + static_cast<std::int64_t>(i), std::memory_order_relaxed);
    if (progress->cancelled != nullptr && progress->cancelled->load(std::memory_order_relaxed))
        throw CReadCancelled{};
}

std::string DiskText(std::size_t i) { return "颗粒 " + std::to_string(i); }

void ThrowIfFailed(const CStreamCursor& in)
{
    if (in.Failed())
        throw CReadFailure(in.Message());
}

using namespace PreTaskRecords;
namespace RecordBytes = TaskFile::RecordBytes;

// One object from its task record, read into the scratch record of its kind.
template <class TObject> void ReadRecord(CStreamCursor& in, CScratchRecords& scratch, TObject& object)
{
    RecordOf<TObject>& record = ScratchFor<TObject>(scratch);
    VisitFields(in, record);
    FromTask(std::as_const(record), object);
}

// A counted list of records of at least minBytes each that belongs to the record being read (a
// disk's contacts, bonds, cracks); `field` names the count in the failure text.
template <class TObject>
void ReadRecords(CStreamCursor& in, CScratchRecords& scratch, std::vector<TObject>& objects, std::size_t minBytes,
                 const char* field)
{
    objects.resize(static_cast<std::size_t>(in.Count(minBytes, field)));
    for (TObject& object : objects)
        if (in.Ok())
            ReadRecord(in, scratch, object);
}

// A list of the file's own: the count and each record named in the failure text.
template <class TObject>
void ReadList(CStreamCursor& in, CScratchRecords& scratch, std::vector<TObject>& objects, std::size_t minBytes,
              const char* list)
{
    objects.resize(static_cast<std::size_t>(in.Count(minBytes, list)));
    for (std::size_t i = 0; i < objects.size() && in.Ok(); ++i)
    {
        in.SetRecord(list, static_cast<std::int64_t>(i));
        ReadRecord(in, scratch, objects[i]);
    }
    in.ClearRecord();
}

// --- reading stages -----------------------------------------------------------------------------

// A disk's five lists into its record of the content, in the walk's order.
struct CDiskListReader
{
    CStreamCursor& in;
    CScratchRecords& scratch;
    CPreModelFileDisk& disk;
    int index;

    void operator()(TaskFile::DiskList::DiskDiskContacts l)
    {
        ReadRecords(in, scratch, disk.contacts.diskDisk, l.MinBytes, "颗粒接触");
    }
    void operator()(TaskFile::DiskList::FixedLineContacts l)
    {
        ReadRecords(in, scratch, disk.contacts.fixedLine, l.MinBytes, "固定线接触");
    }
    void operator()(TaskFile::DiskList::MovableLineContacts l)
    {
        ReadRecords(in, scratch, disk.contacts.movableLine, l.MinBytes, "可动线接触");
    }
    void operator()(TaskFile::DiskList::Bonds l)
    {
        ReadRecords(in, scratch, disk.bonds, l.MinBytes, "粘结");
        for (CPreBond& b : disk.bonds)
            b.FirstDiskId = index;
    }
    void operator()(TaskFile::DiskList::MicroCracks l)
    {
        ReadRecords(in, scratch, disk.cracks, l.MinBytes, "微裂纹");
        for (CPreCrack& c : disk.cracks)
        {
            c.ElementKey = index;
            if (in.Ok() && (c.Type < CPreCrack::kPrimary || c.Type > CPreCrack::kTensile))
                in.Fail("微裂纹", "未知的微裂纹类型");
        }
    }
};

// Disks with their five lists. Imported disks start unselected, with their values in the stored block.
void ReadDisks(CStreamCursor& in, CScratchRecords& scratch, CPreModelFileContent& content, CPreReadProgress* progress)
{
    content.disks.resize(static_cast<std::size_t>(in.Count(RecordBytes::kDisk, "颗粒")));
    if (progress != nullptr)
        progress->total.store(3 * static_cast<std::int64_t>(content.disks.size()), std::memory_order_relaxed);
    for (std::size_t i = 0; i < content.disks.size() && in.Ok(); ++i)
    {
        ReportDisk(progress, 0, i);
        in.SetRecord("颗粒", static_cast<std::int64_t>(i));
        CPreModelFileDisk& rd = content.disks[i];
        rd.disk = std::make_unique<CPreDisk>();
        ReadRecord(in, scratch, rd.disk->Current);
        rd.disk->Id = static_cast<int>(i);
        rd.disk->Current.Selected = 0;
        PreTaskExport::StoreWorkingValues(*rd.disk);
        TaskFile::WalkDiskLists(CDiskListReader{in, scratch, rd, static_cast<int>(i)});
    }
    in.ClearRecord();
}

// A list of time-dependent loads or velocities, named `list` in the failure text: carried by the
// file for the solver, not kept here.
void SkipTimeTable(CStreamCursor& in, const char* list)
{
    const int n = in.Count(RecordBytes::kTimeHistory, list);
    for (int i = 0; i < n && in.Ok(); ++i)
    {
        in.SetRecord(list, i);
        for (int k = in.Count(CStreamCursor::kInt32Bytes, "颗粒序号"); k > 0; --k)
            in.Int32("颗粒序号");
        in.Double("方向"), in.Double("方向");
        for (int k = 2 * in.Count(2 * CStreamCursor::kDoubleBytes, "时间与数值"); k > 0; --k)
            in.Double("时间与数值");
    }
    in.ClearRecord();
}

void ReadSettings(CStreamCursor& in, double cplit, std::set<std::string> outputNames,
                  CPreDiskDDASolverSettings& settings)
{
    TaskFile::CTaskSettings record;
    VisitFields(in, record);
    FromTask(std::as_const(record), settings);
    settings.SetCPLIT(cplit);
    settings.SetOutputQuantitySet(std::move(outputNames));
}

template <class TMaterial> void ReadMaterials(CStreamCursor& in, std::vector<TMaterial>& materials, const char* field)
{
    materials.resize(static_cast<std::size_t>(in.Count(MinMaterialRecordBytes<TMaterial>(), field)));
    for (std::size_t i = 0; i < materials.size() && in.Ok(); ++i)
    {
        in.SetRecord(field, static_cast<std::int64_t>(i));
        if (!LoadMaterialRecord(in.Stream(), materials[i]))
            in.Fail("", "材料数据损坏");
    }
    in.ClearRecord();
}

// A group list: name, material index (-1 for none) where the kind has one, and member indexes.
std::vector<CPreModelFileGroup> ReadGroups(CStreamCursor& in, const char* list, bool withMaterial,
                                           std::size_t memberCount, std::size_t materialCount, bool pairs)
{
    constexpr std::size_t kMinGroupBytes = 2 * CStreamCursor::kInt32Bytes; // empty name, no members
    std::vector<CPreModelFileGroup> groups(static_cast<std::size_t>(in.Count(kMinGroupBytes, list)));
    for (std::size_t i = 0; i < groups.size() && in.Ok(); ++i)
    {
        CPreModelFileGroup& g = groups[i];
        in.SetRecord(list, static_cast<std::int64_t>(i));
        g.name = in.String("分组名称");
        if (withMaterial)
        {
            g.material = in.Int32("分组材料");
            if (in.Ok() && (g.material < -1 || g.material >= static_cast<int>(materialCount)))
                in.Fail("分组材料", "分组 " + g.name + " 的材料序号超出范围");
        }
        g.members.resize(static_cast<std::size_t>(in.Count(CStreamCursor::kInt32Bytes, "分组成员")));
        for (int& m : g.members)
            m = in.Index(static_cast<std::int32_t>(std::min<std::size_t>(memberCount, INT32_MAX)), "分组成员");
        if (in.Ok() && pairs && g.members.size() % 2 != 0)
            in.Fail("分组成员", "分组 " + g.name + " 的颗粒对列表长度为奇数");
    }
    in.ClearRecord();
    return groups;
}

// The nested block: materials of the four kinds, the conditions, then the five group lists.
void ReadNestedBlock(CStreamCursor& in, CPreModelFileContent& content)
{
    ReadMaterials(in, content.diskMaterials, "颗粒材料");
    ReadMaterials(in, content.lineMaterials, "线材料");
    ReadMaterials(in, content.bondMaterials, "粘结材料");
    ReadMaterials(in, content.boltMaterials, "锚杆材料");
    constexpr std::size_t kMinConditionBytes = 2 * CStreamCursor::kInt32Bytes; // kind and an empty name
    content.conditions.resize(static_cast<std::size_t>(in.Count(kMinConditionBytes, "边界条件")));
    for (std::size_t i = 0; i < content.conditions.size(); ++i)
    {
        auto& c = content.conditions[i];
        in.SetRecord("边界条件", static_cast<std::int64_t>(i));
        const int kind = in.Int32("边界条件类型");
        if (in.Failed())
            break;
        c = CreateBoundaryCondition(kind);
        if (!c || !c->Load(in.Stream()))
            in.Fail("", "边界条件数据损坏");
    }
    in.ClearRecord();
    const std::size_t disks = content.disks.size();
    content.materialGroups = ReadGroups(in, "颗粒材料分组", true, disks, content.diskMaterials.size(), false);
    content.freeGroups = ReadGroups(in, "颗粒自由分组", false, disks, 0, false);
    content.bondGroups = ReadGroups(in, "粘结分组", true, disks, content.bondMaterials.size(), true);
    content.fixedGroups =
        ReadGroups(in, "固定线分组", true, content.fixedLines.size(), content.lineMaterials.size(), false);
    content.movableGroups =
        ReadGroups(in, "可动线分组", true, content.movableLines.size(), content.lineMaterials.size(), false);
}

// The whole body after the two version texts, in the walk's order; the first failure throws.
class CBodyReader
{
public:
    CBodyReader(CDataStream& stream, CPreModelFileContent& content, CPreReadProgress* progress)
        : m_in(stream), m_content(content), m_progress(progress)
    {
    }

    void operator()(TaskFile::TaskSection::Quantities) { m_in.Take(m_content.outputNames, "输出量名称"); }
    void operator()(TaskFile::TaskSection::Disks) { ReadDisks(m_in, m_scratch, m_content, m_progress); }
    // Lines start unselected, as disks do: the flag in a model file is the task's (every line of a
    // task is written selected) or another program's selection, never one made in this model, and
    // a line taken for selected is drawn in the selected colour with its end marks, not in the
    // look its group's panel shows. (A task takes every line's flag as 1 again when written.)
    void operator()(TaskFile::TaskSection::FixedLines s)
    {
        ReadList(m_in, m_scratch, m_content.fixedLines, s.MinBytes, "固定线");
        for (CPreFixedLine& l : m_content.fixedLines)
            l.Selected = 0;
    }
    void operator()(TaskFile::TaskSection::MovableLines s)
    {
        ReadList(m_in, m_scratch, m_content.movableLines, s.MinBytes, "可动线");
        for (CPreMovableLine& l : m_content.movableLines)
            l.Selected = 0;
    }
    // A model file carries no bolt definitions: the walk of one never asks for them.
    void operator()(TaskFile::TaskSection::Bolts) {}
    // Carried-over bolts too: their second integer is drawn as the selection flag.
    void operator()(TaskFile::TaskSection::OldBolts s)
    {
        ReadList(m_in, m_scratch, m_content.oldBolts, s.MinBytes, "锚杆");
        for (CPreOldBolt& b : m_content.oldBolts)
            b.IntegerValues[1] = 0;
    }
    void operator()(TaskFile::TaskSection::Cplit)
    {
        m_in.SetSection(kSettingsText);
        m_cplit = m_in.Double("恒定荷载增加时间");
        m_in.SetSection(nullptr);
    }
    void operator()(TaskFile::TaskSection::TimeDependentLoads) { SkipTimeTable(m_in, "随时间变化的荷载"); }
    void operator()(TaskFile::TaskSection::TimeDependentVelocities) { SkipTimeTable(m_in, "随时间变化的速度"); }
    void operator()(TaskFile::TaskSection::Settings)
    {
        m_in.SetSection(kSettingsText);
        ReadSettings(m_in, m_cplit, m_content.outputNames, m_content.settings);
        m_in.SetSection(nullptr);
    }
    void operator()(TaskFile::TaskSection::Custom)
    {
        CDataStream nestedStream = m_in.Custom("材料、边界条件与分组数据块");
        ThrowIfFailed(m_in);
        CStreamCursor nested(nestedStream);
        ReadNestedBlock(nested, m_content);
        ThrowIfFailed(nested);
    }

private:
    CStreamCursor m_in;
    CScratchRecords m_scratch;
    CPreModelFileContent& m_content;
    CPreReadProgress* m_progress;
    double m_cplit = 0;
};

// Every disk in exactly one material group; contacts and bonds name other disks or lines that exist.
void CheckIndexes(CPreModelFileContent& content)
{
    const std::size_t diskCount = content.disks.size();
    content.materialGroupOf.assign(diskCount, -1);
    for (std::size_t g = 0; g < content.materialGroups.size(); ++g)
        for (int m : content.materialGroups[g].members)
        {
            if (content.materialGroupOf[static_cast<std::size_t>(m)] >= 0)
                throw CReadFailure(DiskText(static_cast<std::size_t>(m)) + " 同时属于两个材料分组");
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
            throw CReadFailure(DiskText(i) + " 不属于任何材料分组");
        for (const auto& c : d.contacts.diskDisk)
            if (!otherDiskOk(c.SecondDiskId, i))
                throw CReadFailure(DiskText(i) + " 的接触指向不存在的颗粒");
        for (const auto& b : d.bonds)
            if (!otherDiskOk(b.SecondDiskId, i))
                throw CReadFailure(DiskText(i) + " 的粘结指向不存在的颗粒");
        for (const auto& c : d.contacts.fixedLine)
            if (!lineOk(c.LineId, content.fixedLines.size()))
                throw CReadFailure(DiskText(i) + " 的固定线接触指向不存在的固定线");
        for (const auto& c : d.contacts.movableLine)
            if (!lineOk(c.LineId, content.movableLines.size()))
                throw CReadFailure(DiskText(i) + " 的可动线接触指向不存在的可动线");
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

void ApplyDisks(const CPreModelContext& model, CPreModelFileContent& content, CPreReadProgress* progress)
{
    CPreDiskStoreImpl& diskStore = *model.disks;
    std::vector<int> materialGroupIds;
    for (const CPreModelFileGroup& g : content.materialGroups)
    {
        const int id = diskStore.AddMaterialGroup(g.name);
        if (id < 0)
            throw CReadFailure("无法建立材料分组 " + g.name);
        diskStore.SetMaterialGroupMaterial(id, g.material);
        materialGroupIds.push_back(id);
    }
    std::vector<int> freeGroupIds;
    for (const CPreModelFileGroup& g : content.freeGroups)
    {
        const int id = diskStore.AddFreeGroup(g.name);
        if (id < 0)
            throw CReadFailure("无法建立自由分组 " + g.name);
        freeGroupIds.push_back(id);
    }
    for (std::size_t g = 0; g < content.freeGroups.size(); ++g)
        for (int m : content.freeGroups[g].members)
            content.disks[static_cast<std::size_t>(m)].disk->FreeGroups.insert(freeGroupIds[g]);
    const auto n = static_cast<std::int64_t>(content.disks.size());
    for (std::size_t i = 0; i < content.disks.size(); ++i)
    {
        ReportDisk(progress, n, i);
        CPreDisk& disk = *content.disks[i].disk;
        disk.Current.MaterialGroupId = materialGroupIds[static_cast<std::size_t>(content.materialGroupOf[i])];
        if (!diskStore.InsertDisk(std::move(content.disks[i].disk)))
            throw CReadFailure(DiskText(i) + " 的几何数据无效");
    }
}

// Bonds join their pair's group (a default group for pairs no group lists); a repeated pair or
// coincident disks add nothing. Cracks go with their disks.
void ApplyBondsAndCracks(const CPreModelContext& model, const CPreModelFileContent& content, CPreReadProgress* progress)
{
    CPreBondStoreImpl& bondStore = *model.bonds;
    std::map<std::uint64_t, int> bondGroupOfKey;
    for (const CPreModelFileGroup& g : content.bondGroups)
    {
        const int id = bondStore.AddGroup(g.name);
        if (id < 0)
            throw CReadFailure("无法建立粘结分组 " + g.name);
        bondStore.SetGroupMaterial(id, g.material);
        for (std::size_t k = 0; k + 1 < g.members.size(); k += 2)
            bondGroupOfKey[MakeBondKey(g.members[k], g.members[k + 1])] = id;
    }
    int defaultBondGroup = -1;
    const auto n = static_cast<std::int64_t>(content.disks.size());
    for (std::size_t i = 0; i < content.disks.size(); ++i)
    {
        ReportDisk(progress, 2 * n, i);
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
            throw CReadFailure("无法建立线分组 " + g.name);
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
            throw CReadFailure("线 " + std::to_string(i) + " 的端点无效");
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

// Contacts last, once every element they link is in: the lists of disk i link disk i.
void ApplyContacts(const CPreModelContext& model, const std::vector<CPreTaskContactLists>& lists)
{
    CPreContactStore& contacts = *model.initialContacts;
    for (std::size_t i = 0; i < lists.size(); ++i)
    {
        const int index = static_cast<int>(i);
        CPreDisk* disk = model.disks->FindDisk(index);
        const CPreTaskContactLists& read = lists[i];
        for (const CPreDiskDiskContact& r : read.diskDisk)
        {
            auto c = std::make_unique<CPreDiskDiskContact>(r);
            c->FirstDiskId = index;
            c->FirstDisk = disk;
            c->SecondDisk = model.disks->FindDisk(r.SecondDiskId);
            contacts.AddDiskDiskContact(std::move(c));
        }
        AddLineContacts(contacts, &CPreContactStore::AddDiskFixedLineContact, read.fixedLine, index, disk,
                        *model.fixedLines);
        AddLineContacts(contacts, &CPreContactStore::AddDiskMovableLineContact, read.movableLine, index, disk,
                        *model.movableLines);
    }
}

// Every disk's contact lists, taken out of the content in disk order.
std::vector<CPreTaskContactLists> TakeContacts(CPreModelFileContent& content)
{
    std::vector<CPreTaskContactLists> lists(content.disks.size());
    for (std::size_t i = 0; i < lists.size(); ++i)
        lists[i] = std::move(content.disks[i].contacts);
    return lists;
}

// Applies the checked content to an emptied model, all but the contacts and the settings.
void ApplyAllButContacts(const CPreModelContext& model, CPreModelFileContent& content, CPreReadProgress* progress)
{
    ApplyMaterialsAndConditions(model, content);
    ApplyDisks(model, content, progress);
    ApplyBondsAndCracks(model, content, progress);
    ApplyLines(*model.fixedLines, content.fixedLines, content.fixedGroups);
    ApplyLines(*model.movableLines, content.movableLines, content.movableGroups);
    for (const CPreOldBolt& o : content.oldBolts)
        model.bolts->AppendOldBolt(o);
}

} // namespace

bool ReadModelFileContent(CDataStream& stream, CPreModelFileContent& content, std::string& error,
                          CPreReadProgress* progress)
{
    try
    {
        TaskFile::WalkTaskBody(CBodyReader(stream, content, progress), false);
        CheckIndexes(content);
        return true;
    }
    catch (const std::exception& e)
    {
        error = ExceptionText(e);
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
        ApplyAllButContacts(*m_context, content, nullptr);
        ApplyContacts(*m_context, TakeContacts(content));
        m_solverSettings = {std::move(content.settings)};
        return true;
    }
    catch (const std::exception& e)
    {
        error = ExceptionText(e);
        return false;
    }
}

std::unique_ptr<CPreModelFileRead> ReadModelFileApart(const void* data, std::size_t size, const std::string& source,
                                                      std::string& error, CPreReadProgress* progress)
{
    CDataStream stream;
    stream.Assign(data, size);
    std::string number, why;
    if (!CPreModel::ReadVersion(stream, number, why))
    {
        // A caller that names the file itself gives no source, and the text does not name it again.
        error = kVersionMessage + (source.empty() ? why : source + "\n" + why);
        return nullptr;
    }
    // The second text (the version of the program that made the task) is read and not used.
    CStreamCursor second(stream);
    second.String(kPreVersionText);
    if (second.Failed())
    {
        error = std::string(kDamagedMessage) + "\n" + second.Message();
        return nullptr;
    }
    std::string reason;
    try
    {
        auto read = std::make_unique<CPreModelFileRead>();
        read->model = std::make_unique<CPreModel>();
        CPreModelFileContent content;
        if (ReadModelFileContent(stream, content, reason, progress))
        {
            ApplyAllButContacts(*read->model->GetContext(), content, progress);
            read->contacts = TakeContacts(content);
            read->model->SetSolverSettingsList({std::move(content.settings)});
            if (progress != nullptr)
                progress->done.store(progress->total.load(std::memory_order_relaxed), std::memory_order_relaxed);
            return read;
        }
    }
    catch (const std::exception& e)
    {
        reason = ExceptionText(e);
    }
    catch (const CReadCancelled&)
    {
        error.clear();
        return nullptr;
    }
    error = std::string(kDamagedMessage) + "\n" + reason;
    return nullptr;
}

void AdoptModelFile(CPreModel& model, CPreModelFileRead& read,
                    const std::function<void(std::size_t done, std::size_t total)>& afterEachStore)
{
    CPreModel& from = *read.model;
    // The old contacts link the old elements: they go before those leave.
    model.GetContactStore().Clear();
    const auto swap = [](auto& mine, auto& theirs) { mine.GetImpl()->SwapContent(*theirs.GetImpl()); };
    swap(model.GetDiskMaterialStore(), from.GetDiskMaterialStore());
    swap(model.GetLineMaterialStore(), from.GetLineMaterialStore());
    swap(model.GetBondMaterialStore(), from.GetBondMaterialStore());
    swap(model.GetBoltMaterialStore(), from.GetBoltMaterialStore());
    swap(model.GetBoundaryConditionStore(), from.GetBoundaryConditionStore());
    swap(model.GetJointStore(), from.GetJointStore());
    swap(model.GetFixedLineStore(), from.GetFixedLineStore());
    swap(model.GetMovableLineStore(), from.GetMovableLineStore());
    swap(model.GetBoltStore(), from.GetBoltStore());
    swap(model.GetDiskStore(), from.GetDiskStore());
    swap(model.GetBondStore(), from.GetBondStore());
    swap(model.GetCrackStore(), from.GetCrackStore());
    ApplyContacts(*model.GetContext(), read.contacts);
    std::vector<CPreTaskContactLists>().swap(read.contacts);
    std::vector<CPreDiskDDASolverSettings> settings = model.GetSolverSettingsList();
    model.SetSolverSettingsList(from.GetSolverSettingsList());
    from.SetSolverSettingsList(std::move(settings));
    model.NotifyModelObserversReloaded();
    // As CPreModel::NotifyStoresReloaded, with the progress after each store.
    const std::vector<CPreStoreImplBase*> stores = model.ReloadOrder();
    for (std::size_t i = 0; i < stores.size(); ++i)
    {
        stores[i]->NotifyModelReloaded();
        if (afterEachStore)
            afterEachStore(i + 1, stores.size());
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
    std::string error;
    const std::unique_ptr<CPreModelFileRead> read = ReadModelFileApart(data, size, source, error);
    if (!read)
    {
        ReportError(error);
        return false;
    }
    AdoptModelFile(*this, *read);
    return true;
}
