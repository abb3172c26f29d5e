#pragma once

#include "kit/db/OdDbQuadEntity.h"

// A filled quadrilateral of a wide line segment.
class OdDbTrace : public OdDbQuadEntity {
    KV_RX_DECLARE_MEMBERS(OdDbTrace)

protected:
    OdDbTrace() = default;
};

typedef OdSmartPtr<OdDbTrace> OdDbTracePtr;
