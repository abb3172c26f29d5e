#pragma once

#include "kit/runtime/OdRxObject.h"

#include <atomic>
#include <utility>

// Reference counting for a class of the class system: the object starts with one reference and
// deletes itself when the last one is released.
template <class T, class TInterface = T> class OdRxObjectImpl : public T {
public:
    template <class... Args>
    explicit OdRxObjectImpl(Args&&... args)
        : T(std::forward<Args>(args)...)
    {
    }

    void addRef() override { m_refs.fetch_add(1, std::memory_order_relaxed); }
    void release() override
    {
        if (m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    long numRefs() const override { return m_refs.load(std::memory_order_relaxed); }

    // A new object held by the answered pointer (its only reference).
    template <class... Args> static OdSmartPtr<TInterface> createObject(Args&&... args)
    {
        TInterface* object = new OdRxObjectImpl<T, TInterface>(std::forward<Args>(args)...);
        return OdSmartPtr<TInterface>(object, kOdRxObjAttach);
    }

private:
    std::atomic<long> m_refs { 1 };
};
