#pragma once

#include "database/dimensions/TbDbDimension.h"

// The fields of TbDbDiametricDimension.
class TbDbDiametricDimensionImp : public TbDbDimensionImp {
public:
    explicit TbDbDiametricDimensionImp(TbDbDimension* dimension);
    ~TbDbDiametricDimensionImp() override;

    TbGePoint3d m_chordPoint;
    TbGePoint3d m_farChordPoint;
    float m_leaderLength = 1.0f;
    float m_extArcStartAngle = 0.0f;
    float m_extArcEndAngle = 0.0f;
};

// The diameter of a circle or arc between two opposite chord points, with the leader length.
// Lengths and angles are kept in single precision.
class TbDbDiametricDimension : public TbDbDimension {
    TB_DECLARE_MEMBERS(TbDbDiametricDimension)

public:
    TbDbDiametricDimension();
    // A dimension of the two opposite points on the curve and the leader length, with the override text (null or empty: none) and the style.
    TbDbDiametricDimension(const TbGePoint3d& chordPoint, const TbGePoint3d& farChordPoint, double leaderLength, const char* text, TbDbObjectId style);
    ~TbDbDiametricDimension() override;

    TbGePoint3d chordPoint() const;
    Kcad::ErrorStatus setChordPoint(const TbGePoint3d& value);
    TbGePoint3d farChordPoint() const;
    Kcad::ErrorStatus setFarChordPoint(const TbGePoint3d& value);
    double leaderLength() const;
    Kcad::ErrorStatus setLeaderLength(double value);
    double extArcStartAngle() const;
    Kcad::ErrorStatus setExtArcStartAngle(double value);
    double extArcEndAngle() const;
    Kcad::ErrorStatus setExtArcEndAngle(double value);

    // The dimension's fields, then chordPoint, farChordPoint, leaderLength, extArcStartAngle, extArcEndAngle.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;
    // The common part, then chordPoint, farChordPoint transformed; the other values keep theirs.
    Kcad::ErrorStatus transformBy(const TbGeMatrix3d& transform) override;

private:
    TbDbDiametricDimensionImp* kindImp() const;
};

// The create function of the runtime class.
TbRxObject* makeTbDbDiametricDimension();
