#pragma once

#include "kit/runtime/OdRxObject.h"
#include "kit/runtime/OdString.h"

#include <map>

typedef void (*AppNameChangeFuncPtr)(const OdRxClass* rxClass, OdString& newAppName, int saveVer);

// Descriptor of a runtime class: names, parent, pseudo-constructor, DWG class data and the protocol
// extensions hung on the class. Made by newOdRxClass and owned by the class dictionary.
class OdRxClass : public OdRxObject {
    KV_RX_DECLARE_MEMBERS(OdRxClass)

public:
    OdString name() const { return m_name; }
    OdString dxfName() const { return m_dxfName; }
    OdString appName() const { return m_appName; }
    OdRxClass* myParent() const { return m_parent.get(); }
    // True for the class itself and every class it derives from.
    bool isDerivedFrom(const OdRxClass* other) const;
    // A new object made by the pseudo-constructor; null when the class has none.
    OdRxObjectPtr create() const;
    OdPseudoConstructorType constructor() const { return m_constructor; }
    int getClassVersion(int& maintVer) const
    {
        maintVer = m_maintVer;
        return m_dwgVer;
    }
    int proxyFlags() const { return m_proxyFlags; }
    AppNameChangeFuncPtr appNameCallbackPtr() const { return m_appNameCallback; }

    // Hangs an extension object for a protocol class on this class and answers the one it replaces.
    OdRxObjectPtr addX(const OdRxClass* protocolClass, OdRxObject* protocolObject);
    // The extension hung on this class itself (ancestors are not asked).
    OdRxObjectPtr getX(const OdRxClass* protocolClass) const;
    // Removes the extension and answers it.
    OdRxObjectPtr delX(const OdRxClass* protocolClass);

protected:
    OdRxClass(const OdString& name, OdRxClass* parent, OdPseudoConstructorType constructor, int dwgVer, int maintVer,
        int proxyFlags, const OdString& dxfName, const OdString& appName, AppNameChangeFuncPtr appNameCallback);

private:
    friend OdRxClass* newOdRxClass(const OdString&, OdRxClass*, OdPseudoConstructorType, int, int, int, const OdString&,
        const OdString&, AppNameChangeFuncPtr);

    OdString m_name;
    OdString m_dxfName;
    OdString m_appName;
    OdRxClassPtr m_parent;
    OdPseudoConstructorType m_constructor;
    int m_dwgVer;
    int m_maintVer;
    int m_proxyFlags;
    AppNameChangeFuncPtr m_appNameCallback;
    std::map<const OdRxClass*, OdRxObjectPtr> m_extensions;
};

// Registers a new runtime class in the class dictionary and answers its descriptor (the dictionary
// holds it). OdError eAlreadyRegistered when a class of that name is registered.
OdRxClass* newOdRxClass(const OdString& className, OdRxClass* parentClass,
    OdPseudoConstructorType pseudoConstructor = nullptr, int dwgVer = 0, int maintVer = 0, int proxyFlags = 0,
    const OdString& dxfName = OdString::kEmpty, const OdString& appName = OdString::kEmpty,
    AppNameChangeFuncPtr appNameCallback = nullptr);
// Removes a class from the class dictionary; the descriptor is destroyed with its last reference.
// OdError eNotRegistered when the class is not registered.
void deleteOdRxClass(OdRxClass* rxClass);
// The registered class of that name, or null.
OdRxClass* odrxGetClass(const OdString& className);
// A number that changes each time a class is removed from the class dictionary: what is kept of a
// class by its descriptor's address (which a later class may reuse) holds while the number stays.
unsigned odrxClassRemovals();

// Registration data of a class declared with KV_RX_DECLARE_MEMBERS.
struct OdRxClassSpec {
    const OdChar* name;
    OdRxClass* (*parentDesc)();
    OdPseudoConstructorType constructor;
    const OdChar* dxfName;
    const OdChar* appName;
    int dwgVer;
    int maintVer;
    int proxyFlags;
};
// The descriptor in the slot, registering it first when the slot is empty.
OdRxClass* odrxEnsureClass(OdRxClass*& slot, const OdRxClassSpec& spec);
// Registers the class into an empty slot (OdError eAlreadyRegistered when the slot is set or the name
// is taken); odrxUnregisterClass removes it and clears the slot (OdError eNotRegistered when empty).
void odrxRegisterClass(OdRxClass*& slot, const OdRxClassSpec& spec);
void odrxUnregisterClass(OdRxClass*& slot);

// Defines what KV_RX_DECLARE_MEMBERS declares, except the constructors. RegName, DxfName and AppName
// are wide literals; Ctor is ClassName::pseudoConstructor or nullptr.
#define KV_RX_DEFINE_MEMBERS(ClassName, ParentName, RegName, DxfName, AppName, DwgVer, MaintVer, ProxyFlags, Ctor)     \
    namespace {                                                                                                        \
    OdRxClass* g_kvRxDesc_##ClassName = nullptr;                                                                       \
    const OdRxClassSpec g_kvRxSpec_##ClassName                                                                         \
        = { RegName, &ParentName::desc, Ctor, DxfName, AppName, DwgVer, MaintVer, ProxyFlags };                        \
    }                                                                                                                  \
    OdRxClass* ClassName::desc()                                                                                       \
    {                                                                                                                  \
        return odrxEnsureClass(g_kvRxDesc_##ClassName, g_kvRxSpec_##ClassName);                                        \
    }                                                                                                                  \
    OdRxClass* ClassName::isA() const                                                                                  \
    {                                                                                                                  \
        return ClassName::desc();                                                                                      \
    }                                                                                                                  \
    void ClassName::rxInit()                                                                                           \
    {                                                                                                                  \
        odrxRegisterClass(g_kvRxDesc_##ClassName, g_kvRxSpec_##ClassName);                                             \
    }                                                                                                                  \
    void ClassName::rxUninit()                                                                                         \
    {                                                                                                                  \
        odrxUnregisterClass(g_kvRxDesc_##ClassName);                                                                   \
    }

// The runtime class under its C++ name, without DXF data and without a constructor.
#define KV_RX_NO_CONS_DEFINE_MEMBERS(ClassName, ParentName)                                                            \
    KV_RX_DEFINE_MEMBERS(ClassName, ParentName, L## #ClassName, L"", L"", 0, 0, 0, nullptr)

// Pseudo-constructor and createObject of a class whose objects are OdRxObjectImpl<ClassName>.
#define KV_RX_DEFINE_CONS(ClassName)                                                                                   \
    OdRxObjectPtr ClassName::pseudoConstructor()                                                                       \
    {                                                                                                                  \
        return OdRxObjectImpl<ClassName>::createObject();                                                              \
    }                                                                                                                  \
    OdSmartPtr<ClassName> ClassName::createObject()                                                                    \
    {                                                                                                                  \
        return OdRxObjectImpl<ClassName>::createObject();                                                              \
    }

// The runtime class under its C++ name with a constructor.
#define KV_RX_CONS_DEFINE_MEMBERS(ClassName, ParentName)                                                               \
    KV_RX_DEFINE_MEMBERS(ClassName, ParentName, L## #ClassName, L"", L"", 0, 0, 0, &ClassName::pseudoConstructor)      \
    KV_RX_DEFINE_CONS(ClassName)
