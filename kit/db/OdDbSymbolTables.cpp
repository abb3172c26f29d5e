// The concrete symbol tables.
#include "kit/db/OdDbAbstractViewTable.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbDimStyleTable.h"
#include "kit/db/OdDbDxfFiler.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbRegAppTable.h"
#include "kit/db/OdDbSymUtil.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/db/OdDbUCSTable.h"
#include "kit/db/OdDbViewTable.h"
#include "kit/db/OdDbViewportTable.h"
#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(
    OdDbAbstractViewTable, OdDbSymbolTable, L"AcDbAbstractViewTable", L"", L"ObjectDBX Classes", 0, 0, 0, nullptr)

KV_DB_DEFINE_TABLE(OdDbBlockTable, OdDbSymbolTable, OdDbBlockTableRecord, L"AcDbBlockTable")
KV_DB_DEFINE_TABLE(OdDbLayerTable, OdDbSymbolTable, OdDbLayerTableRecord, L"AcDbLayerTable")
KV_DB_DEFINE_TABLE(OdDbTextStyleTable, OdDbSymbolTable, OdDbTextStyleTableRecord, L"AcDbTextStyleTable")
KV_DB_DEFINE_TABLE(OdDbLinetypeTable, OdDbSymbolTable, OdDbLinetypeTableRecord, L"AcDbLinetypeTable")
KV_DB_DEFINE_TABLE(OdDbViewTable, OdDbAbstractViewTable, OdDbViewTableRecord, L"AcDbViewTable")
KV_DB_DEFINE_TABLE(OdDbUCSTable, OdDbSymbolTable, OdDbUCSTableRecord, L"AcDbUCSTable")
KV_DB_DEFINE_TABLE(OdDbViewportTable, OdDbAbstractViewTable, OdDbViewportTableRecord, L"AcDbViewportTable")
KV_DB_DEFINE_TABLE(OdDbRegAppTable, OdDbSymbolTable, OdDbRegAppTableRecord, L"AcDbRegAppTable")
KV_DB_DEFINE_TABLE(OdDbDimStyleTable, OdDbSymbolTable, OdDbDimStyleTableRecord, L"AcDbDimStyleTable")

namespace {

const OdString kPaperSpace(L"*Paper_Space");

// "*" followed by one letter: a request for a fresh anonymous name of that kind.
bool isAnonymousRequest(const OdString& name)
{
    if (name.getLength() != 2 || name.getAt(0) != L'*')
        return false;
    const OdChar c = name.getAt(1);
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

} // namespace

OdString OdDbSymbolTable::nameForNewRecord(const OdString& requested)
{
    if (isAnonymousRequest(requested)) {
        OdString prefix = requested;
        prefix.makeUpper();
        return uniqueNumberedName(prefix);
    }
    return requested;
}

OdString OdDbBlockTable::nameForNewRecord(const OdString& requested)
{
    if (OdDbSymUtil::namesEqual(requested, kPaperSpace) && hasKey(OdDbSymUtil::upperKey(kPaperSpace)))
        return uniqueNumberedName(kPaperSpace, 0);
    return OdDbSymbolTable::nameForNewRecord(requested);
}

bool OdDbViewportTable::allowsDuplicateName(const std::wstring& key) const
{
    return !key.empty() && key[0] == L'*';
}

bool OdDbTextStyleTable::allowsNoName(const OdDbSymbolTableRecord* record) const
{
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::cast(record);
    return !style.isNull() && style->isShapeFile();
}

#include "kit/db/OdDbDxfFiler.h"
#include "kit/db/OdDbRegAppTableRecord.h"

KV_DB_DEFINE_MEMBERS(OdDbRegAppTableRecord, OdDbSymbolTableRecord, L"AcDbRegAppTableRecord", L"APPID", 0, 0, 0)

void OdDbRegAppTableRecord::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbSymbolTableRecord::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbRegAppTableRecord");
    dxfOutNameAndFlags(filer, 0);
}

OdResult OdDbRegAppTableRecord::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult res = OdDbSymbolTableRecord::dxfInFields(filer);
    if (res != eOk)
        return res;
    if (!filer->atSubclassData(L"AcDbRegAppTableRecord"))
        return eBadDxfSequence;
    while (!filer->atEndOfSubclass()) {
        const int code = filer->nextItem();
        if (code == 2)
            setNameRaw(filer->rdString());
        else if (code == 70)
            dxfInFlags(filer->rdInt16());
    }
    return eOk;
}

void OdDbDimStyleTable::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbSymbolTable::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbDimStyleTable");
    OdDbObjectIdArray records;
    for (OdDbSymbolTableIteratorPtr it = newIterator(); !it->done(); it->step())
        records.append(it->getRecordId());
    filer->wrInt16(71, static_cast<OdInt16>(records.size()));
    for (const OdDbObjectId& id : records)
        filer->wrObjectId(340, id);
}
