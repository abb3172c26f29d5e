#include "kit/db/OdDbPoint.h"

#include "kit/db/OdDbDxfField.h"
#include "kit/db/OdDbOcs.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbPoint, OdDbEntity, L"AcDbPoint", L"POINT", 0, 0, 0)

void OdDbPoint::setNormal(const OdGeVector3d& normal)
{
    m_normal = odDbCheckNormal(normal);
}

void OdDbPoint::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbPoint");
    OdDbDxf::outFields(filer, *this, dxfFields());
}

std::span<const OdDbDxfField<OdDbPoint>> OdDbPoint::dxfFields()
{
    using Field = OdDbDxfField<OdDbPoint>;
    static const Field fields[] = {
        KV_DXF_FIELD(10, kPoint3d, o.m_position),
        KV_DXF_FIELD(39, kReal, o.m_thickness).unlessDefault(),
        KV_DXF_FIELD(210, kNormal, o.m_normal).unlessZAxis(),
        KV_DXF_FIELD(50, kAngle, o.m_ecsRotation).unlessDefault(),
    };
    return fields;
}
