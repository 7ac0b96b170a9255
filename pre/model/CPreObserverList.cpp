// CPreObserverList and the unhooking destructor of VOREXPreObserver.
#include "CPreObserverList.h"

#include <algorithm>

// Keeps two vectors in step: a list's observer slots and an observer's record of its lists. Add
// and Remove edit both sides, while each destructor edits only the survivor's side.
VOREXPreObserver::~VOREXPreObserver()
{
    // Detach leaves m_registeredIn alone, so this loop's iterators stay valid; Remove would erase
    // from the vector being walked.
    for (CPreObserverList* list : m_registeredIn)
        list->Detach(this);
}

CPreObserverList::~CPreObserverList()
{
    for (VOREXPreObserver* observer : m_observers)
    {
        if (!observer)
            continue;
        auto& lists = observer->m_registeredIn;
        lists.erase(std::find(lists.begin(), lists.end(), this));
    }
}

bool CPreObserverList::Add(VOREXPreObserver* observer)
{
    if (!observer || Contains(observer))
        return false;
    m_observers.push_back(observer);
    observer->m_registeredIn.push_back(this);
    return true;
}

bool CPreObserverList::Remove(VOREXPreObserver* observer)
{
    if (!observer || !Contains(observer))
        return false;
    Detach(observer);
    auto& lists = observer->m_registeredIn;
    // The find cannot miss, because Add always pushes both entries together; erasing end() would
    // be undefined.
    lists.erase(std::find(lists.begin(), lists.end(), this));
    return true;
}

bool CPreObserverList::Contains(const VOREXPreObserver* observer) const
{
    return observer && std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end();
}

std::size_t CPreObserverList::Size() const
{
    return static_cast<std::size_t>(
        std::count_if(m_observers.begin(), m_observers.end(), [](const VOREXPreObserver* o) { return o != nullptr; }));
}

void CPreObserverList::Detach(VOREXPreObserver* observer)
{
    const auto it = std::find(m_observers.begin(), m_observers.end(), observer);
    if (it == m_observers.end())
        return;
    // With A, B, C held, erasing A during its own call would move B to slot 0, and the walk's next
    // index, 1, would skip to C.
    if (m_walkDepth > 0)
        *it = nullptr; // a walk indexes the vector: keep the slots in place until it ends
    else
        m_observers.erase(it);
}

void CPreObserverList::Compact()
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), nullptr), m_observers.end());
}
