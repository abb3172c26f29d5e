// The per-unit decisions of the display store's queries: box pre-test, visibility gate, the
// whole-entity treatment of an entity's chain of units, and the window, crossing and polygon
// tests of each kind, upright and rotated.

#include "display/store/GraphUnitShape.h"
#include "display/store/KvTClip.h"
#include "display/store/SpaceData.h"
#include "display/store/SpaceDataGetHideObject.h"
#include "display/vertex/KvGraphUnitBaseHelp.h"
#include "geometry/facade/CKvGeometry.h"
#include "geometry/facade/KvTDrawing.h"
#include "geometry/facade/TbGeMatrix2d.h"
#include "geometry/facade/TbGePoint2d.h"

namespace {

using S = SpaceData;
using Unit = S::stuGraphUnit;
using Shape = GraphUnitShape;

// The line property of a unit's draw call: a Line unit points at it, every other record starts
// with it. Null for an OpenGLObject unit or a unit without a record.
const Kv::stuLineGraphProperty* lineProperty(const Unit* unit)
{
    if (unit->pProperty == nullptr || Shape::Kind(unit) == S::kOpenGLObject)
        return nullptr;
    if (Shape::Kind(unit) == S::kLine)
        return static_cast<const Kv::stuLineGraphProperty*>(unit->pProperty);
    return *static_cast<Kv::stuLineGraphProperty* const*>(unit->pProperty);
}

bool layerShown(const uint32_t* word)
{
    return word == nullptr || *word != 0;
}

// Calls f(x, y) for every test point of the unit until it answers true. rotated picks the point
// sets of the rotated window test (two points of a quartered kind, the grid point untruncated).
template <class F> bool anyPoint(const Unit* unit, bool rotated, F& f)
{
    const void* p = unit->pProperty;
    switch (Shape::Kind(unit)) {
    case S::kLine: {
        double x1, y1, x2, y2;
        Shape::LineEnds(unit, x1, y1, x2, y2);
        return f(x1, y1) || f(x2, y2);
    }
    case S::kShxText:
        return Shape::RunPoints(static_cast<const S::stuShxTextPropery*>(p)->pPoints, f);
    case S::kDisperseCircle:
        return Shape::RunPoints(static_cast<const S::stuDisperseCirclePropery*>(p)->pPoints, f);
    case S::kDisperseArc:
        return Shape::RunPoints(static_cast<const S::stuDisperseArcPropery*>(p)->pPoints, f);
    case S::kDisperseEllipse:
        return Shape::RunPoints(static_cast<const S::stuDisperseEllipsePropery*>(p)->pPoints, f);
    case S::kLines:
        return Shape::RunPoints(static_cast<const S::stuLinesPropery*>(p)->pPoints, f);
    case S::kQuarteredDisperseCircle:
    case S::kQuarteredDisperseEllipse: {
        double cx, cy, dx, dy;
        if (Shape::Kind(unit) == S::kQuarteredDisperseCircle) {
            auto* r = static_cast<const S::stuQuarteredDisperseCirclePropery*>(p);
            if (r->uiNum == 0 || r->pDX == nullptr || r->pDY == nullptr)
                return false;
            cx = r->uiCenterX, cy = r->uiCenterY, dx = r->pDX[0], dy = r->pDY[0];
        } else {
            auto* r = static_cast<const S::stuQuarteredDisperseEllipsePropery*>(p);
            if (r->uiNum == 0 || r->pDX == nullptr || r->pDY == nullptr)
                return false;
            cx = r->uiCenterX, cy = r->uiCenterY, dx = r->pDX[0], dy = r->pDY[0];
        }
        if (f(cx - dx, cy - dy) || f(cx + dx, cy + dy))
            return true;
        return !rotated && (f(cx + dx, cy - dy) || f(cx - dx, cy + dy));
    }
    case S::kSolidFill:
        return Shape::RunPoints(static_cast<const S::stuSolidFillPropery*>(p)->pOutlines, f);
    case S::kDashedLine: {
        auto* r = static_cast<const S::stuDashedLinePropery*>(p);
        return Shape::RunPoints(r->pDashes, f) || Shape::RunPoints(r->pLines, f);
    }
    case S::kPatternFill:
        return Shape::RunPoints(static_cast<const S::stuPatternFillPropery*>(p)->pLines, f);
    case S::kPlLineFill: {
        auto* r = static_cast<const S::stuPlLineFillPropery*>(p);
        return Shape::Points(r->uiNum, r->pX, r->pY, f);
    }
    case S::kPlArcFill: {
        auto* r = static_cast<const S::stuPlArcFillPropery*>(p);
        return Shape::Points(r->uiNum, r->pX, r->pY, f);
    }
    case S::kPlDashedLineFill: {
        auto* r = static_cast<const S::stuPlDashedLineFillPropery*>(p);
        return Shape::RunPoints(r->pDashedOutlines, f) || Shape::RunPoints(r->pLines, f);
    }
    case S::kTrueTypeFill:
        for (auto* c = static_cast<const S::stuTrueTypePropery*>(p)->pContours; c != nullptr; c = c->pNext)
            if (c->uiNum > 2 && Shape::Points(c->uiNum, c->pX, c->pY, f))
                return true;
        return false;
    case S::kImage: {
        auto* r = static_cast<const S::stuImagePropery*>(p);
        return f(r->ptA[0], r->ptA[1]) || f(r->ptB[0], r->ptB[1]) || f(r->ptC[0], r->ptC[1]) || f(r->ptD[0], r->ptD[1]);
    }
    case S::kOle: {
        auto* r = static_cast<const S::stuOlePropery*>(p);
        return f(r->ptA[0], r->ptA[1]) || f(r->ptB[0], r->ptB[1]) || f(r->ptC[0], r->ptC[1]) || f(r->ptD[0], r->ptD[1]);
    }
    case S::kViewPort: {
        auto* r = static_cast<const S::stuViewPortPropery*>(p);
        return f(r->dMinX, r->dMinY) || f(r->dMinX, r->dMaxY) || f(r->dMaxX, r->dMaxY) || f(r->dMaxX, r->dMinY);
    }
    case S::kPermanentGrid:
        return rotated ? f(unit->dX, unit->dY) : f(Shape::Truncated(unit->dX), Shape::Truncated(unit->dY));
    case S::kOwnerDrawPropery: {
        auto* r = static_cast<const S::stuOwnerDrawPropery*>(p);
        return f(r->ptPos[0], r->ptPos[1]);
    }
    case S::kSelectLine:
        return f(unit->dX, unit->dY) || f(unit->dX + double(unit->fWidth), unit->dY + double(unit->fHeight));
    default:
        return false;
    }
}

// Calls f(x1, y1, x2, y2) for every test segment of the unit until it answers true.
template <class F> bool anySegment(const Unit* unit, F& f)
{
    const void* p = unit->pProperty;
    switch (Shape::Kind(unit)) {
    case S::kPlLineFill: {
        auto* r = static_cast<const S::stuPlLineFillPropery*>(p);
        return Shape::Closed(r->uiNum, r->pX, r->pY, f);
    }
    case S::kPlArcFill: {
        auto* r = static_cast<const S::stuPlArcFillPropery*>(p);
        return Shape::Closed(r->uiNum, r->pX, r->pY, f);
    }
    case S::kPlDashedLineFill: {
        auto* r = static_cast<const S::stuPlDashedLineFillPropery*>(p);
        for (auto* dash = r->pDashedOutlines; dash != nullptr; dash = dash->pNext)
            if (Shape::Closed(dash->uiNum, dash->pX, dash->pY, f))
                return true;
        return Shape::RunPolylines(r->pLines, f);
    }
    case S::kPermanentGrid:
        return f(Shape::Truncated(unit->dX), Shape::Truncated(unit->dY),
            Shape::Truncated(unit->dX + double(unit->fWidth)), Shape::Truncated(unit->dY + double(unit->fHeight)));
    default:
        return Shape::CommonSegments(unit, f);
    }
}

bool inside(double x, double y, double minX, double minY, double maxX, double maxY)
{
    return minX <= x && x <= maxX && minY <= y && y <= maxY;
}

bool clipKeeps(double minX, double minY, double maxX, double maxY, double x1, double y1, double x2, double y2)
{
    double ox1, oy1, ox2, oy2;
    return KvT::Clip(minX, minY, maxX, maxY, x1, y1, x2, y2, ox1, oy1, ox2, oy2);
}

// The linear part of the rotation (its translation is not used).
struct Linear {
    double m00, m01, m10, m11;
    explicit Linear(const TbGeMatrix2d& m)
        : m00(m.entry[0][0])
        , m01(m.entry[0][1])
        , m10(m.entry[1][0])
        , m11(m.entry[1][1])
    {
    }
    double X(double x, double y) const { return m00 * x + m01 * y; }
    double Y(double x, double y) const { return m10 * x + m11 * y; }
};

bool windowTest(const Unit* unit, bool rotated, const Linear* m, double minX, double minY, double maxX, double maxY)
{
    auto outside = [&](double x, double y) {
        if (m != nullptr)
            return !inside(m->X(x, y), m->Y(x, y), minX, minY, maxX, maxY);
        return !inside(x, y, minX, minY, maxX, maxY);
    };
    return !anyPoint(unit, rotated, outside);
}

bool crossTest(const Unit* unit, const Linear* m, double minX, double minY, double maxX, double maxY)
{
    auto crosses = [&](double x1, double y1, double x2, double y2) {
        if (m != nullptr)
            return clipKeeps(minX, minY, maxX, maxY, m->X(x1, y1), m->Y(x1, y1), m->X(x2, y2), m->Y(x2, y2));
        return clipKeeps(minX, minY, maxX, maxY, x1, y1, x2, y2);
    };
    return anySegment(unit, crosses);
}

// The units of the entity chain in the window test's order: the units before unit from the
// nearest backwards, unit, then the units after it.
template <class F> void forChain(Unit* unit, F&& f)
{
    for (Unit* u = unit->pPrevious; u != nullptr; u = u->pPrevious)
        f(u);
    f(unit);
    for (Unit* u = unit->pNext; u != nullptr; u = u->pNext)
        f(u);
}

} // namespace

