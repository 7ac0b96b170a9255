// DiskTreeData: statistics, drawing floats, crack text, free-group conditions and file filters.
#include "DiskTreeData.h"

#include "CBoundaryCondition.h"
#include "CPreBondStoreImpl.h"
#include "CPreBoundaryConditionStore.h"
#include "CPreDiskStoreImpl.h"
#include "CPreFileIORegistry.h"
#include "CPreModel.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cstdio>
#include <numbers>
#include <optional>
#include <unordered_map>

namespace
{
// The initial values a free group's conditions impose: the last condition of each kind in the
// group's list wins.
struct CInitialOverride
{
    // An empty optional means that no condition sets the value, which differs from a condition
    // that sets it to (0, 0): the latter does replace the disk's stored value.
    std::optional<std::pair<double, double>> displacement;
    std::optional<std::pair<double, double>> velocity;
};

// One entry per free group whose conditions set an initial value; usually empty.
class CInitialValues
{
public:
    // Resolves each free group's condition list once, so that Of needs only a hash lookup per
    // group of a disk. The values are copied, so an object built before a change to the groups or
    // conditions does not see that change; build a new one for each computation.
    explicit CInitialValues(const CPreModel& model)
    {
        const CPreDiskStore& disks = model.GetDiskStore();
        const CPreBoundaryConditionStore& conditions = model.GetBoundaryConditionStore();
        for (const auto& [groupId, name] : disks.ListFreeGroups())
        {
            CInitialOverride entry;
            for (const int conditionId : disks.GetFreeGroupConditionIds(groupId))
            {
                // A group's list may name an id the condition store does not hold; such an id is
                // skipped.
                const CBoundaryConditionBase* condition = conditions.Get(conditionId);
                if (condition == nullptr)
                    continue;
                if (condition->GetTypeId() == CBCInitDisplacement::kTypeId)
                    entry.displacement = condition->GetPair();
                else if (condition->GetTypeId() == CBCInitVelocity::kTypeId)
                {
                    const auto triple = condition->GetTriple();
                    // Only the first two components of the triple are used, as the drawing floats
                    // carry a velocity x and y.
                    entry.velocity = std::make_pair(triple[0], triple[1]);
                }
            }
            // Groups that set nothing are left out, which keeps the map empty in the common case
            // and lets Of return early.
            if (entry.displacement || entry.velocity)
                m_overrides.emplace(groupId, entry);
        }
    }

    // Velocity x, y and displacement x, y of the disk.
    std::array<double, 4> Of(const CPreDisk& disk) const
    {
        // The disk's own stored values are the default. They stay wherever none of its free groups
        // overrides them.
        std::array<double, 4> values{disk.Stored.InitVelocityX, disk.Stored.InitVelocityY,
                                     disk.Stored.InitDisplacementX, disk.Stored.InitDisplacementY};
        if (m_overrides.empty())
            return values;
        for (const int groupId : disk.FreeGroups)
        {
            const auto it = m_overrides.find(groupId);
            if (it == m_overrides.end())
                continue;
            // Velocity and displacement are overridden independently: a disk can take its velocity
            // from one group and its displacement from another. When several of its groups set the
            // same value, the one visited last wins.
            if (it->second.velocity)
                values[0] = it->second.velocity->first, values[1] = it->second.velocity->second;
            if (it->second.displacement)
                values[2] = it->second.displacement->first, values[3] = it->second.displacement->second;
        }
        return values;
    }

private:
    std::unordered_map<int, CInitialOverride> m_overrides;
};

// Qt's float text: "%g" with six significant digits.
void AppendFloat(std::string& out, float value)
{
    char buffer[32];
    // Six digits hide the noise of the float: 0.1f gives "0.1" and 1234567.0f gives "1.23457e+06".
    const int n = std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    // snprintf returns a negative number on failure, in which case nothing is appended. Otherwise
    // it returns the length the full text would need, so the count is capped at what the buffer
    // can hold without its terminating null.
    if (n > 0)
        out.append(buffer, static_cast<std::size_t>(std::min<int>(n, sizeof buffer - 1)));
}

// Each crack gives type, x1, y1, x2, y2, with a space before the line break as well: type 2 from
// (0, 0) to (1.5, 0.25) becomes "2 0 0 1.5 0.25 " and a newline.
void AppendCrackLines(std::string& out, const std::vector<CPreCrack>& cracks)
{
    for (const CPreCrack& crack : cracks)
    {
        out += std::to_string(CPreCrack::GetType(&crack));
        for (const float value :
             {CPreCrack::GetX1(&crack), CPreCrack::GetY1(&crack), CPreCrack::GetX2(&crack), CPreCrack::GetY2(&crack)})
        {
            out += ' ';
            AppendFloat(out, value);
        }
        out += " \n";
    }
}
} // namespace

