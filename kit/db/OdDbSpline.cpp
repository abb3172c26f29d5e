#include "kit/db/OdDbSpline.h"

#include "kit/runtime/OdRxClass.h"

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
    if (m_fitPoints.isEmpty())
        return eNotApplicable;
    fitPoints = m_fitPoints;
    degree = m_degree;
    fitTolerance = m_fitTol;
    tangentsExist = !m_startTangent.isZeroLength() || !m_endTangent.isZeroLength();
    startTangent = m_startTangent;
    endTangent = m_endTangent;
    return eOk;
}

void OdDbSpline::setFitData(const OdGePoint3dArray& fitPoints, int degree, double fitTolerance,
    const OdGeVector3d& startTangent, const OdGeVector3d& endTangent)
{
    m_fitPoints = fitPoints;
    m_degree = degree;
    m_fitTol = fitTolerance;
    m_startTangent = startTangent;
    m_endTangent = endTangent;
}

void OdDbSpline::purgeFitData()
{
    m_fitPoints.clear();
    m_fitTol = 0.0;
    m_startTangent = OdGeVector3d();
    m_endTangent = OdGeVector3d();
}
