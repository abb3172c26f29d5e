#pragma once

#include "kit/db/OdDbOpaqueEntity.h"

// A multileader: leader lines with multiline text or a block as content; its data (the leader
// lines, content and the context of each annotation scale) is kept as read.
class OdDbMLeader : public OdDbOpaqueEntity {
    KV_RX_DECLARE_MEMBERS(OdDbMLeader)

protected:
    OdDbMLeader() = default;
};

typedef OdSmartPtr<OdDbMLeader> OdDbMLeaderPtr;