namespace
{
bool IsMember(const CPreDisk& disk, bool freeGroup, int groupId)
{
    // A disk has exactly one material group id but may be in several free groups, hence the set
    // lookup for one and the comparison for the other.
    return freeGroup ? disk.FreeGroups.count(groupId) != 0 : disk.Current.MaterialGroupId == groupId;
}

// The group's disks in ascending id. A group holding a large share of the store is found by one
// walk over the store's disks, which costs no lookup per member.
std::vector<CPreDisk*> DisksOfGroup(const CPreDiskStoreImpl& store, bool freeGroup, int groupId)
{
    const int members = freeGroup ? store.GetFreeGroupDiskCount(groupId) : store.GetMaterialGroupDiskCount(groupId);
    if (members == 0)
        return {};
    // The walk is chosen once the group holds at least a quarter of the store: with 1000 disks,
    // 200 members (800 < 1000) are looked up and 300 members (1200) are found by walking. The cast
    // comes before the multiplication so that the product cannot overflow an int.
    if (static_cast<std::int64_t>(members) * 4 < store.GetDiskCount())
        return freeGroup ? store.GetDisksOfFreeGroup(groupId) : store.GetDisksOfMaterialGroup(groupId);
    std::vector<CPreDisk*> disks;
    disks.reserve(static_cast<std::size_t>(members));
    // The list holds bare pointers while the store keeps the disks, so it must not be used after
    // the store has dropped any of them.
    for (const auto& [id, disk] : store.GetDisks())
        if (IsMember(*disk, freeGroup, groupId))
            disks.push_back(disk.get());
    return disks;
}
} // namespace

namespace
{
// Shared by the single-group and the several-group computation. It takes the initial values from
// the caller so that one CInitialValues can serve many groups.
CDiskGroupStatistics StatisticsOf(const std::vector<CPreDisk*>& disks, const CInitialValues& initial)
{
    CDiskGroupStatistics stats;
    stats.diskCount = static_cast<int>(disks.size());
    // Returning here keeps the 1e30 start values of the minimum and maximum search out of an empty
    // group's result.
    if (disks.empty())
        return stats;
    double xmin = 1e30, ymin = 1e30, rmin = 1e30, xmax = -1e30, ymax = -1e30, rmax = -1e30, area = 0.0;
    // The size must match what the loop writes through the raw pointer: three floats for position
    // and radius, four initial values and one selection flag, eight per disk. Adding a float to
    // the loop means changing this factor too.
    stats.vertData.resize(static_cast<qsizetype>(disks.size()) * 8);
    float* out = stats.vertData.data();
    for (const CPreDisk* disk : disks)
    {
        const CPreDiskData& d = disk->Current;
        const double r = d.Radius;
        // The box encloses the whole disk and not just its centre: X = 1 with radius 0.5 spans 0.5
        // to 1.5.
        xmin = std::min(xmin, d.X - r);
        xmax = std::max(xmax, d.X + r);
        ymin = std::min(ymin, d.Y - r);
        ymax = std::max(ymax, d.Y + r);
        rmin = std::min(rmin, r);
        rmax = std::max(rmax, r);
        // The areas are simply summed, so where disks overlap the shared part counts once for each
        // disk.
        area += std::numbers::pi * r * r;
        const std::array<double, 4> values = initial.Of(*disk);
        *out++ = static_cast<float>(d.X);
        *out++ = static_cast<float>(d.Y);
        *out++ = static_cast<float>(r);
        for (const double v : values)
            *out++ = static_cast<float>(v);
        *out++ = d.Selected != 0 ? 1.0f : 0.0f;
    }
    stats.xmin = xmin, stats.xmax = xmax, stats.ymin = ymin, stats.ymax = ymax;
    stats.rmin = rmin, stats.rmax = rmax, stats.area = area;
    return stats;
}
} // namespace

CDiskGroupStatistics ComputeDiskGroupStatistics(const CPreModel& model, bool freeGroup, int groupId)
{
    const CPreDiskStoreImpl* store = model.GetDiskStore().GetImpl();
    const std::vector<CPreDisk*> disks = DisksOfGroup(*store, freeGroup, groupId);
    // Checked before CInitialValues is built, so an empty group does not cost a pass over the free
    // groups and their conditions.
    if (disks.empty())
        return {};
    return StatisticsOf(disks, CInitialValues(model));
}

