#pragma once

#include "kit/db/OdDbCurve.h"
#include "kit/ge/OdGeDoubleArray.h"
#include "kit/ge/OdGePoint3dArray.h"
#include "kit/ge/OdGeVector3d.h"

// A NURBS curve in world coordinates, with the fit data it may have been made from. The NURBS data
// (degree, flags, control points, knots, weights and tolerances) and the fit data (fit points, end
// tangents, fit tolerance) are kept side by side exactly as given: setting one does not compute or
// drop the other, so both travel through the drawing formats unchanged. A spline that a file defines
// by fit points only has empty NURBS data.
class OdDbSpline : public OdDbCurve {
    KV_RX_DECLARE_MEMBERS(OdDbSpline)

public:
    // How the spline was defined, and how fit points are parameterised.
    enum SplineMethod { kFitPoints = 0, kControlPoints = 1 };
    enum KnotParameterization { kChord = 0, kSqrtChord = 1, kUniform = 2, kCustomParameterization = 15 };

    int degree() const { return m_degree; }
    bool isRational() const { return m_rational; }
    bool isClosed() const { return m_closed; }
    bool isPeriodic() const { return m_periodic; }

    // NURBS data. The knots are the knot values in order; weights are given per control point for a
    // rational spline. Stored as given (evaluation code checks the definition before using it).
    void getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic, OdGePoint3dArray& controlPoints,
        OdGeDoubleArray& knots, OdGeDoubleArray& weights, double& controlPtTol, double& knotTol) const;
    void setNurbsData(int degree, bool rational, bool closed, bool periodic, const OdGePoint3dArray& controlPoints,
        const OdGeDoubleArray& knots, const OdGeDoubleArray& weights, double controlPtTol = 1e-10,
        double knotTol = 1e-10);
    int numControlPoints() const { return static_cast<int>(m_controlPoints.size()); }
    int numKnots() const { return static_cast<int>(m_knots.size()); }

    // Fit data. getFitData answers eNotApplicable (outputs unchanged) when there are no fit points.
    bool hasFitData() const { return !m_fitPoints.isEmpty(); }
    OdResult getFitData(OdGePoint3dArray& fitPoints, int& degree, double& fitTolerance, bool& tangentsExist,
        OdGeVector3d& startTangent, OdGeVector3d& endTangent) const;
    // Sets the fit data and the degree. Zero tangents mean no end tangents.
    void setFitData(const OdGePoint3dArray& fitPoints, int degree, double fitTolerance,
        const OdGeVector3d& startTangent, const OdGeVector3d& endTangent);
    void purgeFitData();
    int numFitPoints() const { return static_cast<int>(m_fitPoints.size()); }

    // Planar splines carry their plane's normal (a zero vector for a non-planar spline); the flags of
    // the drawing formats tell planar and linear splines.
    OdGeVector3d normal() const { return m_normal; }
    void setNormal(const OdGeVector3d& normal) { m_normal = normal; }
    bool isPlanarFlag() const { return m_planar; }
    void setPlanarFlag(bool planar) { m_planar = planar; }
    bool isLinearFlag() const { return m_linear; }
    void setLinearFlag(bool linear) { m_linear = linear; }
    // The flags and normal as the defining points (the control points, else the fit points) lie:
    // points on one line make a linear spline (which is planar too), points in one plane a planar
    // spline with that plane's normal, turned to the positive side of z (of y, then x, for a plane
    // containing the z axis); other points change nothing.
    void setPlanarityFrom(const OdGePoint3dArray& points);

    // Definition method and fit parameterisation (kept by newer drawing formats).
    SplineMethod splineMethod() const { return static_cast<SplineMethod>(m_method); }
    void setSplineMethod(SplineMethod method) { m_method = static_cast<OdUInt8>(method); }
    KnotParameterization knotParameterization() const { return static_cast<KnotParameterization>(m_knotParam); }
    void setKnotParameterization(KnotParameterization parameterization)
    {
        m_knotParam = static_cast<OdUInt8>(parameterization);
    }
    // Further spline flags of newer DWG files, kept as read.
    OdUInt32 dwgSplineFlags() const { return m_dwgFlags; }
    void setDwgSplineFlags(OdUInt32 flags) { m_dwgFlags = flags; }

    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
    OdDbSpline() = default;

private:
    OdGePoint3dArray m_controlPoints;
    OdGeDoubleArray m_knots;
    OdGeDoubleArray m_weights;
    OdGePoint3dArray m_fitPoints;
    OdGeVector3d m_startTangent;
    OdGeVector3d m_endTangent;
    OdGeVector3d m_normal;
    double m_controlPtTol = 1e-10;
    double m_knotTol = 1e-10;
    double m_fitTol = 0.0;
    OdUInt32 m_dwgFlags = 0;
    int m_degree = 3;
    OdUInt8 m_method = kControlPoints;
    OdUInt8 m_knotParam = kChord;
    bool m_rational = false;
    bool m_closed = false;
    bool m_periodic = false;
    bool m_planar = false;
    bool m_linear = false;
};

typedef OdSmartPtr<OdDbSpline> OdDbSplinePtr;
