// Each record below is described once by its `fields` template: the order, the bit codes and the
// version splits of its own data as the file stores them. OdDwgFieldIn reads through the
// description, OdDwgFieldOut writes through it; the read and write functions only move the values
// between the record and the kit object.
#include "kit/dwg/OdDwgSplineRecords.h"

#include "kit/db/OdDbHelix.h"
#include "kit/db/OdDbSpline.h"
#include "kit/dwg/OdDwgRecordIo.h"

namespace {

// --- SPLINE ---------------------------------------------------------------------------------------

struct SplineRecord {
    // The stored form: 1 control data, 2 fit data.
    OdInt32 scenario = 1;
    // From 2013 on: the flags (1: made from fit points) and the knot parameterization.
    OdInt32 flags = 0;
    OdInt32 knotParameter = 0;
    OdInt32 degree = 0;
    // Fit data.
    double fitTol = 0.0;
    OdGeVector3d startTangent;
    OdGeVector3d endTangent;
    OdGePoint3dArray fitPoints;
    // Control data.
    bool rational = false;
    bool closed = false;
    bool periodic = false;
    double knotTol = 1e-10;
    double controlTol = 1e-10;
    bool weighted = false;
    OdGeDoubleArray knots;
    OdGePoint3dArray controlPoints;
    OdGeDoubleArray weights;
};

template <class Io> void fields(Io& io, SplineRecord& r)
{
    io.bl(r.scenario);
    if (io.since(OdDb::vAC27)) {
        io.bl(r.flags);
        io.bl(r.knotParameter);
        // From 2013 on the flags decide which data follow, whatever the stored form says: fit data
        // for a spline made from fit points, control data when the knots are custom (what the
        // writer stores agrees).
        if ((r.flags & 1) != 0) {
            r.scenario = 2;
        }
        if (r.knotParameter == 15) {
            r.scenario = 1;
        }
    }
    io.bl(r.degree);
    if constexpr (Io::kReading) {
        if (r.scenario != 1 && r.scenario != 2) {
            io.in.data.fail("a spline of an unknown form");
        }
    }
    OdUInt32 knots = 0;
    OdUInt32 controls = 0;
    OdUInt32 fits = 0;
    if (r.scenario == 2) {
        io.bd(r.fitTol);
        io.bd3(r.startTangent);
        io.bd3(r.endTangent);
        fits = io.blCount(r.fitPoints.size(), 6, "fit points");
    } else {
        io.b(r.rational);
        io.b(r.closed);
        io.b(r.periodic);
        io.bd(r.knotTol);
        io.bd(r.controlTol);
        knots = io.blCount(r.knots.size(), 2, "knots");
        controls = io.blCount(r.controlPoints.size(), 6, "control points");
        io.b(r.weighted);
    }
    io.resize(r.knots, knots);
    for (OdUInt32 i = 0; i < knots; ++i) {
        io.bd(r.knots[i]);
    }
    io.resize(r.controlPoints, controls);
    if (r.weighted) {
        io.resize(r.weights, controls);
    }
    for (OdUInt32 i = 0; i < controls; ++i) {
        io.bd3(r.controlPoints[i]);
        if (r.weighted) {
            io.bd(r.weights[i]);
        }
    }
    io.resize(r.fitPoints, fits);
    for (OdUInt32 i = 0; i < fits; ++i) {
        io.bd3(r.fitPoints[i]);
    }
}

void SetSpline(OdDwgObjectIn& in, OdDbSpline* spline, const SplineRecord& r)
{
    if (in.version() >= OdDb::vAC27) {
        spline->setDwgSplineFlags(static_cast<OdUInt32>(r.flags));
        spline->setSplineMethod((r.flags & 1) != 0 ? OdDbSpline::kFitPoints : OdDbSpline::kControlPoints);
        const OdInt32 knotParameter = r.knotParameter;
        if (knotParameter == 0 || knotParameter == 1 || knotParameter == 2 || knotParameter == 15) {
            spline->setKnotParameterization(static_cast<OdDbSpline::KnotParameterization>(knotParameter));
        }
    }
    if (r.scenario == 1) {
        spline->setNurbsData(r.degree, r.rational, r.closed, r.periodic, r.controlPoints, r.knots,
            r.rational ? r.weights : OdGeDoubleArray(), r.controlTol, r.knotTol);
    } else {
        spline->setFitData(r.fitPoints, r.degree, r.fitTol, r.startTangent, r.endTangent);
    }
}

SplineRecord SplineOf(OdDwgObjectOut& out, const OdDbSpline* spline)
{
    const OdDb::DwgVersion v = out.version();
    SplineRecord r;
    int fitDegree = 0;
    bool tangents = false;
    // Fit data when the spline has them (files from 2013 on say which of the two defines it; a
    // spline of fit points alone, as older files keep them, is one of fit points).
    const bool fit = spline->getFitData(r.fitPoints, fitDegree, r.fitTol, tangents, r.startTangent, r.endTangent) == eOk
        && (v < OdDb::vAC27 || spline->splineMethod() == OdDbSpline::kFitPoints || spline->numControlPoints() == 0);
    r.scenario = fit ? 2 : 1;
    if (v >= OdDb::vAC27) {
        // The first flag says the spline is made from fit points; custom knots (15) mean control data.
        r.flags = static_cast<OdInt32>(fit ? (spline->dwgSplineFlags() | 1u) : (spline->dwgSplineFlags() & ~1u));
        const int knotParameter = spline->knotParameterization();
        r.knotParameter = fit && knotParameter == 15 ? OdDbSpline::kChord : knotParameter;
    }
    if (fit) {
        r.degree = fitDegree;
        return r;
    }
    r.fitPoints.clear();
    int degree = 0;
    spline->getNurbsData(
        degree, r.rational, r.closed, r.periodic, r.controlPoints, r.knots, r.weights, r.controlTol, r.knotTol);
    r.degree = degree;
    r.weighted = r.rational && r.weights.size() == r.controlPoints.size();
    return r;
}

// --- HELIX ----------------------------------------------------------------------------------------

struct HelixRecord {
    SplineRecord spline;
    OdInt32 majorVersion = 0;
    OdInt32 maintenanceVersion = 0;
    OdGePoint3d axisPoint;
    OdGePoint3d startPoint;
    OdGeVector3d axisVector;
    double topRadius = 0.0;
    double turns = 0.0;
    double turnHeight = 0.0;
    bool counterClockwise = false;
    OdUInt8 constrain = 0;
};

template <class Io> void fields(Io& io, HelixRecord& r)
{
    fields(io, r.spline);
    io.bl(r.majorVersion);
    io.bl(r.maintenanceVersion);
    io.bd3(r.axisPoint);
    io.bd3(r.startPoint);
    io.bd3(r.axisVector);
    io.bd(r.topRadius);
    io.bd(r.turns);
    io.bd(r.turnHeight);
    io.b(r.counterClockwise);
    io.rc(r.constrain);
    io.checked(r.constrain, 0, 2, static_cast<OdUInt8>(OdDbHelix::kTurnHeight), "helix constraint");
}

} // namespace

