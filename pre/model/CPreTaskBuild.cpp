// CPreTaskBuild: the checks, the material and condition application and the contact lists of a
// solver-task export. The layout itself is written in CPreTaskExport.cpp.
#include "CPreTaskBuild.h"

#include "CBoundaryCondition.h"
#include "CPreBoltStoreImpl.h"
#include "CPreBondStoreImpl.h"
#include "CPreBoundaryConditionStoreImpl.h"
#include "CPreContactDetection.h"
#include "CPreDiskStoreImpl.h"
#include "CPreFixedLineStoreImpl.h"
#include "CPreJointStoreImpl.h"
#include "CPreMaterialStoreImpl.h"
#include "CPreModelContext.h"
#include "CPreMovableLineStoreImpl.h"
#include "CPreTaskExport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <type_traits>

using namespace PreTaskExport;

namespace
{

// More bins than this are never useful; it also keeps the bin count a valid integer.
constexpr double kMaxLoadBins = 1e9;

// 1 when the contact lies across one non-interlocking joint (the distance then becomes the two
// joint offsets), -1 with a disk whose side is undecided, else 0.
int JointFlag(const CPreDiskData& p, const CPreDiskData& q, double& distance)
{
    if (p.JointSideCode == 0)
        return 0;
    if (p.JointSideCode == -1)
        return q.JointSideCode != 0 ? -1 : 0;
    if (q.JointSideCode == -1)
        return -1;
    if (q.JointSideCode == -p.JointSideCode &&
        p.JointNormalX * q.JointNormalX + p.JointNormalY * q.JointNormalY < -0.999)
    {
        distance = p.JointOffset + q.JointOffset;
        return 1;
    }
    return 0;
}

// The name of a joint group ("" for an unknown id).
std::string JointGroupName(const CPreJointStoreImpl& store, int groupId)
{
    for (const auto& [id, name] : store.ListGroups())
        if (id == groupId)
            return name;
    return {};
}

// The notice for `none` of the `total` joints of a joint group that mark no disk of a free group,
// `wide` of them wider than `limitMm`, twice the free group's smallest radius in mm.
std::string UnmarkingJointsNotice(const std::string& jointGroup, const std::string& freeGroup, std::size_t none,
                                  std::size_t total, std::size_t wide, double limitMm)
{
    std::string text = "节理组“" + jointGroup + "”";
    if (none < total)
        text += "中有" + std::to_string(none) + "条节理";
    text += "未标记自由组“" + freeGroup + "”的任何颗粒";
    if (wide == 0)
        return text;
    char limit[32];
    std::snprintf(limit, sizeof limit, "%g", limitMm);
    text += wide < none ? "，其中" + std::to_string(wide) + "条" : std::string("：");
    return text + "节理隙宽大于该自由组最小颗粒半径的两倍（" + limit + " mm）";
}

// A disk-line contact under the line's task index, unless the disk has one with that line already.
template <class TContact>
void AddLineContact(std::unordered_set<int>& listedLines, std::vector<TContact>& list, int line,
                    const TContact& contact)
{
    if (!listedLines.insert(line).second)
        return;
    TContact record = contact;
    record.LineId = line;
    list.push_back(std::move(record));
}

// Sets (or adds to) working values of every member, one value per field.
using CValueOfField = std::pair<double CPreDiskData::*, double>;
void SetValues(const std::vector<CPreDisk*>& members, std::initializer_list<CValueOfField> values)
{
    for (CPreDisk* d : members)
        for (const auto& [field, value] : values)
            d->Current.*field = value;
}
void AddValues(const std::vector<CPreDisk*>& members, std::initializer_list<CValueOfField> values)
{
    for (CPreDisk* d : members)
        for (const auto& [field, value] : values)
            d->Current.*field += value;
}

// The members of the listed groups of a line or joint store, in group order.
template <class TStore> auto MembersOfGroups(TStore& store, const std::vector<int>& groupIds)
{
    std::remove_cvref_t<decltype(store.GetGroupMembers(0))> members;
    for (int group : groupIds)
        for (auto* element : store.GetGroupMembers(group))
            members.push_back(element);
    return members;
}

} // namespace

