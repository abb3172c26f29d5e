#include "kit/db/OdDbRasterImageDef.h"

#include "kit/db/OdDbDxfField.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbRasterImageDef, OdDbObject, L"AcDbRasterImageDef", L"IMAGEDEF", 0, 0, 0)

void OdDbRasterImageDef::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbRasterImageDef");
    OdDbDxf::outFields(filer, *this, dxfFields());
}

std::span<const OdDbDxfField<OdDbRasterImageDef>> OdDbRasterImageDef::dxfFields()
{
    using Field = OdDbDxfField<OdDbRasterImageDef>;
    static const Field fields[] = {
        // The class version, written as 0.
        Field::computed(
            90, OdDbDxf::Kind::kInt32, [](const OdDbRasterImageDef&) -> std::int64_t { return 0; }, nullptr)
            .onlyWritten(),
        KV_DXF_FIELD(1, kText, o.m_sourceFileName),
        KV_DXF_FIELD(10, kPoint2d, o.m_size),
        KV_DXF_FIELD(11, kPoint2d, o.m_pixelSize),
        KV_DXF_FIELD(280, kInt16, o.m_loaded),
        KV_DXF_FIELD(281, kInt16, o.m_units).values<Units>(),
    };
    return fields;
}

OdResult OdDbRasterImageDef::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult res = OdDbObject::dxfInFields(filer);
    if (res != eOk)
        return res;
    if (!filer->atSubclassData(L"AcDbRasterImageDef"))
        return eBadDxfSequence;
    OdDbDxf::inFields(filer, *this, dxfFields());
    return eOk;
}