namespace OdDwgSplineRecords {

void readSpline(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbSpline* spline = static_cast<OdDbSpline*>(object);
    SetSpline(in, spline, odDwgReadRecord<SplineRecord>(in));
    int degree = 0;
    bool rational = false;
    bool closed = false;
    bool periodic = false;
    OdGePoint3dArray points;
    OdGeDoubleArray knots;
    OdGeDoubleArray weights;
    double controlTol = 0.0;
    double knotTol = 0.0;
    spline->getNurbsData(degree, rational, closed, periodic, points, knots, weights, controlTol, knotTol);
    if (points.isEmpty()) {
        double fitTol = 0.0;
        bool tangents = false;
        OdGeVector3d start;
        OdGeVector3d end;
        spline->getFitData(points, degree, fitTol, tangents, start, end);
    }
    // A DWG spline keeps no planar or linear flag and no normal; DXF files give them.
    spline->setPlanarityFrom(points);
}

void writeSpline(OdDwgObjectOut& out, const OdDbObject* object)
{
    SplineRecord r = SplineOf(out, static_cast<const OdDbSpline*>(object));
    odDwgWriteRecord(out, r);
}

void readHelix(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbHelix* helix = static_cast<OdDbHelix*>(object);
    const HelixRecord r = odDwgReadRecord<HelixRecord>(in);
    SetSpline(in, helix, r.spline);
    helix->setMajorVersion(r.majorVersion);
    helix->setMaintenanceVersion(r.maintenanceVersion);
    helix->setAxisPoint(r.axisPoint);
    helix->setStartPoint(r.startPoint);
    helix->setAxisVector(r.axisVector);
    helix->setTopRadius(r.topRadius);
    helix->setTurns(r.turns);
    helix->setTurnHeight(r.turnHeight);
    helix->setTwist(r.counterClockwise ? OdDbHelix::kCCW : OdDbHelix::kCW);
    helix->setConstrain(static_cast<OdDbHelix::ConstrainType>(r.constrain));
    helix->setBaseRadiusFromStartPoint();
}

void writeHelix(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbHelix* helix = static_cast<const OdDbHelix*>(object);
    HelixRecord r { SplineOf(out, helix), helix->majorVersion(), helix->maintenanceVersion(), helix->axisPoint(),
        helix->startPoint(), helix->axisVector(), helix->topRadius(), helix->turns(), helix->turnHeight(),
        helix->twist() == OdDbHelix::kCCW, static_cast<OdUInt8>(helix->constrain()) };
    odDwgWriteRecord(out, r);
}

} // namespace OdDwgSplineRecords
