#pragma once

#include "kit/runtime/OdRxObject.h"
#include "kit/runtime/OdString.h"

#include <map>

class OdRxDictionary;
typedef OdSmartPtr<OdRxDictionary> OdRxDictionaryPtr;

// Objects of the class system stored by name (case-sensitive); the dictionary holds a reference to
// each entry.
class OdRxDictionary : public OdRxObject {
    KV_RX_DECLARE_MEMBERS(OdRxDictionary)

public:
    OdRxObjectPtr getAt(const OdString& key) const;
    // Stores the object under the key and answers the entry it replaces.
    OdRxObjectPtr putAt(const OdString& key, OdRxObject* object);
    // Removes the entry and answers it.
    OdRxObjectPtr remove(const OdString& key);
    bool has(const OdString& key) const;
    unsigned numEntries() const { return static_cast<unsigned>(m_entries.size()); }

private:
    std::map<OdString, OdRxObjectPtr> m_entries;
};

// The dictionary of the registered runtime classes, by class name.
OdRxDictionary* odrxClassDictionary();
