#include "conversion/CreatorKvCustomEntity.h"

TbDbEntity* CreatorKvCustomEntity::GetKvEntity(OdDbEntity*, TbDbBlockTableRecord*)
{
    return nullptr;
}

OdDbEntityPtr CreatorKvCustomEntity::GetOdEntity(TbDbEntity*, OdDbBlockTableRecord*)
{
    return OdDbEntityPtr();
}

resbuf* CreatorKvCustomEntity::RemoveCustomEntityData(resbuf* chain)
{
    return chain;
}
