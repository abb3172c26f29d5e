#pragma once

#include "database/dimensions/TbDbDimension.h"

// The fields of TbDbOrdinateDimension.
class TbDbOrdinateDimensionImp : public TbDbDimensionImp {
public:
    explicit TbDbOrdinateDimensionImp(TbDbDimension* dimension);
    ~TbDbOrdinateDimensionImp() override;

    bool m_usingXAxis = false;
    bool m_usingYAxis = false;
    TbGePoint3d m_origin;
    TbGePoint3d m_definingPoint;
    TbGePoint3d m_leaderEndPoint;
};

// The X or Y ordinate of a feature point from an origin, with the end of its leader. The two axis
// flags are separate values: both are clear in a new dimension, and each use sets only its own.
class TbDbOrdinateDimension : public TbDbDimension {
    TB_DECLARE_MEMBERS(TbDbOrdinateDimension)

public:
    TbDbOrdinateDimension();
    // A dimension of the X ordinate (else Y), the feature point and the leader end, with the override text (null or empty: none) and the style.
    TbDbOrdinateDimension(bool useXAxis, const TbGePoint3d& definingPoint, const TbGePoint3d& leaderEndPoint, const char* text, TbDbObjectId style);
    ~TbDbOrdinateDimension() override;

    TbGePoint3d origin() const;
    Kcad::ErrorStatus setOrigin(const TbGePoint3d& value);
    TbGePoint3d definingPoint() const;
    Kcad::ErrorStatus setDefiningPoint(const TbGePoint3d& value);
    TbGePoint3d leaderEndPoint() const;
    Kcad::ErrorStatus setLeaderEndPoint(const TbGePoint3d& value);
    bool isUsingXAxis() const;
    bool isUsingYAxis() const;
    Kcad::ErrorStatus useXAxis();
    Kcad::ErrorStatus useYAxis();

    // The dimension's fields, then usingXAxis, usingYAxis, origin, definingPoint, leaderEndPoint.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;
    // The common part, then origin, definingPoint, leaderEndPoint transformed; the other values keep theirs.
    Kcad::ErrorStatus transformBy(const TbGeMatrix3d& transform) override;

protected:
    // The generator makes no block of this kind: a transform moves the block it was given.
    bool isGeneratedKind() const override { return false; }

private:
    TbDbOrdinateDimensionImp* kindImp() const;
};

// The create function of the runtime class.
TbRxObject* makeTbDbOrdinateDimension();
