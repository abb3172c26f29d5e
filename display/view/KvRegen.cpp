#include "display/view/KvRegen.h"

#include "database/core/ArxScopeGuards.h"
#include "database/core/KvIdListDirectReadObject.h"
#include "database/core/TbApDocument.h"
#include "database/core/TbDbDatabase.h"
#include "database/entities/TbDbExtents.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordImp.h"
#include "display/KvDocArx.h"
#include "foundation/KvKernel.h"

namespace {

long s_regenCount = 0;
TbDbObjectId s_lastRegenLayout;
long s_searchSpaceCount = 0;

KvDocArx* engineDocument(TbApDocument* document)
{
    return document != nullptr ? document->Doc() : dynamic_cast<KvDocArx*>(Kv::ActiveDoc());
}

} // namespace

bool Kv::Regen(TbApDocument* document, double factor, TbDbObjectId layoutId, bool recalc)
{
    (void)factor;
    (void)recalc;
    KvDocArx* engine = engineDocument(document);
    if (engine == nullptr)
        return false;
    if (layoutId.isNull()) {
        TbDbDatabase* database = document != nullptr ? document->database() : engine->DataBase();
        if (database != nullptr)
            layoutId = database->currentLayoutId();
    }
    ++s_regenCount;
    s_lastRegenLayout = layoutId;
    return true;
}

long Kv::RegenCount()
{
    return s_regenCount;
}

TbDbObjectId Kv::LastRegenLayoutId()
{
    return s_lastRegenLayout;
}

bool Kv::RegenSearchSapce(TbApDocument* document, double factor)
{
    (void)factor;
    if (engineDocument(document) == nullptr)
        return false;
    ++s_searchSpaceCount;
    return true;
}

long Kv::RegenSearchSapceCount()
{
    return s_searchSpaceCount;
}

bool Kv::GetTbDbDatabaseBound(TbDbDatabase* db, double& minX, double& minY, double& minZ, double& maxX, double& maxY,
    double& maxZ, TbDbObjectId spaceId)
{
    CDisableCloseOption noCloseEvents;
    minX = minY = minZ = maxX = maxY = maxZ = 0.0;
    if (spaceId.isNull() && db != nullptr)
        spaceId = db->currentSpaceId();
    if (spaceId.isNull())
        return false;
    KvIdListDirectReadObject read(spaceId);
    TbDbObject* object = read.GetObject();
    if (object == nullptr || !object->isKindOf(TbDbBlockTableRecord::desc()))
        return false;
    TbDbExtents box;
    if (static_cast<TbDbBlockTableRecord*>(object)->blockImp()->getGeomExtents(box) != Kcad::eOk)
        return false;
    minX = box.minPoint().x;
    minY = box.minPoint().y;
    minZ = box.minPoint().z;
    maxX = box.maxPoint().x;
    maxY = box.maxPoint().y;
    maxZ = box.maxPoint().z;
    return true;
}
