// CPreModel: the pre-processor's model document, owner of every store and of the solver settings list.
//
// One model lives as long as the program. Loading a project or importing a model file refills its
// stores in place, so store handles, the context and observer registrations stay valid. The
// stores reach each other only through the context. The model has no Qt dependency; it is used on
// the GUI thread only.
#pragma once

#include "CBoundaryCondition.h"
#include "CPreBoundaryConditionStore.h"
#include "CPreDiskDDASolverSettings.h"
#include "CPreModelContext.h"

#include <memory>
#include <vector>

class CPreModel
{
public:
    CPreModel();
    CPreModel(const CPreModel&) = delete;
    CPreModel& operator=(const CPreModel&) = delete;
    ~CPreModel();

    CPreBoundaryConditionStore& GetBoundaryConditionStore() { return m_boundaryConditions; }
    const CPreBoundaryConditionStore& GetBoundaryConditionStore() const { return m_boundaryConditions; }

    // The record the stores and the exchange formats reach each other through.
    CPreModelContext* GetContext() const { return m_context.get(); }

    // A deep copy of every settings entry, in list order; changing the copies leaves the model alone.
    std::vector<CPreDiskDDASolverSettings> GetSolverSettingsList() const { return m_solverSettings; }
    // Replaces the list (the model-file import sets the one entry its file carries).
    void SetSolverSettingsList(std::vector<CPreDiskDDASolverSettings> settings);

    // The model's own observers, told only when a model file has been imported. Adding one that
    // is already registered changes nothing (false); removing one not registered returns false.
    bool AddObserver(VOREXPreObserver* observer);
    bool RemoveObserver(VOREXPreObserver* observer);
    // Sends OnModelReloaded to the model's observers.
    void NotifyModelObserversReloaded();

    // Sends OnModelReloaded to the observers of each store in the order the tree rebuilds in:
    // disk, line, bond and bolt materials, boundary conditions, joints, fixed lines, movable
    // lines, bolts, disks, bonds, micro-cracks. A held store stays silent.
    void NotifyStoresReloaded();
    // The stores' observer sides in that order (the stores that exist so far).
    std::vector<CPreStoreImplBase*> ReloadOrder() const;

    // A new condition of the kind with its defaults; null for a type id outside 0 to 14.
    static std::unique_ptr<CBoundaryConditionBase> CreateBoundaryCondition(int typeId);

private:
    // Declared first so that it outlives the stores that hold a pointer to it.
    std::unique_ptr<CPreModelContext> m_context;
    CPreBoundaryConditionStore m_boundaryConditions;
    std::vector<CPreDiskDDASolverSettings> m_solverSettings;
};