std::vector<CDiskGroupStatistics> ComputeDiskGroupStatistics(const CPreModel& model, bool freeGroup,
                                                             const std::vector<int>& groupIds)
{
    const CPreDiskStoreImpl* store = model.GetDiskStore().GetImpl();
    // A disk in several of the listed groups is counted once for each, so this sum can exceed the
    // number of disks. It only decides which route is taken, not what the result holds.
    std::int64_t members = 0;
    for (const int groupId : groupIds)
        members += freeGroup ? store->GetFreeGroupDiskCount(groupId) : store->GetMaterialGroupDiskCount(groupId);
    std::vector<CDiskGroupStatistics> result;
    result.reserve(groupIds.size());
    if (members == 0)
    {
        // The caller can rely on one result per requested group, so empty groups still get their
        // zeroed entries.
        result.resize(groupIds.size());
        return result;
    }
    const CInitialValues initial(model);
    // The quarter rule of DisksOfGroup is applied to the sum here. Three groups of 100 disks in a
    // store of 1000 would each be looked up alone (400 < 1000), but together they reach 1200 and
    // share one walk. A single group gains nothing from the shared walk and goes through
    // DisksOfGroup, which makes its own choice.
    if (groupIds.size() < 2 || members * 4 < store->GetDiskCount())
    {
        for (const int groupId : groupIds)
            result.push_back(StatisticsOf(DisksOfGroup(*store, freeGroup, groupId), initial));
        return result;
    }
    // One walk over the store, each disk put in the lists of its groups (ascending id kept).
    std::unordered_map<int, std::size_t> slotOf;
    std::vector<std::vector<CPreDisk*>> lists(groupIds.size());
    for (std::size_t k = 0; k < groupIds.size(); ++k)
    {
        // emplace keeps the first entry for a repeated id. For the groups 5, 7, 5 the slots are 5
        // -> 0 and 7 -> 1; the third list stays empty and the third result is computed from slot
        // 0.
        slotOf.emplace(groupIds[k], k);
        lists[k].reserve(static_cast<std::size_t>(freeGroup ? store->GetFreeGroupDiskCount(groupIds[k])
                                                            : store->GetMaterialGroupDiskCount(groupIds[k])));
    }
    for (const auto& [id, disk] : store->GetDisks())
    {
        if (!freeGroup)
        {
            if (const auto it = slotOf.find(disk->Current.MaterialGroupId); it != slotOf.end())
                lists[it->second].push_back(disk.get());
            continue;
        }
        // A disk goes into the list of every requested free group it belongs to, while in the
        // material case above it can enter one list at most.
        for (const int groupId : disk->FreeGroups)
            if (const auto it = slotOf.find(groupId); it != slotOf.end())
                lists[it->second].push_back(disk.get());
    }
    // A group listed twice shares the first slot.
    for (std::size_t k = 0; k < groupIds.size(); ++k)
        result.push_back(StatisticsOf(lists[slotOf.at(groupIds[k])], initial));
    return result;
}

