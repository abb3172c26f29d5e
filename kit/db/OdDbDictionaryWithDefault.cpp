#include "kit/db/OdDbDictionaryWithDefault.h"

#include "kit/db/OdDbDxfField.h"
#include "kit/db/OdDbPlaceHolder.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(
    OdDbDictionaryWithDefault, OdDbDictionary, L"AcDbDictionaryWithDefault", L"ACDBDICTIONARYWDFLT", 0, 0, 0)
KV_DB_DEFINE_MEMBERS(OdDbPlaceHolder, OdDbObject, L"AcDbPlaceHolder", L"ACDBPLACEHOLDER", 0, 0, 0)

void OdDbDictionaryWithDefault::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbDictionary::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbDictionaryWithDefault");
    OdDbDxf::outFields(filer, *this, dxfFields());
}

std::span<const OdDbDxfField<OdDbDictionaryWithDefault>> OdDbDictionaryWithDefault::dxfFields()
{
    using Field = OdDbDxfField<OdDbDictionaryWithDefault>;
    static const Field fields[] = {
        KV_DXF_FIELD(340, kReference, o.m_default).unlessDefault(),
    };
    return fields;
}

OdResult OdDbDictionaryWithDefault::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult res = OdDbDictionary::dxfInFields(filer);
    if (res != eOk)
        return res;
    if (!filer->atSubclassData(L"AcDbDictionaryWithDefault"))
        return eBadDxfSequence;
    OdDbDxf::inFields(filer, *this, dxfFields());
    return eOk;
}
