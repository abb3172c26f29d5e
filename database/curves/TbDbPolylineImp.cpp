#include "database/curves/TbDbPolylineImp.h"
#include "database/core/TbDbDwgFiler.h"

#include "curvelib/TbGePolyline2d.h"
#include "database/core/ArxData.h"
#include "database/core/KvToolFunctions.h"
#include "database/entities/TbDbEntityIntersetWith.h"
#include "database/entities/TbDbLine.h"
#include "display/graphunit/GraphUnitOpt.h"
#include "foundation/KvBase.h"
#include "foundation/KvT.h"
#include "geometry/facade/CKvGeometry.h"
#include "geometry/facade/TbGeCircArc2d.h"
#include "geometry/facade/TbGeContext.h"
#include "geometry/facade/TbGeLine2d.h"
#include "geometry/facade/TbGeLineSeg2d.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <algorithm>

namespace {

// Appends point unless it repeats the last point this routine appended (from index existing on): a
// crossing at the vertex two segments share is found on both and reported once.
void appendOnce(TbArray<TbGePoint3d>& points, int existing, const TbGePoint3d& point)
{
    if (points.length() > existing && points[points.length() - 1].isEqualTo(point, TbGeContext::gTol))
        return;
    points.append(point);
}

// The segment from start to end lengthened at both ends by the intersection tolerance.
TbGeLineSeg2d lengthened(const TbGePoint2d& start, const TbGePoint2d& end)
{
    const TbGeVector2d along = (end - start).normal() * TbDbEntityIntersetWith::s_dIntersectTol;
    return TbGeLineSeg2d(start - along, end + along);
}

// The mode of one segment: end segments extend as asked, the others only the argument.
TbDb::Intersect segmentMode(TbDb::Intersect mode, bool endSegment, bool argumentExtends)
{
    switch (mode) {
    case TbDb::kExtendThis:
        return endSegment ? TbDb::kExtendThis : TbDb::kOnBothOperands;
    case TbDb::kExtendArg:
        return argumentExtends ? TbDb::kExtendArg : TbDb::kOnBothOperands;
    case TbDb::kExtendBoth:
        if (endSegment)
            return argumentExtends ? TbDb::kExtendBoth : TbDb::kExtendThis;
        return argumentExtends ? TbDb::kExtendArg : TbDb::kOnBothOperands;
    default:
        return TbDb::kOnBothOperands;
    }
}

TbGePoint3d flat(const TbGePoint2d& point)
{
    return TbGePoint3d(point.x, point.y, 0.0);
}

} // namespace

TbDbPolylineImp::TbDbPolylineImp(TbDbEntity* entity)
    : TbDbEntityImp(entity)
{
}

TbDbPolylineImp::~TbDbPolylineImp()
{
    FreeAllData();
}

TbDbPolylineImp::stuPoint TbDbPolylineImp::CreateData(
    const TbGePoint3d& point, double bulge, double startWidth, double endWidth)
{
    stuPoint record;
    record.point = point;
    // Widths of at most 1e-5 at both ends are none at all.
    const bool widths = startWidth > 1e-5 || endWidth > 1e-5;
    const bool hasBulge = !KvT::IsEqual(bulge, 0.0, KvBase::kDblEpsilon);
    if (hasBulge)
        record.bulge = bulge;
    if (widths) {
        record.startWidth = std::max(startWidth, 0.0);
        record.endWidth = std::max(endWidth, 0.0);
    }
    record.kind = hasBulge ? (widths ? kBulgeWidthPoint : kBulgePoint) : (widths ? kWidthPoint : kPoint);
    return record;
}

TbDbPolylineImp::stuPoint* TbDbPolylineImp::CopyData(const stuPoint* record)
{
    return record != nullptr ? new stuPoint(*record) : nullptr;
}

void TbDbPolylineImp::FreeData(stuPoint*& record)
{
    delete record;
    record = nullptr;
}

void TbDbPolylineImp::FreeAllData()
{
    m_vertices.clear();
    modified();
}

