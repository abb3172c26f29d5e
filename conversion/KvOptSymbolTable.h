#pragma once

#include "database/core/TbDbObjectId.h"
#include "kit/db/OdDbObjectId.h"
#include "kit/db/OdDbSymbolTable.h"

#include <functional>

class KvOptDatabase;
class OdDbObject;
class OdDbSymbolTableRecord;
class OdString;
class TbDbObject;
class TbDbSymbolTable;
class TbDbSymbolTableRecord;
class TbRxClass;

// What the passes of the named tables (text styles, linetypes, layers) share: the walks of both
// tables, finding a record of the same name on the target side or making one, and the handles of
// the records made. Every name crosses in the conversion code page.
class KvOptSymbolTable {
public:
    explicit KvOptSymbolTable(KvOptDatabase* context);
    virtual ~KvOptSymbolTable();
    KvOptSymbolTable(const KvOptSymbolTable&) = delete;
    KvOptSymbolTable& operator=(const KvOptSymbolTable&) = delete;

    KvOptDatabase* GetOptDatabase() const { return m_context; }

    // The name an engine record is written under: its own when the kit takes it; else the nearest
    // name the kit takes (each refused character replaced), with "_2", "_3" ... added while the kit
    // table or the engine table (when given) holds a record of that name. A changed name is logged
    // and counted, naming the record.
    static OdString WritableName(
        OdDbSymbolTable* odTable, const TbDbSymbolTable* ownTable, const OdString& name, const TbDbObject* record);

protected:
    // A narrow text (null as empty) as a kit text in the conversion code page.
    static OdString ToOd(const char* text);
    // Calls visit with the id of every non-erased record of the kit table, in table order.
    static void WalkOdTable(OdDbObjectId tableId, const std::function<void(OdDbObjectId)>& visit);
    // Calls visit with every non-erased record of the engine table that opens for read as a record
    // of recordClass, in table order, and closes it afterwards; the others are passed over.
    static void WalkTbTable(
        TbDbSymbolTable* table, const TbRxClass* recordClass, const std::function<void(TbDbSymbolTableRecord*)>& visit);

    // The engine record of the name opened for write, un-erased when it was erased; or a new record
    // of recordClass with that name, not yet in the table (made is then true).
    static TbDbSymbolTableRecord* OpenOrMakeOwn(
        TbDbSymbolTable* table, const char* name, const TbRxClass* recordClass, bool& made);
    // Adds a new engine record to the table under the kit record's handle. A record the table
    // refuses is deleted: the null id.
    TbDbObjectId AddOwn(TbDbSymbolTable* table, TbDbSymbolTableRecord* record, const OdDbObject* odRecord) const;

    // The kit record of the engine record's name (erased ones included), or a new record of the
    // class made by create, added under the engine record's handle and named: with name when the
    // kit takes it, else with a new GUID text. The null id when the kit refuses the record.
    OdDbObjectId FindOrAddOd(OdDbSymbolTable* table, TbDbSymbolTableRecord* own, const OdString& lookupName,
        const OdString& name, const std::function<OdSmartPtr<OdDbSymbolTableRecord>()>& create) const;

    KvOptDatabase* m_context;
};
