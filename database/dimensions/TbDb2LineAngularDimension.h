#pragma once

#include "database/dimensions/TbDbDimension.h"

// The fields of TbDb2LineAngularDimension.
class TbDb2LineAngularDimensionImp : public TbDbDimensionImp {
public:
    explicit TbDb2LineAngularDimensionImp(TbDbDimension* dimension);
    ~TbDb2LineAngularDimensionImp() override;

    TbGePoint3d m_xLine1Start;
    TbGePoint3d m_xLine1End;
    TbGePoint3d m_xLine2Start;
    TbGePoint3d m_xLine2End;
    TbGePoint3d m_arcPoint;
    bool m_extArcOn = false;
};

// The angle between two lines, each given by its start and end, with a point on the dimension
// arc.
class TbDb2LineAngularDimension : public TbDbDimension {
    TB_DECLARE_MEMBERS(TbDb2LineAngularDimension)

public:
    TbDb2LineAngularDimension();
    // A dimension of the two lines and a point on the dimension arc, with the override text (null or empty: none) and the style.
    TbDb2LineAngularDimension(const TbGePoint3d& xLine1Start, const TbGePoint3d& xLine1End, const TbGePoint3d& xLine2Start, const TbGePoint3d& xLine2End, const TbGePoint3d& arcPoint, const char* text, TbDbObjectId style);
    ~TbDb2LineAngularDimension() override;

    TbGePoint3d xLine1Start() const;
    Kcad::ErrorStatus setXLine1Start(const TbGePoint3d& value);
    TbGePoint3d xLine1End() const;
    Kcad::ErrorStatus setXLine1End(const TbGePoint3d& value);
    TbGePoint3d xLine2Start() const;
    Kcad::ErrorStatus setXLine2Start(const TbGePoint3d& value);
    TbGePoint3d xLine2End() const;
    Kcad::ErrorStatus setXLine2End(const TbGePoint3d& value);
    TbGePoint3d arcPoint() const;
    Kcad::ErrorStatus setArcPoint(const TbGePoint3d& value);
    bool extArcOn() const;
    Kcad::ErrorStatus setExtArcOn(bool value);

    // The dimension's fields, then xLine1Start, xLine1End, xLine2Start, xLine2End, arcPoint, extArcOn.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;
    // The common part, then xLine1Start, xLine1End, xLine2Start, xLine2End, arcPoint transformed; the other values keep
    // theirs.
    Kcad::ErrorStatus transformBy(const TbGeMatrix3d& transform) override;

    // With a text that moves on its own the text position and, when it stands apart, the arc point;
    // else the arc point alone. Moving the arc point takes the text along; the default-text-position
    // flag keeps its value.
    Kcad::ErrorStatus getGripPoints(
        TbArray<TbGePoint3d>& points, TbArray<int>& osnapModes, TbArray<int>& geomIds) const override;
    // Moves what the first index names by offset; an index of no grip, or none, changes nothing. 0.
    Kcad::ErrorStatus moveGripPointsAt(const TbArray<int>& indices, const TbGeVector3d& offset) override;

private:
    TbDb2LineAngularDimensionImp* kindImp() const;
};

// The create function of the runtime class.
TbRxObject* makeTbDb2LineAngularDimension();
