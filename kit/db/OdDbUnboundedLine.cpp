#include "kit/db/OdDbUnboundedLine.h"

#include "kit/db/OdDbDxfField.h"
#include "kit/runtime/OdRxClass.h"

void OdDbUnboundedLine::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbCurve::dxfOutFields(filer);
    // The subclass of rays and construction lines is named as their class (AcDbRay, AcDbXline).
    filer->wrSubclassMarker(isA()->name());
    OdDbDxf::outFields(filer, *this, dxfFields());
}

std::span<const OdDbDxfField<OdDbUnboundedLine>> OdDbUnboundedLine::dxfFields()
{
    using Field = OdDbDxfField<OdDbUnboundedLine>;
    static const Field fields[] = {
        KV_DXF_FIELD(10, kPoint3d, o.m_basePoint),
        KV_DXF_FIELD(11, kVector3d, o.m_direction),
    };
    return fields;
}
