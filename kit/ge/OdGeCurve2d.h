#pragma once

#include "kit/ge/OdGeEntity2d.h"
#include "kit/ge/OdGePoint2d.h"

// Base of the parametric 2D curves. The curve runs from startParam() to endParam().
class OdGeCurve2d : public OdGeEntity2d {
public:
    bool isKindOf(OdGe::EntityId id) const override { return id == OdGe::kCurve2d || OdGeEntity2d::isKindOf(id); }

    virtual double startParam() const = 0;
    virtual double endParam() const = 0;
    virtual OdGePoint2d evalPoint(double param) const = 0;
    virtual OdGePoint2d startPoint() const { return evalPoint(startParam()); }
    virtual OdGePoint2d endPoint() const { return evalPoint(endParam()); }
};
