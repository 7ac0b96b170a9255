// CVOREXSolverBase: the observer list shared by every solver.
#include "CVOREXSolverBase.h"

#include <algorithm>

namespace VOREXInterface
{

// Keeps the observers as a plain list of unowned pointers, searched linearly by address on every
// add and remove.
void CVOREXSolverBase::AddObserver(CVOREXObserverBase* observer)
{
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void CVOREXSolverBase::RemoveObserver(CVOREXObserverBase* observer)
{
    auto it = std::find(m_observers.begin(), m_observers.end(), observer);
    if (it == m_observers.end())
        return;
    *it = m_observers.back();
    // When the match is itself the last entry, it was just copied onto itself and is dropped here.
    m_observers.pop_back();
}

// Swapping with an empty temporary also gives the storage back, which clear() would keep.
void CVOREXSolverBase::RemoveAllObserver() { std::vector<CVOREXObserverBase*>().swap(m_observers); }

} // namespace VOREXInterface
