// The database audit: references to objects that are missing, owners that do not hold their objects,
// header variables naming records that are gone.
#include "kit/db/OdDbAuditInfo.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDatabaseImpl.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbDictionaryIterator.h"
#include "kit/db/OdDbDimStyleTable.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/runtime/OdError.h"

void OdDbAuditInfo::printError(
    const OdString& name, const OdString& value, const OdString& validation, const OdString& defaultValue)
{
    m_messages.push_back(name + L": " + value + L" (" + validation + L") " + defaultValue);
}

namespace {

class Auditor {
public:
    Auditor(OdDbDatabase& db, OdDbAuditInfo& info)
        : m_db(db)
        , m_info(info)
    {
    }

    void run()
    {
        checkHeaderIds();
        checkBlocks();
        checkEntitiesOfTables();
    }

private:
    // A finding; answers whether it is to be fixed.
    bool report(const OdString& name, const OdString& value, const OdString& validation, const OdString& fix)
    {
        m_info.errorsFound(1);
        m_info.printError(name, value, validation, m_info.fixErrors() ? fix : OdString(L"not fixed"));
        if (m_info.fixErrors())
            m_info.errorsFixed(1);
        return m_info.fixErrors();
    }

    void checkHeaderIds()
    {
        struct Ref {
            const OdChar* name;
            OdDbObjectId (OdDbDatabase::*get)() const;
            void (OdDbDatabase::*set)(OdDbObjectId);
            OdDbObjectId fallback;
        };
        const Ref refs[] = {
            { L"CLAYER", &OdDbDatabase::getCLAYER, &OdDbDatabase::setCLAYER, m_db.getLayerZeroId() },
            { L"CELTYPE", &OdDbDatabase::getCELTYPE, &OdDbDatabase::setCELTYPE, m_db.getLinetypeByLayerId() },
            { L"TEXTSTYLE", &OdDbDatabase::getTEXTSTYLE, &OdDbDatabase::setTEXTSTYLE,
                recordOrFirst(m_db.getTextStyleTableId(), L"Standard") },
            { L"DIMSTYLE", &OdDbDatabase::getDIMSTYLE, &OdDbDatabase::setDIMSTYLE,
                recordOrFirst(m_db.getDimStyleTableId(), L"Standard") },
        };
        for (const Ref& ref : refs) {
            const OdDbObjectId id = (m_db.*ref.get)();
            if (id.isValid() || ref.fallback.isNull())
                continue;
            if (report(OdString(ref.name), id.getHandle().ascii(), L"missing record", L"reset"))
                (m_db.*ref.set)(ref.fallback);
        }
    }

    static OdDbObjectId recordOrFirst(OdDbObjectId tableId, const OdChar* name)
    {
        OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject().get());
        if (table.isNull())
            return OdDbObjectId();
        const OdDbObjectId id = table->getAt(OdString(name));
        if (!id.isNull())
            return id;
        OdDbSymbolTableIteratorPtr it = table->newIterator();
        return it->done() ? OdDbObjectId() : it->getRecordId();
    }

    void checkBlocks()
    {
        OdDbBlockTablePtr blocks = OdDbBlockTable::cast(m_db.getBlockTableId().openObject().get());
        if (blocks.isNull()) {
            report(L"Block table", L"missing", L"a drawing has one", L"not fixed");
            return;
        }
        for (OdDbSymbolTableIteratorPtr it = blocks->newIterator(); !it->done(); it->step()) {
            OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecord(OdDb::kForWrite).get());
            if (block.isNull())
                continue;
            for (OdDbObjectIteratorPtr ents = block->newIterator(true, false); !ents->done(); ents->step()) {
                OdDbObjectPtr entity = ents->objectId().openObject(OdDb::kForWrite, true);
                if (entity.isNull())
                    continue;
                if (entity->ownerId() != block->objectId()
                    && report(L"Owner", entity->getDbHandle().ascii(), L"owner is the block", L"set"))
                    entity->setOwnerId(block->objectId());
            }
        }
    }

    // Entities naming layers or linetypes that are gone get layer "0" and linetype ByLayer.
    void checkEntitiesOfTables()
    {
        const OdDbObjectId layer0 = m_db.getLayerZeroId();
        const OdDbObjectId byLayer = m_db.getLinetypeByLayerId();
        for (const OdDbObjectId& id : m_db.allObjectIds()) {
            OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite).get());
            if (entity.isNull())
                continue;
            if (!entity->layerId().isValid() && !layer0.isNull()
                && report(L"Layer", entity->getDbHandle().ascii(), L"missing layer", L"set to 0"))
                entity->setLayer(layer0);
            if (!entity->linetypeId().isNull() && !entity->linetypeId().isValid() && !byLayer.isNull()
                && report(L"Linetype", entity->getDbHandle().ascii(), L"missing linetype", L"set to ByLayer"))
                entity->setLinetype(byLayer);
        }
    }

    OdDbDatabase& m_db;
    OdDbAuditInfo& m_info;
};

} // namespace

void OdDbDatabase::auditDatabase(OdDbAuditInfo* auditInfo)
{
    if (auditInfo == nullptr)
        throw OdError(eNullPtr);
    Auditor(*this, *auditInfo).run();
}
