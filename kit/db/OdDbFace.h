#pragma once

#include "kit/db/OdDbEntity.h"
#include "kit/ge/OdGePoint3d.h"

// A three- or four-sided face in world coordinates (a triangle repeats its third corner). Edge i
// runs from corner i to corner i + 1 (edge 3 back to corner 0); each edge can be invisible, as the
// bits 1, 2, 4, 8 of the drawing formats' edge flags say. Indexes outside 0..3 throw
// OdError(eInvalidIndex).
class OdDbFace : public OdDbEntity {
    KV_RX_DECLARE_MEMBERS(OdDbFace)

public:
    void getVertexAt(int index, OdGePoint3d& point) const;
    void setVertexAt(int index, const OdGePoint3d& point);

    bool isEdgeVisibleAt(int index) const;
    void makeEdgeVisibleAt(int index);
    void makeEdgeInvisibleAt(int index);
    // The invisible-edge bits as the drawing formats store them.
    OdUInt8 invisibleEdgeFlags() const { return m_invisibleEdges; }
    void setInvisibleEdgeFlags(OdUInt8 flags) { m_invisibleEdges = static_cast<OdUInt8>(flags & 0x0F); }

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the AcDbFace subclass.
    static std::span<const OdDbDxfField<OdDbFace>> dxfFields();

protected:
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
    OdDbFace() = default;

private:
    OdGePoint3d m_points[4];
    OdUInt8 m_invisibleEdges = 0;
};

typedef OdSmartPtr<OdDbFace> OdDbFacePtr;