TbDbPolylineImp::stuPoint* TbDbPolylineImp::GetData(unsigned index)
{
    return index < m_vertices.size() ? &m_vertices[index] : nullptr;
}

const TbDbPolylineImp::stuPoint* TbDbPolylineImp::GetData(unsigned index) const
{
    return index < m_vertices.size() ? &m_vertices[index] : nullptr;
}

TbDbPolylineImp::stuPoint* TbDbPolylineImp::GetEndData()
{
    return m_vertices.empty() ? nullptr : &m_vertices.back();
}

TbDbPolylineImp::stuPoint* TbDbPolylineImp::GetDataEx(unsigned index, stuPoint*& previous)
{
    stuPoint* record = GetData(index);
    previous = record != nullptr && index > 0 ? &m_vertices[index - 1] : nullptr;
    return record;
}

void TbDbPolylineImp::modified()
{
    ArxData* arx = ArxData::Instance();
    if (arx->sideTables != nullptr) {
        auto& curves = arx->sideTables->polylineCurves;
        const auto found = curves.find(this);
        if (found != curves.end()) {
            delete found->second;
            curves.erase(found);
        }
    }
    ExtentsCache_discard();
}

void TbDbPolylineImp::ResolveWidths(double& startWidth, double& endWidth) const
{
    const double constant = m_constantWidth;
    if (constant <= 0.0)
        return;
    if (startWidth == -1.0) {
        startWidth = constant;
        if (endWidth == -1.0)
            endWidth = constant;
    } else if (endWidth == -1.0) {
        endWidth = constant;
    }
}

bool TbDbPolylineImp::IsAddIntersectPoint(bool isFirst, bool isLast, const TbGePoint2d& point, const TbGePoint2d& start,
    const TbGePoint2d& end, int extendBits, bool forThis)
{
    const double length = start.distanceTo(end);
    const double toStart = point.distanceTo(start);
    const double toEnd = point.distanceTo(end);
    const double tie = KvBase::kDblEpsilon;
    if (toStart <= length + tie && toEnd <= length + tie)
        return true;
    const int startBit = forThis ? 1 : 4;
    const int endBit = forThis ? 2 : 8;
    const bool startOpen = (extendBits & startBit) != 0;
    const bool endOpen = (extendBits & endBit) != 0;
    if (startOpen && endOpen && isFirst && isLast)
        return true;
    if (isFirst && startOpen && toStart < toEnd)
        return true;
    return isLast && endOpen && toStart > toEnd;
}

Kcad::ErrorStatus TbDbPolylineImp::intersectWith(const TbDbLine* line, TbDb::Intersect mode,
    TbArray<TbGePoint3d>& points, int, int, bool self, bool lineStartOpen, bool lineEndOpen, int extendBits) const
{
    const int segments = static_cast<int>(m_vertices.size()) - 1;
    if (line == nullptr || segments < 1 || mode < TbDb::kOnBothOperands || mode > TbDb::kExtendBoth)
        return Kcad::eInvalidInput;
    const int existing = points.length();
    const TbGePoint3d lineStart = line->startPoint();
    const TbGePoint3d lineEnd = line->endPoint();
    const TbGePoint2d l1 = lineStart.convertXYPlanar2d();
    const TbGePoint2d l2 = lineEnd.convertXYPlanar2d();
    const TbGeTol& tol = TbGeContext::gTol;
    for (int i = 0; i < segments; ++i) {
        const TbGePoint2d s = m_vertices[i].point.convertXYPlanar2d();
        const TbGePoint2d e = m_vertices[i + 1].point.convertXYPlanar2d();
        if (self && (l1.isEqualTo(s, tol) || l1.isEqualTo(e, tol) || l2.isEqualTo(s, tol) || l2.isEqualTo(e, tol)))
            continue;
        const bool isFirst = i == 0;
        const bool isLast = i == segments - 1;
        const TbDb::Intersect own = segmentMode(mode, isFirst || isLast, lineStartOpen || lineEndOpen);
        TbGePoint3d found;
        // The carriers' crossing under the mode; which extensions count is decided below.
        if (!CKvGeometry::intersecLineAndLine(
                flat(s), flat(e), flat(l1), flat(l2), static_cast<CKvGeometry::Intersect>(own), found, 15))
            continue;
        const TbGePoint2d x = found.convertXYPlanar2d();
        const bool forThis = IsAddIntersectPoint(isFirst, isLast, x, s, e, extendBits, true);
        const bool forArgument = IsAddIntersectPoint(lineStartOpen, lineEndOpen, x, l1, l2, extendBits, false);
        const bool accepted = own == TbDb::kOnBothOperands || (own == TbDb::kExtendThis && forThis)
            || (own == TbDb::kExtendArg && forArgument) || (own == TbDb::kExtendBoth && forArgument && forThis);
        if (accepted)
            appendOnce(points, existing, flat(x));
    }
    return points.length() > existing ? Kcad::eOk : Kcad::eInvalidInput;
}

