#pragma once

#include "kit/db/OdDbOpaqueEntity.h"

// A section plane; its data is kept as read.
class OdDbSection : public OdDbOpaqueEntity {
    KV_RX_DECLARE_MEMBERS(OdDbSection)

protected:
    OdDbSection() = default;
};

typedef OdSmartPtr<OdDbSection> OdDbSectionPtr;
