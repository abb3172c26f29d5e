#include "kit/db/OdDbShape.h"

#include "kit/db/OdDbDxfField.h"
#include "kit/db/OdDbOcs.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbShape, OdDbEntity, L"AcDbShape", L"SHAPE", 0, 0, 0)

OdGePoint3d OdDbShape::position() const
{
    return odDbOcsToWcs(m_normal, m_position);
}

void OdDbShape::setPosition(const OdGePoint3d& position)
{
    m_position = odDbWcsToOcs(m_normal, position);
}

void OdDbShape::setNormal(const OdGeVector3d& normal)
{
    const OdGeVector3d n = odDbCheckNormal(normal);
    m_position = odDbOcsChangeNormal(m_normal, n, m_position);
    m_normal = n;
}

void OdDbShape::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbShape");
    OdDbDxf::outFields(filer, *this, dxfFields());
}

std::span<const OdDbDxfField<OdDbShape>> OdDbShape::dxfFields()
{
    using Field = OdDbDxfField<OdDbShape>;
    static const Field fields[] = {
        KV_DXF_FIELD(39, kReal, o.m_thickness).unlessDefault(),
        // In the object coordinates of the normal.
        KV_DXF_FIELD(10, kPoint3d, o.m_position),
        KV_DXF_FIELD(40, kReal, o.m_size),
        KV_DXF_FIELD(2, kText, o.m_name),
        KV_DXF_FIELD(50, kAngle, o.m_rotation).unlessDefault(),
        KV_DXF_FIELD(41, kReal, o.m_widthFactor).unlessDefault(1.0),
        KV_DXF_FIELD(51, kAngle, o.m_oblique).unlessDefault(),
        KV_DXF_FIELD(210, kNormal, o.m_normal).unlessZAxis(),
    };
    return fields;
}