CBondGroupStatistics ComputeBondGroupStatistics(const CPreModel& model, int groupId)
{
    const CPreBondStoreImpl* store = model.GetBondStore().GetImpl();
    CBondGroupStatistics stats;
    // Set before the empty check, so a group without bonds still reports its material.
    stats.materialId = store->GetGroupMaterialId(groupId);
    const std::vector<CPreBond*> bonds = store->GetBondsOfGroup(groupId);
    stats.bondCount = static_cast<int>(bonds.size());
    if (bonds.empty())
        return stats;
    const CInitialValues initial(model);
    double xmin = 1e30, ymin = 1e30, rmin = 1e30, xmax = -1e30, ymax = -1e30, rmax = -1e30, area = 0.0;
    std::vector<int> diskIds;
    diskIds.reserve(bonds.size() * 2);
    // Eleven floats per bond must match the writes below: six for the two disks, four initial
    // values and the selection flag.
    stats.vertData.resize(static_cast<qsizetype>(bonds.size()) * 11);
    float* out = stats.vertData.data();
    for (const CPreBond* bond : bonds)
    {
        // Both end pointers are followed without a check, so each bond must be linked to its two
        // disks before this runs.
        const CPreDiskData& a = bond->FirstDisk->Current;
        const CPreDiskData& b = bond->SecondDisk->Current;
        diskIds.push_back(bond->FirstDiskId);
        diskIds.push_back(bond->SecondDiskId);
        // Unlike the box of a disk group, this one spans the disk centres; the radii do not widen
        // it.
        xmin = std::min({xmin, a.X, b.X});
        xmax = std::max({xmax, a.X, b.X});
        ymin = std::min({ymin, a.Y, b.Y});
        ymax = std::max({ymax, a.Y, b.Y});
        rmin = std::min(rmin, std::min(a.Radius, b.Radius));
        rmax = std::max(rmax, std::max(a.Radius, b.Radius));
        const double diameter = 2.0 * a.Radius;
        area += std::numbers::pi * diameter * diameter;
        const std::array<double, 4> values = initial.Of(*bond->FirstDisk);
        for (const double v : {a.X, a.Y, a.Radius, b.X, b.Y, b.Radius})
            *out++ = static_cast<float>(v);
        for (const double v : values)
            *out++ = static_cast<float>(v);
        *out++ = bond->Selected != 0 ? 1.0f : 0.0f;
    }
    // Neighbouring bonds share disks, so the distinct ids are counted by sorting and dropping
    // repeats: bonds 1-2 and 2-3 give 1, 2, 2, 3 and thus three disks.
    std::sort(diskIds.begin(), diskIds.end());
    stats.diskCount = static_cast<std::uint64_t>(std::unique(diskIds.begin(), diskIds.end()) - diskIds.begin());
    stats.xmin = xmin, stats.xmax = xmax, stats.ymin = ymin, stats.ymax = ymax;
    stats.rmin = rmin, stats.rmax = rmax, stats.area = area;
    return stats;
}

std::vector<int> CollectSelectedDiskIds(const CPreModel& model, const std::vector<int>& materialGroupIds,
                                        const std::vector<int>& freeGroupIds)
{
    const CPreDiskStoreImpl* store = model.GetDiskStore().GetImpl();
    std::vector<int> ids;
    if (materialGroupIds.empty() && freeGroupIds.empty())
        return ids;
    // Disks in several listed groups are counted repeatedly, and unselected ones are included. The
    // sum is only an estimate for choosing between two routes that return the same ids.
    std::int64_t members = 0;
    for (const int groupId : materialGroupIds)
        members += store->GetMaterialGroupDiskCount(groupId);
    for (const int groupId : freeGroupIds)
        members += store->GetFreeGroupDiskCount(groupId);
    if (members * 4 >= store->GetDiskCount())
    {
        // One walk over the store in ascending id: the result needs neither sorting nor merging.
        std::vector<int> material = materialGroupIds;
        // The binary search below needs sorted ids, and the caller's list is const, so a copy is
        // sorted.
        std::sort(material.begin(), material.end());
        for (const auto& [id, disk] : store->GetDisks())
        {
            if (disk->Current.Selected == 0)
                continue;
            bool member = std::binary_search(material.begin(), material.end(), disk->Current.MaterialGroupId);
            // Free groups are asked only when the material group did not match, and the loop stops
            // at the first hit. Each disk is therefore added once, however many listed groups hold
            // it.
            for (std::size_t k = 0; !member && k < freeGroupIds.size(); ++k)
                member = disk->FreeGroups.count(freeGroupIds[k]) != 0;
            if (member)
                ids.push_back(id);
        }
        return ids;
    }
    for (const int groupId : materialGroupIds)
    {
        const std::vector<int> selected = store->GetSelectedDiskIdsOfMaterialGroup(groupId);
        ids.insert(ids.end(), selected.begin(), selected.end());
    }
    for (const int groupId : freeGroupIds)
        for (const CPreDisk* disk : store->GetDisksOfFreeGroup(groupId))
            if (disk->Current.Selected != 0)
                ids.push_back(disk->Id);
    // Each group's list is ascending already; a single group needs no sort.
    if (materialGroupIds.size() + freeGroupIds.size() > 1)
    {
        // The lists of several groups were appended one after another and may overlap, for
        // instance a material group and a free group with common disks. Sorting brings equal ids
        // together, which unique needs in order to drop them.
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    }
    return ids;
}

