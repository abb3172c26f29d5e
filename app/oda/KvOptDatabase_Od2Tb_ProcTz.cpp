/*
 * Places one shared external-reference block in the drawing database and inserts a reference to it
 * into the layouts that lead to tz entities. The layouts are found by searching the kit database;
 * only the search half of KvTzFileDeleteExceptTzEntity runs, so nothing is erased there. Each kit
 * layout id is then looked up in the context's map of converted block records, so Do has to run
 * after the conversion has filled that map.
 */
#include "app/oda/KvOptDatabase_Od2Tb_ProcTz.h"

#include "app/oda/KvTzFileDeleteExceptTzEntity.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordImp.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "geometry/facade/TbGePoint3d.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"

#include <string>

KvOptDatabase_Od2Tb_ProcTz::KvOptDatabase_Od2Tb_ProcTz(KvOptDatabase* context)
    : m_context(context)
{
}

bool KvOptDatabase_Od2Tb_ProcTz::Do()
{
    if (m_context == nullptr)
        return false;
    TbDbDatabase* database = m_context->GetTbDatabase();
    OdDbDatabase* odDatabase = m_context->GetOdDatabase();
    if (database == nullptr || odDatabase == nullptr || !database->isHaveTzEntity())
        return false;
    KvTzFileDeleteExceptTzEntity search(odDatabase);
    search.InitAllHaveTzEntityBlkRecord();
    if (!search.isHaveTzEntity())
        return false;

    TbDbObjectId blockId;
    {
        TbDbSymbolTablePointer<TbDbBlockTable> table(database, TbDb::kForWrite);
        if (table.openStatus() != Kcad::eOk)
            return false;
        // Until add succeeds the record belongs to this code, so a refused record is deleted; once
        // added it belongs to the database and is only closed. The block references below follow
        // the same rule.
        auto* record = new TbDbBlockTableRecord();
        record->setName(kBlockName);
        record->blockImp()->setIsFromExternalReference(true);
        record->setPathName(kBlockPath);
        if (table->add(blockId, record) != Kcad::eOk) {
            delete record;
            return false;
        }
        record->close();
    }

    const OdDbObjectId modelSpace = odDatabase->getModelSpaceId();
    for (const OdDbObjectId& layoutId : search.TzLayouts()) {
        const auto mapped = m_context->m_blockRecordsOd2Tb.find(layoutId);
        if (mapped == m_context->m_blockRecordsOd2Tb.end() || mapped->second.isNull())
            continue;
        std::string tag;
        // Model space gets the fixed tag whatever name its kit record bears; a paper space is
        // tagged with its own record name.
        if (layoutId == modelSpace) {
            tag = kModelSpaceTag;
        } else {
            OdDbObjectPtr object;
            if (layoutId.openObject(object) == eOk) {
                // The raw pointer stays valid because object holds the layout open for the whole
                // block.
                if (const OdDbBlockTableRecord* layout = OdDbBlockTableRecord::cast(object.get()).get())
                    tag = KvOdString(layout->getName());
            }
        }
        // The tag is still empty when the layout could not be opened, so no reference is created
        // for it.
        if (tag.empty())
            continue;
        TbDbObjectPointer<TbDbBlockTableRecord> layout(mapped->second, TbDb::kForWrite);
        if (layout.openStatus() != Kcad::eOk)
            continue;
        auto* reference = new TbDbBlockReference(TbGePoint3d::kOrigin, blockId);
        if (layout->appendAcDbEntity(reference) != Kcad::eOk) {
            delete reference;
            continue;
        }
        reference->setTzBlockName(tag.c_str());
        reference->close();
    }
    // Also reached when every layout was passed over; the block itself has been added by then.
    return true;
}