bool SpaceData::IsShownForGet(const stuGraphUnit* unit)
{
    const uint32_t kind = Shape::Kind(unit);
    if (kind == 0 || unit->pProperty == nullptr)
        return false;
    if (kind == kOpenGLObject)
        return layerShown(static_cast<const stuOpenGLObjectPropery*>(unit->pProperty)->pdwLayerIsShow);
    if (SpaceDataGetHideObject::IsGetHideObject())
        return true;
    const Kv::stuLineGraphProperty* line = lineProperty(unit);
    if (line == nullptr)
        return true;
    if (kind == kViewPort)
        return line->dwVisible != 0;
    return layerShown(line->pdwLayerIsShow) && line->dwVisible != 0;
}

void SpaceData::StampChain(stuGraphUnit* unit) const
{
    forChain(unit, [this](stuGraphUnit* u) { Stamp(u); });
}

bool SpaceData::BoxPreTest(double minX, double minY, double maxX, double maxY, const stuGraphUnit* unit)
{
    ++m_ullBoxTests;
    return minX < unit->dX + double(unit->fWidth) && unit->dX < maxX && minY < unit->dY + double(unit->fHeight)
        && unit->dY < maxY;
}

bool SpaceData::isNeedGetForWindow(double& minX, double& minY, double& maxX, double& maxY, stuGraphUnit* unit)
{
    if (!IsShownForGet(unit))
        return false;
    if (Shape::Kind(unit) == kOpenGLObject)
        return KvGraphUnitBaseHelp::isNeedGetForWindow(m_pViewData, unit, minX, minY, maxX, maxY, nullptr);
    return windowTest(unit, false, nullptr, minX, minY, maxX, maxY);
}