QList<float> ScaleCrackSegments(const std::vector<CPreCrack>& cracks, double scale)
{
    QList<float> out;
    out.reserve(static_cast<qsizetype>(cracks.size()) * 4);
    for (const CPreCrack& crack : cracks)
    {
        const float x1 = CPreCrack::GetX1(&crack), y1 = CPreCrack::GetY1(&crack);
        const float x2 = CPreCrack::GetX2(&crack), y2 = CPreCrack::GetY2(&crack);
        const float mx = (x1 + x2) * 0.5f;
        const float my = (y1 + y2) * 0.5f;
        // Moves an end point along its distance from the midpoint: x from 2 to 6 has the midpoint
        // 4, and a scale of 1.5 gives 1 and 7. A scale of 0 collapses the crack onto its midpoint.
        // The product is formed in double and rounded to float once at the end.
        const auto scaled = [scale](float c, float m) {
            const float offset = c - m;
            return static_cast<float>(static_cast<double>(m) + static_cast<double>(offset) * scale);
        };
        out << scaled(x1, mx) << scaled(y1, my) << scaled(x2, mx) << scaled(y2, my);
    }
    return out;
}

std::string FormatMicroCrackLines(const std::vector<CPreCrack>& primary, const std::vector<CPreCrack>& shear,
                                  const std::vector<CPreCrack>& tensile)
{
    std::string out;
    // 48 characters per line is only an estimate that saves reallocations; longer lines still fit
    // because the string grows.
    out.reserve((primary.size() + shear.size() + tensile.size()) * 48);
    // The three kinds follow one another without a separator or heading, so only the type at the
    // start of a line tells them apart.
    AppendCrackLines(out, primary);
    AppendCrackLines(out, shear);
    AppendCrackLines(out, tensile);
    return out;
}

CFreeGroupConditions DecodeFreeGroupConditions(const CPreModel& model, int freeGroupId)
{
    CFreeGroupConditions result;
    const CPreBoundaryConditionStore& store = model.GetBoundaryConditionStore();
    for (const int id : model.GetDiskStore().GetFreeGroupConditionIds(freeGroupId))
    {
        const CBoundaryConditionBase* condition = store.Get(id);
        if (condition == nullptr)
            continue;
        // Sorts the ids into the fields that EncodeFreeGroupConditions writes back. If the list
        // holds two conditions of the same dedicated kind, the later one replaces the earlier in
        // the result.
        switch (condition->GetTypeId())
        {
        case CBCInitDiskDiskContact::kTypeId:
            // 1 stands for clearing the contacts and 2 for saving them; 0 remains when the group
            // has no such condition. The type id just matched is what makes the static_cast valid.
            result.saveDiskContact = static_cast<const CBCInitDiskDiskContact*>(condition)->GetClearFlag() ? 1 : 2;
            break;
        case CBCInitDiskFixedLineContact::kTypeId:
            result.fixedLineGroupIds = condition->GetGroupIds();
            result.fixedLineBCId = id;
            break;
        case CBCInitDiskMoveLineContact::kTypeId:
            result.movableLineGroupIds = condition->GetGroupIds();
            result.movableLineBCId = id;
            break;
        case CBCNonInterlockingJointModel::kTypeId:
            result.jointGroupIds = condition->GetGroupIds();
            result.jointBCId = id;
            break;
        // Kinds without a field of their own are kept by id, so that encoding puts them back into
        // the group's list instead of losing them.
        default: result.otherConditionIds.push_back(id); break;
        }
    }
    return result;
}

namespace
{
// Brings one dedicated condition in line with the chosen groups: no groups removes it, a known id
// updates it in place, and otherwise a new one is made. conditionId is read and written, so the
// caller's structure names the right condition for the next call.
template <class TCondition>
void EncodeDedicated(CPreBoundaryConditionStore& store, const std::vector<int>& groupIds, int& conditionId,
                     std::vector<int>& ids)
{
    if (groupIds.empty())
    {
        store.Remove(conditionId);
        // Without this reset the caller would keep the id of a removed condition.
        conditionId = CFreeGroupConditions::kNone;
        return;
    }
    auto* condition = store.GetAs<TCondition>(conditionId);
    if (condition == nullptr)
    {
        auto made = std::make_unique<TCondition>();
        // The pointer is taken before the move, because made is empty once the store has taken
        // ownership.
        condition = made.get();
        conditionId = store.Add(std::move(made));
    }
    condition->SetGroupIds(groupIds);
    ids.push_back(conditionId);
}
} // namespace

