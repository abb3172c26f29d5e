#include "kit/runtime/OdRxClass.h"

#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxDictionary.h"
#include "kit/runtime/OdRxObjectImpl.h"

#include <atomic>

KV_RX_NO_CONS_DEFINE_MEMBERS(OdRxClass, OdRxObject)

OdRxClass::OdRxClass(const OdString& name, OdRxClass* parent, OdPseudoConstructorType constructor, int dwgVer,
    int maintVer, int proxyFlags, const OdString& dxfName, const OdString& appName,
    AppNameChangeFuncPtr appNameCallback)
    : m_name(name)
    , m_dxfName(dxfName)
    , m_appName(appName)
    , m_parent(parent)
    , m_constructor(constructor)
    , m_dwgVer(dwgVer)
    , m_maintVer(maintVer)
    , m_proxyFlags(proxyFlags)
    , m_appNameCallback(appNameCallback)
{
}

bool OdRxClass::isDerivedFrom(const OdRxClass* other) const
{
    if (other == nullptr)
        return false;
    for (const OdRxClass* c = this; c != nullptr; c = c->myParent()) {
        if (c == other)
            return true;
    }
    return false;
}

OdRxObjectPtr OdRxClass::create() const
{
    return m_constructor != nullptr ? m_constructor() : OdRxObjectPtr();
}

OdRxObjectPtr OdRxClass::addX(const OdRxClass* protocolClass, OdRxObject* protocolObject)
{
    if (protocolClass == nullptr)
        throw OdError(eInvalidInput);
    OdRxObjectPtr& slot = m_extensions[protocolClass];
    OdRxObjectPtr previous = std::move(slot);
    slot = protocolObject;
    if (slot.isNull())
        m_extensions.erase(protocolClass);
    return previous;
}

OdRxObjectPtr OdRxClass::getX(const OdRxClass* protocolClass) const
{
    const auto it = m_extensions.find(protocolClass);
    return it == m_extensions.end() ? OdRxObjectPtr() : it->second;
}

OdRxObjectPtr OdRxClass::delX(const OdRxClass* protocolClass)
{
    const auto it = m_extensions.find(protocolClass);
    if (it == m_extensions.end())
        return OdRxObjectPtr();
    OdRxObjectPtr removed = std::move(it->second);
    m_extensions.erase(it);
    return removed;
}

OdRxClass* newOdRxClass(const OdString& className, OdRxClass* parentClass, OdPseudoConstructorType pseudoConstructor,
    int dwgVer, int maintVer, int proxyFlags, const OdString& dxfName, const OdString& appName,
    AppNameChangeFuncPtr appNameCallback)
{
    OdRxDictionary* classes = odrxClassDictionary();
    if (className.isEmpty())
        throw OdError(eInvalidInput);
    if (classes->has(className))
        throw OdError(eAlreadyRegistered);
    OdRxClassPtr rxClass = OdRxObjectImpl<OdRxClass>::createObject(
        className, parentClass, pseudoConstructor, dwgVer, maintVer, proxyFlags, dxfName, appName, appNameCallback);
    classes->putAt(className, rxClass.get());
    return rxClass.get();
}

namespace {

std::atomic<unsigned> g_classRemovals { 0 };

} // namespace

void deleteOdRxClass(OdRxClass* rxClass)
{
    OdRxDictionary* classes = odrxClassDictionary();
    if (rxClass == nullptr || classes->getAt(rxClass->name()).get() != rxClass)
        throw OdError(eNotRegistered);
    g_classRemovals.fetch_add(1, std::memory_order_relaxed);
    classes->remove(rxClass->name());
}

unsigned odrxClassRemovals()
{
    return g_classRemovals.load(std::memory_order_relaxed);
}

OdRxClass* odrxGetClass(const OdString& className)
{
    OdRxObjectPtr entry = odrxClassDictionary()->getAt(className);
    return static_cast<OdRxClass*>(entry.get());
}

OdRxClass* odrxEnsureClass(OdRxClass*& slot, const OdRxClassSpec& spec)
{
    if (slot == nullptr)
        odrxRegisterClass(slot, spec);
    return slot;
}

void odrxRegisterClass(OdRxClass*& slot, const OdRxClassSpec& spec)
{
    if (slot != nullptr)
        throw OdError(eAlreadyRegistered);
    OdRxClass* parent = spec.parentDesc != nullptr ? spec.parentDesc() : nullptr;
    slot = newOdRxClass(OdString(spec.name), parent, spec.constructor, spec.dwgVer, spec.maintVer, spec.proxyFlags,
        OdString(spec.dxfName), OdString(spec.appName));
}

void odrxUnregisterClass(OdRxClass*& slot)
{
    if (slot == nullptr)
        throw OdError(eNotRegistered);
    OdRxClass* rxClass = slot;
    slot = nullptr;
    deleteOdRxClass(rxClass);
}
