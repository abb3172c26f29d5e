#pragma once

#include "kit/db/OdDbEntity.h"

// Base of the vertex entities that old-style polylines and meshes own.
class OdDbVertex : public OdDbEntity {
    KV_RX_DECLARE_MEMBERS(OdDbVertex)

protected:
    OdDbVertex() = default;
};

typedef OdSmartPtr<OdDbVertex> OdDbVertexPtr;
