#pragma once

#include "kit/db/OdDbUnderlayReference.h"

// A PDF underlay; its data is kept as read.
class OdDbPdfReference : public OdDbUnderlayReference {
    KV_RX_DECLARE_MEMBERS(OdDbPdfReference)

protected:
    OdDbPdfReference() = default;
};

typedef OdSmartPtr<OdDbPdfReference> OdDbPdfReferencePtr;
