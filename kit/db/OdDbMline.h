#pragma once

#include "kit/db/OdDbEntity.h"
#include "kit/db/OdMLSegment.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector3d.h"
#include "kit/runtime/OdEnumRange.h"

#include <vector>

namespace Mline {
enum MlineJustification { kTop = 0, kZero = 1, kBottom = 2 };
} // namespace Mline

KV_ENUM_RANGE(Mline::MlineJustification, Mline::kTop, Mline::kBottom);

// A multiline: parallel lines drawn by a multiline style along vertices in world coordinates in the
// plane of the normal. Each vertex has the direction of the segment that starts there, the miter
// direction along which the element lines turn, and the parameters of every element.
//
// appendSeg computes the directions and miters of the vertices it touches (the new one, the one
// before it and, for a closed multiline, the first); readers append every vertex first and set the
// stored directions and miters afterwards with setAxisAt and setMiterAt. Index errors throw
// OdError(eInvalidIndex).
class OdDbMline : public OdDbEntity {
    KV_RX_DECLARE_MEMBERS(OdDbMline)

public:
    // The pieces the entity breaks into (see the class comment).
    OdResult explode(OdRxObjectPtrArray& entitySet) const override;
    OdDbObjectId style() const { return OdDbObjectId(m_style); }
    void setStyle(OdDbObjectId styleId) { m_style = styleId; }
    Mline::MlineJustification justification() const { return static_cast<Mline::MlineJustification>(m_justification); }
    void setJustification(Mline::MlineJustification justification)
    {
        m_justification = static_cast<OdInt8>(justification);
    }
    double scale() const { return m_scale; }
    void setScale(double scale) { m_scale = scale; }
    bool closedMline() const { return m_closed; }
    void setClosedMline(bool closed);
    bool supressStartCaps() const { return m_suppressStartCaps; }
    void setSupressStartCaps(bool suppress) { m_suppressStartCaps = suppress; }
    bool supressEndCaps() const { return m_suppressEndCaps; }
    void setSupressEndCaps(bool suppress) { m_suppressEndCaps = suppress; }
    OdGeVector3d normal() const { return m_normal; }
    // A zero vector throws OdError(eInvalidInput).
    void setNormal(const OdGeVector3d& normal);

    int numVertices() const { return static_cast<int>(m_vertices.size()); }
    void appendSeg(const OdGePoint3d& point);
    OdGePoint3d vertexAt(int index) const;
    void moveVertexAt(int index, const OdGePoint3d& point);
    // The start point the drawing formats store: the first vertex ((0, 0, 0) without vertices).
    OdGePoint3d basePoint() const;
    OdGeVector3d axisAt(int index) const;
    void setAxisAt(int index, const OdGeVector3d& direction);
    OdGeVector3d miterAt(int index) const;
    void setMiterAt(int index, const OdGeVector3d& miter);
    void getParametersAt(int index, OdMLSegmentArray& parameters) const;
    void setParametersAt(int index, const OdMLSegmentArray& parameters);

    // Gives the multiline the current style, scale and justification of the database (CMLSTYLE,
    // CMLSCALE, CMLJUST).
    void subSetDatabaseDefaults(OdDbDatabase* database, bool doSubents) override;

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the AcDbMline subclass after the style's name; the counts of the vertex run and
    // its first point are written before entry kDxfFieldsBeforeCounts.
    static std::span<const OdDbDxfField<OdDbMline>> dxfFields();
    static constexpr std::size_t kDxfFieldsBeforeCounts = 4;

protected:
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
    OdDbMline() = default;

private:
    struct Vertex {
        OdGePoint3d point;
        OdGeVector3d direction;
        OdGeVector3d miter;
        OdMLSegmentArray parameters;
    };
    Vertex& vertex(int index);
    const Vertex& vertex(int index) const;
    void computeDirection(int index);
    void computeMiter(int index);

    std::vector<Vertex> m_vertices;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    double m_scale = 1.0;
    OdDbStub* m_style = nullptr;
    OdInt8 m_justification = Mline::kTop;
    bool m_closed = false;
    bool m_suppressStartCaps = false;
    bool m_suppressEndCaps = false;
};

typedef OdSmartPtr<OdDbMline> OdDbMlinePtr;
