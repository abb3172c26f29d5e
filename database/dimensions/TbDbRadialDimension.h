#pragma once

#include "database/dimensions/TbDbDimension.h"

// The fields of TbDbRadialDimension.
class TbDbRadialDimensionImp : public TbDbDimensionImp {
public:
    explicit TbDbRadialDimensionImp(TbDbDimension* dimension);
    ~TbDbRadialDimensionImp() override;

    TbGePoint3d m_center;
    TbGePoint3d m_chordPoint;
    float m_leaderLength = 1.0f;
    float m_extArcStartAngle = 0.0f;
    float m_extArcEndAngle = 0.0f;
};

// The radius of a circle or arc from its centre to a chord point, with the leader length. Lengths
// and angles are kept in single precision.
class TbDbRadialDimension : public TbDbDimension {
    TB_DECLARE_MEMBERS(TbDbRadialDimension)

public:
    TbDbRadialDimension();
    // A dimension of the centre, the point on the curve and the leader length; the extension arc ends at 2 pi, with the override text (null or empty: none) and the style.
    TbDbRadialDimension(const TbGePoint3d& center, const TbGePoint3d& chordPoint, double leaderLength, const char* text, TbDbObjectId style);
    ~TbDbRadialDimension() override;

    TbGePoint3d center() const;
    Kcad::ErrorStatus setCenter(const TbGePoint3d& value);
    TbGePoint3d chordPoint() const;
    Kcad::ErrorStatus setChordPoint(const TbGePoint3d& value);
    double leaderLength() const;
    Kcad::ErrorStatus setLeaderLength(double value);
    double extArcStartAngle() const;
    Kcad::ErrorStatus setExtArcStartAngle(double value);
    double extArcEndAngle() const;
    Kcad::ErrorStatus setExtArcEndAngle(double value);

    // The dimension's fields, then center, chordPoint, leaderLength, extArcStartAngle, extArcEndAngle.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;
    // The common part, then center, chordPoint transformed; the other values keep theirs.
    Kcad::ErrorStatus transformBy(const TbGeMatrix3d& transform) override;

private:
    TbDbRadialDimensionImp* kindImp() const;
};

// The create function of the runtime class.
TbRxObject* makeTbDbRadialDimension();
