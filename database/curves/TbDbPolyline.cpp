#include "database/curves/TbDbPolyline.h"

#include "database/core/TbDbDwgFiler.h"
#include "database/curves/TbDbPolylineImp.h"
#include "foundation/KvBase.h"
#include "foundation/KvT.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <algorithm>
#include <cmath>
#include <vector>

TB_DEFINE_MEMBERS(TbDbPolyline)

namespace {

// The parameter along the segment a-b (0 at a, 1 at b) of the foot of p, unclamped; 0 for a
// segment of no length.
double footParam(const TbGePoint2d& a, const TbGePoint2d& b, const TbGePoint2d& p)
{
    const TbGeVector2d d = b - a;
    const double lengthSqrd = d.lengthSqrd();
    return lengthSqrd > 0.0 ? (p - a).dotProduct(d) / lengthSqrd : 0.0;
}

TbGePoint2d lerp(const TbGePoint2d& a, const TbGePoint2d& b, double t)
{
    return a + (b - a) * t;
}

// The point of the polyline (two vertices or more) nearest to p in the XY plane, and its parameter.
// With extend the first segment runs on before the start and the last beyond the end.
struct Foot {
    double param = 0.0;
    TbGePoint2d point;
};

Foot nearestFoot(const std::vector<TbDbPolylineImp::stuPoint>& vertices, const TbGePoint2d& p, bool extend)
{
    const size_t last = vertices.size() - 2;
    Foot best;
    double bestDistance = -1.0;
    for (size_t i = 0; i <= last; ++i) {
        const TbGePoint2d a = vertices[i].point.convertXYPlanar2d();
        const TbGePoint2d b = vertices[i + 1].point.convertXYPlanar2d();
        const double low = extend && i == 0 ? -HUGE_VAL : 0.0;
        const double high = extend && i == last ? HUGE_VAL : 1.0;
        const double t = std::clamp(footParam(a, b, p), low, high);
        const TbGePoint2d foot = lerp(a, b, t);
        const double distance = foot.distanceTo(p);
        if (bestDistance < 0.0 || distance < bestDistance) {
            best.param = static_cast<double>(i) + t;
            best.point = foot;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

TbRxObject* makeTbDbPolyline()
{
    return new TbDbPolyline();
}

TbDbPolyline::TbDbPolyline()
    : TbDbCurve(new TbDbPolylineImp(this))
{
}

TbDbPolyline::~TbDbPolyline() = default;

TbDbPolylineImp* TbDbPolyline::polylineImp() const
{
    return static_cast<TbDbPolylineImp*>(entityImp());
}

unsigned TbDbPolyline::numVerts() const
{
    assertReadEnabled();
    return static_cast<unsigned>(polylineImp()->m_vertices.size());
}

Kcad::ErrorStatus TbDbPolyline::addVertexAt(const TbGePoint3d& point, double bulge, double startWidth, double endWidth)
{
    assertWriteEnabled();
    TbDbPolylineImp* imp = polylineImp();
    imp->ResolveWidths(startWidth, endWidth);
    imp->m_vertices.push_back(TbDbPolylineImp::CreateData(point, bulge, startWidth, endWidth));
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPolyline::addVertexAt(const TbGePoint2d& point, double bulge, double startWidth, double endWidth)
{
    return addVertexAt(TbGePoint3d(point.x, point.y, 0.0), bulge, startWidth, endWidth);
}

Kcad::ErrorStatus TbDbPolyline::addVertexAt(
    unsigned index, const TbGePoint3d& point, double bulge, double startWidth, double endWidth)
{
    assertWriteEnabled();
    TbDbPolylineImp* imp = polylineImp();
    if (index > imp->m_vertices.size())
        return Kcad::eInvalidIndex;
    imp->ResolveWidths(startWidth, endWidth);
    imp->m_vertices.insert(
        imp->m_vertices.begin() + index, TbDbPolylineImp::CreateData(point, bulge, startWidth, endWidth));
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPolyline::addVertexAt(
    unsigned index, const TbGePoint2d& point, double bulge, double startWidth, double endWidth)
{
    return addVertexAt(index, TbGePoint3d(point.x, point.y, 0.0), bulge, startWidth, endWidth);
}

Kcad::ErrorStatus TbDbPolyline::getPointAt(unsigned index, TbGePoint2d& point) const
{
    assertReadEnabled();
    const auto& vertices = polylineImp()->m_vertices;
    if (index >= vertices.size()) {
        point.set(0.0, 0.0);
        return Kcad::eInvalidIndex;
    }
    point.set(vertices[index].point.x, vertices[index].point.y);
    return Kcad::eOk;
}

void TbDbPolyline::setClosed(bool closed)
{
    assertWriteEnabled();
    polylineImp()->setStateFlag(TbDbObjectImp::kPolylineClosed, closed);
}

bool TbDbPolyline::isClosed() const
{
    assertReadEnabled();
    return polylineImp()->getStateFlag(TbDbObjectImp::kPolylineClosed);
}

Kcad::ErrorStatus TbDbPolyline::setConstantWidth(double width)
{
    assertWriteEnabled();
    TbDbPolylineImp* imp = polylineImp();
    imp->m_constantWidth = static_cast<float>(width);
    const double constant = imp->m_constantWidth;
    for (TbDbPolylineImp::stuPoint& vertex : imp->m_vertices) {
        if (constant > 0.0) {
            if (vertex.hasWidths()) {
                vertex.startWidth = constant;
                vertex.endWidth = constant;
            } else {
                vertex = TbDbPolylineImp::CreateData(vertex.point, vertex.bulge, constant, constant);
            }
        } else {
            vertex = TbDbPolylineImp::CreateData(vertex.point, vertex.bulge, 0.0, 0.0);
        }
    }
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPolyline::getConstantWidth(double& width) const
{
    assertReadEnabled();
    width = polylineImp()->m_constantWidth;
    return Kcad::eOk;
}

TbDbPolyline::PolylineType TbDbPolyline::getType() const
{
    assertReadEnabled();
    return static_cast<PolylineType>(polylineImp()->getType());
}

void TbDbPolyline::setType(PolylineType type)
{
    assertWriteEnabled();
    polylineImp()->setType(static_cast<int8_t>(type));
}

bool TbDbPolyline::getAllData(std::vector<TbGePoint3d>& points, std::vector<double>& bulges,
    std::vector<double>& startWidths, std::vector<double>& endWidths) const
{
    for (const TbDbPolylineImp::stuPoint& vertex : polylineImp()->m_vertices) {
        points.push_back(vertex.point);
        bulges.push_back(vertex.bulge);
        startWidths.push_back(vertex.startWidth);
        endWidths.push_back(vertex.endWidth);
    }
    return true;
}

Kcad::ErrorStatus TbDbPolyline::getPointAt(unsigned index, TbGePoint3d& point) const
{
    assertReadEnabled();
    const auto& vertices = polylineImp()->m_vertices;
    if (index >= vertices.size())
        return Kcad::eInvalidIndex;
    point = vertices[index].point;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPolyline::setPointAt(unsigned index, const TbGePoint3d& point)
{
    assertWriteEnabled();
    TbDbPolylineImp::stuPoint* record = polylineImp()->GetData(index);
    if (record == nullptr)
        return Kcad::eInvalidIndex;
    record->point = point;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPolyline::setPointAt(unsigned index, const TbGePoint2d& point)
{
    return setPointAt(index, TbGePoint3d(point.x, point.y, 0.0));
}

Kcad::ErrorStatus TbDbPolyline::removeVertexAt(unsigned index)
{
    assertWriteEnabled();
    auto& vertices = polylineImp()->m_vertices;
    if (index >= vertices.size())
        return Kcad::eInvalidIndex;
    vertices.erase(vertices.begin() + index);
    return Kcad::eOk;
}

void TbDbPolyline::modified(const TbDbObject* object)
{
    TbDbCurve::modified(object);
    polylineImp()->modified();
}

Kcad::ErrorStatus TbDbPolyline::transformBy(const TbGeMatrix3d& transform)
{
    assertWriteEnabled();
    for (auto& vertex : polylineImp()->m_vertices)
        vertex.point.transformBy(transform);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPolyline::getBulgeAt(unsigned index, double& bulge) const
{
    assertReadEnabled();
    const auto& vertices = polylineImp()->m_vertices;
    if (index >= vertices.size())
        return Kcad::eInvalidInput;
    bulge = vertices[index].bulge;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPolyline::setBulgeAt(unsigned index, double bulge)
{
    assertWriteEnabled();
    TbDbPolylineImp::stuPoint* record = polylineImp()->GetData(index);
    if (record == nullptr)
        return Kcad::eInvalidIndex;
    *record = TbDbPolylineImp::CreateData(record->point, bulge, record->startWidth, record->endWidth);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPolyline::getWidthsAt(unsigned index, double& startWidth, double& endWidth) const
{
    assertReadEnabled();
    const auto& vertices = polylineImp()->m_vertices;
    if (index >= vertices.size())
        return Kcad::eInvalidInput;
    startWidth = vertices[index].startWidth;
    endWidth = vertices[index].endWidth;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPolyline::setWidthsAt(unsigned index, double startWidth, double endWidth)
{
    assertWriteEnabled();
    TbDbPolylineImp::stuPoint* record = polylineImp()->GetData(index);
    if (record == nullptr)
        return Kcad::eInvalidIndex;
    *record = TbDbPolylineImp::CreateData(record->point, record->bulge, startWidth, endWidth);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPolyline::sclaeWidth(double factor)
{
    assertWriteEnabled();
    if (factor < 1e-7)
        return Kcad::eInvalidInput;
    TbDbPolylineImp* imp = polylineImp();
    imp->m_constantWidth *= static_cast<float>(factor);
    for (auto& vertex : imp->m_vertices) {
        if (!vertex.hasWidths())
            continue;
        vertex.startWidth *= factor;
        vertex.endWidth *= factor;
    }
    return Kcad::eOk;
}

// ---- Curve queries over straight segments ---------------------------------------------------------

Kcad::ErrorStatus TbDbPolyline::getPointAtDist(double dist, TbGePoint3d& point) const
{
    assertReadEnabled();
    const auto& vertices = polylineImp()->m_vertices;
    if (vertices.size() < 2 || !(dist >= -KvBase::kDblEpsilon))
        return Kcad::eInvalidInput;
    double walked = 0.0;
    for (size_t i = 0; i + 1 < vertices.size(); ++i) {
        const TbGePoint2d a = vertices[i].point.convertXYPlanar2d();
        const TbGePoint2d b = vertices[i + 1].point.convertXYPlanar2d();
        const double length = a.distanceTo(b);
        if (dist <= walked + length) {
            const double t = length > 0.0 ? std::clamp((dist - walked) / length, 0.0, 1.0) : 0.0;
            point = lerp(a, b, t).Point3d();
            return Kcad::eOk;
        }
        walked += length;
    }
    if (dist > walked + KvBase::kDblEpsilon)
        return Kcad::eInvalidInput;
    point = vertices.back().point.convertXYPlanar2d().Point3d();
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPolyline::getClosestPointTo(const TbGePoint3d& given, TbGePoint3d& closest, bool extend) const
{
    assertReadEnabled();
    const auto& vertices = polylineImp()->m_vertices;
    if (vertices.size() < 2)
        return Kcad::eInvalidInput;
    const Foot foot = nearestFoot(vertices, given.convertXYPlanar2d(), extend);
    closest.x = foot.point.x;
    closest.y = foot.point.y;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPolyline::getSplitCurves(const TbArray<double>& params, TbArray<void*>& curves) const
{
    assertReadEnabled();
    const auto& vertices = polylineImp()->m_vertices;
    if (vertices.size() < 2)
        return Kcad::eInvalidInput;
    const double end = static_cast<double>(vertices.size() - 1);
    std::vector<double> cuts;
    for (int i = 0; i < params.length(); ++i) {
        if (params[i] > KvBase::kDblEpsilon && params[i] < end - KvBase::kDblEpsilon)
            cuts.push_back(params[i]);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end(), [](double a, double b) { return b - a <= KvBase::kDblEpsilon; }),
        cuts.end());
    cuts.push_back(end);

    const auto pointAtParam = [&](double param) {
        const size_t i = std::min(static_cast<size_t>(param), vertices.size() - 2);
        return lerp(vertices[i].point.convertXYPlanar2d(), vertices[i + 1].point.convertXYPlanar2d(),
            param - static_cast<double>(i))
            .Point3d();
    };
    double from = 0.0;
    for (const double to : cuts) {
        auto* piece = new TbDbPolyline();
        piece->addVertexAt(pointAtParam(from));
        // The vertices strictly inside the piece; one on a cut is the cut itself.
        for (size_t j = static_cast<size_t>(std::floor(from)) + 1; static_cast<double>(j) < to; ++j) {
            if (static_cast<double>(j) - from > KvBase::kDblEpsilon
                && to - static_cast<double>(j) > KvBase::kDblEpsilon)
                piece->addVertexAt(vertices[j].point.convertXYPlanar2d().Point3d());
        }
        piece->addVertexAt(pointAtParam(to));
        curves.append(piece);
        from = to;
    }
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPolyline::getSplitCurves(const TbArray<TbGePoint3d>& points, TbArray<void*>& curves) const
{
    assertReadEnabled();
    const auto& vertices = polylineImp()->m_vertices;
    if (vertices.size() < 2)
        return Kcad::eInvalidInput;
    TbArray<double> params;
    for (int k = 0; k < points.length(); ++k)
        params.append(nearestFoot(vertices, points[k].convertXYPlanar2d(), false).param);
    return getSplitCurves(params, curves);
}

Kcad::ErrorStatus TbDbPolyline::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus base = TbDbCurve::dwgOutFields(filer);
    if (base != Kcad::eOk || filer == nullptr)
        return base;
    return polylineImp()->dwgOutFields(filer);
}

Kcad::ErrorStatus TbDbPolyline::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus base = TbDbCurve::dwgInFields(filer);
    if (base != Kcad::eOk || filer == nullptr)
        return base;
    return polylineImp()->dwgInFields(filer);
}
