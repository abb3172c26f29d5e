#pragma once

#include "kit/db/OdDbOpaqueEntity.h"

// Base of the underlays: a referenced document shown beneath the drawing; its data is kept as read.
class OdDbUnderlayReference : public OdDbOpaqueEntity {
    KV_RX_DECLARE_MEMBERS(OdDbUnderlayReference)

protected:
    OdDbUnderlayReference() = default;
};

typedef OdSmartPtr<OdDbUnderlayReference> OdDbUnderlayReferencePtr;
