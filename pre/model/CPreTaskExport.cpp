// The solver-task export: checks, material and condition application, contact detection, and the
// ".Sol2" layout written into one stream.
#include "CPreTaskExport.h"

#include "CDataStream.h"
#include "CPreBoltStoreImpl.h"
#include "CPreBondStoreImpl.h"
#include "CPreBoundaryConditionStoreImpl.h"
#include "CPreContactDetection.h"
#include "CPreCrackStoreImpl.h"
#include "CPreDiskStoreImpl.h"
#include "CPreFixedLineStoreImpl.h"
#include "CPreJointStoreImpl.h"
#include "CPreMaterialStoreImpl.h"
#include "CPreModel.h"
#include "CPreMovableLineStoreImpl.h"
#include "FileBytes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace PreTaskExport
{
namespace
{

template <class TMap> std::vector<double> ValuesOf(const TMap& variables)
{
    std::vector<double> values;
    values.reserve(variables.size());
    for (const auto& entry : variables)
        values.push_back(entry.second);
    return values;
}

// Fields 6 to 37 of a disk block, in record order.
template <class F> void ForWorkingFields(CPreDiskData& a, CPreDiskData& b, F f)
{
    f(a.Density, b.Density), f(a.YoungModulus, b.YoungModulus), f(a.FrictionalCoefficient, b.FrictionalCoefficient);
    f(a.VelocityReductionIndex, b.VelocityReductionIndex), f(a.AntiRollingCoefficient, b.AntiRollingCoefficient);
    f(a.Cohesion, b.Cohesion), f(a.InitVelocityX, b.InitVelocityX), f(a.InitVelocityY, b.InitVelocityY);
    f(a.InitRotationalVelocity, b.InitRotationalVelocity), f(a.GravityX, b.GravityX), f(a.GravityY, b.GravityY);
    f(a.InitDisplacementX, b.InitDisplacementX), f(a.InitDisplacementY, b.InitDisplacementY);
    f(a.InitPointLoadX, b.InitPointLoadX), f(a.InitPointLoadY, b.InitPointLoadY);
    f(a.ConstraintDirectionX, b.ConstraintDirectionX), f(a.ConstraintDirectionY, b.ConstraintDirectionY);
    f(a.ConstraintDisplacement, b.ConstraintDisplacement), f(a.ConstraintStiffness, b.ConstraintStiffness);
    f(a.PointConstraintX, b.PointConstraintX), f(a.PointConstraintY, b.PointConstraintY);
    f(a.PointConstraintStiffness, b.PointConstraintStiffness), f(a.WaveVelocityX, b.WaveVelocityX);
    f(a.WaveVelocityY, b.WaveVelocityY), f(a.ConstantLoadX, b.ConstantLoadX), f(a.ConstantLoadY, b.ConstantLoadY);
    f(a.JointNormalX, b.JointNormalX), f(a.JointNormalY, b.JointNormalY), f(a.JointOffset, b.JointOffset);
    f(a.JointFrictionFactor, b.JointFrictionFactor), f(a.JointYoungModulus, b.JointYoungModulus);
}

} // namespace

void ResetWorkingValues(CPreDisk& disk)
{
    ForWorkingFields(disk.Current, disk.Stored, [](double& current, double& stored) { current = stored; });
    disk.Current.JointSideCode = disk.Stored.JointSideCode;
}

void StoreWorkingValues(CPreDisk& disk)
{
    ForWorkingFields(disk.Current, disk.Stored, [](double& current, double& stored) {
        stored = current;
        current = 0.0;
    });
    disk.Stored.JointSideCode = disk.Current.JointSideCode;
    disk.Current.JointSideCode = 0;
}

void ApplyMaterial(CPreDisk& disk, const CPreDiskMaterial& m)
{
    CPreDiskData& d = disk.Current;
    d.CustomValues = ValuesOf(m.CustomVariables);
    d.Density = m.Density;
    d.YoungModulus = m.YoungModulus;
    d.FrictionalCoefficient = m.FrictionalCoefficient;
    d.VelocityReductionIndex = m.VelocityReductionIndex;
    d.AntiRollingCoefficient = m.AntiRollingCoefficient;
    d.Cohesion = m.Cohesion;
}

template <class TLine> static void ApplyLineMaterial(TLine& line, const CPreLineMaterial& m)
{
    line.CustomValues = ValuesOf(m.CustomVariables);
    line.LineParameters[2] = m.YoungModulus;
    line.LineParameters[3] = m.FrictionalCoefficient;
    line.LineParameters[4] = m.VelocityReductionIndex;
    line.LineParameters[5] = m.AntiRollingCoefficient;
}

void ApplyMaterial(CPreFixedLine& line, const CPreLineMaterial& m) { ApplyLineMaterial(line, m); }
void ApplyMaterial(CPreMovableLine& line, const CPreLineMaterial& m) { ApplyLineMaterial(line, m); }

void ApplyMaterial(CPreBond& bond, const CPreBondMaterial& m, double r1, double r2)
{
    const double f = std::sqrt(r1 * r2) / bond.Length;
    bond.BondType = m.BondType;
    bond.NormalStiffness = f * m.Stiffness;
    bond.ShearStiffness = m.BondType == 0 ? f * m.Stiffness / (m.PoissonRatio + 1.0) : bond.NormalStiffness * 0.8;
    bond.BondCBB = m.BondCBB;
    bond.TensileStrength = m.TensileStrength;
    bond.InternalFrictionAngle = m.InternalFrictionAngle;
    bond.Cohesion = m.Cohesion;
    bond.VelocityReductionIndex = m.VelocityReductionIndex;
    bond.CustomValues = ValuesOf(m.CustomVariables);
}

void ApplyMaterial(CPreBolt& bolt, const CPreBoltMaterial& m)
{
    bolt.CustomValues = ValuesOf(m.CustomVariables);
    bolt.BoltType = m.BoltType;
    bolt.Diameter = m.Diameter;
    bolt.YoungModulus = m.YoungModulus;
    bolt.PoissonRatio = m.PoissonRatio;
    bolt.YieldStrength = m.YieldStrength;
    bolt.TensileStrength = m.TensileStrength;
    bolt.UltimateElongation = m.UltimateElongation;
    bolt.Prestress = m.Prestress;
    bolt.VelocityReductionIndex = m.VelocityReductionIndex;
}

} // namespace PreTaskExport

