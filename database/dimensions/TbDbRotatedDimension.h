#pragma once

#include "database/dimensions/TbDbDimension.h"

// The fields of TbDbRotatedDimension.
class TbDbRotatedDimensionImp : public TbDbDimensionImp {
public:
    explicit TbDbRotatedDimensionImp(TbDbDimension* dimension);
    ~TbDbRotatedDimensionImp() override;

    double m_rotation = 0.0;
    TbGePoint3d m_xLine1Point;
    TbGePoint3d m_xLine2Point;
    TbGePoint3d m_dimLinePoint;
    double m_oblique = 0.0;
};

// A linear dimension whose dimension line runs at a given rotation: the two extension-line
// origins, a point on the dimension line, the rotation and the oblique angle of the extension lines.
class TbDbRotatedDimension : public TbDbDimension {
    TB_DECLARE_MEMBERS(TbDbRotatedDimension)

public:
    TbDbRotatedDimension();
    // A dimension of rotation, the two extension-line origins and the dimension-line point, with the override text (null or empty: none) and the style.
    TbDbRotatedDimension(double rotation, const TbGePoint3d& xLine1Point, const TbGePoint3d& xLine2Point, const TbGePoint3d& dimLinePoint, const char* text, TbDbObjectId style);
    ~TbDbRotatedDimension() override;

    double rotation() const;
    Kcad::ErrorStatus setRotation(double value);
    TbGePoint3d xLine1Point() const;
    Kcad::ErrorStatus setXLine1Point(const TbGePoint3d& value);
    TbGePoint3d xLine2Point() const;
    Kcad::ErrorStatus setXLine2Point(const TbGePoint3d& value);
    TbGePoint3d dimLinePoint() const;
    Kcad::ErrorStatus setDimLinePoint(const TbGePoint3d& value);
    double oblique() const;
    Kcad::ErrorStatus setOblique(double value);

    // The dimension's fields, then rotation, xLine1Point, xLine2Point, dimLinePoint, oblique.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;
    // The common part, then xLine1Point, xLine2Point, dimLinePoint transformed; the other values keep theirs.
    Kcad::ErrorStatus transformBy(const TbGeMatrix3d& transform) override;

    // The two extension-line origins, then with a text that moves on its own the text position and,
    // when it stands apart, the dimension-line point; else the dimension-line point.
    Kcad::ErrorStatus getGripPoints(
        TbArray<TbGePoint3d>& points, TbArray<int>& osnapModes, TbArray<int>& geomIds) const override;
    // Moves what the first index names by offset; an index of no grip, or none, changes nothing. 0.
    Kcad::ErrorStatus moveGripPointsAt(const TbArray<int>& indices, const TbGeVector3d& offset) override;

private:
    TbDbRotatedDimensionImp* kindImp() const;
};

// The create function of the runtime class.
TbRxObject* makeTbDbRotatedDimension();
