#include "database/tables/KvDatabaseBound.h"

#include "database/core/ArxScopeGuards.h"
#include "database/core/KvIdListDirectReadObject.h"
#include "database/core/TbDbDatabase.h"
#include "database/entities/TbDbExtents.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordImp.h"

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
