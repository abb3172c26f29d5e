/*
 * Stores a planar NURBS curve as a flat sequence of filer values, rebuilds it from that sequence,
 * and draws it as a polyline through the graph-unit builder. The writer and the reader are static
 * and work on the curve they are handed, while drawing uses the object's own m_curve. The record
 * carries no field tags, so both sides must keep exactly the same order and value types; a change
 * to one needs the matching change in the other. Points and tangents travel as 3D values with z 0
 * and lose their z again on reading.
 */
#include "database/entities/TbDbSplineImp.h"

#include "database/core/TbDbDwgFiler.h"
#include "database/gi/TbGiGraphUnitBuilder.h"
#include "database/gi/TbGiWorldDraw.h"
#include "database/gi/TbGiWorldGeometry.h"
#include "geometry/facade/TbGeMatrix2d.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <vector>

namespace {

// A record that ends early or announces a negative count.
constexpr auto kReadFailed = static_cast<Kcad::ErrorStatus>(360);

// Reads a count and then each value with read; the values are appended one by one, so a large count
// in a short record fails at the first missing value instead of sizing anything.
template <class Read> Kcad::ErrorStatus readCounted(TbDbDwgFiler* filer, Read read)
{
    // A count of 0 succeeds without calling read. With a count of 5 and only two values left, the
    // third read fails and its status is returned, leaving the loop early. The callbacks append
    // before their status is checked, so after a failure the array may end in a placeholder value
    // and must not be used.
    short count = 0;
    Kcad::ErrorStatus status = filer->readInt16(&count);
    if (status != Kcad::eOk)
        return status;
    if (count < 0)
        return kReadFailed;
    for (short i = 0; i < count; ++i) {
        status = read();
        if (status != Kcad::eOk)
            return status;
    }
    return Kcad::eOk;
}

TbGePoint3d flat(const TbGePoint2d& point)
{
    return TbGePoint3d(point.x, point.y, 0.0);
}

TbGeVector3d flat(const TbGeVector2d& vector)
{
    return TbGeVector3d(vector.x, vector.y, 0.0);
}

} // namespace

TbDbSplineImp::TbDbSplineImp(TbDbEntity* entity)
    : TbDbEntityImp(entity)
{
}

TbDbSplineImp::~TbDbSplineImp() = default;

// Gathers the definition and the optional fit data first, then writes every field unconditionally,
// so the layout differs only in the lengths of the counted lists.
Kcad::ErrorStatus TbDbSplineImp::StaticDwgOutFields(TbDbDwgFiler* filer, const TbGeNurbCurve2d* curve)
{
    if (filer == nullptr || curve == nullptr)
        return Kcad::eInvalidInput;
    int degree = 0;
    bool rational = false;
    bool periodic = false;
    TbArray<double> knots;
    TbArray<TbGePoint2d> controlPoints;
    TbArray<double> weights;
    double knotTol = 0.0;
    curve->getDefinitionData(degree, rational, periodic, knots, controlPoints, weights, knotTol);
    TbArray<TbGePoint2d> fitPoints;
    TbGeTol fitTol;
    bool tangentsExist = false;
    TbGeVector2d startTangent;
    TbGeVector2d endTangent;
    // Without fit data the locals keep their initial state: the fit point count is written as 0,
    // but the tolerance, flag and tangents still follow because the reader expects them.
    if (curve->hasFitData())
        curve->getFitData(fitPoints, fitTol, tangentsExist, startTangent, endTangent);

    // Each push_back performs its write at once, so the order of these lines is the record's
    // order. A failed write does not stop the later ones; the loop at the end returns the first
    // failure.
    std::vector<Kcad::ErrorStatus> written;
    written.push_back(filer->writeInt8(static_cast<signed char>(degree > 0 ? degree : 3)));
    written.push_back(filer->writeBoolean(rational));
    written.push_back(filer->writeBoolean(periodic));
    written.push_back(filer->writeReal(knotTol > 0.0 ? knotTol : 1e-5));
    written.push_back(filer->writeReal(0.0));
    written.push_back(filer->writeInt16(static_cast<short>(knots.length())));
    for (int i = 0; i < knots.length(); ++i)
        written.push_back(filer->writeReal(knots[i]));
    written.push_back(filer->writeInt16(static_cast<short>(controlPoints.length())));
    for (int i = 0; i < controlPoints.length(); ++i)
        written.push_back(filer->writePoint3d(flat(controlPoints[i])));
    written.push_back(filer->writeInt16(static_cast<short>(weights.length())));
    for (int i = 0; i < weights.length(); ++i)
        written.push_back(filer->writeReal(weights[i]));
    written.push_back(filer->writeInt16(static_cast<short>(fitPoints.length())));
    for (int i = 0; i < fitPoints.length(); ++i)
        written.push_back(filer->writePoint3d(flat(fitPoints[i])));
    written.push_back(filer->writeReal(fitTol.equalPoint));
    written.push_back(filer->writeReal(fitTol.equalVector));
    written.push_back(filer->writeBoolean(tangentsExist));
    written.push_back(filer->writeVector3d(flat(startTangent)));
    written.push_back(filer->writeVector3d(flat(endTangent)));
    for (const Kcad::ErrorStatus status : written) {
        if (status != Kcad::eOk)
            return status;
    }
    return Kcad::eOk;
}

