#include "kit/db/OdDbQuadEntity.h"

#include "kit/db/OdDbDxfField.h"
#include "kit/db/OdDbOcs.h"
#include "kit/runtime/OdError.h"

void OdDbQuadEntity::checkIndex(int index)
{
    if (index < 0 || index > 3)
        throw OdError(eInvalidIndex);
}

void OdDbQuadEntity::getPointAt(int index, OdGePoint3d& point) const
{
    checkIndex(index);
    point = odDbOcsToWcs(m_normal, m_points[index]);
}

void OdDbQuadEntity::setPointAt(int index, const OdGePoint3d& point)
{
    checkIndex(index);
    m_points[index] = odDbWcsToOcs(m_normal, point);
}

OdGePoint3d OdDbQuadEntity::ocsPointAt(int index) const
{
    checkIndex(index);
    return m_points[index];
}

void OdDbQuadEntity::setOcsPointAt(int index, const OdGePoint3d& point)
{
    checkIndex(index);
    m_points[index] = point;
}

void OdDbQuadEntity::setNormal(const OdGeVector3d& normal)
{
    const OdGeVector3d n = odDbCheckNormal(normal);
    for (OdGePoint3d& p : m_points)
        p = odDbOcsChangeNormal(m_normal, n, p);
    m_normal = n;
}

void OdDbQuadEntity::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    // Solids and traces share one subclass.
    filer->wrSubclassMarker(L"AcDbTrace");
    OdDbDxf::outFields(filer, *this, dxfFields());
}

std::span<const OdDbDxfField<OdDbQuadEntity>> OdDbQuadEntity::dxfFields()
{
    using Field = OdDbDxfField<OdDbQuadEntity>;
    static const Field fields[] = {
        // The corners, in the object coordinates of the normal.
        KV_DXF_FIELD(10, kPoint3d, o.m_points[0]),
        KV_DXF_FIELD(11, kPoint3d, o.m_points[1]),
        KV_DXF_FIELD(12, kPoint3d, o.m_points[2]),
        KV_DXF_FIELD(13, kPoint3d, o.m_points[3]),
        KV_DXF_FIELD(39, kReal, o.m_thickness).unlessDefault(),
        KV_DXF_FIELD(210, kNormal, o.m_normal).unlessZAxis(),
    };
    return fields;
}
