// CPreMovableLineStore: the model's movable lines in named groups, each group with a line
// material and one movement mode shared by its lines (see CPreMovableLine for the modes).
//
// The line-element store design (CPreLineElementStoreImpl) with: no default group; deleting a
// line also removes its initial contacts; the group's material is its material entry (not a
// line's). Moving and merging keep a group's motion uniform:
//  - Moving lines into a group that has lines gives the moved lines the motion of the group's
//    first line. Only when start-to-end lines (mode 4) and lines of other modes would end up
//    together does the whole group stop (mode 1, speed 0, direction (1, 0)). Moving into an
//    empty group keeps the moved lines' motion when they share one mode and stops them otherwise.
//  - Merging takes the target's first line's motion, load and time window; a start-to-end group
//    accepts only start-to-end lines. Merging into an empty group moves the lines unchanged.
// Invalid parameters (an interval or a time window that is not positive, non-finite values) are
// refused: the setter answers false and changes nothing.
#pragma once

#include "CPreLineElementStore.h"
#include "CPreMovableLine.h"

#include <vector>

class CPreMovableLineStoreImpl;
struct CPreModelContext;

class CPreMovableLineStore : public CPreLineElementStore<CPreMovableLineStoreImpl, CPreMovableLine>
{
public:
    using Impl = CPreMovableLineStoreImpl;

    explicit CPreMovableLineStore(CPreModelContext* context);
    ~CPreMovableLineStore();

    // The new line's id; -1 for an unknown group or a zero-length or non-finite segment. The line
    // gets the defaults of CPreMovableLine and the group's material, nothing else of the group.
    int AddMovableLine(double x1, double y1, double x2, double y2, int groupId);
    int AddMovableLineToGroup(double x1, double y1, double x2, double y2, int groupId);
    void DeleteMovableLines(const std::vector<int>& ids);
    int GetMovableLineCount() const;
    std::vector<CPreMovableLine*> GetMovableLinesOfGroup(int groupId) const;
    int GetGroupMovableLineCount(int groupId) const;
    std::vector<int> GetSelectedMovableLineIds(int groupId) const;
    bool MoveMovableLinesToGroup(const std::vector<int>& ids, int targetGroupId);
    bool SetGroupMaterial(int groupId, int materialId);
    // The group's material entry; -1 for none.
    int GetGroupMaterialId(int groupId) const;

    // The mode of the group's first line; -1 for an empty or unknown group.
    int GetGroupMoveMode(int groupId) const;
    // Each sets the mode and its slots on every line of the group and derives the velocities;
    // false for an unknown or empty group or refused parameters. Mode 5 also clears the mode
    // load; modes 1 to 3 keep it. None touches ModeFlag.
    bool SetGroupMode1(int groupId, double speed, double directionX, double directionY);
    bool SetGroupMode2(int groupId, double interval, double displacementX, double displacementY);
    bool SetGroupMode3(int groupId, double centreX, double centreY, double angularSpeed, double centreSpeed,
                       double centreDirectionX, double centreDirectionY);
    bool SetGroupMode5(int groupId, double speed, double directionX, double directionY, double normalForce);
    // Moves the window of every mode-4 line of the group (CPreMovableLine::SetMode4Times); lines
    // in other modes are left alone. False unless 0 <= start < end.
    bool SetGroupMode4Times(int groupId, double startTime, double endTime);
    // A mode-4 line, or a load below 1e-10 in both components, gets no load; the others (vx, vy).
    bool SetGroupModeLoad(int groupId, double vx, double vy);
    // False unless 0 <= start < end.
    bool SetGroupTimeRange(int groupId, double startTime, double endTime);
};
