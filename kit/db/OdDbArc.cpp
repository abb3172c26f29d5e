#include "kit/db/OdDbArc.h"

#include "kit/db/OdDbDxfField.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbArc, OdDbCurve, L"AcDbArc", L"ARC", 0, 0, 0)

void OdDbArc::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbCircularCurve::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbArc");
    OdDbDxf::outFields(filer, *this, dxfFields());
}

std::span<const OdDbDxfField<OdDbArc>> OdDbArc::dxfFields()
{
    using Field = OdDbDxfField<OdDbArc>;
    static const Field fields[] = {
        KV_DXF_FIELD(50, kAngle, o.m_startAngle),
        KV_DXF_FIELD(51, kAngle, o.m_endAngle),
    };
    return fields;
}
