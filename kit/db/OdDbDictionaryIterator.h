#pragma once

#include "kit/db/OdDbDictionary.h"
#include "kit/runtime/OdRxObject.h"

#include <vector>

// Walks the entries of a dictionary as they were when the iterator was made (entries whose objects
// are erased are passed over).
class OdDbDictionaryIterator : public OdRxObject {
    KV_RX_DECLARE_MEMBERS(OdDbDictionaryIterator)

public:
    OdString name() const;
    OdDbObjectId objectId() const;
    OdDbObjectPtr getObject(OdDb::OpenMode mode = OdDb::kForRead) const;
    bool done() const { return m_pos >= m_items.size(); }
    // Moves on; false at the end.
    bool next();
    // Stands on the entry of the object; false when it is not there.
    bool setPosition(const OdDbObjectId& id);

protected:
    OdDbDictionaryIterator() = default;

private:
    friend class OdDbDictionary;
    struct Item {
        OdString name;
        OdDbStub* id;
    };
    void skipErased();

    OdDbDictionaryPtr m_dictionary;
    std::vector<Item> m_items;
    size_t m_pos = 0;
};
