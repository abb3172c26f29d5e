#include "kit/db/OdDbFcf.h"

#include "kit/db/OdDbDimStyleTableRecord.h"
#include "kit/db/OdDbDimValues.h"
#include "kit/db/OdDbDxfField.h"
#include "kit/db/OdDbDxfUtil.h"
#include "kit/db/OdDbOcs.h"
#include "kit/runtime/OdResBuf.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbFcf, OdDbEntity, L"AcDbFcf", L"TOLERANCE", 0, 0, 0)

void OdDbFcf::setNormal(const OdGeVector3d& normal)
{
    m_normal = odDbCheckNormal(normal);
}

OdCmColor OdDbFcf::dimclrt() const
{
    // The DIMCLRT override, else the style's colour, else by block.
    const OdResBufPtr item = odDbDimOverride(*this, 178);
    OdCmColor color(OdCmEntityColor::kByBlock);
    if (!item.isNull()) {
        color.setColorIndex(static_cast<OdUInt16>(item->getInt16()));
        return color;
    }
    const OdDbDimStyleTableRecordPtr style = OdDbDimStyleTableRecord::cast(OdDbObjectId(m_style).openObject().get());
    return style.isNull() ? color : style->dimclrt();
}

void OdDbFcf::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbFcf");
    OdDbDxf::outFields(filer, *this, dxfFields());
}

std::span<const OdDbDxfField<OdDbFcf>> OdDbFcf::dxfFields()
{
    using Field = OdDbDxfField<OdDbFcf>;
    static const Field fields[] = {
        KV_DXF_FIELD(3, kRecordName, o.m_style).in(OdDbDxf::Table::kDimStyles),
        KV_DXF_FIELD(10, kPoint3d, o.m_location),
        KV_DXF_FIELD(1, kText, o.m_text),
        KV_DXF_FIELD(210, kNormal, o.m_normal).unlessZAxis(),
        KV_DXF_FIELD(11, kVector3d, o.m_direction),
    };
    return fields;
}
