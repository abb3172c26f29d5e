#pragma once

#include <new>

// An implementation object that lives in static storage behind a constant handle (KgeLine::kXAxis,
// KgePlane::kXYPlane, ...). It is T in every respect except that deleting it through the owning
// handle only runs the destructors and releases no memory. A copy of such a handle clones T into
// an ordinary heap object.
//
// The storage of such an object is not itself destroyed at exit: the constant handle that owns it
// ends its lifetime, exactly once.
template <class T> class KgeStaticImpl : public T {
public:
    using T::T;
    KgeStaticImpl(const T& source)
        : T(source)
    {
    }

    static void operator delete(void*) noexcept { }
};

// Raw static storage for one KgeStaticImpl<T>, built in place by create().
template <class T> class KgeStaticImplStorage {
public:
    template <class... Args> KgeStaticImpl<T>* create(Args&&... args)
    {
        return ::new (static_cast<void*>(m_bytes)) KgeStaticImpl<T>(static_cast<Args&&>(args)...);
    }

private:
    alignas(KgeStaticImpl<T>) unsigned char m_bytes[sizeof(KgeStaticImpl<T>)];
};