Kcad::ErrorStatus TbDbPolylineImp::intersectWith(TbGeCircArc2d& arc, TbDb::Intersect mode, TbArray<TbGePoint3d>& points,
    int, int, bool self, bool arcOpen, int extendBits) const
{
    const int segments = static_cast<int>(m_vertices.size()) - 1;
    if (segments < 1 || mode < TbDb::kOnBothOperands || mode > TbDb::kExtendBoth)
        return Kcad::eInvalidInput;
    const int existing = points.length();
    const TbGePoint2d arcStart = arc.startPoint();
    const TbGePoint2d arcEnd = arc.endPoint();
    const TbGeCircArc2d circle(arc.center(), arc.radius());
    const TbGeTol& tol = TbGeContext::gTol;
    for (int i = 0; i < segments; ++i) {
        const TbGePoint2d s = m_vertices[i].point.convertXYPlanar2d();
        const TbGePoint2d e = m_vertices[i + 1].point.convertXYPlanar2d();
        const bool isFirst = i == 0;
        const bool isLast = i == segments - 1;
        const bool endSegment = isFirst || isLast;
        // An end segment extended is its infinite line; an open arc extended its full circle.
        bool infinite = false;
        bool full = false;
        switch (mode) {
        case TbDb::kExtendThis:
            infinite = endSegment;
            break;
        case TbDb::kExtendArg:
            full = arcOpen;
            break;
        case TbDb::kExtendBoth:
            infinite = endSegment;
            full = arcOpen;
            break;
        default:
            break;
        }
        const TbGeCircArc2d& curve = full ? circle : arc;
        int count = 0;
        TbGePoint2d found[2];
        const bool met = infinite ? curve.intersectWith(TbGeLine2d(s, e), count, found[0], found[1], tol)
                                  : curve.intersectWith(lengthened(s, e), count, found[0], found[1], tol);
        if (!met)
            continue;
        for (int k = 0; k < count && k < 2; ++k) {
            const TbGePoint2d& x = found[k];
            if (infinite && !IsAddIntersectPoint(isFirst, isLast, x, s, e, extendBits, true))
                continue;
            if (self && (x.isEqualTo(arcStart, tol) || x.isEqualTo(arcEnd, tol))
                && (x.isEqualTo(s, tol) || x.isEqualTo(e, tol)))
                continue;
            appendOnce(points, existing, flat(x));
        }
    }
    return points.length() > existing ? Kcad::eOk : Kcad::eInvalidInput;
}

