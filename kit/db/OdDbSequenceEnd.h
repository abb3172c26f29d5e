#pragma once

#include "kit/db/OdDbEntity.h"

// The entity that closes the attributes of a block reference or the vertices of an old-style
// polyline in drawing files. It carries only the common entity data.
class OdDbSequenceEnd : public OdDbEntity {
    KV_RX_DECLARE_MEMBERS(OdDbSequenceEnd)

protected:
    OdDbSequenceEnd() = default;
};

typedef OdSmartPtr<OdDbSequenceEnd> OdDbSequenceEndPtr;
