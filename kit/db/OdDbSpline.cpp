/*
 * Holds a spline's NURBS definition and its fit data, hands each out and takes each in as a whole,
 * writes both as DXF groups, and works out from points whether the curve is straight or flat. The
 * two sets are stored separately except for the degree, which they share. The plane normal and the
 * planar and linear flags are set apart from both, by setPlanarityFrom or the setters, and
 * dxfOutFields writes them as they stand.
 */
#include "kit/db/OdDbSpline.h"

#include "kit/db/OdDbDxfFiler.h"
#include "kit/runtime/OdRxClass.h"

#include <cmath>

KV_DB_DEFINE_MEMBERS(OdDbSpline, OdDbCurve, L"AcDbSpline", L"SPLINE", 0, 0, 0)

void OdDbSpline::getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
    OdGePoint3dArray& controlPoints, OdGeDoubleArray& knots, OdGeDoubleArray& weights, double& controlPtTol,
    double& knotTol) const
{
    degree = m_degree;
    rational = m_rational;
    closed = m_closed;
    periodic = m_periodic;
    controlPoints = m_controlPoints;
    knots = m_knots;
    weights = m_weights;
    controlPtTol = m_controlPtTol;
    knotTol = m_knotTol;
}

void OdDbSpline::setNurbsData(int degree, bool rational, bool closed, bool periodic,
    const OdGePoint3dArray& controlPoints, const OdGeDoubleArray& knots, const OdGeDoubleArray& weights,
    double controlPtTol, double knotTol)
{
    m_degree = degree;
    m_rational = rational;
    m_closed = closed;
    m_periodic = periodic;
    m_controlPoints = controlPoints;
    m_knots = knots;
    m_weights = weights;
    m_controlPtTol = controlPtTol;
    m_knotTol = knotTol;
}

OdResult OdDbSpline::getFitData(OdGePoint3dArray& fitPoints, int& degree, double& fitTolerance, bool& tangentsExist,
    OdGeVector3d& startTangent, OdGeVector3d& endTangent) const
{
    // Returns before the first assignment, so the caller's variables keep their values.
    if (m_fitPoints.isEmpty())
        return eNotApplicable;
    fitPoints = m_fitPoints;
    degree = m_degree;
    fitTolerance = m_fitTol;
    // One tangent is enough: a start of (1, 0, 0) with a zero end gives true, so a caller must
    // still test each vector before using it.
    tangentsExist = !m_startTangent.isZeroLength() || !m_endTangent.isZeroLength();
    startTangent = m_startTangent;
    endTangent = m_endTangent;
    return eOk;
}

void OdDbSpline::setFitData(const OdGePoint3dArray& fitPoints, int degree, double fitTolerance,
    const OdGeVector3d& startTangent, const OdGeVector3d& endTangent)
{
    m_fitPoints = fitPoints;
    // The same field serves the NURBS data, so getNurbsData reports this degree from now on.
    m_degree = degree;
    m_fitTol = fitTolerance;
    m_startTangent = startTangent;
    m_endTangent = endTangent;
}

// Empties the fit points, which turns hasFitData false, and resets the tolerance and tangents. The
// degree stays, because the NURBS data still needs it.
void OdDbSpline::purgeFitData()
{
    m_fitPoints.clear();
    m_fitTol = 0.0;
    m_startTangent = OdGeVector3d();
    m_endTangent = OdGeVector3d();
}

