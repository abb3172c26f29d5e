/*
 * Carries block records between the kit and the engine without their entities. Both directions
 * walk the source table, find or make the matching record, copy its properties and append the two
 * records to the context's parallel lists, where equal indexes mean the same block. The paired
 * records stay open, since the entity pass works on them afterwards. Id maps in the context let
 * later steps turn a reference to a source block into one to its counterpart. Names cross in the
 * code page held by KvOdStringCodePage, so its scope must be set around either pass.
 */
#include "conversion/KvOptBlockTable.h"

#include "conversion/CSetObjectHandle.h"
#include "conversion/KvConversionReport.h"
#include "conversion/KvGeConvert.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "conversion/KvOptObjectsDictionary.h"
#include "conversion/KvOptSymbolTable.h"
#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "database/entities/TbDbEntity.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordImp.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "foundation/KvT.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbXRefManExt.h"
#include "kit/runtime/OdError.h"

#include <memory>
#include <strings.h>

namespace {

using KvGeConvert::toEngine;
using KvGeConvert::toKit;

// Erases every entity of an engine block record that opens for write.
void emptyRecord(TbDbBlockTableRecord* record)
{
    // The iterator is handed over as a raw pointer that the caller owns, hence the unique_ptr
    // below.
    TbDbBlockTableRecordIterator* raw = nullptr;
    if (record->newIterator(raw, true, true) != Kcad::eOk || raw == nullptr)
        return;
    std::unique_ptr<TbDbBlockTableRecordIterator> it(raw);
    for (; !it->done(); it->step(true, true)) {
        TbDbEntity* entity = nullptr;
        if (it->getEntity(entity, TbDb::kForWrite, false) != Kcad::eOk || entity == nullptr)
            continue;
        entity->erase(true);
        entity->close();
    }
}

// The name class of an engine record name for writing.
enum class WriteName { kOwn, kModel, kPaper, kAnonymous };

// Sorts by prefix, ignoring case. "*Model_Space" gives kModel and "*Paper_Space0" gives kPaper,
// while "*D12" is anonymous. The length test asks for more than the six characters of the prefix,
// so a bare "*MODEL" is anonymous as well. An empty name does not begin with an asterisk and
// counts as kOwn.
WriteName classify(const char* name)
{
    if (name[0] != '*')
        return WriteName::kOwn;
    if (std::strlen(name) > 6) {
        if (strncasecmp(name, "*MODEL", 6) == 0)
            return WriteName::kModel;
        if (strncasecmp(name, "*PAPER", 6) == 0)
            return WriteName::kPaper;
    }
    return WriteName::kAnonymous;
}

} // namespace

KvOptBlockTable::KvOptBlockTable(KvOptDatabase* context)
    : m_context(context)
{
}

KvOptBlockTable::~KvOptBlockTable() = default;