bool SpaceData::isNeedGetForCross(double& minX, double& minY, double& maxX, double& maxY, stuGraphUnit* unit)
{
    if (!IsShownForGet(unit))
        return false;
    if (Shape::Kind(unit) == kOpenGLObject)
        return KvGraphUnitBaseHelp::isNeedGetForCross(m_pViewData, unit, minX, minY, maxX, maxY, nullptr);
    return crossTest(unit, nullptr, minX, minY, maxX, maxY);
}

bool SpaceData::isNeedGetForWindowForRotation(
    double& minX, double& minY, double& maxX, double& maxY, const TbGeMatrix2d& rotation, stuGraphUnit* unit)
{
    if (!IsShownForGet(unit))
        return false;
    if (Shape::Kind(unit) == kOpenGLObject)
        return KvGraphUnitBaseHelp::isNeedGetForWindow(m_pViewData, unit, minX, minY, maxX, maxY, &rotation);
    const Linear m(rotation);
    return windowTest(unit, true, &m, minX, minY, maxX, maxY);
}

bool SpaceData::isNeedGetForCrossForRotation(
    double& minX, double& minY, double& maxX, double& maxY, const TbGeMatrix2d& rotation, stuGraphUnit* unit)
{
    if (!IsShownForGet(unit))
        return false;
    if (Shape::Kind(unit) == kOpenGLObject)
        return KvGraphUnitBaseHelp::isNeedGetForCross(m_pViewData, unit, minX, minY, maxX, maxY, &rotation);
    const Linear m(rotation);
    return crossTest(unit, &m, minX, minY, maxX, maxY);
}

