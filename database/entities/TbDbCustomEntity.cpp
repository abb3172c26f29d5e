#include "database/entities/TbDbCustomEntity.h"

#include "database/core/KvArx.h"
#include "database/core/KvIdList.h"
#include "database/core/KvIdListDirectWriteObject.h"
#include "database/core/KvTbut.h"
#include "database/core/KvUndo.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDwgFiler.h"
#include "database/core/TbDbObjectImp.h"
#include "foundation/KvStringA.h"

TB_DEFINE_MEMBERS(TbDbCustomEntity)

TbRxObject* makeTbDbCustomEntity()
{
    return new TbDbCustomEntity();
}

TbDbCustomEntity::TbDbCustomEntity() = default;

TbDbCustomEntity::~TbDbCustomEntity()
{
    clearData();
    clearOsnapEntity();
}

bool TbDbCustomEntity::worldDraw(TbGiWorldDraw*)
{
    return true;
}

Kcad::ErrorStatus TbDbCustomEntity::getGeomExtents(TbDbExtents&, bool) const
{
    return Kcad::eInvalidInput;
}

Kcad::ErrorStatus TbDbCustomEntity::transformBy(const TbGeMatrix3d&)
{
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbCustomEntity::explode(TbArray<void*>&) const
{
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbCustomEntity::explode_imp(TbArray<void*>&)
{
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbCustomEntity::getOsnapPoints(TbDb::OsnapMode mode, int gsSelectionMark,
    const TbGePoint3d& pickPoint, const TbGePoint3d& lastPoint, const TbGeMatrix3d& viewTransform,
    TbArray<TbGePoint3d>& snapPoints, TbArray<int>& geomIds) const
{
    for (TbDbEntity* entity : m_snapEntities)
        if (entity != nullptr)
            entity->getOsnapPoints(mode, gsSelectionMark, pickPoint, lastPoint, viewTransform, snapPoints, geomIds);
    return Kcad::eOk;
}

void TbDbCustomEntity::clearOsnapEntity()
{
    for (TbDbEntity* entity : m_snapEntities)
        delete entity;
    m_snapEntities.clear();
}

const std::list<TbDbObjectId>* TbDbCustomEntity::getPreViewEntity() const
{
    return &m_preview;
}

std::list<TbDbObjectId>* TbDbCustomEntity::GetInnerListId() const
{
    return &m_preview;
}

void TbDbCustomEntity::SetInnerListId(std::list<TbDbObjectId>* ids)
{
    TbDbDatabase* db = database();
    CNoRecordUndoManager noUndo(db != nullptr ? db->undoController() : nullptr, false);
    if (ids != &m_preview)
        m_preview = ids != nullptr ? *ids : std::list<TbDbObjectId>();
    for (const TbDbObjectId& id : m_preview) {
        KvIdListDirectWriteObject write(id);
        if (write.GetObject() != nullptr)
            write.GetObject()->setOwnerId(objectId(), db);
    }
}

void TbDbCustomEntity::createPreViewEntity()
{
    TbDbDatabase* db = database();
    if (db == nullptr)
        return;
    CNoRecordUndoManager noUndo(db->undoController(), false);
    for (const TbDbObjectId& id : m_preview) {
        TbDbObject* object = nullptr;
        if (Kv::tbdbOpenTbDbObject(object, id, TbDb::kForWrite) != Kcad::eOk || object == nullptr)
            continue;
        if (object->isKindOf(TbDbEntity::desc()) && static_cast<TbDbEntity*>(object)->clear() == Kcad::eOk)
            continue; // gone with its block's id list
        if (object->objectId().isNull())
            delete object;
        else
            object->close();
    }
    m_preview.clear();
}

void TbDbCustomEntity::assertWrite(bool autoUndo, bool, bool, bool, bool)
{
    const TbDbObjectId id = objectId();
    if (id.isNull() || !id.isValid() || KvIdList::GetFlag(id, KvIdList::kDirectWrite))
        return;
    if (KvIdList::GetFlag(id, KvIdList::kQueuedForDisplay)) {
        if (!autoUndo || KvIdList::tbdbObjectOpenStatus(id) != KvIdList::kOpenForWrite)
            return;
        TbDbDatabase* db = database();
        if (db != nullptr && db->undoController() != nullptr
            && getImp()->undoStep() == db->undoController()->undoStep())
            return;
    }
    assertWriteEnabled(true, true, true, true, true);
}

void TbDbCustomEntity::clearData()
{
    TbDbCustomEntityDwgFiler(&m_values).clearEmptyMap();
}

Kcad::ErrorStatus TbDbCustomEntity::dwgOutFields(TbDbDwgFiler* filer) const
{
    if (filer == nullptr)
        return Kcad::eOk;
    if (filer->filerType() != TbDb::kCustomEntityFiler) {
        const Kcad::ErrorStatus status = TbDbEntity::dwgOutFields(filer);
        if (status != Kcad::eOk)
            return status;
    }
    filer->writeInt(1);
    filer->writeString(KvStringA(m_className.c_str()));
    return TbDbCustomEntityDwgFiler(const_cast<TbDbCustomEntityValueMap*>(&m_values)).dwgOutFields(filer);
}

Kcad::ErrorStatus TbDbCustomEntity::dwgInFields(TbDbDwgFiler* filer)
{
    if (filer == nullptr)
        return Kcad::eOk;
    Kcad::ErrorStatus status = Kcad::eOk;
    if (filer->filerType() != TbDb::kCustomEntityFiler && (status = TbDbEntity::dwgInFields(filer)) != Kcad::eOk)
        return status;
    clearData();
    clearOsnapEntity();
    int format = 0;
    if ((status = filer->readInt(&format)) != Kcad::eOk)
        return status;
    const char* name = nullptr;
    if ((status = filer->readString(name)) != Kcad::eOk)
        return status;
    if (name != nullptr)
        m_className = name;
    return TbDbCustomEntityDwgFiler(&m_values).dwgInFields(filer);
}
