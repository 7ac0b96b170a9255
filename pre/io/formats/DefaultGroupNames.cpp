// Default group names of the imports.
#include "DefaultGroupNames.h"

#include "CPreBoltStoreImpl.h"
#include "CPreBondStoreImpl.h"
#include "CPreDiskStoreImpl.h"
#include "CPreFixedLineStoreImpl.h"
#include "CPreJointStoreImpl.h"
#include "CPreMovableLineStoreImpl.h"

#include <unordered_set>

namespace PreFormats
{

std::string FirstFreeGroupName(const std::string& base, const std::vector<std::pair<int, std::string>>& groups)
{
    // Only names of the form base + digits can block a number, so the set stays small.
    std::unordered_set<std::string> taken;
    for (const auto& group : groups)
    {
        if (group.second.size() > base.size() && group.second.compare(0, base.size(), base) == 0)
            taken.insert(group.second);
    }
    // At most taken.size() + 1 candidates are tried.
    for (unsigned long long n = 1;; ++n)
    {
        std::string name = base + std::to_string(n);
        if (taken.count(name) == 0)
            return name;
    }
}

} // namespace PreFormats

std::string UniqueBoltGroupName(const CPreBoltStoreImpl& store)
{
    return PreFormats::FirstFreeGroupName("BoltGroup", store.ListGroups());
}

std::string UniqueBondGroupName(const CPreBondStoreImpl& store)
{
    return PreFormats::FirstFreeGroupName("BondGroup", store.ListGroups());
}

std::string UniqueFixedLineGroupName(const CPreFixedLineStoreImpl& store)
{
    return PreFormats::FirstFreeGroupName("FixedLineGroup", store.ListGroups());
}

std::string UniqueJointGroupName(const CPreJointStoreImpl& store)
{
    return PreFormats::FirstFreeGroupName("JointGroup", store.ListGroups());
}

std::string UniqueMovableLineGroupName(const CPreMovableLineStoreImpl& store)
{
    return PreFormats::FirstFreeGroupName("MovableLineGroup", store.ListGroups());
}

std::string UniqueDiskRegularGroupName(const CPreDiskStoreImpl& store)
{
    return PreFormats::FirstFreeGroupName("DiskRegularGroup", store.ListMaterialGroups());
}
