// Default names of the groups an import creates: the kind's base text followed by the first
// number from 1 that the store's group names do not hold (BoltGroup1, BoltGroup2, ...).
#pragma once

#include <string>
#include <utility>
#include <vector>

class CPreBoltStoreImpl;
class CPreBondStoreImpl;
class CPreDiskStoreImpl;
class CPreFixedLineStoreImpl;
class CPreJointStoreImpl;
class CPreMovableLineStoreImpl;

namespace PreFormats
{

// base + n for the smallest n >= 1 whose text (byte-wise) is not among the names; names of other
// forms (BoltGroup01) never block a number.
std::string FirstFreeGroupName(const std::string& base, const std::vector<std::pair<int, std::string>>& groups);

} // namespace PreFormats

std::string UniqueBoltGroupName(const CPreBoltStoreImpl& store);
std::string UniqueBondGroupName(const CPreBondStoreImpl& store);
std::string UniqueFixedLineGroupName(const CPreFixedLineStoreImpl& store);
std::string UniqueJointGroupName(const CPreJointStoreImpl& store);
std::string UniqueMovableLineGroupName(const CPreMovableLineStoreImpl& store);
// Consults the material-group names only; a free group of the same name does not block it.
std::string UniqueDiskRegularGroupName(const CPreDiskStoreImpl& store);