bool SpaceData::isNeedGetForWindowPolyline(const std::vector<TbGePoint2d>& polygon, stuGraphUnit* unit)
{
    if (!IsShownForGet(unit) || Shape::Kind(unit) == kOpenGLObject)
        return false;
    auto outside = [&](double x, double y) { return !KvT::PointInPolyline(polygon, x, y); };
    return !anyPoint(unit, false, outside);
}

bool SpaceData::isNeedGetForCrossPolyline(const std::vector<TbGePoint2d>& polygon, stuGraphUnit* unit)
{
    if (!IsShownForGet(unit))
        return false;
    if (Shape::Kind(unit) == kOpenGLObject)
        return KvGraphUnitBaseHelp::isNeedGetForCrossPolyline(m_pViewData, unit, polygon);
    const size_t n = polygon.size();
    auto crosses = [&](double x1, double y1, double x2, double y2) {
        if (KvT::PointInPolyline(polygon, x1, y1) || KvT::PointInPolyline(polygon, x2, y2))
            return true;
        const TbGePoint2d a(x1, y1), b(x2, y2);
        for (size_t i = 0; i < n; ++i) {
            TbGePoint2d at;
            if (CKvGeometry::intersecLineAndLine(
                    a, b, polygon[i], polygon[(i + 1) % n], CKvGeometry::kOnBothOperands, at, 0))
                return true;
        }
        return false;
    };
    return anySegment(unit, crosses);
}

namespace {

// The decision over an entity chain shared by the upright and rotated forms.
template <class Window, class Cross>
bool decide(const SpaceData& store, Unit* unit, S::GetFlag flag, bool wholeEntity, unsigned exemptKind,
    Window&& window, Cross&& cross)
{
    const bool entity = wholeEntity && !(exemptKind != 0 && exemptKind == (unit->uiFlag & S::kFlagKindMask));
    switch (flag) {
    case S::kGetBox:
        if (entity)
            store.StampChain(unit);
        return true;
    case S::kGetCross:
        if (!cross(unit))
            return false;
        if (entity)
            store.StampChain(unit);
        return true;
    case S::kGetWindow: {
        bool all = true;
        forChain(unit, [&](Unit* u) {
            store.Stamp(u);
            all = all && window(u);
        });
        return all;
    }
    default:
        return false;
    }
}

} // namespace

