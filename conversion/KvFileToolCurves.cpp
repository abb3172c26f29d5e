// The curve and handle conversions of the tool set: the 2D curves hatch boundaries are made of, and
// handles through their text.
#include "conversion/KvFileTool.h"

#include "conversion/KvGeConvert.h"
#include "conversion/KvOdString.h"
#include "geometry/facade/TbGeCircArc2d.h"
#include "geometry/facade/TbGeEllipArc2d.h"
#include "geometry/facade/TbGeLineSeg2d.h"
#include "geometry/facade/TbGeNurbCurve2d.h"
#include "kit/ge/OdGeCircArc2d.h"
#include "kit/ge/OdGeEllipArc2d.h"
#include "kit/ge/OdGeKnotVector.h"
#include "kit/ge/OdGeLineSeg2d.h"
#include "kit/ge/OdGeNurbCurve2d.h"

#include <cmath>

namespace {

using KvGeConvert::toEngine;
using KvGeConvert::toKit;

// The angle of a reference vector from the x axis; 0 for the x axis itself and for a zero vector,
// so that arcs of the usual reference keep their angles bit for bit.
double referenceAngle(double x, double y)
{
    // The negative x axis does not pass this test: (-1, 0) goes on to atan2 and gives pi.
    if (y == 0.0 && x >= 0.0)
        return 0.0;
    return std::atan2(y, x);
}

// The start and end angles of an arc measured from the x axis instead of from its reference.
void foldReference(double reference, bool clockwise, double& start, double& end)
{
    if (reference == 0.0)
        return;
    // Angles of a clockwise arc grow clockwise, so the shift changes sign. With the reference at
    // pi/2, an arc from 0 to pi/2 becomes pi/2 to pi counter-clockwise, and -pi/2 to 0 clockwise.
    // Both ends move by the same amount, which keeps the sweep; the results are not brought back
    // into 0 to 2 pi.
    const double shift = clockwise ? -reference : reference;
    start += shift;
    end += shift;
}

} // namespace

TbGeLineSeg2d* Tool::OdGeLineSeg2d2TbGe(OdGeLineSeg2d* curve)
{
    return new TbGeLineSeg2d(toEngine(curve->startPoint()), toEngine(curve->endPoint()));
}

OdGeLineSeg2d* Tool::TbGeLineSeg2d2OdGe(TbGeLineSeg2d* curve)
{
    return new OdGeLineSeg2d(toKit(curve->startPoint()), toKit(curve->endPoint()));
}

TbGeCircArc2d* Tool::OdGeCircArc2d2TbGe(OdGeCircArc2d* curve)
{
    // Copies, because foldReference changes the angles in place and the source curve must stay as
    // it is.
    double start = curve->startAng();
    double end = curve->endAng();
    const OdGeVector2d reference = curve->refVec();
    foldReference(referenceAngle(reference.x, reference.y), curve->isClockWise(), start, end);
    // The x axis goes in as reference because the angles already contain the old one; passing the
    // source reference here would turn the arc twice.
    return new TbGeCircArc2d(
        toEngine(curve->center()), curve->radius(), start, end, TbGeVector2d::kXAxis, curve->isClockWise());
}

OdGeCircArc2d* Tool::TbGeCircArc2d2OdGe(TbGeCircArc2d* curve)
{
    double start = curve->startAng();
    double end = curve->endAng();
    const TbGeVector2d reference = curve->refVec();
    // The same fold as in the other direction: it depends only on the reference and the sense of
    // the arc, not on which side the curve comes from.
    foldReference(referenceAngle(reference.x, reference.y), curve->isClockWise(), start, end);
    return new OdGeCircArc2d(
        toKit(curve->center()), curve->radius(), start, end, OdGeVector2d::kXAxis, curve->isClockWise());
}

