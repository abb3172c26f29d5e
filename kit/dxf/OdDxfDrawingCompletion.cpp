/*
 * Completes a database read from DXF with the objects that a drawing can't do without and the file
 * may have omitted. ensureTables() adds missing symbol tables and their standard records; finish()
 * calls it again, then adds dictionaries, the standard multiline style, layouts and current
 * settings. What already exists is kept, so running the table step more than once does no harm.
 * The order matters throughout, because later objects refer to earlier ones by id or by name.
 */
#include "kit/dxf/OdDxfDrawingCompletion.h"

#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbDimStyleTable.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLayout.h"
#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbMlineStyle.h"
#include "kit/db/OdDbRegAppTable.h"
#include "kit/db/OdDbSymUtil.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/db/OdDbUCSTable.h"
#include "kit/db/OdDbViewTable.h"
#include "kit/db/OdDbViewportTable.h"
#include "kit/dxf/OdDxfReadContext.h"

namespace {

// Returns the id unchanged if the table exists. Otherwise it creates the table, adds it to the
// database to obtain an id, and registers that id under its kind, which is how the getters used by
// the callers find it afterwards.
template <class Table> OdDbObjectId EnsureTable(OdDbDatabase& db, OdDbDatabase::TableKind kind, OdDbObjectId id)
{
    if (!id.isNull()) {
        return id;
    }
    OdSmartPtr<Table> table = Table::createObject();
    id = db.addOdDbObject(table);
    db.setWellKnownId(kind, id);
    return id;
}

// The record of the name, made (with a fresh handle) when the table has none.
template <class Record> OdSmartPtr<Record> EnsureRecord(OdDbDatabase& db, OdDbObjectId tableId, const OdChar* name)
{
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject(OdDb::kForWrite).get());
    const OdDbObjectId existing = table->getAt(OdString(name));
    if (!existing.isNull()) {
        // An existing record gives a null pointer, not the record. Callers use this to set
        // defaults only on records they have just made, so the properties read from the file
        // aren't overwritten.
        return OdSmartPtr<Record>();
    }
    OdSmartPtr<Record> record = Record::createObject();
    db.addOdDbObject(record);
    // The name is set before the record joins the table, which finds its records by name.
    record->setName(OdString(name));
    table->add(record);
    return record;
}

} // namespace

void OdDxfDrawingCompletion::ensureTables(OdDxfReadContext& ctx)
{
    OdDbDatabase& db = ctx.db();
    // All tables come before any record, because EnsureRecord() opens the table by id and uses it
    // without a null check.
    EnsureTable<OdDbBlockTable>(db, OdDbDatabase::kBlockTable, db.getBlockTableId());
    EnsureTable<OdDbLayerTable>(db, OdDbDatabase::kLayerTable, db.getLayerTableId());
    EnsureTable<OdDbTextStyleTable>(db, OdDbDatabase::kTextStyleTable, db.getTextStyleTableId());
    EnsureTable<OdDbLinetypeTable>(db, OdDbDatabase::kLinetypeTable, db.getLinetypeTableId());
    EnsureTable<OdDbViewTable>(db, OdDbDatabase::kViewTable, db.getViewTableId());
    EnsureTable<OdDbUCSTable>(db, OdDbDatabase::kUCSTable, db.getUCSTableId());
    EnsureTable<OdDbViewportTable>(db, OdDbDatabase::kViewportTable, db.getViewportTableId());
    EnsureTable<OdDbRegAppTable>(db, OdDbDatabase::kRegAppTable, db.getRegAppTableId());
    EnsureTable<OdDbDimStyleTable>(db, OdDbDatabase::kDimStyleTable, db.getDimStyleTableId());

    EnsureRecord<OdDbLinetypeTableRecord>(db, db.getLinetypeTableId(), L"ByBlock");
    EnsureRecord<OdDbLinetypeTableRecord>(db, db.getLinetypeTableId(), L"ByLayer");
    // The pointer is null, and the body skipped, if the file already has this linetype.
    if (OdDbLinetypeTableRecordPtr continuous
        = EnsureRecord<OdDbLinetypeTableRecord>(db, db.getLinetypeTableId(), L"Continuous")) {
        continuous->setComments(L"Solid line");
    }
    // Comes after the linetypes, because a new layer 0 refers to Continuous by its id.
    if (OdDbLayerTableRecordPtr layer0 = EnsureRecord<OdDbLayerTableRecord>(db, db.getLayerTableId(), L"0")) {
        OdCmColor white;
        white.setColorIndex(7);
        layer0->setColor(white);
        layer0->setLinetypeObjectId(db.getLinetypeContinuousId());
    }
    if (OdDbTextStyleTableRecordPtr standard
        = EnsureRecord<OdDbTextStyleTableRecord>(db, db.getTextStyleTableId(), L"Standard")) {
        standard->setFileName(L"txt");
    }
    EnsureRecord<OdDbRegAppTableRecord>(db, db.getRegAppTableId(), L"ACAD");
    // Comes after the text styles: the lookup of "Standard" for a new dimension style needs that
    // record to exist.
    if (OdDbDimStyleTableRecordPtr dimStandard
        = EnsureRecord<OdDbDimStyleTableRecord>(db, db.getDimStyleTableId(), L"Standard")) {
        dimStandard->setDefaults(OdDb::kEnglish);
        dimStandard->setDimtxsty(ctx.record(OdDxfReadContext::kTextStyleName, OdString(L"Standard")));
    }
    EnsureRecord<OdDbBlockTableRecord>(db, db.getBlockTableId(), L"*Model_Space");
    EnsureRecord<OdDbBlockTableRecord>(db, db.getBlockTableId(), L"*Paper_Space");
}

