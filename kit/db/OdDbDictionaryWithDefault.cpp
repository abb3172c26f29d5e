#include "kit/db/OdDbDictionaryWithDefault.h"

#include "kit/db/OdDbDxfFiler.h"
#include "kit/db/OdDbPlaceHolder.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(
    OdDbDictionaryWithDefault, OdDbDictionary, L"AcDbDictionaryWithDefault", L"ACDBDICTIONARYWDFLT", 0, 0, 0)
KV_DB_DEFINE_MEMBERS(OdDbPlaceHolder, OdDbObject, L"AcDbPlaceHolder", L"ACDBPLACEHOLDER", 0, 0, 0)

void OdDbDictionaryWithDefault::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbDictionary::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbDictionaryWithDefault");
    filer->wrObjectIdOpt(340, defaultId());
}

OdResult OdDbDictionaryWithDefault::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult res = OdDbDictionary::dxfInFields(filer);
    if (res != eOk)
        return res;
    if (!filer->atSubclassData(L"AcDbDictionaryWithDefault"))
        return eBadDxfSequence;
    while (!filer->atEndOfSubclass()) {
        if (filer->nextItem() == 340)
            m_default = filer->rdObjectId();
    }
    return eOk;
}
