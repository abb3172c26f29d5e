/*
 * Keeps a table's records in the order added, with a name index for lookup and a member set that
 * stops a record joining twice. add checks the record and its name, joins it to the database where
 * needed and enters it in all three. Renaming moves the index entry, while unloading drops the
 * entry and the membership. Lookups go through the upper-case key, which several records may
 * share.
 */
#include "kit/db/OdDbSymbolTable.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDxfFiler.h"
#include "kit/db/OdDbSymUtil.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdRxObjectImpl.h"

KV_RX_DEFINE_MEMBERS(OdDbSymbolTable, OdDbObject, L"AcDbSymbolTable", L"", L"ObjectDBX Classes", 0, 0, 0, nullptr)

OdDbObjectId OdDbSymbolTable::getAt(const OdString& name, bool getErasedRecord) const
{
    // One key can have several entries, since an erased record keeps its own beside a live one of
    // that name.
    const auto range = m_index.equal_range(OdDbSymUtil::upperKey(name));
    OdDbStub* erased = nullptr;
    for (auto it = range.first; it != range.second; ++it) {
        OdDbStub* stub = it->second;
        if (stub->object == nullptr)
            continue;
        if (!stub->object->isErased())
            return OdDbObjectId(stub);
        erased = stub;
    }
    return getErasedRecord ? OdDbObjectId(erased) : OdDbObjectId();
}

OdDbSymbolTableRecordPtr OdDbSymbolTable::getAt(const OdString& name, OdDb::OpenMode mode, bool getErasedRecord) const
{
    const OdDbObjectId id = getAt(name, getErasedRecord);
    if (id.isNull())
        return OdDbSymbolTableRecordPtr();
    return OdDbSymbolTableRecord::cast(id.openObject(mode, true).get());
}

bool OdDbSymbolTable::has(const OdDbObjectId& id) const
{
    if (id.isNull() || !id.isValid())
        return false;
    OdDbObjectPtr object = id.openObject();
    return object->ownerId() == objectId();
}

bool OdDbSymbolTable::hasKey(const std::wstring& key) const
{
    // Erased and unloaded records do not count, so their names can be taken again.
    const auto range = m_index.equal_range(key);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second->object != nullptr && !it->second->object->isErased())
            return true;
    return false;
}

bool OdDbSymbolTable::allowsDuplicateName(const std::wstring&) const
{
    return false;
}

bool OdDbSymbolTable::allowsNoName(const OdDbSymbolTableRecord*) const
{
    return false;
}

OdString OdDbSymbolTable::uniqueNumberedName(const OdString& prefix, OdUInt32 firstNumber)
{
    const std::wstring keyPrefix = OdDbSymUtil::upperKey(prefix);
    auto counter = m_nextNumber.find(keyPrefix);
    // firstNumber matters just until a counter is stored. With *U1 and *U2 in use, prefix *U from
    // 1 gives *U3 and stores 4, so a number freed below 4 is not given again.
    OdUInt32 n = counter == m_nextNumber.end() ? firstNumber : counter->second;
    for (;; ++n) {
        const std::wstring number = std::to_wstring(n);
        if (!hasKey(keyPrefix + number)) {
            m_nextNumber[keyPrefix] = n + 1;
            return prefix + OdString(number.c_str());
        }
    }
}

OdDbObjectId OdDbSymbolTable::add(OdDbSymbolTableRecord* record)
{
    if (record == nullptr)
        throw OdError(eNullPtr);
    if (!record->isKindOf(recordClass()))
        throw OdError(eWrongObjectType);
    OdDbDatabase* db = database();
    if (db == nullptr)
        throw OdError(eNoDatabase);
    if (record->database() != nullptr) {
        if (record->database() != db)
            throw OdError(eWrongDatabase);
        // A record already in this database may join if it has no owner yet or has this table as
        // its owner.
        if (!record->ownerId().isNull() && record->ownerId() != objectId())
            throw OdError(eAlreadyInDb);
        if (m_members.count(static_cast<OdDbStub*>(record->objectId())) != 0)
            throw OdError(eAlreadyInDb);
    }
    // While the database is loading, names are taken as they stand, without renaming, validity or
    // duplicate checks.
    if (!db->isDatabaseLoading()) {
        const OdString name = nameForNewRecord(record->getName());
        // An empty name passes only where allowsNoName agrees; elsewhere the validity check
        // refuses it.
        if (!name.isEmpty() || !allowsNoName(record)) {
            if (!OdDbSymUtil::isValidSymbolName(name))
                throw OdError(eInvalidSymbolTableName);
            const std::wstring key = OdDbSymUtil::upperKey(name);
            if (hasKey(key) && !allowsDuplicateName(key))
                throw OdError(eDuplicateRecordName);
        }
        record->setNameRaw(name);
    }
    OdDbObjectId id = record->objectId();
    if (id.isNull())
        id = db->addOdDbObject(record, objectId());
    else
        record->setOwnerId(objectId());
    m_records.push_back(id);
    m_members.insert(static_cast<OdDbStub*>(id));
    m_index.emplace(OdDbSymUtil::upperKey(record->getName()), id);
    return id;
}

void OdDbSymbolTable::recordRenamed(OdDbSymbolTableRecord* record, const OdString& oldName)
{
    // Must run after the record has its new name: the old name finds the entry to drop, the new
    // one keys its replacement.
    OdDbStub* stub = record->objectId();
    const auto range = m_index.equal_range(OdDbSymUtil::upperKey(oldName));
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == stub) {
            m_index.erase(it);
            break;
        }
    }
    m_index.emplace(OdDbSymUtil::upperKey(record->getName()), stub);
}

void OdDbSymbolTable::recordUnloaded(OdDbSymbolTableRecord* record)
{
    // The entry is found through the record's name, so the record must still hold it when this is
    // called.
    OdDbStub* stub = record->objectId();
    const auto range = m_index.equal_range(OdDbSymUtil::upperKey(record->getName()));
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == stub) {
            m_index.erase(it);
            break;
        }
    }
    m_members.erase(stub);
}

OdDbSymbolTableIteratorPtr OdDbSymbolTable::newIterator(bool atBeginning, bool skipDeleted) const
{
    OdDbSymbolTableIteratorPtr it = OdRxObjectImpl<OdDbSymbolTableIterator>::createObject();
    it->m_table = this;
    it->start(atBeginning, skipDeleted);
    return it;
}

void OdDbSymbolTable::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbSymbolTable");
    // The default iterator passes over erased records, so with five records and two of them erased
    // this writes 3, while numRecords gives 5.
    OdInt16 count = 0;
    for (OdDbSymbolTableIteratorPtr it = newIterator(); !it->done(); it->step())
        ++count;
    filer->wrInt16(70, count);
}
