// CPreModel: the pre-processor's model document, owner of every store and of the solver settings list.
//
// One model lives as long as the program. Loading a project or importing a model file refills its
// stores in place, so store handles, the context and observer registrations stay valid. The
// stores reach each other only through the context. The model has no Qt dependency; it is used on
// the GUI thread only.
#pragma once

#include "CBoundaryCondition.h"
#include "CPreBoltStore.h"
#include "CPreBondStore.h"
#include "CPreBoundaryConditionStore.h"
#include "CPreContactStore.h"
#include "CPreCrackStore.h"
#include "CPreDiskDDASolverSettings.h"
#include "CPreDiskStore.h"
#include "CPreFixedLineStore.h"
#include "CPreJointStore.h"
#include "CPreModelContext.h"
#include "CPreMovableLineStore.h"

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
    CPreMovableLineStore& GetMovableLineStore() { return m_movableLines; }
    const CPreMovableLineStore& GetMovableLineStore() const { return m_movableLines; }
    CPreFixedLineStore& GetFixedLineStore() { return m_fixedLines; }
    const CPreFixedLineStore& GetFixedLineStore() const { return m_fixedLines; }
    CPreJointStore& GetJointStore() { return m_joints; }
    const CPreJointStore& GetJointStore() const { return m_joints; }
    CPreBoltStore& GetBoltStore() { return m_bolts; }
    const CPreBoltStore& GetBoltStore() const { return m_bolts; }
    CPreDiskStore& GetDiskStore() { return m_disks; }
    const CPreDiskStore& GetDiskStore() const { return m_disks; }
    CPreBondStore& GetBondStore() { return m_bonds; }
    const CPreBondStore& GetBondStore() const { return m_bonds; }
    CPreCrackStore& GetCrackStore() { return m_cracks; }
    const CPreCrackStore& GetCrackStore() const { return m_cracks; }
    // The initial contacts, owned through the context.
    CPreContactStore& GetContactStore() const { return *m_context->initialContacts; }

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
    CPreMovableLineStore m_movableLines;
    CPreFixedLineStore m_fixedLines;
    CPreJointStore m_joints;
    CPreBoltStore m_bolts;
    CPreCrackStore m_cracks;
    // Disks before bonds: a bond points to its two disks, so the bonds go first.
    CPreDiskStore m_disks;
    CPreBondStore m_bonds;
    std::vector<CPreDiskDDASolverSettings> m_solverSettings;
};
