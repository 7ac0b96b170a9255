// CPreModel: the model checks run before a solver task is written.
#include "CPreModel.h"

#include "CPreBoltStoreImpl.h"
#include "CPreBondStoreImpl.h"
#include "CPreDiskStoreImpl.h"
#include "CPreFixedLineStoreImpl.h"
#include "CPreMovableLineStoreImpl.h"

#include <cstddef>
#include <string>

namespace
{

// The texts of one kind of group.
struct GroupTexts
{
    // A complete message, whereas the next two are fragments: missingMaterial is put before the
    // group's name, tooFewValues between the material's name and the group's.
    const char* damaged;
    const char* missingMaterial;
    // Null for kinds without a count check.
    const char* tooFewValues;
};

constexpr GroupTexts kFixedLineTexts{"固定线内部数据错误，模型已损坏！", "请为固定线组：",
                                     " 内部材料数量小于固定线组："};
constexpr GroupTexts kMovableLineTexts{"可动线内部数据错误，模型已损坏！", "请为可动线组：",
                                       " 内部材料数量小于可动线组："};
// With null as the last text, CheckGroup skips the column check for bolt groups.
constexpr GroupTexts kBoltTexts{"杆单元内部数据错误，模型已损坏！", "请为杆单元组：", nullptr};
constexpr GroupTexts kDiskTexts{"颗粒内部数据错误，模型已损坏！", "请为颗粒材料组：", " 内部材料数量小于颗粒材料组："};
constexpr GroupTexts kBondTexts{"粘结单元内部数据错误，模型已损坏！", "请为粘结单元组：",
                                " 内部材料数量小于粘结单元组："};

// What is known of one group with at least one member.
struct GroupFacts
{
    // Points to the name in the caller's group list, so it is valid only while that loop iteration
    // runs; null counts as damaged data.
    const std::string* name = nullptr;
    std::size_t memberCount = 0;
    bool membersExist = true;
    bool hasMaterialEntry = true;
    int materialId = -1;
};

// A material with per-element values needs one value per member in its stiffness column and in
// every other column that holds values at all (the solver reads each column it finds).
template <class TMaterial> bool ColumnsCoverGroup(const TMaterial& material, std::size_t memberCount)
{
    // Has to be if constexpr: for a material type without columns the other branch is not
    // instantiated, so such a type need not have the members used there.
    if constexpr (TMaterial::kColumnCount == 0)
        return true;
    else
    {
        // Mode 1 passes whatever the columns hold; in any other mode their sizes are checked.
        if (material.DistributionMode == 1)
            return true;
        // An empty stiffness column fails here, while any other column may be empty. For 5
        // members, stiffness 5 with another column of 0 or 8 passes; another column of 3 fails.
        if (material.Columns[TMaterial::kStiffnessColumn].size() < memberCount)
            return false;
        for (const std::vector<double>& column : material.Columns)
            if (!column.empty() && column.size() < memberCount)
                return false;
        return true;
    }
}

// The message for the group's first problem, or empty when it passes.
template <class TMaterialImpl>
std::string CheckGroup(const GroupFacts& group, const TMaterialImpl& materials, const GroupTexts& texts)
{
    // Comes first because the messages below dereference the name.
    if (!group.membersExist || !group.name || !group.hasMaterialEntry)
        return texts.damaged;
    const auto* material = materials.Find(group.materialId);
    if (!material)
        return texts.missingMaterial + *group.name + " 设置材料!";
    // The null test also protects the concatenation below, which needs a real text.
    if (texts.tooFewValues && !ColumnsCoverGroup(*material, group.memberCount))
        return material->Name + texts.tooFewValues + *group.name + " 的单元数量！";
    return {};
}

// Serves fixed lines, movable lines and bolts, whose stores offer the same group calls; returns
// the first failing group's message in ListGroups order, or an empty string.
template <class TLineImpl, class TMaterialImpl>
std::string CheckLineGroups(const TLineImpl& lines, const TMaterialImpl& materials, const GroupTexts& texts)
{
    // The line stores keep a group's names, members and material entry together, so every
    // group with members is among the named ones.
    for (const auto& [id, name] : lines.ListGroups())
    {
        GroupFacts group;
        group.name = &name;
        group.memberCount = static_cast<std::size_t>(lines.GetGroupElementCount(id));
        // A group without members passes even when it has no material.
        if (group.memberCount == 0)
            continue;
        // The stored count and the list of members come from separate calls; a difference between
        // them is reported as damaged data.
        group.membersExist = lines.GetGroupMembers(id).size() == group.memberCount;
        group.materialId = lines.GetGroupMaterialEntry(id);
        if (std::string message = CheckGroup(group, materials, texts); !message.empty())
            return message;
    }
    return {};
}

std::string CheckDiskGroups(const CPreDiskStoreImpl& disks, const CPreDiskMaterialStoreImpl& materials)
{
    for (const auto& [id, name] : disks.ListMaterialGroups())
    {
        GroupFacts group;
        group.name = &name;
        group.memberCount = static_cast<std::size_t>(disks.GetMaterialGroupDiskCount(id));
        if (group.memberCount == 0)
            continue;
        // Same comparison as for lines: for example, a count of 10 with 9 disks returned makes the
        // group damaged.
        group.membersExist = disks.GetDisksOfMaterialGroup(id).size() == group.memberCount;
        group.materialId = disks.GetMaterialGroupMaterialId(id);
        if (std::string message = CheckGroup(group, materials, kDiskTexts); !message.empty())
            return message;
    }
    return {};
}

std::string CheckBondGroups(const CPreBondStoreImpl& bonds, const CPreBondMaterialStoreImpl& materials)
{
    for (const auto& [id, name] : bonds.ListGroups())
    {
        const CPreBondStoreImpl::KeySet* members = bonds.GroupMembers(id);
        GroupFacts group;
        group.name = &name;
        // A group with no key set is treated like an empty one and skipped.
        group.memberCount = members ? members->size() : 0;
        if (group.memberCount == 0)
            continue;
        // Bonds are looked up key by key instead of comparing sizes; one key without a bond is
        // enough to mark the group damaged.
        for (const std::uint64_t key : *members)
            if (!bonds.FindBond(key))
            {
                group.membersExist = false;
                break;
            }
        group.materialId = bonds.GetGroupMaterialId(id);
        if (std::string message = CheckGroup(group, materials, kBondTexts); !message.empty())
            return message;
    }
    return {};
}

} // namespace

