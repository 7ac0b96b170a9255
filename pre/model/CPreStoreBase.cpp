// Observer notifications, the hold flag and the bulk-change scope of the model stores.
#include "CPreStoreBase.h"

#include <algorithm>

void CPreStoreImplBase::Release()
{
    if (m_holdDepth > 0)
        --m_holdDepth;
}

void CPreStoreImplBase::NotifyModelReloaded()
{
    if (!IsHeld())
        m_observers.ForEach([](VOREXPreObserver* o) { o->OnModelReloaded(); });
}

void CPreStoreImplBase::NotifyDataChanged()
{
    if (!IsHeld())
        m_observers.ForEach([](VOREXPreObserver* o) { o->OnDataChanged(); });
}

void CPreStoreImplBase::NotifyError(int code, const std::string& text)
{
    if (!IsHeld())
        m_observers.ForEach([&](VOREXPreObserver* o) { o->OnError(code, text); });
}

void CPreStoreImplBase::NotifyNotice(const std::string& text)
{
    if (!IsHeld())
        m_observers.ForEach([&](VOREXPreObserver* o) { o->OnNotice(text); });
}

void CPreStoreImplBase::NotifyAllRemoved()
{
    m_observers.ForEach([](VOREXPreObserver* o) { o->OnAllRemoved(); });
}

void CPreStoreImplBase::NotifyGroupCreated(int groupId)
{
    m_observers.ForEach([groupId](VOREXPreObserver* o) { o->OnGroupCreated(groupId); });
}

CPreBulkChange::CPreBulkChange(std::initializer_list<CPreStoreImplBase*> stores)
{
    for (CPreStoreImplBase* store : stores)
        Add(store);
}

void CPreBulkChange::Add(CPreStoreImplBase* store)
{
    if (!store || std::find(m_stores.begin(), m_stores.end(), store) != m_stores.end())
        return;
    store->Hold();
    m_stores.push_back(store);
}

CPreBulkChange::~CPreBulkChange()
{
    // Release every store before the first notification, so an observer that reads another
    // store of the same change finds it released.
    for (CPreStoreImplBase* store : m_stores)
        store->Release();
    for (CPreStoreImplBase* store : m_stores)
        store->NotifyDataChanged();
}
