#include "kit/db/OdDbWipeoutVariables.h"

#include "kit/db/OdDbDxfFiler.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbWipeoutVariables, OdDbObject, L"AcDbWipeoutVariables", L"WIPEOUTVARIABLES", 0, 0, 0)

void OdDbWipeoutVariables::setShowFrame(bool showFrame, bool)
{
    m_showFrame = showFrame;
}

void OdDbWipeoutVariables::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbWipeoutVariables");
    filer->wrInt16(70, m_showFrame ? 1 : 0);
}

OdResult OdDbWipeoutVariables::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult res = OdDbObject::dxfInFields(filer);
    if (res != eOk)
        return res;
    if (!filer->atSubclassData(L"AcDbWipeoutVariables"))
        return eBadDxfSequence;
    while (!filer->atEndOfSubclass())
        if (filer->nextItem() == 70)
            m_showFrame = filer->rdInt16() != 0;
    return eOk;
}
