#include "kit/db/OdDbWipeoutVariables.h"

#include "kit/db/OdDbDxfField.h"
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
    OdDbDxf::outFields(filer, *this, dxfFields());
}

std::span<const OdDbDxfField<OdDbWipeoutVariables>> OdDbWipeoutVariables::dxfFields()
{
    using Field = OdDbDxfField<OdDbWipeoutVariables>;
    static const Field fields[] = {
        KV_DXF_FIELD(70, kInt16, o.m_showFrame),
    };
    return fields;
}

OdResult OdDbWipeoutVariables::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult res = OdDbObject::dxfInFields(filer);
    if (res != eOk)
        return res;
    if (!filer->atSubclassData(L"AcDbWipeoutVariables"))
        return eBadDxfSequence;
    OdDbDxf::inFields(filer, *this, dxfFields());
    return eOk;
}
