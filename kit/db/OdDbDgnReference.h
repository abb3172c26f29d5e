#pragma once

#include "kit/db/OdDbUnderlayReference.h"

// A DGN underlay; its data is kept as read.
class OdDbDgnReference : public OdDbUnderlayReference {
    KV_RX_DECLARE_MEMBERS(OdDbDgnReference)

protected:
    OdDbDgnReference() = default;
};

typedef OdSmartPtr<OdDbDgnReference> OdDbDgnReferencePtr;
