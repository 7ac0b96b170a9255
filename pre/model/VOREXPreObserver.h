// VOREXPreObserver: how a model store tells the model tree what changed.
//
// Every notification has an empty default body; an observer overrides what it needs. An observer
// remembers the lists it is registered in and leaves them when it is destroyed, so a tree item
// that dies before the model never leaves a dangling pointer behind. Notifications are plain
// synchronous calls on the GUI thread; an observer must not let an exception escape from one.
#pragma once

#include <string>
#include <vector>

class CPreObserverList;

class VOREXPreObserver
{
public:
    VOREXPreObserver() = default;
    // A copy starts unregistered, and assignment keeps each object's own registrations.
    VOREXPreObserver(const VOREXPreObserver&) noexcept {}
    VOREXPreObserver& operator=(const VOREXPreObserver&) noexcept { return *this; }
    virtual ~VOREXPreObserver();

    // The store's whole content was replaced (project loaded, model file imported).
    virtual void OnModelReloaded() {}
    // Every element of the store was removed.
    virtual void OnAllRemoved() {}
    // Elements were added, deleted or changed in bulk.
    virtual void OnDataChanged() {}
    // An error the user must see; code -1 asks the receiver to show the text (UTF-8). Receivers
    // ignore other codes.
    virtual void OnError(int code, const std::string& text)
    {
        (void)code;
        (void)text;
    }
    // A remark the user should read that is no error (UTF-8), such as what an import passed over;
    // the receiver logs it.
    virtual void OnNotice(const std::string& text) { (void)text; }
    // The store created a group during an import.
    virtual void OnGroupCreated(int groupId) { (void)groupId; }
    // Spare notifications; nothing sends them.
    virtual void OnReserved1() {}
    virtual void OnReserved2() {}

private:
    friend class CPreObserverList;
    // The lists this observer is registered in (not owned).
    std::vector<CPreObserverList*> m_registeredIn;
};