void OdDxfDrawingCompletion::finish(OdDxfReadContext& ctx)
{
    OdDbDatabase& db = ctx.db();
    ensureTables(ctx);
    // The named objects dictionary is the root under which a drawing keeps its group, layout and
    // multiline style dictionaries, so it has to exist before those are requested below.
    if (db.getNamedObjectsDictionaryId().isNull()) {
        OdDbDictionaryPtr nod = OdDbDictionary::createObject();
        db.setWellKnownId(OdDbDatabase::kNamedObjectsDictionary, db.addOdDbObject(nod));
    }
    db.getGroupDictionaryId(true);
    OdDbDictionaryPtr layouts = OdDbDictionary::cast(db.getLayoutDictionaryId(true).openObject(OdDb::kForWrite).get());
    OdDbDictionaryPtr mlineStyles
        = OdDbDictionary::cast(db.getMLStyleDictionaryId(true).openObject(OdDb::kForWrite).get());
    if (!mlineStyles.isNull() && !mlineStyles->has(L"Standard")) {
        OdDbMlineStylePtr standard = OdDbMlineStyle::createObject();
        // The style is put into the dictionary first and given its standard elements afterwards.
        mlineStyles->setAt(L"Standard", standard);
        standard->setDefaultStandard();
    }

    // Layouts of the spaces that have none: "Model" for model space, "Layout1" and on for the paper
    // spaces.
    OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db.getBlockTableId().openObject().get());
    // Shared by all paper spaces, so the numbers keep rising from one block to the next.
    int nextLayout = 1;
    for (OdDbSymbolTableIteratorPtr it = blocks->newIterator(); !it->done(); it->step()) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecord(OdDb::kForWrite).get());
        if (block.isNull() || layouts.isNull()) {
            continue;
        }
        // Compared in upper case, so the spelling in the file doesn't matter. Paper spaces are
        // matched by prefix, which also accepts numbered ones such as *Paper_Space0; other blocks
        // are skipped.
        const std::wstring key = OdDbSymUtil::upperKey(block->getName());
        const bool model = key == L"*MODEL_SPACE";
        if (!model && key.rfind(L"*PAPER_SPACE", 0) != 0) {
            continue;
        }
        if (block->getLayoutId().isValid()) {
            continue;
        }
        OdString name = L"Model";
        if (!model) {
            do {
                // Numbers already taken are passed over. If "Layout1" exists, the loop ends with
                // "Layout2" and nextLayout at 3, so the tab order set below is 2.
                name = OdString(L"Layout") + OdString(std::to_wstring(nextLayout++));
            } while (layouts->has(name));
        } else if (layouts->has(name)) {
            continue;
        }
        OdDbLayoutPtr layout = OdDbLayout::createObject();
        // The link goes both ways: the layout stores the block's id, and the block stores the
        // layout id returned here.
        const OdDbObjectId layoutId = layouts->setAt(name, layout);
        layout->setLayoutName(name);
        layout->setTabOrder(model ? 0 : nextLayout - 1);
        layout->setModelType(model);
        layout->setBlockTableRecordId(block->objectId());
        layout->setLIMMIN(model ? db.getLIMMIN() : db.getPLIMMIN());
        layout->setLIMMAX(model ? db.getLIMMAX() : db.getPLIMMAX());
        block->setLayoutId(layoutId);
    }

    // Current records the file does not name.
    if (!db.getCLAYER().isValid()) {
        db.setCLAYER(db.getLayerZeroId());
    }
    if (!db.getCELTYPE().isValid()) {
        db.setCELTYPE(db.getLinetypeByLayerId());
    }
    if (!db.getTEXTSTYLE().isValid()) {
        db.setTEXTSTYLE(ctx.record(OdDxfReadContext::kTextStyleName, OdString(L"Standard")));
    }
    if (!db.getDIMSTYLE().isValid()) {
        db.setDIMSTYLE(ctx.record(OdDxfReadContext::kDimStyleName, OdString(L"Standard")));
    }
    // The style dictionary may be missing, and the setting is then left as it is.
    if (!db.getCMLSTYLE().isValid() && !mlineStyles.isNull()) {
        db.setCMLSTYLE(mlineStyles->getAt(L"Standard"));
    }
}