bool CPreModel::CheckModel() const
{
    // Turns a message into a verdict: empty means passed and sends nothing, anything else goes to
    // the given store's observers.
    const auto report = [](CPreStoreImplBase& store, const std::string& message) {
        if (message.empty())
            return true;
        store.NotifyError(-1, message);
        return false;
    };
    const CPreLineMaterialStoreImpl& lineMaterials = *m_lineMaterials.GetImpl();
    // Each check runs inside its own operand of &&, so the first failure stops the later ones from
    // running and at most one error is sent per call. Fixed and movable lines share the line
    // materials; bolts have their own.
    return report(m_fixedLines.ImplBase(), CheckLineGroups(*m_fixedLines.GetImpl(), lineMaterials, kFixedLineTexts)) &&
           report(m_movableLines.ImplBase(),
                  CheckLineGroups(*m_movableLines.GetImpl(), lineMaterials, kMovableLineTexts)) &&
           report(m_bolts.ImplBase(), CheckLineGroups(*m_bolts.GetImpl(), *m_boltMaterials.GetImpl(), kBoltTexts)) &&
           report(m_disks.ImplBase(), CheckDiskGroups(*m_disks.GetImpl(), *m_diskMaterials.GetImpl())) &&
           report(m_bonds.ImplBase(), CheckBondGroups(*m_bonds.GetImpl(), *m_bondMaterials.GetImpl()));
}

bool CPreModel::HasBasicDataOutput(const std::set<std::string>& outputNames)
{
    // The name must match exactly, including case; an empty set gives false.
    return outputNames.count("BasicData") != 0;
}
