#pragma once

#include "kit/db/OdDbObject.h"

#include <map>
#include <string>
#include <vector>

class OdDbDictionaryIterator;
typedef OdSmartPtr<OdDbDictionaryIterator> OdDbDictionaryIteratorPtr;

// Named entries of objects, found by name ignoring case. The dictionary owns its entries (it is their
// owner and one of their persistent reactors); whether drawing files treat the ownership as hard or
// soft is the treat-elements-as-hard flag. Entries whose objects are erased are skipped until the
// objects are un-erased.
class OdDbDictionary : public OdDbObject {
    KV_RX_DECLARE_MEMBERS(OdDbDictionary)

public:
    // The entry's id; null when there is none (or its object is erased).
    OdDbObjectId getAt(const OdString& name) const;
    OdDbObjectPtr getAt(const OdString& name, OdDb::OpenMode mode) const;
    bool has(const OdString& name) const { return !getAt(name).isNull(); }
    bool has(const OdDbObjectId& id) const;
    // The name of the entry holding the object; empty when none.
    OdString nameAt(const OdDbObjectId& id) const;
    unsigned numEntries() const;

    // Sets the entry of that name to the object and answers its id. The object joins the dictionary's
    // database when it is not in it yet (or must be in it without owner, or owned by this dictionary).
    // An entry of that name already held by another object is replaced; that object, when this
    // dictionary owned it, is erased. OdError eInvalidKey for an empty name, eNoDatabase when the
    // dictionary is not in a database.
    OdDbObjectId setAt(const OdString& name, OdDbObject* object);
    // setAt for an entry a drawing file names: an object the file gives another owner keeps that
    // owner, and the dictionary only refers to it.
    OdDbObjectId setAtKeepingOwner(const OdString& name, OdDbObject* object);
    // Takes the entry out (the object is not erased); answers its id or null.
    OdDbObjectId remove(const OdString& name);
    void remove(const OdDbObjectId& id);
    // Renames an entry; false when the old name is missing or the new one is taken.
    bool setName(const OdString& oldName, const OdString& newName);

    // Entries sorted by name (OdRx::kDictSorted) or in the order they were set (kDictCollated).
    OdDbDictionaryIteratorPtr newIterator(OdRx::DictIterType type = OdRx::kDictSorted) const;

    bool isTreatElementsAsHard() const { return m_treatElementsAsHard; }
    void setTreatElementsAsHard(bool hard) { m_treatElementsAsHard = hard; }
    OdDb::DuplicateRecordCloning mergeStyle() const { return static_cast<OdDb::DuplicateRecordCloning>(m_mergeStyle); }
    void setMergeStyle(OdDb::DuplicateRecordCloning style) { m_mergeStyle = static_cast<OdUInt8>(style); }

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The plain groups of the AcDbDictionary subclass (before its entries).
    static std::span<const OdDbDxfField<OdDbDictionary>> dxfFields();
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbDictionary() = default;
    OdResult subErase(bool erasing) override;

private:
    friend class OdDbDictionaryIterator;
    struct Entry {
        OdString name;
        OdDbStub* id = nullptr;
        unsigned long long order = 0;
    };
    const Entry* findLive(const std::wstring& key) const;

    std::map<std::wstring, Entry> m_entries;
    unsigned long long m_nextOrder = 0;
    bool m_treatElementsAsHard = false;
    OdUInt8 m_mergeStyle = OdDb::kDrcIgnore;
};

typedef OdSmartPtr<OdDbDictionary> OdDbDictionaryPtr;
