// CPreBoundaryConditionStore: the model's conditions under integer ids.
//
// Ids handed out by Add start at 0 and only grow until the store is cleared or loaded. The ids
// -1 and -2 always hold the two reserved initial disk-disk contact conditions (-1 contacts
// cleared, -2 contacts saved); they cannot be removed. An id that is not present is never an
// error: Get answers null and Remove false. Add and Remove send no notification; the tree item
// that edits a condition redraws itself.
#pragma once

#include "CBoundaryCondition.h"
#include "CPreStoreBase.h"

#include <memory>
#include <vector>

class CPreBoundaryConditionStoreImpl;

class CPreBoundaryConditionStore : public CPreStore<CPreBoundaryConditionStoreImpl>
{
public:
    using Impl = CPreBoundaryConditionStoreImpl;

    // The reserved condition ids, and the id the model tree writes where a group has none.
    static constexpr int kClearContactsId = -1;
    static constexpr int kSaveContactsId = -2;
    static constexpr int kNoCondition = -100;

    // An empty store with the two reserved conditions; next id 0.
    CPreBoundaryConditionStore();
    ~CPreBoundaryConditionStore();

    // Inserts the reserved conditions that are missing (named "BC"; -1 with the clear flag set,
    // -2 with it clear); present ones are left as they are.
    void EnsureReservedConditions();
    // Stores the condition under the next id and returns that id. A null condition is not
    // stored and gives kNoCondition.
    int Add(std::unique_ptr<CBoundaryConditionBase> condition);
    // The condition under the id, or null; the store keeps ownership.
    CBoundaryConditionBase* Get(int id) const;
    // The condition under the id if it is of kind T, else null.
    template <class T> T* GetAs(int id) const { return dynamic_cast<T*>(Get(id)); }
    // Deletes the condition; false for an id that is not present and for the reserved ids.
    bool Remove(int id);
    // Every condition in ascending id order (the reserved ones first).
    std::vector<CBoundaryConditionBase*> GetAll() const;
    std::vector<int> GetAllIds() const;
    // Deletes every condition, the reserved ones included, and resets the next id to 0.
    void Clear();
    int GetNextId() const;
};
