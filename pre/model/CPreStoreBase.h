// The machinery every model store shares: an opaque handle owning its implementation, the
// implementation's observers and hold flag, and the bulk-change scope.
//
// How a store plugs in (CPreBoundaryConditionStore is the worked example):
//  1. Declare the implementation at namespace scope, `class CPreXStoreImpl;`, so that
//     CPreModelContext can point to it without seeing the store. Define it in the store's .cpp
//     (or in an Impl header when formats must reach it) as `class CPreXStoreImpl : public
//     CPreStoreImplBase`, holding the store's data and doing the work; a store that reaches
//     other stores takes the CPreModelContext pointer in its constructor and keeps it.
//  2. Declare the handle `class CPreXStore : public CPreStore<CPreXStoreImpl>` with
//     `using Impl = CPreXStoreImpl;`, so `CPreXStore::Impl::Op` names the implementation's
//     operations. Its constructor passes `std::make_unique<CPreXStoreImpl>(...)` to the base and
//     its destructor is defined in the .cpp. Each store operation is a short forwarder to ImplRef().
//     Observers, the hold flag and the notifications come from the base; write none of them again.
//  3. Override SaveSection, LoadSection and Clear for the store's part of the project file. Add
//     the handle as a member of CPreModel (after m_context), an accessor, its pointer in the
//     context, and one entry in the model's store list (CPreModel's constructor), which gives its
//     place in the file, in clearing (reverse order) and in the reload notifications.
//  4. Notify through the implementation: NotifyDataChanged after a change the tree must redraw,
//     NotifyModelReloaded after a load, NotifyError(-1, text) for what the user must see,
//     NotifyNotice(text) for a remark to log, NotifyGroupCreated(id) from imports. A bulk operation (deleting a list of elements, or a
//     group with its elements) opens a CPreBulkChange over every store it touches before the first
//     change; the single-element operations it calls on the way may notify freely, the hold flag
//     drops those calls, and the scope sends one OnDataChanged per store when it closes.
//
// Rules the machinery keeps: observers are held once each, in registration order; OnDataChanged,
// OnModelReloaded, OnError and OnNotice are dropped (never queued) while the store is held; OnAllRemoved and
// OnGroupCreated are always sent. Everything runs on the GUI thread; nothing here locks.
#pragma once

#include "CPreObserverList.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class CDataStream;

// The part of a store implementation that deals with observers.
class CPreStoreImplBase
{
public:
    CPreStoreImplBase() = default;
    CPreStoreImplBase(const CPreStoreImplBase&) = delete;
    CPreStoreImplBase& operator=(const CPreStoreImplBase&) = delete;
    virtual ~CPreStoreImplBase() = default;

    // The store's section of the project file and its emptying, driven by the model's store list.
    // SaveSection appends the section; LoadSection reads a section SaveSection wrote into the
    // emptied store and answers false when it does not read (the model then discards what was
    // read); Clear empties the store and resets its counters without notifying. A store without a
    // section keeps these defaults.
    virtual void SaveSection(CDataStream& stream) const { (void)stream; }
    virtual bool LoadSection(CDataStream& stream)
    {
        (void)stream;
        return true;
    }
    virtual void Clear() {}

    bool AddObserver(VOREXPreObserver* observer) { return m_observers.Add(observer); }
    bool RemoveObserver(VOREXPreObserver* observer) { return m_observers.Remove(observer); }
    const CPreObserverList& Observers() const { return m_observers; }

    // The hold flag, counted so that bulk changes may nest: the store is held until every hold is
    // released.
    bool IsHeld() const { return m_holdDepth > 0; }
    void Hold() { ++m_holdDepth; }
    void Release();

    // Dropped while the store is held.
    void NotifyModelReloaded();
    void NotifyDataChanged();
    void NotifyError(int code, const std::string& text);
    void NotifyNotice(const std::string& text);
    // Sent whatever the hold flag says.
    void NotifyAllRemoved();
    void NotifyGroupCreated(int groupId);

private:
    CPreObserverList m_observers;
    int m_holdDepth = 0;
};

// A bulk change over one or more stores: holds each store from construction on (or from Add),
// then releases them in order and lets each store whose hold is now clear send one OnDataChanged.
class CPreBulkChange
{
public:
    explicit CPreBulkChange(std::initializer_list<CPreStoreImplBase*> stores = {});
    CPreBulkChange(const CPreBulkChange&) = delete;
    CPreBulkChange& operator=(const CPreBulkChange&) = delete;
    ~CPreBulkChange();

    // Holds one more store; null and stores already in the scope are ignored.
    void Add(CPreStoreImplBase* store);

private:
    std::vector<CPreStoreImplBase*> m_stores;
};

// The non-template part of a store handle: the one owned pointer to the implementation.
class CPreStoreHandle
{
public:
    CPreStoreHandle(const CPreStoreHandle&) = delete;
    CPreStoreHandle& operator=(const CPreStoreHandle&) = delete;

    // Appends the observer unless it is already registered; false then (and for null).
    bool AddObserver(VOREXPreObserver* observer) { return m_impl->AddObserver(observer); }
    // Unregisters the observer; false if it was not registered.
    bool RemoveObserver(VOREXPreObserver* observer) { return m_impl->RemoveObserver(observer); }
    bool IsHeld() const { return m_impl->IsHeld(); }

    // The implementation's observer side, for the model's reload notifications and for tests.
    CPreStoreImplBase& ImplBase() const { return *m_impl; }

protected:
    explicit CPreStoreHandle(std::unique_ptr<CPreStoreImplBase> impl) : m_impl(std::move(impl)) {}
    ~CPreStoreHandle() = default;

private:
    std::unique_ptr<CPreStoreImplBase> m_impl;
};

// The typed handle a store derives from. Impl() needs the implementation's definition, so only
// the store's own code and the code that works on implementations (formats, other stores) use it.
template <class TImpl> class CPreStore : public CPreStoreHandle
{
public:
    TImpl* GetImpl() const { return static_cast<TImpl*>(&ImplBase()); }

protected:
    using CPreStoreHandle::CPreStoreHandle;
    TImpl& ImplRef() const { return *GetImpl(); }
};