// Reads the fields in the writer's order and touches curve only once the whole definition has been
// read. A failure before that leaves curve as it was; a failure in the fit part leaves it with the
// new definition and the error status.
Kcad::ErrorStatus TbDbSplineImp::StaticDwgInFields(TbDbDwgFiler* filer, TbGeNurbCurve2d* curve)
{
    if (filer == nullptr || curve == nullptr)
        return Kcad::eInvalidInput;
    signed char degree = 3;
    bool rational = false;
    bool periodic = false;
    double unused = 0.0;
    Kcad::ErrorStatus status = filer->readInt8(&degree);
    if (status == Kcad::eOk)
        status = filer->readBoolean(&rational);
    if (status == Kcad::eOk)
        status = filer->readBoolean(&periodic);
    // Two reals, the knot tolerance and the constant 0, are read only to move past them; skipping
    // either would shift every later field.
    if (status == Kcad::eOk)
        status = filer->readReal(&unused);
    if (status == Kcad::eOk)
        status = filer->readReal(&unused);
    if (status != Kcad::eOk)
        return status;

    TbArray<double> knots;
    TbArray<TbGePoint2d> controlPoints;
    TbArray<double> weights;
    TbArray<TbGePoint2d> fitPoints;
    status = readCounted(filer, [&] {
        double knot = 0.0;
        const Kcad::ErrorStatus read = filer->readReal(&knot);
        knots.append(knot);
        return read;
    });
    if (status == Kcad::eOk) {
        status = readCounted(filer, [&] {
            TbGePoint3d point;
            const Kcad::ErrorStatus read = filer->readPoint3d(&point);
            controlPoints.append(point.convertXYPlanar2d());
            return read;
        });
    }
    if (status == Kcad::eOk) {
        status = readCounted(filer, [&] {
            double weight = 0.0;
            const Kcad::ErrorStatus read = filer->readReal(&weight);
            weights.append(weight);
            return read;
        });
    }
    if (status != Kcad::eOk)
        return status;
    // The rational flag read above is not passed on; the curve receives the weights themselves,
    // which may be an empty list.
    curve->set(degree, knots, controlPoints, weights, periodic);

    status = readCounted(filer, [&] {
        TbGePoint3d point;
        const Kcad::ErrorStatus read = filer->readPoint3d(&point);
        fitPoints.append(point.convertXYPlanar2d());
        return read;
    });
    // The initial values matter only as placeholders: any failed read returns before they are
    // used.
    double equalPoint = 1e-6;
    double equalVector = 1e-6;
    bool tangentsExist = false;
    TbGeVector3d startTangent;
    TbGeVector3d endTangent;
    if (status == Kcad::eOk)
        status = filer->readReal(&equalPoint);
    if (status == Kcad::eOk)
        status = filer->readReal(&equalVector);
    if (status == Kcad::eOk)
        status = filer->readBoolean(&tangentsExist);
    if (status == Kcad::eOk)
        status = filer->readVector3d(&startTangent);
    if (status == Kcad::eOk)
        status = filer->readVector3d(&endTangent);
    if (status != Kcad::eOk)
        return status;
    // Fit points with a definition keep the definition as stored; fit points alone give the curve
    // fitted through them.
    if (fitPoints.length() > 1) {
        // A single fit point is read but dropped, since the branch needs at least two. The record
        // holds the point tolerance before the vector tolerance, while TbGeTol is given them the
        // other way round.
        const TbGeVector2d start(startTangent.x, startTangent.y);
        const TbGeVector2d end(endTangent.x, endTangent.y);
        const TbGeTol tolerance(equalVector, equalPoint);
        if (controlPoints.isEmpty())
            curve->setFitData(fitPoints, start, end, tolerance, tangentsExist, true);
        else
            curve->addFitData(fitPoints, start, end, tolerance);
    }
    return Kcad::eOk;
}

bool TbDbSplineImp::ImpWorldDraw(TbGiWorldDraw* draw, TbGiGraphUnitBuilder* builder, const TbGeMatrix3d* matrix) const
{
    // The null tests must stay ahead of buildsGraphUnits, as the short-circuit keeps a null draw
    // or geometry from being dereferenced. The geometry is only asked for its kind here; the
    // drawing itself goes to builder.
    if (draw == nullptr || builder == nullptr || draw->geometry() == nullptr || !draw->geometry()->buildsGraphUnits())
        return false;
    TbArray<TbGePoint2d> points;
    TbGePoint2d low;
    TbGePoint2d high;
    // low and high are filled by the call but not needed here; only the points are used.
    builder->ToolDisperseNurbCurve(m_curve, points, low, high);
    TbGeMatrix2d local;
    // Only the 2D part of the matrix is kept; the axis and elevation that convertToLocal also
    // takes are discarded. Without a matrix, local is never applied.
    if (matrix != nullptr) {
        TbGeVector3d zAxis = TbGeVector3d::kZAxis;
        double elevation = 0.0;
        local = matrix->convertToLocal(zAxis, elevation);
    }
    std::vector<TbGePoint2d> polyline;
    polyline.reserve(static_cast<size_t>(points.length()));
    for (int i = 0; i < points.length(); ++i) {
        // Works on a copy, so the discretised points stay unmapped.
        TbGePoint2d point = points[i];
        if (matrix != nullptr)
            point.transformBy(local);
        polyline.push_back(point);
    }
    // Straight into the builder: the points are already in drawing coordinates, and a mapping
    // geometry current on the world draw must not map them again.
    builder->Lines(polyline, true, false);
    return true;
}