namespace
{

using namespace PreTaskExport;

constexpr const char* kSolverVersion = "KELMORATH.2D-Solver V1.1";
constexpr const char* kPreVersion = "KELMORATH.2D-Pre V1.1";
// More bins than this are never useful; it also keeps the bin count a valid integer.
constexpr double kMaxLoadBins = 1e9;

void WriteValues(CDataStream& s, const std::vector<double>& values)
{
    s.WriteInt32(static_cast<int>(values.size()));
    for (double v : values)
        s.WriteDouble(v);
}

// The materials an export uses, in ascending id; index = position.
struct CUsedMaterials
{
    std::set<int> ids;
    int IndexOf(int id) const
    {
        const auto it = ids.find(id);
        return it == ids.end() ? -1 : static_cast<int>(std::distance(ids.begin(), it));
    }
};

// The contacts one disk carries in the task.
struct CDiskLists
{
    std::vector<CPreDiskDiskContact> diskDisk;
    std::vector<CPreDiskFixedLineContact> fixedLine;
    std::vector<CPreDiskMovableLineContact> movableLine;
    std::unordered_set<int> diskPartners;
    std::unordered_set<int> fixedLines;
    std::unordered_set<int> movableLines;
};

int JointFlag(const CPreDiskData& p, const CPreDiskData& q, double& distance)
{
    if (p.JointSideCode == 0)
        return 0;
    if (p.JointSideCode == -1)
        return q.JointSideCode != 0 ? -1 : 0;
    if (q.JointSideCode == -1)
        return -1;
    if (q.JointSideCode == -p.JointSideCode && p.JointNormalX * q.JointNormalX + p.JointNormalY * q.JointNormalY < -0.999)
    {
        distance = p.JointOffset + q.JointOffset;
        return 1;
    }
    return 0;
}

void WriteDisk(CDataStream& s, const CPreDiskData& d)
{
    s.WriteInt32(d.MaterialGroupId);
    s.WriteInt32(1);
    for (double v : {d.X, d.Y, d.Radius, d.Density, d.YoungModulus, d.FrictionalCoefficient, d.VelocityReductionIndex,
                     d.AntiRollingCoefficient, d.Cohesion, d.InitVelocityX, d.InitVelocityY, d.InitRotationalVelocity,
                     d.GravityX, d.GravityY, d.InitDisplacementX, d.InitDisplacementY, d.InitPointLoadX, d.InitPointLoadY,
                     d.ConstraintDirectionX, d.ConstraintDirectionY, d.ConstraintDisplacement, d.ConstraintStiffness,
                     d.PointConstraintX, d.PointConstraintY, d.PointConstraintStiffness, d.WaveVelocityX,
                     d.WaveVelocityY, d.ConstantLoadX, d.ConstantLoadY})
        s.WriteDouble(v);
    s.WriteInt32(d.JointSideCode);
    for (double v : {d.JointNormalX, d.JointNormalY, d.JointOffset, d.JointFrictionFactor, d.JointYoungModulus})
        s.WriteDouble(v);
    WriteValues(s, d.CustomValues);
}

template <class TLine> void WriteLineValues(CDataStream& s, const TLine& l)
{
    s.WriteInt32(l.GroupId);
    s.WriteInt32(1);
    // Slots 0 and 1 carry the segment's direction (X2 - X1, Y2 - Y1): the solver places a
    // contact point along the line with them.
    for (double v : {l.X1, l.Y1, l.X2, l.Y2, l.NormalX, l.NormalY, l.Offset, l.Length, l.X2 - l.X1, l.Y2 - l.Y1,
                     l.LineParameters[2], l.LineParameters[3], l.LineParameters[4], l.LineParameters[5]})
        s.WriteDouble(v);
}

} // namespace

