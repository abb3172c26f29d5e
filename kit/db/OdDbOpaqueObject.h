#pragma once

#include "kit/db/OdDbObject.h"
#include "kit/db/OdDbOpaqueBase.h"

// A non-graphical object of a class the kit does not model, kept as a record of its class and its
// raw data so that reading never fails because of it and the codec of the same format writes it
// back unchanged.
class OdDbOpaqueObject : public OdDbOpaqueBase<OdDbObject> {
    KV_RX_DECLARE_MEMBERS(OdDbOpaqueObject)

public:
    // The registered class name and the DXF name as the file names them.
    OdString originalClassName() const { return givenClassName(); }
    OdString originalDxfName() const { return givenDxfName(); }

protected:
    OdDbOpaqueObject() = default;
};

typedef OdSmartPtr<OdDbOpaqueObject> OdDbOpaqueObjectPtr;
