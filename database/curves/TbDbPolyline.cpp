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


TbRxObject* makeTbDbPolyline()
{
    return new TbDbPolyline();
}

TbDbPolyline::TbDbPolyline()
    : TbDbCurve(new TbDbPolylineImp(this))
{
}

TbDbPolyline::TbDbPolyline(TbDbPolylineImp* imp)
    : TbDbCurve(imp)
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
