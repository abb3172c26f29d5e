#include "kit/db/OdDbSymbolTableRecord.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDxfFiler.h"
#include "kit/db/OdDbLoading.h"
#include "kit/db/OdDbSymUtil.h"
#include "kit/db/OdDbSymbolTable.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(
    OdDbSymbolTableRecord, OdDbObject, L"AcDbSymbolTableRecord", L"", L"ObjectDBX Classes", 0, 0, 0, nullptr)

void OdDbSymbolTableRecord::setName(const OdString& name)
{
    OdDbDatabase* db = database();
    const bool loading = odDbIsLoading(this);
    if (!loading && !OdDbSymUtil::isValidSymbolName(name))
        throw OdError(eInvalidSymbolTableName);
    OdDbSymbolTablePtr table;
    if (db != nullptr && !ownerId().isNull())
        table = OdDbSymbolTable::cast(ownerId().openObject().get());
    if (table.isNull()) {
        m_name = name;
        return;
    }
    if (!loading && !OdDbSymUtil::namesEqual(name, m_name)) {
        const std::wstring key = OdDbSymUtil::upperKey(name);
        if (table->hasKey(key) && !table->allowsDuplicateName(key))
            throw OdError(eDuplicateRecordName);
    }
    const OdString oldName = m_name;
    m_name = name;
    table->recordRenamed(this, oldName);
}

void OdDbSymbolTableRecord::setNameRaw(const OdString& name)
{
    const OdString oldName = m_name;
    m_name = name;
    if (database() == nullptr || ownerId().isNull())
        return;
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(ownerId().openObject(OdDb::kForRead, true).get());
    if (!table.isNull())
        table->recordRenamed(this, oldName);
}

void OdDbSymbolTableRecord::dxfOutNameAndFlags(OdDbDxfFiler* filer, OdInt16 ownFlags) const
{
    filer->wrString(2, m_name);
    OdInt16 flags = ownFlags;
    if (isDependent())
        flags |= 16;
    if (isResolved())
        flags |= 32;
    if (isReferenced())
        flags |= 64;
    filer->wrInt16(70, flags);
}

OdInt16 OdDbSymbolTableRecord::dxfInFlags(OdInt16 flags)
{
    setIsResolved((flags & 32) != 0);
    setIsReferenced((flags & 64) != 0);
    return static_cast<OdInt16>(flags & ~(16 | 32 | 64));
}

void OdDbSymbolTableRecord::setIsResolved(bool resolved)
{
    m_flags = resolved ? (m_flags | kResolved) : (m_flags & ~kResolved);
}

void OdDbSymbolTableRecord::setIsReferenced(bool referenced)
{
    m_flags = referenced ? (m_flags | kReferenced) : (m_flags & ~kReferenced);
}

void OdDbSymbolTableRecord::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbSymbolTableRecord");
}

OdResult OdDbSymbolTableRecord::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult res = OdDbObject::dxfInFields(filer);
    if (res != eOk)
        return res;
    return filer->atSubclassData(L"AcDbSymbolTableRecord") ? eOk : eBadDxfSequence;
}