bool SpaceData::IsNeedGet(double minX, double minY, double maxX, double maxY, stuGraphUnit* unit, GetFlag flag,
    bool wholeEntity, unsigned exemptKind)
{
    Stamp(unit);
    if (!BoxPreTest(minX, minY, maxX, maxY, unit))
        return false;
    return decide(
        *this, unit, flag, wholeEntity, exemptKind,
        [&](stuGraphUnit* u) { return isNeedGetForWindow(minX, minY, maxX, maxY, u); },
        [&](stuGraphUnit* u) { return isNeedGetForCross(minX, minY, maxX, maxY, u); });
}

bool SpaceData::IsNeedGetForRotation(double boxMinX, double boxMinY, double boxMaxX, double boxMaxY, double minX,
    double minY, double maxX, double maxY, const TbGeMatrix2d& rotation, stuGraphUnit* unit, GetFlag flag,
    bool wholeEntity, unsigned exemptKind)
{
    Stamp(unit);
    if (!BoxPreTest(boxMinX, boxMinY, boxMaxX, boxMaxY, unit))
        return false;
    return decide(
        *this, unit, flag, wholeEntity, exemptKind,
        [&](stuGraphUnit* u) { return isNeedGetForWindowForRotation(minX, minY, maxX, maxY, rotation, u); },
        [&](stuGraphUnit* u) { return isNeedGetForCrossForRotation(minX, minY, maxX, maxY, rotation, u); });
}

bool SpaceData::IsNeedGetSubEntity(
    double minX, double minY, double maxX, double maxY, stuGraphUnit* unit, GetFlag flag)
{
    Stamp(unit);
    if (!BoxPreTest(minX, minY, maxX, maxY, unit))
        return false;
    switch (flag) {
    case kGetBox:
        return true;
    case kGetCross:
        return isNeedGetForCross(minX, minY, maxX, maxY, unit);
    case kGetWindow:
        return isNeedGetForWindow(minX, minY, maxX, maxY, unit);
    default:
        return false;
    }
}

bool SpaceData::IsNeedGetForRotationSubEntity(double boxMinX, double boxMinY, double boxMaxX, double boxMaxY,
    double minX, double minY, double maxX, double maxY, const TbGeMatrix2d& rotation, stuGraphUnit* unit,
    GetFlag flag)
{
    Stamp(unit);
    if (!BoxPreTest(boxMinX, boxMinY, boxMaxX, boxMaxY, unit))
        return false;
    switch (flag) {
    case kGetBox:
        return true;
    case kGetCross:
        return isNeedGetForCrossForRotation(minX, minY, maxX, maxY, rotation, unit);
    case kGetWindow:
        return isNeedGetForWindowForRotation(minX, minY, maxX, maxY, rotation, unit);
    default:
        return false;
    }
}

bool SpaceData::IsNeedGet(double boxMinX, double boxMinY, double boxMaxX, double boxMaxY,
    const std::vector<TbGePoint2d>& polygon, stuGraphUnit* unit, GetFlag flag)
{
    Stamp(unit);
    if (!BoxPreTest(boxMinX, boxMinY, boxMaxX, boxMaxY, unit))
        return false;
    if (flag == kGetCrossPolyline) {
        if (!isNeedGetForCrossPolyline(polygon, unit))
            return false;
        StampChain(unit);
        return true;
    }
    if (flag == kGetWindowPolyline) {
        bool all = true;
        forChain(unit, [&](stuGraphUnit* u) {
            Stamp(u);
            all = all && isNeedGetForWindowPolyline(polygon, u);
        });
        return all;
    }
    return false;
}
