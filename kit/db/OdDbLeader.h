#pragma once

#include "kit/db/OdDbCurve.h"
#include "kit/ge/OdGePoint3dArray.h"
#include "kit/ge/OdGeVector3d.h"
#include "kit/runtime/OdEnumRange.h"

// A leader: a straight or splined path through vertices (world coordinates) with an optional
// arrowhead, a hook line and an annotation (multiline text, tolerance, block reference or none), with
// a dimension style. The offsets place the annotation relative to the last vertex.
class OdDbLeader : public OdDbCurve {
    KV_RX_DECLARE_MEMBERS(OdDbLeader)

public:
    // The pieces the entity breaks into (see the class comment).
    OdResult explode(OdRxObjectPtrArray& entitySet) const override;
    enum AnnoType { kMText = 0, kFcf = 1, kBlockRef = 2, kNoAnno = 3 };

    int numVertices() const { return static_cast<int>(m_vertices.size()); }
    // An index out of range throws OdError(eInvalidIndex).
    OdGePoint3d vertexAt(int index) const;
    void setVertexAt(int index, const OdGePoint3d& point);
    void appendVertex(const OdGePoint3d& point) { m_vertices.append(point); }
    void removeLastVertex();
    const OdGePoint3dArray& vertices() const { return m_vertices; }
    void setVertices(const OdGePoint3dArray& vertices) { m_vertices = vertices; }

    bool hasArrowHead() const { return m_arrowHead; }
    void enableArrowHead() { m_arrowHead = true; }
    void disableArrowHead() { m_arrowHead = false; }
    bool isSplined() const { return m_splined; }
    void setToSplineLeader() { m_splined = true; }
    void setToStraightLeader() { m_splined = false; }
    bool hasHookLine() const { return m_hookLine; }
    void setHasHookLine(bool hookLine) { m_hookLine = hookLine; }
    // Whether the hook line runs along the horizontal direction (else against it).
    bool isHookLineOnXDir() const { return m_hookOnXDir; }
    void setHookLineOnXDir(bool onXDir) { m_hookOnXDir = onXDir; }

    AnnoType annoType() const { return static_cast<AnnoType>(m_annoType); }
    void setAnnoType(AnnoType type) { m_annoType = static_cast<OdInt16>(type); }
    OdDbObjectId annotationObjId() const { return OdDbObjectId(m_annotation); }
    void setAnnotationObjId(OdDbObjectId annotationId) { m_annotation = annotationId; }
    double annoHeight() const { return m_annoHeight; }
    void setAnnoHeight(double height) { m_annoHeight = height; }
    double annoWidth() const { return m_annoWidth; }
    void setAnnoWidth(double width) { m_annoWidth = width; }
    OdGeVector3d annotationOffset() const { return m_annotationOffset; }
    void setAnnotationOffset(const OdGeVector3d& offset) { m_annotationOffset = offset; }
    OdGeVector3d blockOffset() const { return m_blockOffset; }
    void setBlockOffset(const OdGeVector3d& offset) { m_blockOffset = offset; }
    OdGeVector3d horizontalDirection() const { return m_direction; }
    void setHorizontalDirection(const OdGeVector3d& direction) { m_direction = direction; }
    // The projection of the end point that the binary format stores.
    OdGePoint3d endPointProjection() const { return m_endProjection; }
    void setEndPointProjection(const OdGePoint3d& point) { m_endProjection = point; }

    OdDbObjectId dimensionStyle() const { return OdDbObjectId(m_style); }
    void setDimensionStyle(OdDbObjectId styleId) { m_style = styleId; }
    // The colour index used when the style's dimension line colour is by block.
    OdInt16 byBlockColor() const { return m_byBlockColor; }
    void setByBlockColor(OdInt16 colorIndex) { m_byBlockColor = colorIndex; }

    OdGeVector3d normal() const { return m_normal; }
    // A zero vector throws OdError(eInvalidInput).
    void setNormal(const OdGeVector3d& normal);

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the AcDbLeader subclass; the run of vertices is written before entry
    // kDxfFieldsBeforeVertices.
    static std::span<const OdDbDxfField<OdDbLeader>> dxfFields();
    static constexpr std::size_t kDxfFieldsBeforeVertices = 8;

protected:
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
    OdDbLeader() = default;

private:
    OdGePoint3dArray m_vertices;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    OdGeVector3d m_direction = OdGeVector3d::kXAxis;
    OdGeVector3d m_annotationOffset;
    OdGeVector3d m_blockOffset;
    OdGePoint3d m_endProjection;
    double m_annoHeight = 0.0;
    double m_annoWidth = 0.0;
    OdDbStub* m_annotation = nullptr;
    OdDbStub* m_style = nullptr;
    OdInt16 m_annoType = kNoAnno;
    OdInt16 m_byBlockColor = 0;
    bool m_arrowHead = true;
    bool m_splined = false;
    bool m_hookLine = false;
    bool m_hookOnXDir = true;
};

KV_ENUM_RANGE(OdDbLeader::AnnoType, OdDbLeader::kMText, OdDbLeader::kNoAnno);

typedef OdSmartPtr<OdDbLeader> OdDbLeaderPtr;
