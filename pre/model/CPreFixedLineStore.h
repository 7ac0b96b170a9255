// CPreFixedLineStore: the model's fixed lines in named groups, each group with a line material.
//
// The line-element store design (CPreLineElementStoreImpl) with: no default group (an unknown
// group id answers -1), and deleting a line, one by one or with its group, also removes its
// initial contacts from the model's contact store. Merging applies the target's material to the
// whole target; moving lines unifies the material as bolts do.
#pragma once

#include "CPreFixedLine.h"
#include "CPreLineElementStore.h"

#include <vector>

class CPreFixedLineStoreImpl;
struct CPreModelContext;

class CPreFixedLineStore : public CPreLineElementStore<CPreFixedLineStoreImpl, CPreFixedLine>
{
public:
    using Impl = CPreFixedLineStoreImpl;

    explicit CPreFixedLineStore(CPreModelContext* context);
    ~CPreFixedLineStore();

    // The new line's id; -1 for an unknown group or a zero-length or non-finite segment.
    int AddFixedLine(double x1, double y1, double x2, double y2, int groupId);
    int AddFixedLineToGroup(double x1, double y1, double x2, double y2, int groupId);
    // One bulk change: one OnDataChanged per observer afterwards.
    void DeleteFixedLines(const std::vector<int>& ids);
    int GetFixedLineCount() const;
    // Ascending id; the handles stay valid until their line is deleted.
    std::vector<CPreFixedLine*> GetFixedLinesOfGroup(int groupId) const;
    int GetGroupFixedLineCount(int groupId) const;
    std::vector<int> GetSelectedFixedLineIds(int groupId) const;
    bool MoveFixedLinesToGroup(const std::vector<int>& ids, int targetGroupId);
    bool SetGroupMaterial(int groupId, int materialId);
    // The material of the group's first line; -1 for an empty or unknown group.
    int GetGroupMaterialId(int groupId) const;
};
