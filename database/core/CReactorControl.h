#pragma once

#include <algorithm>
#include <vector>

// A list of reactors in registration order. The list does not own its reactors.
template <class T> class CReactorControl {
public:
    CReactorControl() = default;
    virtual ~CReactorControl() = default;

    // Appends the reactor unless the list holds it already.
    void addReactor(T* reactor)
    {
        if (std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
            m_reactors.push_back(reactor);
    }
    // Removes every entry of the reactor.
    void removeReactor(T* reactor)
    {
        m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
    }
    const std::vector<T*>& reactors() const { return m_reactors; }

protected:
    std::vector<T*> m_reactors;
};
