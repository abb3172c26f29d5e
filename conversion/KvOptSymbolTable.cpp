/*
 * Holds the steps shared by conversions of symbol tables between the kit and the engine. Two walks
 * feed a callback with a table's records: ids on the kit side, opened records on the engine side.
 * Towards the engine, OpenOrMakeOwn yields a record to fill, and a newly made one then goes
 * through AddOwn to enter the table. Towards the kit, FindOrAddOd does lookup, creation, naming
 * and adding in one call, with WritableName settling names the kit refuses. Both directions look
 * records up with erased ones included.
 */
#include "conversion/KvOptSymbolTable.h"

#include "conversion/CSetObjectHandle.h"
#include "conversion/KvConversionReport.h"
#include "conversion/KvOdString.h"
#include "foundation/KvLossKind.h"
#include "conversion/KvOptDatabase.h"
#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/core/TbRxObject.h"
#include "database/tables/TbDbSymbolTable.h"
#include "database/tables/TbDbSymbolTableIterator.h"
#include "database/tables/TbDbSymbolTableRecord.h"
#include "foundation/KvT.h"
#include "kit/db/OdDbObject.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbSymUtil.h"
#include "kit/db/OdDbSymbolTableRecord.h"
#include "kit/runtime/OdError.h"

#include <memory>

KvOptSymbolTable::KvOptSymbolTable(KvOptDatabase* context)
    : m_context(context)
{
}

KvOptSymbolTable::~KvOptSymbolTable() = default;

// Returns a valid name unchanged, without looking for duplicates. Only a corrected name is tested
// against both tables, and a null table is left out of that test.
OdString KvOptSymbolTable::WritableName(
    OdDbSymbolTable* odTable, const TbDbSymbolTable* ownTable, const OdString& name, const TbDbObject* record)
{
    if (OdDbSymUtil::isValidSymbolName(name))
        return name;
    const OdString nearest = OdDbSymUtil::validSymbolName(name);
    const auto taken = [&](const OdString& candidate) {
        return (odTable != nullptr && !odTable->getAt(candidate, true).isNull())
            || (ownTable != nullptr && ownTable->has(KvOdString(candidate).c_str()));
    };
    OdString written = nearest;
    // The corrected name is tried bare first, then with a counter from 2 added to the bare form:
    // if "A_B" and "A_B_2" are taken, the result is "A_B_3".
    for (int n = 2; taken(written); ++n)
        written = nearest + OdString((L"_" + std::to_wstring(n)).c_str());
    KvConversionReport::Failure(KvLoss::kValuesReplaced, KvConversionReport::Name(record),
        "the name \"" + std::string(KvOdString(name).c_str()) + "\" is refused by the target, written as \""
            + KvOdString(written).c_str() + "\"");
    return written;
}

OdString KvOptSymbolTable::ToOd(const char* text)
{
    return OdString(text != nullptr ? text : "", KvOdStringCodePage::s_cp);
}

void KvOptSymbolTable::WalkOdTable(OdDbObjectId tableId, const std::function<void(OdDbObjectId)>& visit)
{
    OdDbSymbolTablePtr table = tableId.safeOpenObject(OdDb::kForRead);
    OdDbSymbolTableIteratorPtr it = table->newIterator(true, true);
    for (it->start(true, true); !it->done(); it->step(true, true))
        visit(it->getRecordId());
}

void KvOptSymbolTable::WalkTbTable(
    TbDbSymbolTable* table, const TbRxClass* recordClass, const std::function<void(TbDbSymbolTableRecord*)>& visit)
{
    TbDbSymbolTableIterator* raw = nullptr;
    // A table that gives no iterator is passed over silently, so the caller sees no visits rather
    // than an error.
    if (table->newIterator(raw, true, true) != Kcad::eOk || raw == nullptr)
        return;
    std::unique_ptr<TbDbSymbolTableIterator> it(raw);
    for (; !it->done(); it->step(true, true)) {
        TbDbObjectId id;
        it->getRecordId(id);
        TbDbObject* object = nullptr;
        if (Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead, false) != Kcad::eOk || object == nullptr)
            continue;
        // The record is open for read just for the duration of the visit and is closed here
        // afterwards, so a visitor must neither close it nor keep the pointer.
        if (object->isKindOf(recordClass))
            visit(static_cast<TbDbSymbolTableRecord*>(object));
        object->close();
    }
}

// The record comes back open for write or newly made. When made is true it belongs to no table
// yet, and the caller has to add or delete it.
TbDbSymbolTableRecord* KvOptSymbolTable::OpenOrMakeOwn(
    TbDbSymbolTable* table, const char* name, const TbRxClass* recordClass, bool& made)
{
    made = false;
    TbDbSymbolTableRecord* record = nullptr;
    if (table->getAt(name, record, TbDb::kForWrite, true) == Kcad::eOk && record != nullptr) {
        if (record->isKindOf(recordClass)) {
            // The lookup also finds erased records; this brings such a record back instead of
            // making a second one of the same name.
            record->erase(false);
            return record;
        }
        record->close();
    }
    made = true;
    record = static_cast<TbDbSymbolTableRecord*>(recordClass->create());
    record->setName(name);
    return record;
}

TbDbObjectId KvOptSymbolTable::AddOwn(
    TbDbSymbolTable* table, TbDbSymbolTableRecord* record, const OdDbObject* odRecord) const
{
    {
        // The guard covers just the add: its block ends before the id is read below.
        CSetObjectHandle guard(record, odRecord->getDbHandle(), m_context->GetTbDatabase(), m_context);
        table->add(record);
    }
    if (record->objectId().isNull()) {
        // A null id means the table did not take the record. It is deleted here, so the caller
        // must not touch its pointer after a null result.
        delete record;
        return TbDbObjectId::kNull;
    }
    return record->objectId();
}

OdDbObjectId KvOptSymbolTable::FindOrAddOd(OdDbSymbolTable* table, TbDbSymbolTableRecord* own,
    const OdString& lookupName, const OdString& name,
    const std::function<OdSmartPtr<OdDbSymbolTableRecord>()>& create) const
{
    // A record found under lookupName is returned as it is: create is not run and name is not
    // used.
    const OdDbObjectId existing = table->getAt(lookupName, true);
    if (!existing.isNull())
        return existing;
    OdSmartPtr<OdDbSymbolTableRecord> record = create();
    TbDbObjectPointer<TbDbSymbolTable> ownTable(own != nullptr ? own->ownerId() : TbDbObjectId::kNull, TbDb::kForRead);
    const OdString written = WritableName(
        table, ownTable.openStatus() == Kcad::eOk ? ownTable.object() : nullptr, name, own);
    try {
        record->setName(written);
    } catch (const OdError&) {
        // A fresh GUID serves as a name that is unique and free of special characters, so the
        // record is still added when its own name is refused.
        const std::string fresh = KvT::CreateGUID().c_str();
        KvConversionReport::Caught(
            "record name", KvConversionReport::Name(own) + ": name refused, written as " + fresh);
        record->setName(OdString(fresh.c_str(), CP_ANSI_1252));
    }
    m_context->SetOdHandle(own, record.get(), OdDbObjectId::kNull);
    return table->add(record.get());
}