TbGeEllipArc2d* Tool::OdGeEllipArc2d2TbGe(OdGeEllipArc2d* curve)
{
    // Both axes cross as vectors, so the angles keep their meaning and need no folding, unlike
    // those of a circular arc.
    return new TbGeEllipArc2d(toEngine(curve->center()), toEngine(curve->majorAxis()), toEngine(curve->minorAxis()),
        curve->majorRadius(), curve->minorRadius(), curve->startAng(), curve->endAng());
}

OdGeEllipArc2d* Tool::TbGeEllipArc2d2OdGe(TbGeEllipArc2d* curve)
{
    return new OdGeEllipArc2d(toKit(curve->center()), toKit(curve->majorAxis()), toKit(curve->minorAxis()),
        curve->majorRadius(), curve->minorRadius(), curve->startAng(), curve->endAng());
}

TbGeNurbCurve2d* Tool::OdGeNurbCurve2d2TbGe(OdGeNurbCurve2d* curve)
{
    int degree = 0;
    bool rational = false;
    bool periodic = false;
    OdGeKnotVector knots(1e-9);
    OdGePoint2dArray controlPoints;
    OdGeDoubleArray weights;
    // The rational flag is fetched because the call demands it but is not passed on; what set
    // learns about weights comes from the weight list alone.
    curve->getDefinitionData(degree, rational, periodic, knots, controlPoints, weights);
    TbArray<double> ownKnots(0, 8);
    for (int i = 0; i < knots.length(); ++i)
        ownKnots.append(knots[i]);
    TbArray<TbGePoint2d> ownPoints(0, 8);
    for (const OdGePoint2d& point : controlPoints)
        ownPoints.append(toEngine(point));
    // A curve without weights leaves this list empty, and set receives it so.
    TbArray<double> ownWeights(0, 8);
    for (double weight : weights)
        ownWeights.append(weight);
    auto* out = new TbGeNurbCurve2d();
    out->set(degree, ownKnots, ownPoints, ownWeights, periodic);
    return out;
}

OdGeNurbCurve2d* Tool::TbGeNurbCurve2d2OdGe(TbGeNurbCurve2d* curve)
{
    int degree = 0;
    bool rational = false;
    bool periodic = false;
    TbArray<double> knots;
    TbArray<TbGePoint2d> controlPoints;
    TbArray<double> weights;
    double knotTolerance = 0.0;
    // The engine's knot tolerance is read and dropped; the kit knot vector below is built with
    // 1e-9 whatever the source used.
    curve->getDefinitionData(degree, rational, periodic, knots, controlPoints, weights, knotTolerance);
    OdGeKnotVector odKnots(1e-9);
    for (int i = 0; i < knots.length(); ++i)
        odKnots.append(knots[i]);
    OdGePoint2dArray odPoints;
    for (int i = 0; i < controlPoints.length(); ++i)
        odPoints.append(toKit(controlPoints[i]));
    OdGeDoubleArray odWeights;
    for (int i = 0; i < weights.length(); ++i)
        odWeights.append(weights[i]);
    auto* out = new OdGeNurbCurve2d();
    out->set(degree, odKnots, odPoints, odWeights, periodic);
    return out;
}

TbDbHandle Tool::OdDbHandle2TbDbHandle(const OdDbHandle& handle)
{
    if (handle.isNull())
        return TbDbHandle();
    // The narrow text is a temporary that lives until the end of this statement, long enough for
    // the constructor to parse it.
    return TbDbHandle(KvOdString(handle.ascii()).c_str());
}

OdDbHandle Tool::TbDbHandle2OdDbHandle(const TbDbHandle& handle)
{
    if (handle.isNull())
        return OdDbHandle();
    // A 64-bit handle needs at most 16 hexadecimal digits and a terminator, so 20 characters hold
    // it.
    char text[20] = {};
    handle.getIntoAsciiBuffer(text);
    OdDbHandle out;
    // Hexadecimal digits are ASCII, so reading them as UTF-8 gives the same text whatever code
    // page the bridge uses.
    out = OdString(text, CP_UTF_8);
    return out;
}
