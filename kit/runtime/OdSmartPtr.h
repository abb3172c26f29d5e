#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

class OdRxObject;
class OdRxClass;

// How a smart pointer takes a raw pointer: kOdRxObjAttach takes over a reference the caller already
// holds (no addRef).
enum OdRxObjMod { kOdRxObjAttach };

// Throws OdError_NotThatKindOfClass for the failed cast of an object to a class (defined with OdError).
[[noreturn]] void odrxThrowNotThatKindOfClass(const OdRxObject* object, const OdRxClass* wanted);
// Throws OdError(eNullPtr) for the use of an empty smart pointer.
[[noreturn]] void odrxThrowNullPtr();
// The object of the wanted class that stands for `object`: the object itself or a protocol extension,
// with one reference for the caller; null when there is none (see OdRxObject::queryX).
OdRxObject* odrxQueryX(const OdRxObject* object, const OdRxClass* wanted);

// Counted reference to an object of the runtime class system. It holds the object as an OdRxObject*,
// so that a pointer to a class that is only declared can still be copied, moved and destroyed.
// Built from an object of another C++ type, it asks that object for T (queryX with T::desc()) and
// throws OdError_NotThatKindOfClass when the object is no T and carries no T extension.
template <class T> class OdSmartPtr {
public:
    OdSmartPtr() = default;
    OdSmartPtr(std::nullptr_t) { }
    OdSmartPtr(const T* object)
        : m_object(toBase(object))
    {
        if (m_object != nullptr)
            addRefObject(m_object);
    }
    OdSmartPtr(const T* object, OdRxObjMod)
        : m_object(toBase(object))
    {
    }
    OdSmartPtr(const OdSmartPtr& other)
        : m_object(other.m_object)
    {
        if (m_object != nullptr)
            addRefObject(m_object);
    }
    OdSmartPtr(OdSmartPtr&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr))
    {
    }
    // From a pointer to an object of any other class of the class system: a derived class converts
    // directly, every other one goes through queryX (and throws when it is not a T).
    template <class U>
    requires(!std::is_same_v<U, T> && std::is_base_of_v<OdRxObject, U>) OdSmartPtr(const U* object)
    {
        assignOther(object);
    }
    template <class U>
    requires(!std::is_same_v<U, T>) OdSmartPtr(const OdSmartPtr<U>& other) { assignOther(other.get()); }
    ~OdSmartPtr()
    {
        if (m_object != nullptr)
            releaseObject(m_object);
    }

    OdSmartPtr& operator=(const OdSmartPtr& other)
    {
        OdSmartPtr(other).swap(*this);
        return *this;
    }
    OdSmartPtr& operator=(OdSmartPtr&& other) noexcept
    {
        OdSmartPtr(std::move(other)).swap(*this);
        return *this;
    }
    OdSmartPtr& operator=(const T* object)
    {
        OdSmartPtr(object).swap(*this);
        return *this;
    }
    OdSmartPtr& operator=(std::nullptr_t)
    {
        release();
        return *this;
    }
    template <class U>
    requires(!std::is_same_v<U, T>) OdSmartPtr& operator=(const OdSmartPtr<U>& other)
    {
        OdSmartPtr(other).swap(*this);
        return *this;
    }

    // Takes over a reference the caller holds.
    void attach(const T* object)
    {
        release();
        m_object = toBase(object);
    }
    // Gives up the reference without releasing it.
    T* detach()
    {
        T* object = get();
        m_object = nullptr;
        return object;
    }
    void release()
    {
        if (m_object != nullptr)
            releaseObject(std::exchange(m_object, nullptr));
    }
    void swap(OdSmartPtr& other) noexcept { std::swap(m_object, other.m_object); }

    T* get() const { return static_cast<T*>(m_object); }
    T* operator->() const
    {
        if (m_object == nullptr)
            odrxThrowNullPtr();
        return get();
    }
    T& operator*() const
    {
        if (m_object == nullptr)
            odrxThrowNullPtr();
        return *get();
    }
    operator T*() const { return get(); }
    bool isNull() const { return m_object == nullptr; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    template <class U> void assignOther(const U* object)
    {
        if (object == nullptr)
            return;
        if constexpr (std::is_base_of_v<T, U>) {
            m_object = toBase(static_cast<const T*>(object));
            addRefObject(m_object);
        } else {
            const OdRxObject* base = object;
            m_object = odrxQueryX(base, T::desc());
            if (m_object == nullptr)
                odrxThrowNotThatKindOfClass(base, T::desc());
        }
    }
    static OdRxObject* toBase(const T* object)
    {
        return const_cast<OdRxObject*>(static_cast<const OdRxObject*>(object));
    }
    static void addRefObject(OdRxObject* object);
    static void releaseObject(OdRxObject* object);

    OdRxObject* m_object = nullptr;
};

void odrxAddRef(OdRxObject* object);
void odrxRelease(OdRxObject* object);

template <class T> void OdSmartPtr<T>::addRefObject(OdRxObject* object)
{
    odrxAddRef(object);
}

template <class T> void OdSmartPtr<T>::releaseObject(OdRxObject* object)
{
    odrxRelease(object);
}

template <class T, class U> bool operator==(const OdSmartPtr<T>& a, const OdSmartPtr<U>& b)
{
    return static_cast<const OdRxObject*>(a.get()) == static_cast<const OdRxObject*>(b.get());
}
template <class T> bool operator==(const OdSmartPtr<T>& a, const T* b)
{
    return a.get() == b;
}
template <class T> bool operator==(const OdSmartPtr<T>& a, std::nullptr_t)
{
    return a.isNull();
}

typedef OdSmartPtr<OdRxObject> OdRxObjectPtr;
typedef OdSmartPtr<OdRxClass> OdRxClassPtr;
