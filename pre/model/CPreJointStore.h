// CPreJointStore: the model's joints in named groups. Joints carry their own parameters (width,
// friction factor, Young's modulus); their groups have no material.
//
// The line-element store design (CPreLineElementStoreImpl) with: an unknown group id puts a new
// joint into the group "默认分组"; merging moves the joints with their parameters unchanged;
// moving joints into a group gives the whole group one set of parameters (see
// MoveJointsToGroup). Joints have no initial contacts.
#pragma once

#include "CPreJoint.h"
#include "CPreLineElementStore.h"

#include <vector>

class CPreJointStoreImpl;
struct CPreModelContext;

class CPreJointStore : public CPreLineElementStore<CPreJointStoreImpl, CPreJoint>
{
public:
    using Impl = CPreJointStoreImpl;

    explicit CPreJointStore(CPreModelContext* context);
    ~CPreJointStore();

    // The new joint's id, in "默认分组" when the group is unknown; -1 for a zero-length or
    // non-finite segment.
    int AddJoint(double x1, double y1, double x2, double y2, int groupId);
    // -1 for an unknown group.
    int AddJointToGroup(double x1, double y1, double x2, double y2, int groupId);
    void DeleteJoints(const std::vector<int>& ids);
    int GetJointCount() const;
    std::vector<CPreJoint*> GetJointsOfGroup(int groupId) const;
    int GetGroupJointCount(int groupId) const;
    std::vector<int> GetSelectedJointIds(int groupId) const;
    // Moves the joints, then gives the whole group the parameters of the target's first joint
    // (lowest id) before the move, or, when the target was empty, those of the last moved joint.
    // Nothing for an empty list, an unknown target or when no joint moved.
    bool MoveJointsToGroup(const std::vector<int>& ids, int targetGroupId);
    // Sets the three parameters of every joint of the group; false for an unknown group.
    bool SetGroupProperties(int groupId, double youngModulus, double frictionFactor, double jointWidth);
};
