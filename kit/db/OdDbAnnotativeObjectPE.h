#pragma once

#include "kit/ge/OdResult.h"
#include "kit/runtime/OdRxObject.h"

class OdDbObject;

// Protocol extension that makes an object annotative or not. Annotative objects carry the
// "AcadAnnotative" extended data of the drawing formats ("AnnotativeData" with a data version and the
// annotative switch). The extension hangs on the multiline text class; reach it with
// OdDbAnnotativeObjectPE::cast(object).
class OdDbAnnotativeObjectPE : public OdRxObject {
    KV_RX_DECLARE_MEMBERS(OdDbAnnotativeObjectPE)

public:
    virtual bool annotative(const OdDbObject* object) const;
    // Registers the application in the object's database and sets or removes the extended data. An
    // object not yet in a database is marked and gets the data when it joins one (multiline text)
    // or throws OdError(eNoDatabase) (other classes). A null object throws OdError(eNullPtr).
    virtual OdResult setAnnotative(OdDbObject* object, bool annotative);

    // The extension object the kit hangs on the classes that can be annotative.
    static OdDbAnnotativeObjectPE* defaultExtension();

protected:
    OdDbAnnotativeObjectPE() = default;
};

typedef OdSmartPtr<OdDbAnnotativeObjectPE> OdDbAnnotativeObjectPEPtr;
