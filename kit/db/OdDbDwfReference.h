#pragma once

#include "kit/db/OdDbUnderlayReference.h"

// A DWF underlay; its data is kept as read.
class OdDbDwfReference : public OdDbUnderlayReference {
    KV_RX_DECLARE_MEMBERS(OdDbDwfReference)

protected:
    OdDbDwfReference() = default;
};

typedef OdSmartPtr<OdDbDwfReference> OdDbDwfReferencePtr;