bool CPreModel::BuildSolverTask(const CPreDiskDDASolverSettings& settings, CDataStream& task, std::string& error)
{
    CPreDiskStoreImpl& diskStore = *m_disks.GetImpl();
    CPreBondStoreImpl& bondStore = *m_bonds.GetImpl();
    CPreFixedLineStoreImpl& fixedStore = *m_fixedLines.GetImpl();
    CPreMovableLineStoreImpl& movableStore = *m_movableLines.GetImpl();
    CPreBoltStoreImpl& boltStore = *m_bolts.GetImpl();
    CPreBoundaryConditionStoreImpl& conditions = *m_boundaryConditions.GetImpl();
    const auto& diskMaterials = *m_diskMaterials.GetImpl();
    const auto& lineMaterials = *m_lineMaterials.GetImpl();
    const auto& bondMaterials = *m_bondMaterials.GetImpl();
    const auto& boltMaterials = *m_boltMaterials.GetImpl();

    // --- checks, before anything changes ------------------------------------------------------
    std::vector<CPreDisk*> disks;
    disks.reserve(diskStore.GetDisks().size());
    std::unordered_map<int, int> diskIndex;
    diskIndex.reserve(diskStore.GetDisks().size());
    CUsedMaterials usedDisk, usedLine, usedBond, usedBolt;
    for (const auto& entry : diskStore.GetDisks())
    {
        CPreDisk* disk = entry.second.get();
        if (!diskMaterials.HasMaterial(disk->MaterialId))
        {
            error = "圆盘的材料不存在，无法导出计算任务（圆盘 " + std::to_string(disk->Id) + "）";
            return false;
        }
        usedDisk.ids.insert(disk->MaterialId);
        diskIndex.emplace(disk->Id, static_cast<int>(disks.size()));
        disks.push_back(disk);
    }
    const std::vector<CPreFixedLine*> fixedLines = fixedStore.GetAllElements();
    const std::vector<CPreMovableLine*> movableLines = movableStore.GetAllElements();
    std::unordered_map<int, int> fixedIndex, movableIndex;
    for (std::size_t i = 0; i < fixedLines.size(); ++i)
    {
        if (!lineMaterials.HasMaterial(fixedLines[i]->MaterialId))
        {
            error = "固定线的材料不存在，无法导出计算任务（固定线 " + std::to_string(fixedLines[i]->Id) + "）";
            return false;
        }
        usedLine.ids.insert(fixedLines[i]->MaterialId);
        fixedIndex.emplace(fixedLines[i]->Id, static_cast<int>(i));
    }
    for (std::size_t i = 0; i < movableLines.size(); ++i)
    {
        if (!lineMaterials.HasMaterial(movableLines[i]->MaterialId))
        {
            error = "运动线的材料不存在，无法导出计算任务（运动线 " + std::to_string(movableLines[i]->Id) + "）";
            return false;
        }
        usedLine.ids.insert(movableLines[i]->MaterialId);
        movableIndex.emplace(movableLines[i]->Id, static_cast<int>(i));
    }
    for (const auto& entry : bondStore.GetBonds())
    {
        const CPreBond& bond = *entry.second;
        if (!bondMaterials.HasMaterial(bond.MaterialId))
        {
            error = "粘结单元的材料不存在，无法导出计算任务";
            return false;
        }
        if (!diskIndex.count(bond.FirstDiskId) || !diskIndex.count(bond.SecondDiskId) ||
            bond.FirstDiskId == bond.SecondDiskId || !(bond.Length > 0.0) || !std::isfinite(bond.Length))
        {
            error = "粘结单元内部数据错误，无法导出计算任务";
            return false;
        }
        usedBond.ids.insert(bond.MaterialId);
    }
    const std::vector<CPreBolt*> bolts = boltStore.GetAllElements();
    for (CPreBolt* bolt : bolts)
    {
        if (!boltMaterials.HasMaterial(bolt->MaterialId))
        {
            error = "锚杆的材料不存在，无法导出计算任务（锚杆 " + std::to_string(bolt->Id) + "）";
            return false;
        }
        usedBolt.ids.insert(bolt->MaterialId);
    }
    // Every group that has members must name a material that the task carries; an empty group
    // without one is written with index -1.
    auto groupMaterialIndex = [&](const CUsedMaterials& used, int materialId, bool hasMembers, const std::string& name,
                                  int& index) {
        index = used.IndexOf(materialId);
        if (index < 0 && hasMembers)
        {
            error = "分组“" + name + "”的材料不存在，无法导出计算任务";
            return false;
        }
        return true;
    };
    {
        int index = 0;
        for (const auto& [id, name] : diskStore.ListMaterialGroups())
            if (!groupMaterialIndex(usedDisk, diskStore.GetMaterialGroupMaterialId(id),
                                    diskStore.GetMaterialGroupDiskCount(id) > 0, name, index))
                return false;
        for (const auto& [id, name] : bondStore.ListGroups())
            if (!groupMaterialIndex(usedBond, bondStore.GetGroupMaterialId(id), bondStore.GetGroupBondCount(id) > 0, name,
                                    index))
                return false;
        for (const auto& [id, name] : fixedStore.ListGroups())
            if (!groupMaterialIndex(usedLine, fixedStore.GetGroupMaterialEntry(id), fixedStore.GetGroupElementCount(id) > 0,
                                    name, index))
                return false;
        for (const auto& [id, name] : movableStore.ListGroups())
            if (!groupMaterialIndex(usedLine, movableStore.GetGroupMaterialEntry(id),
                                    movableStore.GetGroupElementCount(id) > 0, name, index))
                return false;
    }
    for (const auto& [id, name] : diskStore.ListFreeGroups())
    {
        (void)name;
        for (int conditionId : diskStore.GetFreeGroupConditionIds(id))
        {
            const auto* timed = dynamic_cast<const CBCTimeTableCondition<12>*>(conditions.Get(conditionId));
            const auto* timedVelocity = dynamic_cast<const CBCTimeTableCondition<13>*>(conditions.Get(conditionId));
            const std::vector<double>* table = timed ? &timed->GetTimeTable() : timedVelocity ? &timedVelocity->GetTimeTable() : nullptr;
            if (table && table->size() % 2 != 0)
            {
                error = "时间表的数值个数必须成对，无法导出计算任务（条件 " + std::to_string(conditionId) + "）";
                return false;
            }
        }
    }

    // --- materials --------------------------------------------------------------------------
    for (CPreDisk* disk : disks)
    {
        disk->Current.JointFrictionFactor = 0.0;
        ResetWorkingValues(*disk);
        ApplyMaterial(*disk, *diskMaterials.Find(disk->MaterialId));
    }
    for (CPreFixedLine* line : fixedLines)
        ApplyMaterial(*line, *lineMaterials.Find(line->MaterialId));
    for (CPreMovableLine* line : movableLines)
        ApplyMaterial(*line, *lineMaterials.Find(line->MaterialId));
    for (const auto& entry : bondStore.GetBonds())
    {
        CPreBond& bond = *entry.second;
        const CPreDisk* a = disks[diskIndex.at(bond.FirstDiskId)];
        const CPreDisk* b = disks[diskIndex.at(bond.SecondDiskId)];
        ApplyMaterial(bond, *bondMaterials.Find(bond.MaterialId), a->Current.Radius, b->Current.Radius);
    }
    for (CPreBolt* bolt : bolts)
        ApplyMaterial(*bolt, *boltMaterials.Find(bolt->MaterialId));

    // --- conditions ---------------------------------------------------------------------------
    std::vector<char> inD0(disks.size(), 0);
    std::set<int> listedConditions;
    std::map<int, std::set<int>> timedDisks; // condition id -> disk indexes
    std::vector<std::pair<std::vector<CPreDisk*>, std::vector<CPreFixedLine*>>> fixedRequests;
    std::vector<std::pair<std::vector<CPreDisk*>, std::vector<CPreMovableLine*>>> movableRequests;
    std::unordered_set<const CPreDisk*> jointMarked;
    CPreJointStoreImpl& jointStore = *m_joints.GetImpl();
    for (const auto& [groupId, groupName] : diskStore.ListFreeGroups())
    {
        (void)groupName;
        const std::vector<CPreDisk*> members = diskStore.GetDisksOfFreeGroup(groupId);
        if (members.empty())
            continue;
        for (int conditionId : diskStore.GetFreeGroupConditionIds(groupId))
        {
            CBoundaryConditionBase* condition = conditions.Get(conditionId);
            if (!condition)
                continue;
            listedConditions.insert(conditionId);
            const std::vector<double> v = condition->GetValues();
            const double share = condition->GetAverage() ? 1.0 / static_cast<double>(members.size()) : 1.0;
            switch (condition->GetTypeId())
            {
            case 0: {
                const bool clear = static_cast<const CBCInitDiskDiskContact*>(condition)->GetClearFlag();
                for (CPreDisk* d : members)
                    inD0[diskIndex.at(d->Id)] = clear ? 1 : 0;
                break;
            }
            case 1: {
                std::vector<CPreFixedLine*> lines;
                for (int lineGroup : condition->GetGroupIds())
                    for (CPreFixedLine* line : fixedStore.GetGroupMembers(lineGroup))
                        lines.push_back(line);
                if (!lines.empty())
                    fixedRequests.emplace_back(members, std::move(lines));
                break;
            }
            case 2: {
                std::vector<CPreMovableLine*> lines;
                for (int lineGroup : condition->GetGroupIds())
                    for (CPreMovableLine* line : movableStore.GetGroupMembers(lineGroup))
                        lines.push_back(line);
                if (!lines.empty())
                    movableRequests.emplace_back(members, std::move(lines));
                break;
            }
            case 3: {
                std::vector<CPreJoint*> joints;
                for (int jointGroup : condition->GetGroupIds())
                    for (CPreJoint* joint : jointStore.GetGroupMembers(jointGroup))
                        joints.push_back(joint);
                if (!joints.empty())
                    PreContactDetection::MarkJointSides(members, joints, &jointMarked);
                break;
            }
            case 4:
                for (CPreDisk* d : members)
                    d->Current.InitDisplacementX = v[0], d->Current.InitDisplacementY = v[1];
                break;
            case 5:
                for (CPreDisk* d : members)
                    d->Current.InitVelocityX = v[0], d->Current.InitVelocityY = v[1], d->Current.InitRotationalVelocity = v[2];
                break;
            case 6:
                for (CPreDisk* d : members)
                    d->Current.InitPointLoadX += v[0] * share, d->Current.InitPointLoadY += v[1] * share;
                break;
            case 7:
                for (CPreDisk* d : members)
                    d->Current.GravityX = v[0], d->Current.GravityY = v[1];
                break;
            case 8:
                for (CPreDisk* d : members)
                    d->Current.ConstantLoadX += v[0] * share, d->Current.ConstantLoadY += v[1] * share;
                break;
            case 9: {
                // Begin load, end load, direction, begin point, end point.
                const double bx = v[4], by = v[5], ex = v[6], ey = v[7];
                const double length = std::hypot(ex - bx, ey - by);
                double rmax = 0.0;
                for (CPreDisk* d : members)
                    rmax = std::max(rmax, d->Current.Radius);
                if (!(length > 0.0) || !(rmax > 0.0) || !std::isfinite(length))
                    break;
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
                    break;
                const double bins = std::min(std::floor(length / (2.0 * rmax)), kMaxLoadBins);
                if (!(bins >= 1.0))
                    break;
                const int m = static_cast<int>(bins);
                const double h = length / m;
                // Only the bins that receive a disk are kept, so a fine binning of a long load
                // costs nothing beyond its disks.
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
                break;
            }
            case 10:
                for (CPreDisk* d : members)
                    d->Current.PointConstraintX = v[0], d->Current.PointConstraintY = v[1],
                    d->Current.PointConstraintStiffness = 2.0 * v[2];
                break;
            case 11:
                for (CPreDisk* d : members)
                    d->Current.ConstraintDirectionX = v[0], d->Current.ConstraintDirectionY = v[1],
                    d->Current.ConstraintDisplacement = v[2], d->Current.ConstraintStiffness = 2.0 * v[3];
                break;
            case 12:
            case 13:
                for (CPreDisk* d : members)
                    timedDisks[conditionId].insert(diskIndex.at(d->Id));
                break;
            case 14:
                for (CPreDisk* d : members)
                    d->Current.WaveVelocityX = v[0], d->Current.WaveVelocityY = v[1];
                break;
            default:
                break;
            }
        }
    }

    // --- contacts -------------------------------------------------------------------------------
    std::vector<CDiskLists> lists(disks.size());
    {
        std::vector<CPreDisk*> d0;
        for (std::size_t i = 0; i < disks.size(); ++i)
            if (inD0[i])
                d0.push_back(disks[i]);
        for (auto& found : PreContactDetection::FindDiskDiskContacts(d0))
        {
            if (bondStore.FindBond(MakeBondKey(found->FirstDisk->Id, found->SecondDisk->Id)))
                continue;
            int p = diskIndex.at(found->FirstDisk->Id), q = diskIndex.at(found->SecondDisk->Id);
            if (q < p)
                std::swap(p, q);
            if (!lists[p].diskPartners.insert(q).second)
                continue;
            CPreDiskDiskContact record = *found;
            record.SecondDiskId = q;
            record.JointFlag = JointFlag(disks[p]->Current, disks[q]->Current, record.Distance);
            lists[p].diskDisk.push_back(std::move(record));
        }
    }
    // Each condition pairs its own disks with its own lines only.
    for (const auto& [members, lines] : fixedRequests)
        for (auto& found : PreContactDetection::FindDiskFixedLineContacts(members, lines))
        {
            const int p = diskIndex.at(found->Disk->Id);
            const int line = fixedIndex.at(found->Line->Id);
            if (!lists[p].fixedLines.insert(line).second)
                continue;
            CPreDiskFixedLineContact record = *found;
            record.LineId = line;
            lists[p].fixedLine.push_back(std::move(record));
        }
    for (const auto& [members, lines] : movableRequests)
        for (auto& found : PreContactDetection::FindDiskMovableLineContacts(members, lines))
        {
            const int p = diskIndex.at(found->Disk->Id);
            const int line = movableIndex.at(found->Line->Id);
            if (!lists[p].movableLines.insert(line).second)
                continue;
            CPreDiskMovableLineContact record = *found;
            record.LineId = line;
            lists[p].movableLine.push_back(std::move(record));
        }
    // Stored contacts follow the found ones: each unordered pair once, under its lower index; none
    // for disks whose contacts are found afresh, nor for bonded pairs.
    const CPreContactStore& stored = GetContactStore();
    for (const CPreDiskDiskContact* c : stored.GetDiskDiskContacts())
    {
        if (!c->FirstDisk || !c->SecondDisk)
            continue;
        const auto a = diskIndex.find(c->FirstDisk->Id), b = diskIndex.find(c->SecondDisk->Id);
        if (a == diskIndex.end() || b == diskIndex.end() || a->second == b->second)
            continue;
        int p = a->second, q = b->second;
        if (q < p)
            std::swap(p, q);
        if (inD0[static_cast<std::size_t>(p)] || inD0[static_cast<std::size_t>(q)] ||
            bondStore.FindBond(MakeBondKey(c->FirstDisk->Id, c->SecondDisk->Id)) || !lists[p].diskPartners.insert(q).second)
            continue;
        CPreDiskDiskContact record = *c;
        record.SecondDiskId = q;
        record.JointFlag = JointFlag(disks[p]->Current, disks[q]->Current, record.Distance);
        lists[p].diskDisk.push_back(std::move(record));
    }
    for (const CPreDiskFixedLineContact* c : stored.GetDiskFixedLineContacts())
    {
        if (!c->Disk || !c->Line || !diskIndex.count(c->Disk->Id) || !fixedIndex.count(c->Line->Id))
            continue;
        const int p = diskIndex.at(c->Disk->Id), line = fixedIndex.at(c->Line->Id);
        if (!lists[p].fixedLines.insert(line).second)
            continue;
        CPreDiskFixedLineContact record = *c;
        record.LineId = line;
        lists[p].fixedLine.push_back(std::move(record));
    }
    for (const CPreDiskMovableLineContact* c : stored.GetDiskMovableLineContacts())
    {
        if (!c->Disk || !c->Line || !diskIndex.count(c->Disk->Id) || !movableIndex.count(c->Line->Id))
            continue;
        const int p = diskIndex.at(c->Disk->Id), line = movableIndex.at(c->Line->Id);
        if (!lists[p].movableLines.insert(line).second)
            continue;
        CPreDiskMovableLineContact record = *c;
        record.LineId = line;
        lists[p].movableLine.push_back(std::move(record));
    }

    if (settings.GetCalculationDynamicGrade() == 1)
        for (CPreDisk* d : disks)
            d->Current.InitVelocityX = d->Current.InitVelocityY = d->Current.InitRotationalVelocity = 0.0;

    // --- the stream -----------------------------------------------------------------------------
    std::unordered_map<int, std::vector<const CPreCrack*>> cracksOfDisk;
    for (const CPreCrack& crack : m_cracks.GetImpl()->GetCracks())
        cracksOfDisk[crack.ElementKey].push_back(&crack);

    CDataStream& s = task;
    s.WriteString(kSolverVersion);
    s.WriteString(kPreVersion);
    s << (HasBasicDataOutput(settings.GetOutputQuantitySet()) ? settings.GetOutputQuantitySet() : std::set<std::string>{});
    s.WriteInt32(static_cast<int>(disks.size()));
    for (std::size_t i = 0; i < disks.size(); ++i)
    {
        const CPreDisk& disk = *disks[i];
        WriteDisk(s, disk.Current);
        const CDiskLists& l = lists[i];
        s.WriteInt32(static_cast<int>(l.diskDisk.size()));
        for (const CPreDiskDiskContact& c : l.diskDisk)
        {
            s.WriteInt32(c.SecondDiskId), s.WriteInt32(c.StateCode), s.WriteInt32(c.JointFlag);
            for (double v : {c.Distance, c.StateValue1, c.StateValue2, c.StateValue3})
                s.WriteDouble(v);
            s.WriteInt32(c.StateInt);
            s.WriteDouble(c.StateValue4), s.WriteDouble(c.StateValue5);
            WriteValues(s, c.ExtraValues);
        }
        s.WriteInt32(static_cast<int>(l.fixedLine.size()));
        for (const CPreDiskFixedLineContact& c : l.fixedLine)
        {
            s.WriteInt32(c.LineId), s.WriteInt32(c.StateCode);
            for (double v : {c.Distance, c.StateValue1, c.StateValue2, c.StateValue3})
                s.WriteDouble(v);
            s.WriteInt32(c.StateInt);
            s.WriteDouble(c.StateValue4);
            WriteValues(s, c.ExtraValues);
        }
        s.WriteInt32(static_cast<int>(l.movableLine.size()));
        for (const CPreDiskMovableLineContact& c : l.movableLine)
        {
            s.WriteInt32(c.LineId);
            s.WriteDouble(c.Distance);
            WriteValues(s, c.ExtraValues);
        }
        std::vector<const CPreBond*> bonds;
        for (const CPreBond* bond : bondStore.GetBondsOfDisk(disk.Id))
            if (bond->FirstDiskId == disk.Id)
                bonds.push_back(bond);
        s.WriteInt32(static_cast<int>(bonds.size()));
        for (const CPreBond* b : bonds)
        {
            s.WriteInt32(diskIndex.at(b->SecondDiskId)), s.WriteInt32(b->BondType);
            s.WriteDouble(b->Length), s.WriteDouble(b->NormalStiffness), s.WriteDouble(b->ShearStiffness);
            s.WriteInt32(b->BondCBB);
            for (double v : {b->TensileStrength, b->InternalFrictionAngle, b->Cohesion, b->VelocityReductionIndex,
                             b->ExtraValue1, b->ExtraValue2, b->ExtraValue3})
                s.WriteDouble(v);
            WriteValues(s, b->CustomValues);
        }
        const auto cracks = cracksOfDisk.find(disk.Id);
        s.WriteInt32(cracks == cracksOfDisk.end() ? 0 : static_cast<int>(cracks->second.size()));
        if (cracks != cracksOfDisk.end())
            for (const CPreCrack* c : cracks->second)
            {
                s.WriteInt32(c->Type);
                s.WriteDouble(c->X1), s.WriteDouble(c->Y1), s.WriteDouble(c->X2), s.WriteDouble(c->Y2);
            }
    }
    s.WriteInt32(static_cast<int>(fixedLines.size()));
    for (const CPreFixedLine* l : fixedLines)
    {
        WriteLineValues(s, *l);
        WriteValues(s, l->CustomValues);
    }
    s.WriteInt32(static_cast<int>(movableLines.size()));
    for (const CPreMovableLine* l : movableLines)
    {
        WriteLineValues(s, *l);
        s.WriteInt32(l->MoveMode);
        s.WriteDouble(l->ModeParameter[0]), s.WriteDouble(l->ModeParameter[1]), s.WriteDouble(l->ModeParameter[2]);
        s.WriteBool(l->ModeFlag);
        s.WriteDouble(l->ModeParameter[3]), s.WriteDouble(l->ModeParameter[4]), s.WriteDouble(l->ModeParameter[5]);
        s.WriteInt32(l->UseModeLoad);
        for (double v : {l->ModeLoadVx, l->ModeLoadVy, l->EndVelocity1X, l->EndVelocity1Y, l->EndVelocity2X,
                         l->EndVelocity2Y, l->StartTime, l->EndTime})
            s.WriteDouble(v);
        WriteValues(s, l->CustomValues);
    }
    s.WriteInt32(static_cast<int>(bolts.size()));
    for (const CPreBolt* b : bolts)
    {
        s.WriteInt32(b->GroupId), s.WriteInt32(b->Selected ? 1 : 0);
        for (double v : {b->X1, b->Y1, b->X2, b->Y2, b->NormalX, b->NormalY, b->Offset, b->Length})
            s.WriteDouble(v);
        s.WriteInt32(b->BoltType);
        for (double v : {b->Diameter, b->YoungModulus, b->PoissonRatio, b->YieldStrength, b->TensileStrength,
                         b->UltimateElongation, b->Prestress, b->VelocityReductionIndex})
            s.WriteDouble(v);
        for (double v : b->ExtraParameters)
            s.WriteDouble(v);
        WriteValues(s, b->CustomValues);
    }
    const std::vector<CPreOldBolt>& oldBolts = boltStore.GetOldBolts();
    s.WriteInt32(static_cast<int>(oldBolts.size()));
    for (const CPreOldBolt& o : oldBolts)
    {
        for (int v : o.IntegerValues)
            s.WriteInt32(v);
        for (double v : o.Parameters)
            s.WriteDouble(v);
        s.WriteInt32(o.PieceMarker);
        for (double v : o.StateValues)
            s.WriteDouble(v);
    }
    s.WriteDouble(settings.GetCPLIT());
    for (int type : {12, 13})
    {
        std::vector<std::pair<const CBoundaryConditionBase*, const std::set<int>*>> entries;
        for (const auto& [conditionId, members] : timedDisks)
            if (const CBoundaryConditionBase* c = conditions.Get(conditionId); c && c->GetTypeId() == type)
                entries.emplace_back(c, &members);
        s.WriteInt32(static_cast<int>(entries.size()));
        for (const auto& [c, members] : entries)
        {
            s.WriteInt32(static_cast<int>(members->size()));
            for (int index : *members)
                s.WriteInt32(index);
            const std::vector<double> v = c->GetValues();
            s.WriteDouble(v[0]), s.WriteDouble(v[1]);
            const std::vector<double>& table = type == 12 ? static_cast<const CBCTimeTableCondition<12>*>(c)->GetTimeTable()
                                                          : static_cast<const CBCTimeTableCondition<13>*>(c)->GetTimeTable();
            const std::size_t pairs = table.size() / 2;
            s.WriteInt32(static_cast<int>(pairs));
            for (std::size_t k = 0; k < 2 * pairs; ++k)
                s.WriteDouble(table[k]);
        }
    }
    s.WriteInt32(settings.GetCalculationDynamicGrade());
    s.WriteInt32(settings.GetCalSpanContMode());
    s.WriteDouble(settings.GetConvergenceValue());
    s.WriteInt32(settings.GetConvergenceMonitoringStep());
    s.WriteDouble(settings.GetTimeStep());
    s.WriteDouble(settings.GetSaveIntervalTime());
    s.WriteInt32(settings.GetUVI());
    for (double v : {settings.GetCAX1(), settings.GetCAY1(), settings.GetCAX2(), settings.GetCAY2(), settings.GetSolverError()})
        s.WriteDouble(v);
    s.WriteInt32(settings.GetFileOutput());
    s.WriteInt32(settings.GetSpecialSetting());
    WriteValues(s, ValuesOf(settings.GetCustomVariables()));

    // --- the nested block -----------------------------------------------------------------------
    CDataStream nested;
    nested.WriteInt32(static_cast<int>(usedDisk.ids.size()));
    for (int id : usedDisk.ids)
        SaveMaterialRecord(nested, *diskMaterials.Find(id));
    nested.WriteInt32(static_cast<int>(usedLine.ids.size()));
    for (int id : usedLine.ids)
        SaveMaterialRecord(nested, *lineMaterials.Find(id));
    nested.WriteInt32(static_cast<int>(usedBond.ids.size()));
    for (int id : usedBond.ids)
        SaveMaterialRecord(nested, *bondMaterials.Find(id));
    nested.WriteInt32(static_cast<int>(usedBolt.ids.size()));
    for (int id : usedBolt.ids)
        SaveMaterialRecord(nested, *boltMaterials.Find(id));
    std::vector<const CBoundaryConditionBase*> listed;
    for (int id : listedConditions)
        if (const CBoundaryConditionBase* c = conditions.Get(id); c && id >= 0 && c->GetTypeId() >= 4)
            listed.push_back(c);
    nested.WriteInt32(static_cast<int>(listed.size()));
    for (const CBoundaryConditionBase* c : listed)
    {
        nested.WriteInt32(c->GetTypeId());
        c->Save(nested);
    }
    const CPreGroupList materialGroups = diskStore.ListMaterialGroups();
    nested.WriteInt32(static_cast<int>(materialGroups.size()));
    for (const auto& [id, name] : materialGroups)
    {
        nested.WriteString(name);
        nested.WriteInt32(usedDisk.IndexOf(diskStore.GetMaterialGroupMaterialId(id)));
        const std::vector<CPreDisk*> members = diskStore.GetDisksOfMaterialGroup(id);
        nested.WriteInt32(static_cast<int>(members.size()));
        for (const CPreDisk* d : members)
            nested.WriteInt32(diskIndex.at(d->Id));
    }
    const CPreGroupList freeGroups = diskStore.ListFreeGroups();
    nested.WriteInt32(static_cast<int>(freeGroups.size()));
    for (const auto& [id, name] : freeGroups)
    {
        nested.WriteString(name);
        const std::vector<CPreDisk*> members = diskStore.GetDisksOfFreeGroup(id);
        nested.WriteInt32(static_cast<int>(members.size()));
        for (const CPreDisk* d : members)
            nested.WriteInt32(diskIndex.at(d->Id));
    }
    const CPreGroupList bondGroups = bondStore.ListGroups();
    nested.WriteInt32(static_cast<int>(bondGroups.size()));
    for (const auto& [id, name] : bondGroups)
    {
        nested.WriteString(name);
        nested.WriteInt32(usedBond.IndexOf(bondStore.GetGroupMaterialId(id)));
        const std::vector<CPreBond*> members = bondStore.GetBondsOfGroup(id);
        nested.WriteInt32(static_cast<int>(2 * members.size()));
        for (const CPreBond* b : members)
            nested.WriteInt32(diskIndex.at(b->FirstDiskId)), nested.WriteInt32(diskIndex.at(b->SecondDiskId));
    }
    auto writeLineGroups = [&](auto& store, const std::unordered_map<int, int>& index) {
        const auto groups = store.ListGroups();
        nested.WriteInt32(static_cast<int>(groups.size()));
        for (const auto& [id, name] : groups)
        {
            nested.WriteString(name);
            nested.WriteInt32(usedLine.IndexOf(store.GetGroupMaterialEntry(id)));
            const auto members = store.GetGroupMembers(id);
            nested.WriteInt32(static_cast<int>(members.size()));
            for (const auto* l : members)
                nested.WriteInt32(index.at(l->Id));
        }
    };
    writeLineGroups(fixedStore, fixedIndex);
    writeLineGroups(movableStore, movableIndex);
    s << nested;
    return true;
}

bool CPreModel::ExportSolverTask(const CPreDiskDDASolverSettings& settings)
{
    std::string error;
    CDataStream task;
    bool built = false;
    try
    {
        built = BuildSolverTask(settings, task, error);
    }
    catch (const std::length_error&)
    {
        error = "计算任务过大，无法导出";
    }
    if (built && !WriteFileAtomically(settings.GetTaskFilePath(), task.Data(), task.Size(), error))
        built = false;
    if (!built)
        ReportError(error.empty() ? "写入输出流失败" : error);
    return built;
}