int CPreTaskBuild::CUsedMaterials::IndexOf(int id) const
{
    const auto it = ids.find(id);
    return it == ids.end() ? -1 : static_cast<int>(std::distance(ids.begin(), it));
}

CPreTaskBuild::CPreTaskBuild(const CPreModelContext& context) : m_context(context) {}

// --- 1. checks ------------------------------------------------------------------------------------

bool CPreTaskBuild::Check(std::string& error)
{
    const CPreDiskStoreImpl& diskStore = *m_context.disks;
    m_disks.reserve(diskStore.GetDisks().size());
    m_diskIndex.reserve(diskStore.GetDisks().size());
    for (const auto& entry : diskStore.GetDisks())
    {
        CPreDisk* disk = entry.second.get();
        if (!m_context.diskMaterials->HasMaterial(disk->MaterialId))
        {
            error = "圆盘的材料不存在，无法导出计算任务（圆盘 " + std::to_string(disk->Id) + "）";
            return false;
        }
        m_usedDisk.ids.insert(disk->MaterialId);
        m_diskIndex.emplace(disk->Id, static_cast<int>(m_disks.size()));
        m_disks.push_back(disk);
    }
    m_lists.assign(m_disks.size(), CDiskLists{});
    m_inD0.assign(m_disks.size(), 0);
    m_fixedLines = m_context.fixedLines->GetAllElements();
    m_movableLines = m_context.movableLines->GetAllElements();
    const auto checkLines = [&](const auto& lines, std::unordered_map<int, int>& index, const char* kind) {
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            if (!m_context.lineMaterials->HasMaterial(lines[i]->MaterialId))
            {
                error = std::string(kind) + "的材料不存在，无法导出计算任务（" + kind + " " +
                        std::to_string(lines[i]->Id) + "）";
                return false;
            }
            m_usedLine.ids.insert(lines[i]->MaterialId);
            index.emplace(lines[i]->Id, static_cast<int>(i));
        }
        return true;
    };
    if (!checkLines(m_fixedLines, m_fixedIndex, "固定线") || !checkLines(m_movableLines, m_movableIndex, "运动线"))
        return false;
    for (const auto& entry : m_context.bonds->GetBonds())
    {
        const CPreBond& bond = *entry.second;
        if (!m_context.bondMaterials->HasMaterial(bond.MaterialId))
        {
            error = "粘结单元的材料不存在，无法导出计算任务";
            return false;
        }
        if (!m_diskIndex.count(bond.FirstDiskId) || !m_diskIndex.count(bond.SecondDiskId) ||
            bond.FirstDiskId == bond.SecondDiskId || !(bond.Length > 0.0) || !std::isfinite(bond.Length))
        {
            error = "粘结单元内部数据错误，无法导出计算任务";
            return false;
        }
        m_usedBond.ids.insert(bond.MaterialId);
    }
    m_bolts = m_context.bolts->GetAllElements();
    for (CPreBolt* bolt : m_bolts)
    {
        if (!m_context.boltMaterials->HasMaterial(bolt->MaterialId))
        {
            error = "锚杆的材料不存在，无法导出计算任务（锚杆 " + std::to_string(bolt->Id) + "）";
            return false;
        }
        m_usedBolt.ids.insert(bolt->MaterialId);
    }
    return CheckGroupMaterials(error) && CheckTimeTables(error);
}

