// CPreModel: construction of the stores and the context, settings list and reload notifications.
#include "CPreModel.h"

#include "CPreBoltStoreImpl.h"
#include "CPreBondStoreImpl.h"
#include "CPreBoundaryConditionStoreImpl.h"
#include "CPreContactStore.h"
#include "CPreCrackStoreImpl.h"
#include "CPreDiskStoreImpl.h"
#include "CPreFileIORegistry.h"
#include "CPreFixedLineStoreImpl.h"
#include "CPreJointStoreImpl.h"
#include "CPreMovableLineStoreImpl.h"

// Wires the model together: the constructor hands the context's address to stores while the record
// is still empty, then fills it once every store exists. It also builds the list of stores, from
// which the reload order is filtered. Reload news travels on two separate paths: to the model's
// own observers, held in the context, and to the observers of each store in the tree.
CPreFileIORegistry& FileFormatsOf(const CPreModelContext* context)
{
    return context && context->fileFormats ? *context->fileFormats : CPreFileIORegistry::Instance();
}

CPreModel::CPreModel() : CPreModel(CPreFileIORegistry::Instance()) {}

CPreModel::CPreModel(CPreFileIORegistry& fileFormats)
    : m_context(std::make_unique<CPreModelContext>()), m_fileFormats(fileFormats), m_movableLines(m_context.get()),
      m_fixedLines(m_context.get()), m_joints(m_context.get()), m_bolts(m_context.get()), m_cracks(m_context.get()),
      m_disks(m_context.get()), m_bonds(m_context.get()), m_contacts(m_context.get())
{
    // The sections of the project file in order; the tree rebuilds in the same order.
    m_stores = {{&m_diskMaterials.ImplBase(), true, "颗粒材料"},
                {&m_lineMaterials.ImplBase(), true, "线材料"},
                {&m_bondMaterials.ImplBase(), true, "粘结材料"},
                {&m_boltMaterials.ImplBase(), true, "锚杆材料"},
                {&m_boundaryConditions.ImplBase(), true, "边界条件"},
                {&m_joints.ImplBase(), true, "节理"},
                {&m_fixedLines.ImplBase(), true, "固定线"},
                {&m_movableLines.ImplBase(), true, "可动线"},
                {&m_bolts.ImplBase(), true, "锚杆"},
                {&m_disks.ImplBase(), true, "颗粒"},
                {&m_bonds.ImplBase(), true, "粘结"},
                {&m_cracks.ImplBase(), true, "微裂纹"},
                {&m_contacts, false, "接触"}};
    // Up to here FileFormatsOf(context) would answer with the program's registry, even when
    // another one was passed in, and the store pointers were null, so no store's constructor can
    // use the context to reach another store.
    m_context->fileFormats = &m_fileFormats;
    m_context->initialContacts = &m_contacts;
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
    // The lookup keeps the implementation pointer taken here, so the disk store must hold on to
    // the same implementation object for as long as contacts may be looked up.
    m_contacts.SetDiskLookup([disks](int id) { return disks->FindDisk(id); });
}

CPreModel::~CPreModel() = default;

void CPreModel::SetSolverSettingsList(std::vector<CPreDiskDDASolverSettings> settings)
{
    // No observer is told of the new list.
    m_solverSettings = std::move(settings);
}

bool CPreModel::AddObserver(VOREXPreObserver* observer) { return m_context->modelObservers.Add(observer); }

bool CPreModel::RemoveObserver(VOREXPreObserver* observer) { return m_context->modelObservers.Remove(observer); }

void CPreModel::NotifyModelObserversReloaded()
{
    m_context->modelObservers.ForEach([](VOREXPreObserver* o) { o->OnModelReloaded(); });
}

// Only the contacts have inTree false, so twelve of the thirteen entries come back.
// LoadInTwoPasses holds and releases this same list, so the contact store is never held.
std::vector<CPreStoreImplBase*> CPreModel::ReloadOrder() const
{
    std::vector<CPreStoreImplBase*> stores;
    for (const CStoreEntry& entry : m_stores)
        if (entry.inTree)
            stores.push_back(entry.store);
    return stores;
}

void CPreModel::NotifyStoresReloaded()
{
    for (CPreStoreImplBase* store : ReloadOrder())
        store->NotifyModelReloaded();
}

std::unique_ptr<CBoundaryConditionBase> CPreModel::CreateBoundaryCondition(int typeId)
{
    // The leading :: picks the free function; without it the name would find this member and call
    // itself without end.
    return ::CreateBoundaryCondition(typeId);
}
