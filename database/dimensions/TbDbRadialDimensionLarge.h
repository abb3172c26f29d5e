#pragma once

#include "database/dimensions/TbDbDimension.h"

// The fields of TbDbRadialDimensionLarge.
class TbDbRadialDimensionLargeImp : public TbDbDimensionImp {
public:
    explicit TbDbRadialDimensionLargeImp(TbDbDimension* dimension);
    ~TbDbRadialDimensionLargeImp() override;

    TbGePoint3d m_center;
    TbGePoint3d m_chordPoint;
    TbGePoint3d m_overrideCenter;
    TbGePoint3d m_jogPoint;
    float m_jogAngle = 0.0f;
    float m_extArcStartAngle = 0.0f;
    float m_extArcEndAngle = 0.0f;
};

// A jogged radius: the true centre, a chord point, the centre shown, the jog point and angle.
// Angles are kept in single precision.
class TbDbRadialDimensionLarge : public TbDbDimension {
    TB_DECLARE_MEMBERS(TbDbRadialDimensionLarge)

public:
    TbDbRadialDimensionLarge();
    // A dimension of the centre, the point on the arc, the shown centre, the jog point and the jog angle, with the override text (null or empty: none) and the style.
    TbDbRadialDimensionLarge(const TbGePoint3d& center, const TbGePoint3d& chordPoint, const TbGePoint3d& overrideCenter, const TbGePoint3d& jogPoint, double jogAngle, const char* text, TbDbObjectId style);
    ~TbDbRadialDimensionLarge() override;

    TbGePoint3d center() const;
    Kcad::ErrorStatus setCenter(const TbGePoint3d& value);
    TbGePoint3d chordPoint() const;
    Kcad::ErrorStatus setChordPoint(const TbGePoint3d& value);
    TbGePoint3d overrideCenter() const;
    Kcad::ErrorStatus setOverrideCenter(const TbGePoint3d& value);
    TbGePoint3d jogPoint() const;
    Kcad::ErrorStatus setJogPoint(const TbGePoint3d& value);
    double jogAngle() const;
    Kcad::ErrorStatus setJogAngle(double value);
    double extArcStartAngle() const;
    Kcad::ErrorStatus setExtArcStartAngle(double value);
    double extArcEndAngle() const;
    Kcad::ErrorStatus setExtArcEndAngle(double value);
    // Not supported: each declares the write (so the block is marked for regeneration), stores
    // nothing and answers 20017.
    Kcad::ErrorStatus setOverrideCenterPP(const TbGePoint3d& value);
    Kcad::ErrorStatus setJogPointPP(const TbGePoint3d& value);
    Kcad::ErrorStatus setTextPositionPP(const TbGePoint3d& value);

    // The dimension's fields, then center, chordPoint, overrideCenter, jogPoint, jogAngle, extArcStartAngle,
    // extArcEndAngle.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;
    // The common part, then center, chordPoint, overrideCenter, jogPoint transformed; the other values keep theirs.
    Kcad::ErrorStatus transformBy(const TbGeMatrix3d& transform) override;

protected:
    // The generator makes no block of this kind: a transform moves the block it was given.
    bool isGeneratedKind() const override { return false; }

private:
    TbDbRadialDimensionLargeImp* kindImp() const;
};

// The create function of the runtime class.
TbRxObject* makeTbDbRadialDimensionLarge();