// Every group that has members must name a material that the task carries; an empty group
// without one is written with index -1.
bool CPreTaskBuild::CheckGroupMaterials(std::string& error) const
{
    const auto check = [&](const CUsedMaterials& used, int materialId, bool hasMembers, const std::string& name) {
        if (used.IndexOf(materialId) < 0 && hasMembers)
        {
            error = "分组“" + name + "”的材料不存在，无法导出计算任务";
            return false;
        }
        return true;
    };
    const CPreDiskStoreImpl& disks = *m_context.disks;
    for (const auto& [id, name] : disks.ListMaterialGroups())
        if (!check(m_usedDisk, disks.GetMaterialGroupMaterialId(id), disks.GetMaterialGroupDiskCount(id) > 0, name))
            return false;
    const CPreBondStoreImpl& bonds = *m_context.bonds;
    for (const auto& [id, name] : bonds.ListGroups())
        if (!check(m_usedBond, bonds.GetGroupMaterialId(id), bonds.GetGroupBondCount(id) > 0, name))
            return false;
    const auto checkLines = [&](const auto& store) {
        for (const auto& [id, name] : store.ListGroups())
            if (!check(m_usedLine, store.GetGroupMaterialEntry(id), store.GetGroupElementCount(id) > 0, name))
                return false;
        return true;
    };
    return checkLines(*m_context.fixedLines) && checkLines(*m_context.movableLines);
}

bool CPreTaskBuild::CheckTimeTables(std::string& error) const
{
    const CPreDiskStoreImpl& disks = *m_context.disks;
    for (const auto& [id, name] : disks.ListFreeGroups())
    {
        (void)name;
        for (int conditionId : disks.GetFreeGroupConditionIds(id))
        {
            const std::vector<double>* table = TimeTableOf(m_context.boundaryConditions->Get(conditionId));
            if (table && table->size() % 2 != 0)
            {
                error = "时间表的数值个数必须成对，无法导出计算任务（条件 " + std::to_string(conditionId) + "）";
                return false;
            }
        }
    }
    return true;
}

// --- 2. materials ---------------------------------------------------------------------------------

void CPreTaskBuild::ApplyMaterials()
{
    for (CPreDisk* disk : m_disks)
    {
        disk->Current.JointFrictionFactor = 0.0;
        ResetWorkingValues(*disk);
        ApplyMaterial(*disk, *m_context.diskMaterials->Find(disk->MaterialId));
    }
    for (CPreFixedLine* line : m_fixedLines)
        ApplyMaterial(*line, *m_context.lineMaterials->Find(line->MaterialId));
    for (CPreMovableLine* line : m_movableLines)
        ApplyMaterial(*line, *m_context.lineMaterials->Find(line->MaterialId));
    for (const auto& entry : m_context.bonds->GetBonds())
    {
        CPreBond& bond = *entry.second;
        const CPreDisk* a = m_disks[static_cast<std::size_t>(DiskIndex(bond.FirstDiskId))];
        const CPreDisk* b = m_disks[static_cast<std::size_t>(DiskIndex(bond.SecondDiskId))];
        ApplyMaterial(bond, *m_context.bondMaterials->Find(bond.MaterialId), a->Current.Radius, b->Current.Radius);
    }
    for (CPreBolt* bolt : m_bolts)
        ApplyMaterial(*bolt, *m_context.boltMaterials->Find(bolt->MaterialId));
}

// --- 3. conditions --------------------------------------------------------------------------------

void CPreTaskBuild::ApplyConditions()
{
    CPreDiskStoreImpl& diskStore = *m_context.disks;
    for (const auto& [groupId, groupName] : diskStore.ListFreeGroups())
    {
        const std::vector<CPreDisk*> members = diskStore.GetDisksOfFreeGroup(groupId);
        if (members.empty())
            continue;
        for (int conditionId : diskStore.GetFreeGroupConditionIds(groupId))
            if (const CBoundaryConditionBase* condition = m_context.boundaryConditions->Get(conditionId))
            {
                m_listedConditions.insert(conditionId);
                ApplyCondition(conditionId, *condition, groupName, members);
            }
    }
}

