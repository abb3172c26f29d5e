#include "kit/db/OdDbRasterVariables.h"

#include "kit/db/OdDbDxfField.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbRasterVariables, OdDbObject, L"AcDbRasterVariables", L"RASTERVARIABLES", 0, 0, 0)

void OdDbRasterVariables::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbRasterVariables");
    OdDbDxf::outFields(filer, *this, dxfFields());
}

std::span<const OdDbDxfField<OdDbRasterVariables>> OdDbRasterVariables::dxfFields()
{
    using Field = OdDbDxfField<OdDbRasterVariables>;
    static const Field fields[] = {
        KV_DXF_FIELD(90, kInt32, o.m_classVersion),
        KV_DXF_FIELD(70, kInt16, o.m_imageFrame).range(kImageFrameOff, kImageFrameOnNoPlot, OdDbDxf::OutOfRange::kKeep),
        KV_DXF_FIELD(71, kInt16, o.m_imageQuality)
            .range(kImageQualityDraft, kImageQualityHigh, OdDbDxf::OutOfRange::kKeep),
        KV_DXF_FIELD(72, kInt16, o.m_units).range(kNone, kMile, OdDbDxf::OutOfRange::kKeep),
    };
    return fields;
}

OdResult OdDbRasterVariables::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult res = OdDbObject::dxfInFields(filer);
    if (res != eOk)
        return res;
    if (!filer->atSubclassData(L"AcDbRasterVariables"))
        return eBadDxfSequence;
    OdDbDxf::inFields(filer, *this, dxfFields());
    return eOk;
}
