#include "kit/db/OdDbCircularCurve.h"

#include "kit/db/OdDbDxfField.h"
#include "kit/db/OdDbOcs.h"

OdGePoint3d OdDbCircularCurve::center() const
{
    return odDbOcsToWcs(m_normal, m_center);
}

void OdDbCircularCurve::setCenter(const OdGePoint3d& center)
{
    m_center = odDbWcsToOcs(m_normal, center);
}

void OdDbCircularCurve::setNormal(const OdGeVector3d& normal)
{
    const OdGeVector3d n = odDbCheckNormal(normal);
    m_center = odDbOcsChangeNormal(m_normal, n, m_center);
    m_normal = n;
}

void OdDbCircularCurve::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbCurve::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbCircle");
    OdDbDxf::outFields(filer, *this, dxfFields());
}

std::span<const OdDbDxfField<OdDbCircularCurve>> OdDbCircularCurve::dxfFields()
{
    using Field = OdDbDxfField<OdDbCircularCurve>;
    static const Field fields[] = {
        KV_DXF_FIELD(39, kReal, o.m_thickness).unlessDefault(),
        // In the object coordinates of the normal.
        KV_DXF_FIELD(10, kPoint3d, o.m_center),
        KV_DXF_FIELD(40, kReal, o.m_radius),
        KV_DXF_FIELD(210, kNormal, o.m_normal).unlessZAxis(),
    };
    return fields;
}
