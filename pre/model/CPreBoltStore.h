// CPreBoltStore: the model's rock bolts in named groups, each group with a bolt material, and the
// old bolts carried over from a finished calculation.
//
// The line-element store design (CPreLineElementStoreImpl) with: an unknown group id puts a new
// bolt into the group "默认分组"; moving bolts unifies the group's material; merging moves the
// bolts with their own material ids. Old bolts belong to no group, have no id and are never
// selected; the model-file import and the project reader append them.
#pragma once

#include "CPreBolt.h"
#include "CPreLineElementStore.h"

#include <vector>

class CPreBoltStoreImpl;
struct CPreModelContext;

class CPreBoltStore : public CPreLineElementStore<CPreBoltStoreImpl, CPreBolt>
{
public:
    using Impl = CPreBoltStoreImpl;

    explicit CPreBoltStore(CPreModelContext* context);
    ~CPreBoltStore();

    // The new bolt's id, in "默认分组" when the group is unknown; -1 for a zero-length or
    // non-finite segment. The bolt takes the group's material.
    int AddBolt(double x1, double y1, double x2, double y2, int groupId);
    // -1 for an unknown group.
    int AddBoltToGroup(double x1, double y1, double x2, double y2, int groupId);
    void DeleteBolts(const std::vector<int>& ids);
    int GetBoltCount() const;
    std::vector<CPreBolt*> GetBoltsOfGroup(int groupId) const;
    int GetGroupBoltCount(int groupId) const;
    std::vector<int> GetSelectedBoltIds(int groupId) const;
    bool MoveBoltsToGroup(const std::vector<int>& ids, int targetGroupId);
    bool SetGroupMaterial(int groupId, int materialId);
    // The material of the group's first bolt; -1 for an empty or unknown group.
    int GetGroupMaterialId(int groupId) const;

    // The drawing data of the old bolts, five doubles (x1, y1, x2, y2, flag) per drawn piece:
    // one piece for a non-negative piece marker, two for a negative one. Empty without old bolts.
    std::vector<double> GetOldBoltData() const;
    void ClearOldBolts();
    int GetOldBoltCount() const;
};
