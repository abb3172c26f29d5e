#pragma once

#include "database/dimensions/TbDbDimension.h"

// The fields of TbDb3PointAngularDimension.
class TbDb3PointAngularDimensionImp : public TbDbDimensionImp {
public:
    explicit TbDb3PointAngularDimensionImp(TbDbDimension* dimension);
    ~TbDb3PointAngularDimensionImp() override;

    TbGePoint3d m_centerPoint;
    TbGePoint3d m_xLine1Point;
    TbGePoint3d m_xLine2Point;
    TbGePoint3d m_arcPoint;
    bool m_extArcOn = false;
};

// An angle given by its vertex and a point on each leg, with a point on the dimension arc.
class TbDb3PointAngularDimension : public TbDbDimension {
    TB_DECLARE_MEMBERS(TbDb3PointAngularDimension)

public:
    TbDb3PointAngularDimension();
    // A dimension of the vertex, a point on each leg and a point on the dimension arc, with the override text (null or empty: none) and the style.
    TbDb3PointAngularDimension(const TbGePoint3d& centerPoint, const TbGePoint3d& xLine1Point, const TbGePoint3d& xLine2Point, const TbGePoint3d& arcPoint, const char* text, TbDbObjectId style);
    ~TbDb3PointAngularDimension() override;

    TbGePoint3d centerPoint() const;
    Kcad::ErrorStatus setCenterPoint(const TbGePoint3d& value);
    TbGePoint3d xLine1Point() const;
    Kcad::ErrorStatus setXLine1Point(const TbGePoint3d& value);
    TbGePoint3d xLine2Point() const;
    Kcad::ErrorStatus setXLine2Point(const TbGePoint3d& value);
    TbGePoint3d arcPoint() const;
    Kcad::ErrorStatus setArcPoint(const TbGePoint3d& value);
    bool extArcOn() const;
    Kcad::ErrorStatus setExtArcOn(bool value);

    // The dimension's fields, then centerPoint, xLine1Point, xLine2Point, arcPoint, extArcOn.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;
    // The common part, then centerPoint, xLine1Point, xLine2Point, arcPoint transformed; the other values keep theirs.
    Kcad::ErrorStatus transformBy(const TbGeMatrix3d& transform) override;

private:
    TbDb3PointAngularDimensionImp* kindImp() const;
};

// The create function of the runtime class.
TbRxObject* makeTbDb3PointAngularDimension();
