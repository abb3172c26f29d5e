#include "kit/db/OdDbOpaqueEntity.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbOpaqueEntity, OdDbEntity, L"OdDbOpaqueEntity", L"", 0, 0, 0)

OdString OdDbOpaqueEntity::originalClassName() const
{
    return givenClassName().isEmpty() ? isA()->name() : givenClassName();
}

OdString OdDbOpaqueEntity::originalDxfName() const
{
    return givenDxfName().isEmpty() ? isA()->dxfName() : givenDxfName();
}
