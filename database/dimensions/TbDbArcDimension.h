#pragma once

#include "database/dimensions/TbDbDimension.h"

// The fields of TbDbArcDimension.
class TbDbArcDimensionImp : public TbDbDimensionImp {
public:
    explicit TbDbArcDimensionImp(TbDbDimension* dimension);
    ~TbDbArcDimensionImp() override;

    TbGePoint3d m_arcPoint;
    TbGePoint3d m_xLine1Point;
    TbGePoint3d m_xLine2Point;
    TbGePoint3d m_centerPoint;
    bool m_isPartial = false;
    float m_arcStartParam = 0.0f;
    float m_arcEndParam = 1.0f;
    bool m_hasLeader = false;
    TbGePoint3d m_leader1Point;
    TbGePoint3d m_leader2Point;
    int8_t m_arcSymbolType = 0;
};

// The length of an arc (or of the part between two parameters), with an optional leader. The two
// parameters are kept in single precision; the symbol type in 8 bits.
class TbDbArcDimension : public TbDbDimension {
    TB_DECLARE_MEMBERS(TbDbArcDimension)

public:
    TbDbArcDimension();
    // A dimension of the centre, the two ends of the measured arc and a point on the dimension arc, with the override text (null or empty: none) and the style.
    TbDbArcDimension(const TbGePoint3d& centerPoint, const TbGePoint3d& xLine1Point, const TbGePoint3d& xLine2Point, const TbGePoint3d& arcPoint, const char* text, TbDbObjectId style);
    ~TbDbArcDimension() override;

    TbGePoint3d arcPoint() const;
    Kcad::ErrorStatus setArcPoint(const TbGePoint3d& value);
    TbGePoint3d xLine1Point() const;
    Kcad::ErrorStatus setXLine1Point(const TbGePoint3d& value);
    TbGePoint3d xLine2Point() const;
    Kcad::ErrorStatus setXLine2Point(const TbGePoint3d& value);
    TbGePoint3d centerPoint() const;
    Kcad::ErrorStatus setCenterPoint(const TbGePoint3d& value);
    bool isPartial() const;
    Kcad::ErrorStatus setIsPartial(bool value);
    double arcStartParam() const;
    Kcad::ErrorStatus setArcStartParam(double value);
    double arcEndParam() const;
    Kcad::ErrorStatus setArcEndParam(double value);
    bool hasLeader() const;
    Kcad::ErrorStatus setHasLeader(bool value);
    TbGePoint3d leader1Point() const;
    Kcad::ErrorStatus setLeader1Point(const TbGePoint3d& value);
    TbGePoint3d leader2Point() const;
    Kcad::ErrorStatus setLeader2Point(const TbGePoint3d& value);
    int arcSymbolType() const;
    Kcad::ErrorStatus setArcSymbolType(int value);

    // The dimension's fields, then arcPoint, xLine1Point, xLine2Point, centerPoint, isPartial, arcStartParam,
    // arcEndParam, hasLeader, leader1Point, leader2Point, arcSymbolType.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;
    // The common part, then arcPoint, xLine1Point, xLine2Point, centerPoint, leader1Point, leader2Point transformed;
    // the other values keep theirs.
    Kcad::ErrorStatus transformBy(const TbGeMatrix3d& transform) override;

protected:
    // The generator makes no block of this kind: a transform moves the block it was given.
    bool isGeneratedKind() const override { return false; }

private:
    TbDbArcDimensionImp* kindImp() const;
};

// The create function of the runtime class.
TbRxObject* makeTbDbArcDimension();
