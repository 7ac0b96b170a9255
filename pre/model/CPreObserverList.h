// CPreObserverList: observers of one store or of the model, in registration order.
//
// Registration is two-way: the list holds the observer and the observer holds the list, and
// whichever is destroyed first unhooks itself from the other. An observer is held once however
// often it is added. Observers may be added or removed from inside a notification: a removed one
// gets no further call, an added one first hears the next notification.
#pragma once

#include "VOREXPreObserver.h"

#include <cstddef>
#include <vector>

class CPreObserverList
{
public:
    CPreObserverList() = default;
    CPreObserverList(const CPreObserverList&) = delete;
    CPreObserverList& operator=(const CPreObserverList&) = delete;
    ~CPreObserverList();

    // Appends the observer; false (and nothing changes) for null or one already held.
    bool Add(VOREXPreObserver* observer);
    // Removes the observer; false if it is not held.
    bool Remove(VOREXPreObserver* observer);
    bool Contains(const VOREXPreObserver* observer) const;
    std::size_t Size() const;

    // Calls call(observer) for each observer held when the walk starts, in registration order,
    // skipping any removed meanwhile.
    template <class F> void ForEach(F&& call);

private:
    // Drops the slot of an observer without touching the observer's own records.
    void Detach(VOREXPreObserver* observer);
    void Compact();

    friend class VOREXPreObserver;
    // Removed observers leave a null slot while a walk is running; Compact drops them after.
    std::vector<VOREXPreObserver*> m_observers;
    int m_walkDepth = 0;
};

template <class F> void CPreObserverList::ForEach(F&& call)
{
    const std::size_t count = m_observers.size();
    ++m_walkDepth;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (VOREXPreObserver* observer = m_observers[i])
            call(observer);
    }
    if (--m_walkDepth == 0)
        Compact();
}
