// CPreBoundaryConditionStoreImpl: the data and the operations behind CPreBoundaryConditionStore.
#pragma once

#include "CBoundaryCondition.h"
#include "CPreStoreBase.h"

#include <map>
#include <memory>
#include <vector>

class CDataStream;

class CPreBoundaryConditionStoreImpl : public CPreStoreImplBase
{
public:
    CPreBoundaryConditionStoreImpl();

    void EnsureReservedConditions();
    int Add(std::unique_ptr<CBoundaryConditionBase> condition);
    CBoundaryConditionBase* Get(int id) const;
    bool Remove(int id);
    std::vector<CBoundaryConditionBase*> GetAll() const;
    std::vector<int> GetAllIds() const;
    void Clear() override;
    // Exchanges the content (elements, groups, counters) with a store of another model; observers
    // and hold flags stay with their stores.
    void SwapContent(CPreBoundaryConditionStoreImpl& other);
    int GetNextId() const { return m_nextId; }

    // Stores the condition under the given id, replacing what was there, and keeps the next id
    // above it (for readers that carry ids). A null condition is ignored.
    void Insert(int id, std::unique_ptr<CBoundaryConditionBase> condition);

    // The project file's condition section: INT32 count, then per condition in ascending id the
    // INT32 id, the INT32 type id and the condition's record.
    void SaveSection(CDataStream& stream) const override;
    // Reads a section written by SaveSection and, only when all of it reads, replaces the
    // content: the next id becomes one more than the largest id (at least 0) and missing reserved
    // conditions are added. On failure (a count that is missing, negative or larger than the
    // bytes left could hold, an unknown type id, a reserved id of another kind, or an incomplete
    // record) the store is left as it was and false is returned. Sends no notification.
    bool LoadSection(CDataStream& stream) override;

private:
    using ConditionMap = std::map<int, std::unique_ptr<CBoundaryConditionBase>>;

    int m_nextId = 0;
    ConditionMap m_conditions;
};
