#pragma once

#include "database/dimensions/TbDbDimension.h"

// The fields of TbDbAlignedDimension.
class TbDbAlignedDimensionImp : public TbDbDimensionImp {
public:
    explicit TbDbAlignedDimensionImp(TbDbDimension* dimension);
    ~TbDbAlignedDimensionImp() override;

    TbGePoint3d m_xLine1Point;
    TbGePoint3d m_xLine2Point;
    TbGePoint3d m_dimLinePoint;
    double m_oblique = 0.0;
};

// A linear dimension whose dimension line runs parallel to its two extension-line origins, with
// a point on the dimension line and the oblique angle of the extension lines.
class TbDbAlignedDimension : public TbDbDimension {
    TB_DECLARE_MEMBERS(TbDbAlignedDimension)

public:
    TbDbAlignedDimension();
    ~TbDbAlignedDimension() override;

    TbGePoint3d xLine1Point() const;
    Kcad::ErrorStatus setXLine1Point(const TbGePoint3d& value);
    TbGePoint3d xLine2Point() const;
    Kcad::ErrorStatus setXLine2Point(const TbGePoint3d& value);
    TbGePoint3d dimLinePoint() const;
    Kcad::ErrorStatus setDimLinePoint(const TbGePoint3d& value);
    double oblique() const;
    Kcad::ErrorStatus setOblique(double value);

    // The dimension's fields, then xLine1Point, xLine2Point, dimLinePoint, oblique.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;
    // The common part, then xLine1Point, xLine2Point, dimLinePoint transformed; the other values keep theirs.
    Kcad::ErrorStatus transformBy(const TbGeMatrix3d& transform) override;

private:
    TbDbAlignedDimensionImp* kindImp() const;
};

// The create function of the runtime class.
TbRxObject* makeTbDbAlignedDimension();