bool KvOptBlockTable::Od2Tb()
{
    TbDbDatabase* database = m_context->GetTbDatabase();
    if (database == nullptr)
        return false;
    TbDbBlockTable* table = nullptr;
    if (database->getSymbolTable(table, TbDb::kForWrite) != Kcad::eOk || table == nullptr)
        return false;
    OdDbBlockTablePtr odTable = m_context->GetOdDatabase()->getBlockTableId().openObject(OdDb::kForRead, false);
    OdDbSymbolTableIteratorPtr it = odTable->newIterator(true, true);
    for (it->start(true, true); !it->done(); it->step(true, true)) {
        const OdDbObjectId odId = it->getRecordId();
        OdDbBlockTableRecordPtr odRecord = odId.openObject(OdDb::kForRead);
        const KvOdString name(odRecord->getName());

        // A new record takes the kit record's handle, as every object made from a kit object. A
        // record the new drawing holds already under the name (model and paper space) is reused,
        // emptied: the table finds the name once, when it refuses the new record.
        auto* record = new TbDbBlockTableRecord();
        record->setName(name.c_str());
        bool reused = false;
        {
            CSetObjectHandle guard(record, odRecord->getDbHandle(), database, m_context);
            if (table->add(record) == Kcad::eDuplicateName) {
                TbDbBlockTableRecord* held = nullptr;
                if (table->getAt(name.c_str(), held, TbDb::kForWrite, true) == Kcad::eOk && held != nullptr) {
                    delete record;
                    record = held;
                    reused = true;
                }
            }
            // A record still without an id was not taken by the table and no held record could
            // stand in for it, so it is tried once more under the anonymous name.
            if (!reused && record->objectId().isNull()) {
                record->setName("*U");
                table->add(record);
            }
        }
        if (reused) {
            // The lookup above also accepts erased records, so the held one is brought back before
            // it is emptied and filled again.
            record->erase(false);
            emptyRecord(record);
        }
        // The answer rests on the marks AnalyseInstance puts in the context, so the analysis has
        // to run before this pass to have an effect.
        record->setIsInstanceworldDraw(m_context->isBlockRecordToInstanceDisplay(odId));
        record->setOrigin(toEngine(odRecord->origin()));
        record->setPathName(KvOdString(odRecord->pathName()).c_str());
        record->blockImp()->setIsFromExternalReference(odRecord->isFromExternalReference());
        record->blockImp()->setIsFromOverlayReference(odRecord->isFromOverlayReference());
        KvOptObjectsDictionary::Od2Tb_Object(m_context, odRecord.get(), record, false);

        // Only a record with an id joins the lists, and both lists grow together to keep their
        // indexes paired. detach leaves the kit record's reference with the list, which has to
        // release it later.
        if (!record->objectId().isNull()) {
            m_context->m_tbBlockRecords.push_back(record);
            m_context->m_odBlockRecords.push_back(odRecord.detach());
            m_context->m_blockRecordsOd2Tb.emplace(odId, record->objectId());
        } else {
            // A block that found no place is still entered, with a null id. It is missing from the
            // lists, so the entity pass does not visit its contents.
            m_context->m_blockRecordsOd2Tb.emplace(odId, TbDbObjectId::kNull);
            delete record;
        }
    }
    if (table->objectId().isNull())
        delete table;
    else
        table->close();
    return true;
}

OdDbObjectId KvOptBlockTable::TransferXRefToDWGdirect(OdDbDatabase* target, TbDbBlockTableRecord* record)
{
    KvStringA name;
    record->getName(name);
    const char* path = nullptr;
    record->pathName(path);
    // Engine names and paths are bytes in the conversion's code page and are widened with that
    // same page.
    const OdString odPath(path != nullptr ? path : "", KvOdStringCodePage::s_cp);
    OdDbBlockTableRecordPtr xref
        = OdDbXRefManExt::addNewXRefDefBlock(target, odPath, OdString(name.c_str(), KvOdStringCodePage::s_cp),
            record->isFromOverlayReference(), OdString::kEmpty, OdDbHandle());
    xref->setPathName(odPath);
    xref->setOrigin(toKit(record->origin()));
    return xref->objectId();
}