void CPreTaskBuild::ApplyCondition(int conditionId, const CBoundaryConditionBase& condition,
                                   const std::string& groupName, const std::vector<CPreDisk*>& members)
{
    const std::vector<double> v = condition.GetValues();
    const double share = condition.GetAverage() ? 1.0 / static_cast<double>(members.size()) : 1.0;
    switch (condition.GetKind())
    {
    case EConditionKind::InitDiskDiskContact: {
        const bool clear = static_cast<const CBCInitDiskDiskContact&>(condition).GetClearFlag();
        for (CPreDisk* d : members)
            m_inD0[static_cast<std::size_t>(DiskIndex(d->Id))] = clear ? 1 : 0;
        break;
    }
    case EConditionKind::InitDiskFixedLineContact:
        if (auto lines = MembersOfGroups(*m_context.fixedLines, condition.GetGroupIds()); !lines.empty())
            m_fixedRequests.emplace_back(members, std::move(lines));
        break;
    case EConditionKind::InitDiskMoveLineContact:
        if (auto lines = MembersOfGroups(*m_context.movableLines, condition.GetGroupIds()); !lines.empty())
            m_movableRequests.emplace_back(members, std::move(lines));
        break;
    case EConditionKind::NonInterlockingJointModel: MarkJointGroups(condition.GetGroupIds(), groupName, members); break;
    case EConditionKind::InitDisplacement:
        SetValues(members, {{&CPreDiskData::InitDisplacementX, v[0]}, {&CPreDiskData::InitDisplacementY, v[1]}});
        break;
    case EConditionKind::InitVelocity:
        SetValues(members, {{&CPreDiskData::InitVelocityX, v[0]},
                            {&CPreDiskData::InitVelocityY, v[1]},
                            {&CPreDiskData::InitRotationalVelocity, v[2]}});
        break;
    case EConditionKind::InitLoad:
        AddValues(members,
                  {{&CPreDiskData::InitPointLoadX, v[0] * share}, {&CPreDiskData::InitPointLoadY, v[1] * share}});
        break;
    case EConditionKind::GravityField:
        SetValues(members, {{&CPreDiskData::GravityX, v[0]}, {&CPreDiskData::GravityY, v[1]}});
        break;
    case EConditionKind::ConstantLoad:
        AddValues(members,
                  {{&CPreDiskData::ConstantLoadX, v[0] * share}, {&CPreDiskData::ConstantLoadY, v[1] * share}});
        break;
    case EConditionKind::ConstantDistributionLoad: ApplyDistributedLoad(v, members); break;
    case EConditionKind::PointDisplacementConstraint:
        // The springs' modulus is twice the condition's value.
        SetValues(members, {{&CPreDiskData::PointConstraintX, v[0]},
                            {&CPreDiskData::PointConstraintY, v[1]},
                            {&CPreDiskData::PointConstraintStiffness, 2.0 * v[2]}});
        break;
    case EConditionKind::DirectionalDisplacementConstraint:
        SetValues(members, {{&CPreDiskData::ConstraintDirectionX, v[0]},
                            {&CPreDiskData::ConstraintDirectionY, v[1]},
                            {&CPreDiskData::ConstraintDisplacement, v[2]},
                            {&CPreDiskData::ConstraintStiffness, 2.0 * v[3]}});
        break;
    case EConditionKind::TimeDependentLoad:
    case EConditionKind::TimeDependentVelocity:
        for (CPreDisk* d : members)
            m_timedDisks[conditionId].insert(DiskIndex(d->Id));
        break;
    case EConditionKind::NonReflectingBoundary:
        SetValues(members, {{&CPreDiskData::WaveVelocityX, v[0]}, {&CPreDiskData::WaveVelocityY, v[1]}});
        break;
    }
}