void OdDbSpline::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbCurve::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbSpline");
    if (!m_normal.isZeroLength())
        filer->wrVector3d(210, m_normal);
    // The weights count only when there is one for each control point. Flag bit 4 and the 41
    // groups both follow this test, so they agree, and m_weights[i] below stays in range: 5
    // control points with 4 weights are written as non-rational.
    const bool rational = m_rational && m_weights.size() == m_controlPoints.size();
    // Each property has its own bit: a closed, rational, planar spline gives 1 + 4 + 8 = 13.
    filer->wrInt16(70,
        static_cast<OdInt16>(
            (m_closed ? 1 : 0) | (m_periodic ? 2 : 0) | (rational ? 4 : 0) | (m_planar ? 8 : 0) | (m_linear ? 16 : 0)));
    filer->wrInt16(71, static_cast<OdInt16>(m_degree));
    filer->wrInt16(72, static_cast<OdInt16>(m_knots.size()));
    filer->wrInt16(73, static_cast<OdInt16>(m_controlPoints.size()));
    filer->wrInt16(74, static_cast<OdInt16>(m_fitPoints.size()));
    filer->wrDouble(42, m_knotTol);
    filer->wrDouble(43, m_controlPtTol);
    // Tolerance and tangents mean something only beside fit points, so they are left out without
    // them; the count of 0 in group 74 is still written.
    if (!m_fitPoints.isEmpty()) {
        filer->wrDouble(44, m_fitTol);
        if (!m_startTangent.isZeroLength())
            filer->wrVector3d(12, m_startTangent);
        if (!m_endTangent.isZeroLength())
            filer->wrVector3d(13, m_endTangent);
    }
    for (double knot : m_knots)
        filer->wrDouble(40, knot);
    for (unsigned i = 0; i < m_controlPoints.size(); ++i) {
        filer->wrPoint3d(10, m_controlPoints[i]);
        // Each weight directly follows its own point, which is how the pair is matched.
        if (rational)
            filer->wrDouble(41, m_weights[i]);
    }
    for (const OdGePoint3d& point : m_fitPoints)
        filer->wrPoint3d(11, point);
}

// Lays a line from the first point to the one farthest from it, finds the point farthest off that
// line, and tests all points against the plane these span. For (0,0,0), (4,0,0), (0,3,0) the line
// runs along (1,0,0), the offset is (0,3,0) and the normal comes out as (0,0,1).
void OdDbSpline::setPlanarityFrom(const OdGePoint3dArray& points)
{
    if (points.size() < 2) {
        return;
    }
    const OdGePoint3d& origin = points[0];
    OdGeVector3d along;
    for (const OdGePoint3d& p : points) {
        if ((p - origin).length() > along.length()) {
            along = p - origin;
        }
    }
    const double extent = along.length();
    // All points coincide, so there is no direction, and the division by extent below would be by
    // zero.
    if (extent == 0.0) {
        return;
    }
    // The tolerance grows with the size of the point set: an extent of 100 allows 1e-8.
    const double tolerance = extent * 1e-10;
    along /= extent;
    OdGeVector3d across;
    for (const OdGePoint3d& p : points) {
        const OdGeVector3d offset = p - origin;
        // Takes away the part along the line and keeps the part square to it: with along (1,0,0),
        // an offset of (3,4,0) leaves (0,4,0).
        const OdGeVector3d off = offset - along * offset.dotProduct(along);
        if (off.length() > across.length()) {
            across = off;
        }
    }
    // Points on a line lie in many planes, so no normal is chosen and the one held stays.
    if (across.length() <= tolerance) {
        setPlanarFlag(true);
        setLinearFlag(true);
        return;
    }
    OdGeVector3d normal = along.crossProduct(across);
    // The length cannot be zero: along is a unit vector, and across is square to it and longer
    // than the tolerance.
    normal /= normal.length();
    for (const OdGePoint3d& p : points) {
        if (std::fabs((p - origin).dotProduct(normal)) > tolerance) {
            // One point off the plane ends the work before any flag or normal is touched.
            return;
        }
    }
    // The cross product's sign depends on the order of the points; turning it to one side gives a
    // plane the same normal either way, so (0,0,-1) becomes (0,0,1).
    if (normal.z < 0.0 || (normal.z == 0.0 && (normal.y < 0.0 || (normal.y == 0.0 && normal.x < 0.0)))) {
        normal = -normal;
    }
    setPlanarFlag(true);
    setNormal(normal);
}