Kcad::ErrorStatus TbDbPolylineImp::intersectWith(const TbDbPolylineImp* other, TbDb::Intersect mode,
    TbArray<TbGePoint3d>& points, int thisMarker, int otherMarker, int extendBits) const
{
    const int segments = static_cast<int>(m_vertices.size()) - 1;
    if (other == nullptr || segments < 1)
        return Kcad::eInvalidInput;
    const int existing = points.length();
    const TbDb::Intersect reversedMode = Kv::ReverseIntersectType(mode);
    const int reversedBits = Kv::ReverseExtendDirection(extendBits);
    for (int i = 0; i < segments; ++i) {
        const TbDbLine segment(
            flat(m_vertices[i].point.convertXYPlanar2d()), flat(m_vertices[i + 1].point.convertXYPlanar2d()));
        other->intersectWith(&segment, reversedMode, points, thisMarker, otherMarker, other == this, i == 0,
            i == segments - 1, reversedBits);
    }
    return points.length() > existing ? Kcad::eOk : Kcad::eInvalidInput;
}

Kcad::ErrorStatus TbDbPolylineImp::dwgOutFields(TbDbDwgFiler* filer) const
{
    Kcad::ErrorStatus status = filer->writeInt8(getStateFlag(kPolylineClosed) ? 1 : 0);
    if (status == Kcad::eOk)
        status = filer->writeReal(m_constantWidth);
    if (status == Kcad::eOk)
        status = filer->writeReal(m_elevation);
    for (const stuPoint& vertex : m_vertices) {
        if (status != Kcad::eOk)
            return status;
        status = filer->writeInt8(vertex.kind);
        for (const double value : { vertex.point.x, vertex.point.y, vertex.point.z })
            if (status == Kcad::eOk)
                status = filer->writeReal(value);
        if (status == Kcad::eOk && vertex.hasBulge())
            status = filer->writeReal(vertex.bulge);
        if (status == Kcad::eOk && vertex.hasWidths()) {
            status = filer->writeReal(vertex.startWidth);
            if (status == Kcad::eOk)
                status = filer->writeReal(vertex.endWidth);
        }
    }
    if (status == Kcad::eOk)
        status = filer->writeInt8(0);
    if (status == Kcad::eOk && filer->getEntityFileVersion() > 6)
        status = filer->writeInt(m_type);
    return status;
}

Kcad::ErrorStatus TbDbPolylineImp::dwgInFields(TbDbDwgFiler* filer)
{
    FreeAllData();
    signed char closed = 0;
    double constantWidth = 0.0;
    double elevation = 0.0;
    Kcad::ErrorStatus status = filer->readInt8(&closed);
    if (status == Kcad::eOk)
        status = filer->readReal(&constantWidth);
    if (status == Kcad::eOk)
        status = filer->readReal(&elevation);
    if (status != Kcad::eOk)
        return status;
    setStateFlag(kPolylineClosed, closed == 1);
    m_constantWidth = static_cast<float>(constantWidth);
    m_elevation = static_cast<float>(elevation);
    // Every vertex takes at least 25 bytes of the record, so the stream's end bounds the loop.
    for (;;) {
        signed char kind = 0;
        if ((status = filer->readInt8(&kind)) != Kcad::eOk)
            return status;
        if (kind == 0)
            break;
        TbGePoint3d point;
        double bulge = 0.0;
        double startWidth = -1.0;
        double endWidth = -1.0;
        for (double* value : { &point.x, &point.y, &point.z })
            if ((status = filer->readReal(value)) != Kcad::eOk)
                return status;
        if (kind == 3 || kind == 4)
            if ((status = filer->readReal(&bulge)) != Kcad::eOk)
                return status;
        if (kind == 2 || kind == 4) {
            if ((status = filer->readReal(&startWidth)) != Kcad::eOk
                || (status = filer->readReal(&endWidth)) != Kcad::eOk)
                return status;
        }
        // An unknown kind drops its vertex; reading goes on with the next one.
        if (kind < 1 || kind > 4)
            continue;
        ResolveWidths(startWidth, endWidth);
        m_vertices.push_back(CreateData(point, bulge, startWidth, endWidth));
    }
    if (filer->getEntityFileVersion() > 6) {
        int type = 0;
        if ((status = filer->readInt(&type)) != Kcad::eOk)
            return status;
        m_type = static_cast<int8_t>(type & 0xFF);
    }
    return Kcad::eOk;
}

