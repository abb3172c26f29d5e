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
    // A dimension of the two extension-line origins and the dimension-line point, with the override text (null or empty: none) and the style.
    TbDbAlignedDimension(const TbGePoint3d& xLine1Point, const TbGePoint3d& xLine2Point, const TbGePoint3d& dimLinePoint, const char* text, TbDbObjectId style);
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

    // The two extension-line origins and the dimension-line point. Moving an origin re-centres the
    // dimension line between the origins at its distance from them; grips 2 and 3 move the
    // dimension-line point and the text together.
    Kcad::ErrorStatus getGripPoints(
        TbArray<TbGePoint3d>& points, TbArray<int>& osnapModes, TbArray<int>& geomIds) const override;
    // Moves what the first index names by offset; an index of no grip, or none, changes nothing. 0.
    Kcad::ErrorStatus moveGripPointsAt(const TbArray<int>& indices, const TbGeVector3d& offset) override;

private:
    TbDbAlignedDimensionImp* kindImp() const;
};

// The create function of the runtime class.
TbRxObject* makeTbDbAlignedDimension();
