#include "database/core/KrxDbgUtils.h"

#include "database/core/KvArx.h"
#include "database/core/KvIdList.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObject.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/tables/TbDbSymbolTableRecord.h"

TbGePoint3d KrxDbgUtils::ucsToWcs(const TbGePoint3d& p, TbDbDatabase*)
{
    return p;
}

TbGePoint3d KrxDbgUtils::wcsToUcs(const TbGePoint3d& p, TbDbDatabase*)
{
    return p;
}

int KrxDbgUtils::objIdToEname(const TbDbObjectId& id, long (&ename)[2])
{
    return Kv::tbdbGetAdsName(ename, id);
}

int KrxDbgUtils::enameToObjId(long* ename, TbDbObjectId& id)
{
    return Kv::tbdbGetObjectId(id, ename);
}

int KrxDbgUtils::handleStrToObjId(TbDbDatabase* db, const char* text, TbDbObjectId& id)
{
    return handleToObjId(db, TbDbHandle(text), id);
}

int KrxDbgUtils::handleToObjId(TbDbDatabase* db, const TbDbHandle& handle, TbDbObjectId& id)
{
    if (db == nullptr)
        return Kcad::eInvalidInput;
    return db->getAcDbObjectId(id, false, handle, 0);
}

long long KrxDbgUtils::handleToIdIndex(TbDbDatabase* db, const TbDbHandle& handle)
{
    TbDbObjectId id;
    if (handleToObjId(db, handle, id) != Kcad::eOk)
        return 0;
    return objIdToIdIndex(id);
}

TbDbObjectId KrxDbgUtils::IdIndexToObjId(long long value)
{
    TbDbObjectId id;
    id.setFromOldId(value);
    return id;
}

long long KrxDbgUtils::objIdToIdIndex(const TbDbObjectId& id)
{
    return id.isNull() ? 0 : id.asOldId();
}

int32_t KrxDbgUtils::objIdToIdIndex32(const TbDbObjectId& id)
{
    return id.isNull() ? 0 : static_cast<int32_t>(static_cast<uint32_t>(id.asOldId()));
}

TbDbHandle KrxDbgUtils::objIdToHandle(const TbDbObjectId& id)
{
    const TbDbObject* object = id.isNull() ? nullptr : KvIdList::IdToObject(id);
    TbDbHandle handle;
    if (object != nullptr)
        object->getAcDbHandle(handle);
    return handle;
}

bool KrxDbgUtils::objToHandleStr(const TbDbObject* obj, KvStringA& text)
{
    if (obj == nullptr)
        return false;
    TbDbHandle handle;
    obj->getAcDbHandle(handle);
    char buffer[32] = {};
    handle.getIntoAsciiBuffer(buffer);
    text = buffer;
    return true;
}

bool KrxDbgUtils::objIdToHandleStr(const TbDbObjectId& id, KvStringA& text)
{
    TbDbObjectPointer<TbDbObject> object(id, TbDb::kForRead);
    if (object.openStatus() != Kcad::eOk)
        return false;
    return objToHandleStr(object, text);
}

TbDbDatabase* KrxDbgUtils::getObjectDatabase(const TbDbObjectId& id)
{
    const TbDbObject* object = id.isNull() ? nullptr : KvIdList::IdToObject(id);
    return object != nullptr ? object->database() : nullptr;
}

TbDbDatabase* KrxDbgUtils::getObjectDatabase(long long value)
{
    return getObjectDatabase(IdIndexToObjId(value));
}

KvStringA KrxDbgUtils::getSymbolTableRecordName(TbDbObjectId id, bool withAnonymous)
{
    if (id.isNull())
        return KvStringA();
    TbDbObjectPointer<TbDbSymbolTableRecord> record(id, TbDb::kForRead);
    if (record.openStatus() != Kcad::eOk)
        return KvStringA();
    if (!withAnonymous && record->isAnonymity())
        return KvStringA();
    KvStringA name;
    record->getName(name);
    return name;
}