void EncodeFreeGroupConditions(CPreModel& model, int freeGroupId, CFreeGroupConditions& conditions)
{
    // The new list starts with the other conditions, followed by the contact choice, the
    // fixed-line, the movable-line and the joint condition. The order may thus differ from the
    // list that was decoded.
    std::vector<int> ids = conditions.otherConditionIds;
    // The contact choice uses one of two fixed ids of the store, so no condition is created for
    // the group. A value of 0 adds nothing.
    if (conditions.saveDiskContact == 1)
        ids.push_back(CPreBoundaryConditionStore::kClearContactsId);
    else if (conditions.saveDiskContact == 2)
        ids.push_back(CPreBoundaryConditionStore::kSaveContactsId);
    CPreBoundaryConditionStore& store = model.GetBoundaryConditionStore();
    EncodeDedicated<CBCInitDiskFixedLineContact>(store, conditions.fixedLineGroupIds, conditions.fixedLineBCId, ids);
    EncodeDedicated<CBCInitDiskMoveLineContact>(store, conditions.movableLineGroupIds, conditions.movableLineBCId, ids);
    EncodeDedicated<CBCNonInterlockingJointModel>(store, conditions.jointGroupIds, conditions.jointBCId, ids);
    // Done last, since new dedicated conditions get their ids only in the calls above.
    model.GetDiskStore().SetFreeGroupConditionIds(freeGroupId, ids);
}

void RemoveDedicatedConditions(CPreModel& model, const CFreeGroupConditions& conditions)
{
    CPreBoundaryConditionStore& store = model.GetBoundaryConditionStore();
    // Only the three conditions owned by the group go. The contact choice and otherConditionIds
    // are left in the store, and the group's own condition list is not changed here. The id check
    // skips kNone, which is negative.
    for (const int id : {conditions.fixedLineBCId, conditions.movableLineBCId, conditions.jointBCId})
        if (id >= 0)
            store.Remove(id);
}

QString MakeDiskImportFilter(const std::vector<std::string>& extensions)
{
    QString filter = QStringLiteral("颗粒文件(");
    QStringList patterns;
    for (const std::string& extension : extensions)
        patterns << QLatin1Char('*') + QString::fromStdString(extension);
    // The first entry combines all patterns, so the user sees every supported file at once; the
    // entries for single extensions follow.
    filter += patterns.join(QLatin1Char(' ')) + QStringLiteral(");;");
    filter += MakeDiskExportFilter(extensions) + QStringLiteral(";;");
    filter.chop(2);
    return filter;
}

QString MakeDiskExportFilter(const std::vector<std::string>& extensions)
{
    QString filter;
    for (const std::string& extension : extensions)
    {
        const QString ext = QString::fromStdString(extension);
        // Extensions are expected with their leading dot; mid(1) drops it for the label, so ".a"
        // gives "a文件(*.a);;".
        filter += ext.mid(1) + QStringLiteral("文件(*") + ext + QStringLiteral(");;");
    }
    // Removes the separator after the last entry. With no extensions the string is empty and stays
    // so.
    filter.chop(2);
    return filter;
}

QString CompleteExportPath(const QString& chosen, const QString& selectedFilter,
                           const std::vector<std::string>& extensions)
{
    // An empty name is passed through so that the caller can still recognise that nothing was
    // chosen. Any existing suffix is kept, even one that differs from the filter: "run.v2" stays
    // as it is.
    if (chosen.isEmpty() || !QFileInfo(chosen).suffix().isEmpty())
        return chosen;
    // Captures the first extension of the entry including its dot, stopping at a space or closing
    // bracket: "b文件(*.b)" gives ".b" and "颗粒文件(*.a *.b)" gives ".a".
    static const QRegularExpression pattern(QStringLiteral("\\(\\*(\\.[^ )]+)"));
    const QRegularExpressionMatch match = pattern.match(selectedFilter);
    if (match.hasMatch())
        return chosen + match.captured(1);
    if (!extensions.empty())
        return chosen + QString::fromStdString(extensions.front());
    return chosen;
}

bool HasListedExtension(const std::filesystem::path& path, const std::vector<std::string>& extensions)
{
    // extension() returns the last suffix with its dot, so the list entries need the dot too;
    // "x.tar.gz" is compared as ".gz".
    const std::string key = CPreFileIORegistry::LowerAscii(path.extension().string());
    // A path without an extension is refused outright, so it cannot match an empty entry in the
    // list.
    if (key.empty())
        return false;
    for (const std::string& extension : extensions)
        if (CPreFileIORegistry::LowerAscii(extension) == key)
            return true;
    return false;
}

void CStoreErrorWatch::OnError(int code, const std::string& text)
{
    (void)code;
    // Texts add up over the object's lifetime and are not cleared, so each watched call needs its
    // own object for HasError to speak of that call alone.
    m_texts.push_back(text);
}
