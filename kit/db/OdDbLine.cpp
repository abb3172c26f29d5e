#include "kit/db/OdDbLine.h"

#include "kit/db/OdDbDxfField.h"
#include "kit/db/OdDbOcs.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbLine, OdDbCurve, L"AcDbLine", L"LINE", 0, 0, 0)

void OdDbLine::setNormal(const OdGeVector3d& normal)
{
    m_normal = odDbCheckNormal(normal);
}

void OdDbLine::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbCurve::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbLine");
    OdDbDxf::outFields(filer, *this, dxfFields());
}

std::span<const OdDbDxfField<OdDbLine>> OdDbLine::dxfFields()
{
    using Field = OdDbDxfField<OdDbLine>;
    static const Field fields[] = {
        KV_DXF_FIELD(39, kReal, o.m_thickness).unlessDefault(),
        KV_DXF_FIELD(10, kPoint3d, o.m_start),
        KV_DXF_FIELD(11, kPoint3d, o.m_end),
        KV_DXF_FIELD(210, kNormal, o.m_normal).unlessZAxis(),
    };
    return fields;
}
