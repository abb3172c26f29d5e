#pragma once

#include "kit/db/OdDbOpaqueEntity.h"

// Text set along an arc; its data is kept as read.
class OdDbArcAlignedText : public OdDbOpaqueEntity {
    KV_RX_DECLARE_MEMBERS(OdDbArcAlignedText)

protected:
    OdDbArcAlignedText() = default;
};

typedef OdSmartPtr<OdDbArcAlignedText> OdDbArcAlignedTextPtr;