// Marks the free group's disks beside the joints of the listed joint groups (one marking over all
// of them, so that a joint's side code is its position in that list). A joint that marks no disk
// leaves the task as if it were not there, so each joint group with such joints gets a notice with
// its name, the free group's and, when some of them are wider than twice the group's smallest
// radius (which the marking skips), that limit in mm.
void CPreTaskBuild::MarkJointGroups(const std::vector<int>& jointGroupIds, const std::string& groupName,
                                    const std::vector<CPreDisk*>& members)
{
    const CPreJointStoreImpl& store = *m_context.joints;
    const std::vector<CPreJoint*> joints = MembersOfGroups(store, jointGroupIds);
    if (joints.empty())
        return;
    const std::vector<std::size_t> marked = PreContactDetection::MarkJointSides(members, joints, &m_jointMarked);
    double rmin = members.front()->Current.Radius;
    for (const CPreDisk* d : members)
        rmin = std::min(rmin, d->Current.Radius);
    std::size_t at = 0;
    for (int jointGroup : jointGroupIds)
    {
        const std::vector<CPreJoint*> own = store.GetGroupMembers(jointGroup);
        std::size_t none = 0, wide = 0;
        for (const CPreJoint* joint : own)
            if (marked[at++] == 0)
            {
                ++none;
                wide += joint->JointWidth > 2.0 * rmin ? 1 : 0;
            }
        if (none > 0)
            m_notices.push_back(UnmarkingJointsNotice(JointGroupName(store, jointGroup), groupName, none, own.size(),
                                                      wide, 2000.0 * rmin));
    }
}

// A load from a begin point to an end point, growing linearly from the begin load to the end
// load (v: begin load, end load, direction x, y, begin point x, y, end point x, y). The segment is
// cut into bins of one largest diameter; each bin's share goes in equal parts to the disks within
// two largest radii of the segment whose projection falls in it.
void CPreTaskBuild::ApplyDistributedLoad(const std::vector<double>& v, const std::vector<CPreDisk*>& members) const
{
    const double bx = v[4], by = v[5], ex = v[6], ey = v[7];
    const double length = std::hypot(ex - bx, ey - by);
    double rmax = 0.0;
    for (CPreDisk* d : members)
        rmax = std::max(rmax, d->Current.Radius);
    if (!(length > 0.0) || !(rmax > 0.0) || !std::isfinite(length))
        return;
    const double ux = (ex - bx) / length, uy = (ey - by) / length;
    std::vector<std::pair<double, CPreDisk*>> candidates;
    for (CPreDisk* d : members)
    {
        const double rx = d->Current.X - bx, ry = d->Current.Y - by;
        const double s = rx * ux + ry * uy;
        const double off = std::fabs(rx * uy - ry * ux);
        if (off <= 2.0 * rmax && s >= 0.0 && s <= length)
            candidates.emplace_back(s, d);
    }
    if (candidates.empty())
        return;
    const double bins = std::min(std::floor(length / (2.0 * rmax)), kMaxLoadBins);
    if (!(bins >= 1.0))
        return;
    const int m = static_cast<int>(bins);
    const double h = length / m;
    // Only the bins that receive a disk are kept, so a fine binning of a long load costs nothing
    // beyond its disks.
    std::map<int, std::vector<CPreDisk*>> binned;
    for (const auto& [s, d] : candidates)
    {
        // The first bin whose end reaches s; rounding never pushes a disk past the last.
        int b = static_cast<int>(std::clamp(std::ceil(s / h), 1.0, bins));
        while (b > 1 && s <= (b - 1) * h)
            --b;
        while (b < m && s > b * h)
            ++b;
        binned[b].push_back(d);
    }
    for (const auto& [b, bin] : binned)
    {
        const double f = ((b - 0.5) * h * (v[1] - v[0]) / length + v[0]) * h / static_cast<double>(bin.size());
        for (CPreDisk* d : bin)
            d->Current.ConstantLoadX += f * v[2], d->Current.ConstantLoadY += f * v[3];
    }
}

// --- 4. contacts ----------------------------------------------------------------------------------

void CPreTaskBuild::CollectContacts()
{
    m_lists.assign(m_disks.size(), CDiskLists{});
    AddFoundContacts();
    AddStoredContacts();
}

void CPreTaskBuild::AddDiskDiskContact(int p, int q, const CPreDiskDiskContact& contact)
{
    if (q < p)
        std::swap(p, q);
    if (!m_lists[static_cast<std::size_t>(p)].diskPartners.insert(q).second)
        return;
    CPreDiskDiskContact record = contact;
    record.SecondDiskId = q;
    record.JointFlag = JointFlag(m_disks[static_cast<std::size_t>(p)]->Current,
                                 m_disks[static_cast<std::size_t>(q)]->Current, record.Distance);
    m_lists[static_cast<std::size_t>(p)].diskDisk.push_back(std::move(record));
}

