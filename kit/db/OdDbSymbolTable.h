#pragma once

#include "kit/db/OdDbObject.h"
#include "kit/db/OdDbSymbolTableRecord.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class OdDbSymbolTableIterator;
typedef OdSmartPtr<OdDbSymbolTableIterator> OdDbSymbolTableIteratorPtr;

// Base of the nine symbol tables: records in the order they were added, found by name ignoring
// case. Erased records stay in the table; lookups and iterators skip them unless asked.
class OdDbSymbolTable : public OdDbObject {
    KV_RX_DECLARE_MEMBERS(OdDbSymbolTable)

public:
    // The record of that name: the one that is not erased, or with getErasedRecord an erased one
    // when no other exists; null when none.
    OdDbObjectId getAt(const OdString& name, bool getErasedRecord = false) const;
    OdDbSymbolTableRecordPtr getAt(const OdString& name, OdDb::OpenMode mode, bool getErasedRecord = false) const;
    bool has(const OdString& name) const { return !getAt(name).isNull(); }
    bool has(const OdDbObjectId& id) const;

    // Adds a record (made with createObject, named, not yet in a table); the record joins the
    // database when it is not in it yet, or must be in it without owner. Answers its id. Names:
    // an invalid name throws OdError(eInvalidSymbolTableName), a name in use
    // OdError(eDuplicateRecordName); a table may rename anonymous records (see OdDbBlockTable) or
    // keep records without a name (see OdDbTextStyleTable). A
    // record of another class throws OdError(eWrongObjectType); a table outside a database
    // OdError(eNoDatabase); a record owned elsewhere OdError(eAlreadyInDb).
    OdDbObjectId add(OdDbSymbolTableRecord* record);

    // Iterator over the records in table order.
    OdDbSymbolTableIteratorPtr newIterator(bool atBeginning = true, bool skipDeleted = true) const;

    // The number of records, erased ones included.
    unsigned numRecords() const { return static_cast<unsigned>(m_records.size()); }
    OdDbObjectId recordIdAt(unsigned index) const { return OdDbObjectId(m_records.at(index)); }

    // The runtime class of the records of this table.
    virtual OdRxClass* recordClass() const = 0;

    // The AcDbSymbolTable subclass: the number of records.
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    OdDbSymbolTable() = default;
    // The name a new record is added under: the name itself unless the table gives anonymous or
    // numbered names (block table).
    virtual OdString nameForNewRecord(const OdString& requested);
    // True when the table keeps several records of one name (viewport table: "*Active").
    virtual bool allowsDuplicateName(const std::wstring& key) const;
    // True when the table keeps this record, any number of them, without a name (text style
    // table: shape files).
    virtual bool allowsNoName(const OdDbSymbolTableRecord* record) const;
    // A name unique in the table: prefix followed by the smallest free number from the counter of the
    // prefix on.
    OdString uniqueNumberedName(const OdString& prefix, OdUInt32 firstNumber = 1);
    bool hasKey(const std::wstring& key) const;

private:
    friend class OdDbSymbolTableRecord;
    friend class OdDbSymbolTableIterator;
    friend class OdDbDatabase;
    void recordRenamed(OdDbSymbolTableRecord* record, const OdString& oldName);
    // The record leaves memory (OdDbDatabase::unloadObject): its name and membership go from the
    // index, as lookups pass over an unloaded record anyway; it keeps its place in the order.
    void recordUnloaded(OdDbSymbolTableRecord* record);

    std::vector<OdDbStub*> m_records;
    // The records of m_records, for the check that a record joins the table only once.
    std::unordered_set<const OdDbStub*> m_members;
    std::unordered_multimap<std::wstring, OdDbStub*> m_index;
    std::unordered_map<std::wstring, OdUInt32> m_nextNumber;
};

typedef OdSmartPtr<OdDbSymbolTable> OdDbSymbolTablePtr;

// Declares the members every concrete table class has.
#define KV_DB_DECLARE_TABLE(TableClass, RecordClass)                                                                   \
    KV_RX_DECLARE_MEMBERS(TableClass)                                                                                  \
                                                                                                                       \
public:                                                                                                                \
    OdRxClass* recordClass() const override;                                                                           \
    OdSmartPtr<RecordClass> getAt(const OdString& name, OdDb::OpenMode mode, bool getErasedRecord = false) const;      \
    OdDbObjectId getAt(const OdString& name, bool getErasedRecord = false) const                                       \
    {                                                                                                                  \
        return OdDbSymbolTable::getAt(name, getErasedRecord);                                                          \
    }

// Defines what KV_DB_DECLARE_TABLE declares, and the runtime class of the table.
#define KV_DB_DEFINE_TABLE(TableClass, ParentClass, RecordClass, RegName)                                              \
    KV_RX_DEFINE_MEMBERS(                                                                                              \
        TableClass, ParentClass, RegName, L"TABLE", L"ObjectDBX Classes", 0, 0, 0, &TableClass::pseudoConstructor)     \
    KV_DB_DEFINE_CONS(TableClass)                                                                                      \
    OdRxClass* TableClass::recordClass() const                                                                         \
    {                                                                                                                  \
        return RecordClass::desc();                                                                                    \
    }                                                                                                                  \
    OdSmartPtr<RecordClass> TableClass::getAt(const OdString& name, OdDb::OpenMode mode, bool getErasedRecord) const   \
    {                                                                                                                  \
        const OdDbObjectId id = OdDbSymbolTable::getAt(name, getErasedRecord);                                         \
        if (id.isNull())                                                                                               \
            return OdSmartPtr<RecordClass>();                                                                          \
        return OdSmartPtr<RecordClass>(id.openObject(mode, true).get());                                               \
    }
