#pragma once

#include "kit/runtime/OdSmartPtr.h"

namespace OdRx {
enum Ordering { kLessThan = -1, kEqual = 0, kGreaterThan = 1, kNotOrderable = 2 };
enum DictIterType { kDictCollated = 0, kDictSorted = 1 };
} // namespace OdRx

typedef OdRxObjectPtr (*OdPseudoConstructorType)();

// Base of every object of the runtime class system: reference counted (the counting itself is left to
// OdRxObjectImpl or OdStaticRxObject), with a runtime class (isA) and protocol extensions (queryX).
class OdRxObject {
public:
    OdRxObject() = default;
    virtual ~OdRxObject();

    // The object itself when it is of the class (or derived from it); otherwise the protocol extension
    // registered for that class on the object's runtime class or its nearest ancestor; else null.
    // A non-null answer carries one reference for the caller.
    virtual OdRxObject* queryX(const OdRxClass* protocolClass) const;
    // queryX that throws OdError_NotThatKindOfClass instead of answering null.
    virtual OdRxObject* x(const OdRxClass* protocolClass) const;
    virtual OdRxClass* isA() const;
    virtual void addRef() = 0;
    virtual void release() = 0;
    virtual long numRefs() const;
    // A new object of the same runtime class (its pseudo-constructor) with copyFrom(this); null when
    // the class has no constructor.
    virtual OdRxObjectPtr clone() const;
    // Copies the data of an object of the same class; the base has none and only checks the class
    // (OdError eNotApplicable otherwise).
    virtual void copyFrom(const OdRxObject* source);
    virtual OdRx::Ordering comparedTo(const OdRxObject* other) const;
    virtual bool isEqualTo(const OdRxObject* other) const;

    static OdRxClass* desc();
    static OdRxObjectPtr cast(const OdRxObject* object) { return object; }
    bool isKindOf(const OdRxClass* rxClass) const;

protected:
    OdRxObject(const OdRxObject&) = default;
    OdRxObject& operator=(const OdRxObject&) = default;
};

// Declares the runtime-class members of a class of the class system. The registration is made with
// KV_RX_DEFINE_MEMBERS (and KV_RX_DEFINE_CONS for classes that can be created by name).
//   desc()      the class descriptor, registered in the class dictionary on first use
//   isA()       desc()
//   cast(p)     p as this class (queryX), or null
//   rxInit()    registers the descriptor; OdError eAlreadyRegistered when the name is taken
//   rxUninit()  removes it; OdError eNotRegistered when it is not registered
#define KV_RX_DECLARE_MEMBERS(ClassName)                                                                               \
public:                                                                                                                \
    static OdRxClass* desc();                                                                                          \
    OdRxClass* isA() const override;                                                                                   \
    static OdSmartPtr<ClassName> cast(const OdRxObject* object)                                                        \
    {                                                                                                                  \
        return OdSmartPtr<ClassName>(static_cast<ClassName*>(odrxQueryX(object, desc())), kOdRxObjAttach);             \
    }                                                                                                                  \
    static OdRxObjectPtr pseudoConstructor();                                                                          \
    static OdSmartPtr<ClassName> createObject();                                                                       \
    static void rxInit();                                                                                              \
    static void rxUninit();
