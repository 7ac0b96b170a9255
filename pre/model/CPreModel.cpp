// CPreModel: construction of the stores and the context, settings list and reload notifications.
#include "CPreModel.h"

#include "CPreBoltStoreImpl.h"
#include "CPreBondStoreImpl.h"
#include "CPreBoundaryConditionStoreImpl.h"
#include "CPreContactStore.h"
#include "CPreCrackStoreImpl.h"
#include "CPreDiskStoreImpl.h"
#include "CPreFixedLineStoreImpl.h"
#include "CPreJointStoreImpl.h"
#include "CPreMovableLineStoreImpl.h"

CPreModel::CPreModel()
    : m_context(std::make_unique<CPreModelContext>()),
      m_movableLines(m_context.get()),
      m_fixedLines(m_context.get()),
      m_joints(m_context.get()),
      m_bolts(m_context.get()),
      m_cracks(m_context.get()),
      m_disks(m_context.get()),
      m_bonds(m_context.get())
{
    m_context->initialContacts = {new CPreContactStore(m_context.get()), [](CPreContactStore* p) { delete p; }};
    m_context->diskMaterials = m_diskMaterials.GetImpl();
    m_context->bondMaterials = m_bondMaterials.GetImpl();
    m_context->lineMaterials = m_lineMaterials.GetImpl();
    m_context->boltMaterials = m_boltMaterials.GetImpl();
    m_context->boundaryConditions = m_boundaryConditions.GetImpl();
    m_context->movableLines = m_movableLines.GetImpl();
    m_context->fixedLines = m_fixedLines.GetImpl();
    m_context->joints = m_joints.GetImpl();
    m_context->bolts = m_bolts.GetImpl();
    m_context->cracks = m_cracks.GetImpl();
    m_context->disks = m_disks.GetImpl();
    m_context->bonds = m_bonds.GetImpl();
    // Loaded contacts find their disks through the disk store.
    CPreDiskStoreImpl* disks = m_disks.GetImpl();
    m_context->initialContacts->SetDiskLookup([disks](int id) { return disks->FindDisk(id); });
}

CPreModel::~CPreModel() = default;

void CPreModel::SetSolverSettingsList(std::vector<CPreDiskDDASolverSettings> settings)
{
    m_solverSettings = std::move(settings);
}

bool CPreModel::AddObserver(VOREXPreObserver* observer)
{
    return m_context->modelObservers.Add(observer);
}

bool CPreModel::RemoveObserver(VOREXPreObserver* observer)
{
    return m_context->modelObservers.Remove(observer);
}

void CPreModel::NotifyModelObserversReloaded()
{
    m_context->modelObservers.ForEach([](VOREXPreObserver* o) { o->OnModelReloaded(); });
}

std::vector<CPreStoreImplBase*> CPreModel::ReloadOrder() const
{
    return {&m_diskMaterials.ImplBase(), &m_lineMaterials.ImplBase(), &m_bondMaterials.ImplBase(),
            &m_boltMaterials.ImplBase(), &m_boundaryConditions.ImplBase(), &m_joints.ImplBase(), &m_fixedLines.ImplBase(),
            &m_movableLines.ImplBase(), &m_bolts.ImplBase(), &m_disks.ImplBase(),
            &m_bonds.ImplBase(), &m_cracks.ImplBase()};
}

void CPreModel::NotifyStoresReloaded()
{
    for (CPreStoreImplBase* store : ReloadOrder())
        store->NotifyModelReloaded();
}

std::unique_ptr<CBoundaryConditionBase> CPreModel::CreateBoundaryCondition(int typeId)
{
    return ::CreateBoundaryCondition(typeId);
}
