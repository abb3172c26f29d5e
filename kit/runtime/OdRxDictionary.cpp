#include "kit/runtime/OdRxDictionary.h"

#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdRxObjectImpl.h"
#include "kit/runtime/OdStaticRxObject.h"

KV_RX_CONS_DEFINE_MEMBERS(OdRxDictionary, OdRxObject)

OdRxObjectPtr OdRxDictionary::getAt(const OdString& key) const
{
    const auto it = m_entries.find(key);
    return it == m_entries.end() ? OdRxObjectPtr() : it->second;
}

OdRxObjectPtr OdRxDictionary::putAt(const OdString& key, OdRxObject* object)
{
    OdRxObjectPtr& slot = m_entries[key];
    OdRxObjectPtr previous = std::move(slot);
    slot = object;
    return previous;
}

OdRxObjectPtr OdRxDictionary::remove(const OdString& key)
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return OdRxObjectPtr();
    OdRxObjectPtr removed = std::move(it->second);
    m_entries.erase(it);
    return removed;
}

bool OdRxDictionary::has(const OdString& key) const
{
    return m_entries.find(key) != m_entries.end();
}

OdRxDictionary* odrxClassDictionary()
{
    // Lives until the end of the process; the classes still registered then are released with it.
    static OdStaticRxObject<OdRxDictionary> dictionary;
    return &dictionary;
}
