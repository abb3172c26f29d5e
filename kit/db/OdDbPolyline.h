#pragma once

#include "kit/db/OdDbCurve.h"
#include "kit/ge/OdGePoint2d.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector3d.h"

#include <vector>

// The lightweight polyline: vertices in the plane of the normal at an elevation, each with a bulge
// (the tangent of a quarter of the arc angle of the segment that starts there; 0 for a straight
// segment) and optional start and end widths, or one constant width for the whole polyline.
//
// Vertices are kept in the object coordinates of the normal, as the drawing formats store them: the
// 2D forms of getPointAt and addVertexAt work in those coordinates, the 3D form of getPointAt answers
// world coordinates. setNormal and setElevation do not move the stored vertices.
//
// Widths: a polyline either has start and end widths at every vertex or none at all. A vertex added
// with a negative width gets the constant width when the polyline has per-vertex widths; a vertex
// added with widths of 0 or more gives the polyline per-vertex widths (the vertices before it get the
// constant width). Index errors throw OdError(eInvalidIndex).
class OdDbPolyline : public OdDbCurve {
    KV_RX_DECLARE_MEMBERS(OdDbPolyline)

public:
    enum SegType { kLine = 0, kArc = 1, kCoincident = 2, kPoint = 3, kEmpty = 4 };

    unsigned numVerts() const { return static_cast<unsigned>(m_vertices.size()); }
    // Inserts a vertex before index (index numVerts() appends). startWidth and endWidth of -1: no
    // widths of its own. vertexIdentifier is the identifier the formats keep per vertex (0: none).
    void addVertexAt(unsigned index, const OdGePoint2d& point, double bulge = 0.0, double startWidth = -1.0,
        double endWidth = -1.0, OdInt32 vertexIdentifier = 0);
    void removeVertexAt(unsigned index);
    void reset(bool reuse, unsigned numVerts);

    // World coordinates.
    void getPointAt(unsigned index, OdGePoint3d& point) const;
    // Object coordinates.
    void getPointAt(unsigned index, OdGePoint2d& point) const;
    void setPointAt(unsigned index, const OdGePoint2d& point);
    double getBulgeAt(unsigned index) const;
    void setBulgeAt(unsigned index, double bulge);
    // The widths of the vertex; the constant width twice when the polyline has no per-vertex widths.
    void getWidthsAt(unsigned index, double& startWidth, double& endWidth) const;
    void setWidthsAt(unsigned index, double startWidth, double endWidth);
    OdInt32 getVertexIdentifierAt(unsigned index) const;
    void setVertexIdentifierAt(unsigned index, OdInt32 identifier);
    // The kind of the segment that starts at the vertex: kArc for a bulge, kLine, kCoincident when
    // its ends are the same point, kPoint for the only vertex, kEmpty past the last segment.
    SegType segType(unsigned index) const;

    // True when some vertex has a start or end width that is not 0.
    bool hasWidth() const;
    // True when the polyline keeps widths per vertex.
    bool hasVertexWidths() const { return !m_widths.empty(); }
    // True when some vertex has a bulge that is not 0.
    bool hasBulges() const;
    bool hasVertexIdentifiers() const;
    double getConstantWidth() const { return m_constantWidth; }
    // Sets the constant width and drops the per-vertex widths.
    void setConstantWidth(double width);

    bool isClosed() const { return m_closed; }
    void setClosed(bool closed) { m_closed = closed; }
    bool hasPlinegen() const { return m_plinegen; }
    void setPlinegen(bool plinegen) { m_plinegen = plinegen; }
    double elevation() const { return m_elevation; }
    void setElevation(double elevation) { m_elevation = elevation; }
    double thickness() const { return m_thickness; }
    void setThickness(double thickness) { m_thickness = thickness; }
    OdGeVector3d normal() const { return m_normal; }
    // A zero vector throws OdError(eInvalidInput).
    void setNormal(const OdGeVector3d& normal);

    // Takes the data of a 2D polyline of straight and arc segments (simple or curve-fit) and answers
    // eOk; other sources answer an error code and leave the polyline unchanged (spline-fit and other
    // polylines: eNotApplicable, a null or other entity: eInvalidInput). With transferId the new
    // polyline takes the place of the source in its database, handle and block included, and the
    // source leaves the database; a source that is not in a database is simply read.
    OdResult convertFrom(OdDbEntity* source, bool transferId = true);

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the AcDbPolyline subclass before its vertices, and the normal after them.
    static std::span<const OdDbDxfField<OdDbPolyline>> dxfFields();
    static std::span<const OdDbDxfField<OdDbPolyline>> dxfNormalFields();

protected:
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
    OdDbPolyline() = default;

private:
    struct Vertex {
        OdGePoint2d point;
        double bulge = 0.0;
        OdInt32 identifier = 0;
    };
    struct Widths {
        double start = 0.0;
        double end = 0.0;
    };
    void checkIndex(unsigned index) const;

    std::vector<Vertex> m_vertices;
    std::vector<Widths> m_widths; // empty, or one per vertex
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    double m_constantWidth = 0.0;
    double m_elevation = 0.0;
    double m_thickness = 0.0;
    bool m_closed = false;
    bool m_plinegen = false;
};

typedef OdSmartPtr<OdDbPolyline> OdDbPolylinePtr;