bool KvOptBlockTable::Tb2Od()
{
    IKvDwg::stuClipData* clip = m_context->GetClipData();
    // The clipped part of model space goes into a block of its own. Its fresh GUID name stays in
    // the clip data, where the caller can read which block was made.
    if (clip != nullptr)
        clip->blockName = KvT::CreateGUID().c_str();
    TbDbDatabase* database = m_context->GetTbDatabase();
    if (database == nullptr)
        return false;
    TbDbBlockTable* table = nullptr;
    if (database->getSymbolTable(table, TbDb::kForRead) != Kcad::eOk || table == nullptr)
        return false;
    OdDbDatabase* odDatabase = m_context->GetOdDatabase();
    OdDbBlockTablePtr odTable = odDatabase->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    TbDbBlockTableIterator* raw = nullptr;
    table->newIterator(raw, true, true);
    std::unique_ptr<TbDbBlockTableIterator> it(raw);
    for (; it != nullptr && !it->done(); it->step(true, true)) {
        TbDbObjectId id;
        it->getRecordId(id);
        TbDbObject* object = nullptr;
        if (Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead, false) != Kcad::eOk || object == nullptr)
            continue;
        if (!object->isKindOf(TbDbBlockTableRecord::desc())) {
            object->close();
            continue;
        }
        auto* record = static_cast<TbDbBlockTableRecord*>(object);

        // An external reference gets its kit block here and skips the name handling below. When
        // that fails, the id stays null and the record goes on as an ordinary block.
        if (record->isFromExternalReference()) {
            OdDbObjectId xrefId;
            try {
                xrefId = TransferXRefToDWGdirect(odDatabase, record);
            } catch (...) {
                KvConversionReport::Caught("external reference",
                    KvConversionReport::Name(record) + ": not written as an external reference, its block is written");
            }
            if (!xrefId.isNull()) {
                OdDbBlockTableRecordPtr odRecord = xrefId.openObject(OdDb::kForWrite, true);
                // The engine record is left open on purpose, as for ordinary blocks, because the
                // entity pass uses it from the list.
                m_context->m_blockRecordsTb2Od.emplace(id, xrefId);
                m_context->m_tbBlockRecords.push_back(record);
                m_context->m_odBlockRecords.push_back(odRecord.detach());
                continue;
            }
        }

        KvStringA name;
        record->getName(name);
        const WriteName kind = classify(name.c_str());
        const bool clipRoad = kind == WriteName::kModel && clip != nullptr;
        OdDbObjectId existing;
        OdString newName;
        // Sets the kit record to reuse, if there is one, and the name for a new one. Own names and
        // the two kinds of space are looked up first. With clip data, model space is not looked
        // up, so a new block is made for it.
        switch (kind) {
        case WriteName::kOwn:
            existing = odTable->getAt(OdString(name.c_str(), KvOdStringCodePage::s_cp), true);
            newName = OdString(name.c_str(), KvOdStringCodePage::s_cp);
            break;
        case WriteName::kModel:
            if (clipRoad) {
                newName = OdString(clip->blockName.c_str(), KvOdStringCodePage::s_cp);
            } else {
                existing = odTable->getAt(OdString(name.c_str(), KvOdStringCodePage::s_cp), true);
                newName = OdString("*Model_Space", CP_ANSI_1252);
            }
            break;
        case WriteName::kPaper:
            // The lookup uses the full engine name, and the plain name serves only when nothing is
            // found. With no "*Paper_Space0" in the kit table, for instance, a new record is asked
            // for under "*Paper_Space".
            existing = odTable->getAt(OdString(name.c_str(), KvOdStringCodePage::s_cp), true);
            newName = OdString("*Paper_Space", CP_ANSI_1252);
            break;
        case WriteName::kAnonymous:
            // Anonymous blocks are not looked up, so every one of them gets a new kit record and
            // its engine number is not carried over.
            newName = OdString("*U", CP_ANSI_1252);
            break;
        }

        OdDbBlockTableRecordPtr odRecord;
        if (!existing.isNull()) {
            odRecord = existing.openObject(OdDb::kForWrite, true);
        } else {
            odRecord = OdDbBlockTableRecord::createObject();
            // A name the kit refuses must not lose the block: the record turns anonymous, and
            // references still reach it because they go by the id map and not by name.
            try {
                odRecord->setName(KvOptSymbolTable::WritableName(odTable, table, newName, record));
            } catch (const OdError&) {
                KvConversionReport::Caught(
                    "record name", KvConversionReport::Name(record) + ": name refused, written as an anonymous block");
                odRecord->setName(OdString("*U", CP_ANSI_1252));
            }
            // The handle is set before the record enters the table. The clip block gets none from
            // the engine record, since that record is mapped to the kit's model space and not to
            // this block.
            if (!clipRoad)
                m_context->SetOdHandle(record, odRecord, OdDbObjectId::kNull);
            odTable->add(odRecord);
        }
        if (!clipRoad)
            odRecord->setOrigin(toKit(record->origin()));
        // On the clip road references to model space still resolve to the kit's model space, while
        // the entities of engine model space go into the new block.
        const OdDbObjectId mapped
            = clipRoad ? odTable->getAt(OdString("*Model_Space", CP_ANSI_1252), true) : odRecord->objectId();
        m_context->m_blockRecordsTb2Od.emplace(id, mapped);
        KvOptObjectsDictionary::Tb2Od_Object(m_context, record, odRecord.get());
        m_context->m_tbBlockRecords.push_back(record);
        m_context->m_odBlockRecords.push_back(odRecord.detach());
    }
    // Only the table is closed here; the records in the context's lists remain open.
    table->close();
    return true;
}
