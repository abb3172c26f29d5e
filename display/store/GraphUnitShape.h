#pragma once

#include "display/store/SpaceData.h"

#include <cmath>
#include <cstdint>

// The geometry hit tests and point picks read from a graph unit: its test points and its test
// segments, taken from the kind's property record or from the box, in the logic frame. Callbacks
// answer whether the walk stops; each walk answers whether one did. Runs whose arrays are missing
// are passed over.
class GraphUnitShape {
public:
    using Unit = SpaceData::stuGraphUnit;

    static uint32_t Kind(const Unit* unit) { return (unit->uiFlag & SpaceData::kFlagKindMask) >> 8; }

    // A coordinate truncated to a signed 32-bit integer and widened again; values beyond the range
    // are held at its ends, so the conversion is always defined.
    static double Truncated(double v)
    {
        if (!(v > -2147483648.0))
            return std::isnan(v) ? 0.0 : -2147483648.0;
        if (v >= 2147483647.0)
            return 2147483647.0;
        return double(static_cast<int32_t>(v));
    }

    // The segment a Line unit stands for: a diagonal of its box, on whole coordinates; descending
    // from the upper-left corner when the unit's bit 0x10 is set.
    static void LineEnds(const Unit* unit, double& x1, double& y1, double& x2, double& y2)
    {
        const double right = Truncated(unit->dX + double(unit->fWidth));
        const double top = Truncated(unit->dY + double(unit->fHeight));
        x1 = Truncated(unit->dX);
        x2 = right;
        if ((unit->uiFlag & SpaceData::kFlagDescending) != 0) {
            y1 = top;
            y2 = Truncated(unit->dY);
        } else {
            y1 = Truncated(unit->dY);
            y2 = top;
        }
    }

    // Every point of every run.
    template <class Run, class F> static bool RunPoints(const Run* run, F& f)
    {
        for (; run != nullptr; run = run->pNext) {
            if (run->pX == nullptr || run->pY == nullptr)
                continue;
            for (uint32_t i = 0; i < run->uiNum; ++i)
                if (f(double(run->pX[i]), double(run->pY[i])))
                    return true;
        }
        return false;
    }
    // Each run as an open polyline.
    template <class Run, class F> static bool RunPolylines(const Run* run, F& f)
    {
        for (; run != nullptr; run = run->pNext) {
            if (run->pX == nullptr || run->pY == nullptr)
                continue;
            for (uint32_t i = 1; i < run->uiNum; ++i)
                if (f(double(run->pX[i - 1]), double(run->pY[i - 1]), double(run->pX[i]), double(run->pY[i])))
                    return true;
        }
        return false;
    }
    // Points of each run taken in pairs, each pair a segment.
    template <class Run, class F> static bool RunPairs(const Run* run, F& f)
    {
        for (; run != nullptr; run = run->pNext) {
            if (run->pX == nullptr || run->pY == nullptr)
                continue;
            for (uint32_t i = 1; i < run->uiNum; i += 2)
                if (f(double(run->pX[i - 1]), double(run->pY[i - 1]), double(run->pX[i]), double(run->pY[i])))
                    return true;
        }
        return false;
    }
    // A closed polygon: point i-1 to point i, then the last point back to the first.
    template <class F> static bool Closed(uint32_t count, const double* x, const double* y, F& f)
    {
        if (x == nullptr || y == nullptr || count == 0)
            return false;
        for (uint32_t i = 1; i < count; ++i)
            if (f(x[i - 1], y[i - 1], x[i], y[i]))
                return true;
        return f(x[count - 1], y[count - 1], x[0], y[0]);
    }
    template <class F> static bool Points(uint32_t count, const double* x, const double* y, F& f)
    {
        if (x == nullptr || y == nullptr)
            return false;
        for (uint32_t i = 0; i < count; ++i)
            if (f(x[i], y[i]))
                return true;
        return false;
    }
    // The closed quadrilateral a, b, c, d.
    template <class F> static bool Quad(const double* a, const double* b, const double* c, const double* d, F& f)
    {
        return f(a[0], a[1], b[0], b[1]) || f(b[0], b[1], c[0], c[1]) || f(c[0], c[1], d[0], d[1])
            || f(d[0], d[1], a[0], a[1]);
    }
    // The four mirror images of each step of a quartered circle or ellipse about its centre.
    template <class Record, class F> static bool QuarteredSegments(const Record* record, F& f)
    {
        if (record->pDX == nullptr || record->pDY == nullptr)
            return false;
        const double cx = record->uiCenterX;
        const double cy = record->uiCenterY;
        for (uint32_t i = 1; i < record->uiNum; ++i) {
            const double ax = double(record->pDX[i - 1]), ay = double(record->pDY[i - 1]);
            const double bx = double(record->pDX[i]), by = double(record->pDY[i]);
            if (f(cx + ax, cy + ay, cx + bx, cy + by) || f(cx - ax, cy + ay, cx - bx, cy + by)
                || f(cx - ax, cy - ay, cx - bx, cy - by) || f(cx + ax, cy - ay, cx + bx, cy - by))
                return true;
        }
        return false;
    }
    // The rectangle of a viewport record, edge by edge.
    template <class F> static bool ViewPortEdges(const SpaceData::stuViewPortPropery* r, F& f)
    {
        return f(r->dMinX, r->dMinY, r->dMinX, r->dMaxY) || f(r->dMinX, r->dMaxY, r->dMaxX, r->dMaxY)
            || f(r->dMaxX, r->dMaxY, r->dMaxX, r->dMinY) || f(r->dMaxX, r->dMinY, r->dMinX, r->dMinY);
    }

