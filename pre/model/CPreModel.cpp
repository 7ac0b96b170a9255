// CPreModel: construction of the stores and the context, settings list and reload notifications.
#include "CPreModel.h"

#include "CPreBoundaryConditionStoreImpl.h"

CPreModel::CPreModel() : m_context(std::make_unique<CPreModelContext>())
{
    m_context->boundaryConditions = m_boundaryConditions.GetImpl();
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
    return {&m_boundaryConditions.ImplBase()};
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