// Disk-disk contacts among the disks cleared for detection (bonded pairs carry none); then each
// line condition pairs its own disks with its own lines only.
void CPreTaskBuild::AddFoundContacts()
{
    std::vector<CPreDisk*> d0;
    for (std::size_t i = 0; i < m_disks.size(); ++i)
        if (m_inD0[i])
            d0.push_back(m_disks[i]);
    for (auto& found : PreContactDetection::FindDiskDiskContacts(d0))
        if (!m_context.bonds->FindBond(MakeBondKey(found->FirstDisk->Id, found->SecondDisk->Id)))
            AddDiskDiskContact(DiskIndex(found->FirstDisk->Id), DiskIndex(found->SecondDisk->Id), *found);
    for (const auto& [members, lines] : m_fixedRequests)
        for (auto& found : PreContactDetection::FindDiskFixedLineContacts(members, lines))
        {
            CDiskLists& lists = m_lists[static_cast<std::size_t>(DiskIndex(found->Disk->Id))];
            AddLineContact(lists.fixedLines, lists.fixedLine, m_fixedIndex.at(found->Line->Id), *found);
        }
    for (const auto& [members, lines] : m_movableRequests)
        for (auto& found : PreContactDetection::FindDiskMovableLineContacts(members, lines))
        {
            CDiskLists& lists = m_lists[static_cast<std::size_t>(DiskIndex(found->Disk->Id))];
            AddLineContact(lists.movableLines, lists.movableLine, m_movableIndex.at(found->Line->Id), *found);
        }
}

// Stored contacts follow the found ones: each unordered pair once, under its lower index; none
// for disks whose contacts are found afresh, nor for bonded pairs.
void CPreTaskBuild::AddStoredContacts()
{
    const CPreContactStore& stored = *m_context.initialContacts;
    const auto inD0 = [&](int index) { return m_inD0[static_cast<std::size_t>(index)] != 0; };
    for (const CPreDiskDiskContact* c : stored.GetDiskDiskContacts())
    {
        if (!c->FirstDisk || !c->SecondDisk)
            continue;
        const auto a = m_diskIndex.find(c->FirstDisk->Id), b = m_diskIndex.find(c->SecondDisk->Id);
        if (a == m_diskIndex.end() || b == m_diskIndex.end() || a->second == b->second)
            continue;
        if (inD0(a->second) || inD0(b->second) ||
            m_context.bonds->FindBond(MakeBondKey(c->FirstDisk->Id, c->SecondDisk->Id)))
            continue;
        AddDiskDiskContact(a->second, b->second, *c);
    }
    const auto addStored = [&](const auto& contacts, const std::unordered_map<int, int>& lineIndex, auto listedLines,
                               auto list) {
        for (const auto* c : contacts)
            if (c->Disk && c->Line && m_diskIndex.count(c->Disk->Id) && lineIndex.count(c->Line->Id))
            {
                CDiskLists& lists = m_lists[static_cast<std::size_t>(DiskIndex(c->Disk->Id))];
                AddLineContact(lists.*listedLines, lists.*list, lineIndex.at(c->Line->Id), *c);
            }
    };
    addStored(stored.GetDiskFixedLineContacts(), m_fixedIndex, &CDiskLists::fixedLines, &CDiskLists::fixedLine);
    addStored(stored.GetDiskMovableLineContacts(), m_movableIndex, &CDiskLists::movableLines, &CDiskLists::movableLine);
}

// --- 5. static runs -------------------------------------------------------------------------------

void CPreTaskBuild::ClearInitialVelocities()
{
    for (CPreDisk* d : m_disks)
        d->Current.InitVelocityX = d->Current.InitVelocityY = d->Current.InitRotationalVelocity = 0.0;
}