    // The segments shared by the crossing tests and the point pick, for every kind but the wide
    // polyline fills, PermanentGrid and OpenGLObject (the callers handle those). False for a kind
    // without segments.
    template <class F> static bool CommonSegments(const Unit* unit, F& f)
    {
        using S = SpaceData;
        const void* p = unit->pProperty;
        switch (Kind(unit)) {
        case S::kLine: {
            double x1, y1, x2, y2;
            LineEnds(unit, x1, y1, x2, y2);
            return f(x1, y1, x2, y2);
        }
        case S::kShxText:
            return RunPolylines(static_cast<const S::stuShxTextPropery*>(p)->pPoints, f);
        case S::kDisperseCircle:
            return RunPolylines(static_cast<const S::stuDisperseCirclePropery*>(p)->pPoints, f);
        case S::kDisperseArc:
            return RunPolylines(static_cast<const S::stuDisperseArcPropery*>(p)->pPoints, f);
        case S::kDisperseEllipse:
            return RunPolylines(static_cast<const S::stuDisperseEllipsePropery*>(p)->pPoints, f);
        case S::kLines:
            return RunPolylines(static_cast<const S::stuLinesPropery*>(p)->pPoints, f);
        case S::kQuarteredDisperseCircle:
            return QuarteredSegments(static_cast<const S::stuQuarteredDisperseCirclePropery*>(p), f);
        case S::kQuarteredDisperseEllipse:
            return QuarteredSegments(static_cast<const S::stuQuarteredDisperseEllipsePropery*>(p), f);
        case S::kSolidFill:
            return RunPolylines(static_cast<const S::stuSolidFillPropery*>(p)->pOutlines, f);
        case S::kDashedLine: {
            auto* r = static_cast<const S::stuDashedLinePropery*>(p);
            return RunPairs(r->pDashes, f) || RunPolylines(r->pLines, f);
        }
        case S::kPatternFill:
            return RunPairs(static_cast<const S::stuPatternFillPropery*>(p)->pLines, f);
        case S::kTrueTypeFill:
            for (auto* c = static_cast<const S::stuTrueTypePropery*>(p)->pContours; c != nullptr; c = c->pNext)
                if (c->uiNum > 2 && Closed(c->uiNum, c->pX, c->pY, f))
                    return true;
            return false;
        case S::kImage: {
            auto* r = static_cast<const S::stuImagePropery*>(p);
            return Quad(r->ptA, r->ptB, r->ptC, r->ptD, f);
        }
        case S::kOle: {
            auto* r = static_cast<const S::stuOlePropery*>(p);
            return Quad(r->ptA, r->ptB, r->ptC, r->ptD, f);
        }
        case S::kViewPort:
            return ViewPortEdges(static_cast<const S::stuViewPortPropery*>(p), f);
        case S::kOwnerDrawPropery: {
            auto* r = static_cast<const S::stuOwnerDrawPropery*>(p);
            return f(r->ptPos[0], r->ptPos[1], r->ptPos[0], r->ptPos[1]);
        }
        case S::kSelectLine:
            return f(unit->dX, unit->dY, unit->dX + double(unit->fWidth), unit->dY + double(unit->fHeight));
        default:
            return false;
        }
    }
};
