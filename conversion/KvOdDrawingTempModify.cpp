/*
 * Fills in missing SHX font file names of text styles and takes them away again. Modify notes for
 * each style which of its two names it set; Restore, which the destructor runs too, empties just
 * those names and then clears the list, so running it twice does no harm.
 */
#include "conversion/KvOdDrawingTempModify.h"

#include "conversion/KvOptTextStyleTable.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/db/OdDbTextStyleTableRecord.h"
#include "kit/runtime/OdError.h"

KvOdDrawingTempModify::~KvOdDrawingTempModify()
{
    Restore();
}

void KvOdDrawingTempModify::Modify(OdDbDatabase* database)
{
    OdDbTextStyleTablePtr table = database->getTextStyleTableId().safeOpenObject(OdDb::kForRead);
    OdDbSymbolTableIteratorPtr it = table->newIterator(true, true);
    for (it->start(true, true); !it->done(); it->step(true, true)) {
        OdDbTextStyleTableRecordPtr style = it->getRecordId().safeOpenObject(OdDb::kForRead);
        if (KvOptTextStyleTable::IsOdTrueTypeStyle(*style))
            continue;
        stuModifyFonStyle entry;
        entry.id = style->objectId();
        if (style->fileName().isEmpty()) {
            style->upgradeOpen();
            style->setFileName(L"txt.shx");
            entry.fileNameSet = true;
        }
        if (style->bigFontFileName().isEmpty()) {
            // When the font file name was set above, the style is open for write already.
            if (!entry.fileNameSet)
                style->upgradeOpen();
            style->setBigFontFileName(L"hztxt.shx");
            entry.bigFontFileNameSet = true;
        }
        if (entry.fileNameSet || entry.bigFontFileNameSet)
            m_modified.push_back(entry);
    }
}

void KvOdDrawingTempModify::Restore()
{
    for (const stuModifyFonStyle& entry : m_modified) {
        // A kit error on one style is swallowed here: the styles after it still get their names
        // back, and the error does not leave the destructor.
        try {
            OdDbTextStyleTableRecordPtr style = entry.id.safeOpenObject(OdDb::kForWrite);
            if (entry.fileNameSet)
                style->setFileName(OdString());
            if (entry.bigFontFileNameSet)
                style->setBigFontFileName(OdString());
        } catch (const OdError&) {
        }
    }
    m_modified.clear();
}
