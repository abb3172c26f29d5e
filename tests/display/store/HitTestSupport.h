#pragma once

// Vertex objects with chosen hit-test answers, and units shaped as one segment, for the tests of
// the display store's queries.

#include "GraphUnitKinds.h"

#include "display/store/SpaceData.h"
#include "display/vertex/KvVBOObject.h"

namespace HitTestSupport {

using Unit = SpaceData::stuGraphUnit;

// A vertex object that answers its hit tests as told and counts the pool-data flags.
struct HitObject : KvVBOObject {
    bool window = true;
    bool cross = true;
    bool point = true;
    double depth = 0.0;
    int dirty = 0;
    int GetType() override { return 5; }
    double GetDrawOrder() override { return depth; }
    bool isNeedGetForWindow(double, double, double, double, const TbGeMatrix2d*) override { return window; }
    bool isNeedGetForCross(double, double, double, double, const TbGeMatrix2d*) override { return cross; }
    bool isNeeGetForPoint(double, double, double, const TbGeMatrix2d*) override { return point; }
    void setDirtyMemPoolData() override { ++dirty; }
};

// A unit of the kind whose geometry is the segment a-b (for the four-corner kinds the
// degenerate quadrilateral a, b, b, a; for a viewport the rectangle a-b), its box the segment's
// bounds, typed and in the store's grid.
inline Unit* segmentUnit(SpaceData& store, uint32_t kind, double ax, double ay, double bx, double by,
    Kv::stuLineGraphProperty* line, Unit* previous = nullptr, long long id = 1)
{
    using S = SpaceData;
    Unit* unit = nullptr;
    if (!store.BulidGraphUnitNew(nullptr, 0, unit, ax, ay, bx, by, id, true, previous, false, false, 1))
        return nullptr;
    GraphUnitKinds::type(unit, kind, line);
    // Two-point runs: the first run holds a and b, the second none.
    auto two = [&](auto* run) {
        run->uiNum = 2;
        run->pX[0] = decltype(+run->pX[0])(ax), run->pY[0] = decltype(+run->pY[0])(ay);
        run->pX[1] = decltype(+run->pX[1])(bx), run->pY[1] = decltype(+run->pY[1])(by);
        if (run->pNext != nullptr)
            run->pNext->uiNum = 0;
    };
    auto quad = [&](auto* r) {
        r->ptA[0] = ax, r->ptA[1] = ay, r->ptB[0] = bx, r->ptB[1] = by;
        r->ptC[0] = bx, r->ptC[1] = by, r->ptD[0] = ax, r->ptD[1] = ay;
    };
    void* p = unit->pProperty;
    switch (kind) {
    case S::kShxText:
        two(static_cast<S::stuShxTextPropery*>(p)->pPoints);
        break;
    case S::kDisperseCircle:
        two(static_cast<S::stuDisperseCirclePropery*>(p)->pPoints);
        break;
    case S::kDisperseArc:
        two(static_cast<S::stuDisperseArcPropery*>(p)->pPoints);
        break;
    case S::kDisperseEllipse:
        two(static_cast<S::stuDisperseEllipsePropery*>(p)->pPoints);
        break;
    case S::kLines:
        two(static_cast<S::stuLinesPropery*>(p)->pPoints);
        break;
    case S::kSolidFill:
        two(static_cast<S::stuSolidFillPropery*>(p)->pOutlines);
        break;
    case S::kDashedLine: {
        auto* r = static_cast<S::stuDashedLinePropery*>(p);
        two(r->pDashes);
        r->pLines->uiNum = r->pLines->pNext->uiNum = 0;
        break;
    }
    case S::kPatternFill:
        two(static_cast<S::stuPatternFillPropery*>(p)->pLines);
        break;
    case S::kPlLineFill: {
        auto* r = static_cast<S::stuPlLineFillPropery*>(p);
        r->uiNum = 2, r->pX[0] = ax, r->pY[0] = ay, r->pX[1] = bx, r->pY[1] = by;
        break;
    }
    case S::kPlArcFill: {
        auto* r = static_cast<S::stuPlArcFillPropery*>(p);
        r->uiNum = 2, r->pX[0] = ax, r->pY[0] = ay, r->pX[1] = bx, r->pY[1] = by;
        break;
    }
    case S::kPlDashedLineFill: {
        auto* r = static_cast<S::stuPlDashedLineFillPropery*>(p);
        two(r->pDashedOutlines);
        r->pLines->uiNum = r->pLines->pNext->uiNum = 0;
        break;
    }
    case S::kTrueTypeFill: {
        auto* c = static_cast<S::stuTrueTypePropery*>(p)->pContours;
        c->uiNum = 3, c->pX[0] = ax, c->pY[0] = ay, c->pX[1] = bx, c->pY[1] = by, c->pX[2] = ax, c->pY[2] = ay;
        c->pNext->uiNum = 0;
        break;
    }
    case S::kImage:
        quad(static_cast<S::stuImagePropery*>(p));
        break;
    case S::kOle:
        quad(static_cast<S::stuOlePropery*>(p));
        break;
    case S::kViewPort: {
        auto* r = static_cast<S::stuViewPortPropery*>(p);
        r->dMinX = ax, r->dMinY = ay, r->dMaxX = bx, r->dMaxY = by;
        break;
    }
    case S::kQuarteredDisperseCircle: {
        // Centre at the middle; two equal offsets put the geometry on the four box corners.
        auto* r = static_cast<S::stuQuarteredDisperseCirclePropery*>(p);
        r->uiCenterX = uint32_t((ax + bx) / 2), r->uiCenterY = uint32_t((ay + by) / 2), r->uiNum = 2;
        r->pDX[0] = r->pDX[1] = uint32_t((bx - ax) / 2), r->pDY[0] = r->pDY[1] = uint32_t((by - ay) / 2);
        break;
    }
    default:
        break;
    }
    store.AddGraphUnit(unit);
    return unit;
}

} // namespace HitTestSupport
