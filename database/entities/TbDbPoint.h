#pragma once

#include "database/entities/TbDbEntity.h"
#include "database/entities/TbDbEntityImp.h"
#include "geometry/facade/TbGePoint3d.h"

class TbGiGraphUnitBuilder;
class TbDbPoint;
class TbGiWorldDraw;

// Implementation of TbDbPoint: the position and the ECS rotation (radians, kept as a float). It
// keeps no pre-generated display data.
class TbDbPointImp : public TbDbEntityImp {
public:
    explicit TbDbPointImp(TbDbPoint* point);
    ~TbDbPointImp() override;

    // Draws the point as the symbol of the traits' point display mode through the world geometry:
    // a dot (modes 0, 32, 64, 96 and unknown ones), nothing (1), a plus (2), a plus turned by 45
    // degrees (3) or a tick above the point (4); +64 adds a square of half-side h = size x sin 45
    // degrees and +32 a circle of radius h. The size is |point size|, 1 on layer "Defpoints" (which
    // also forces mode 0), and 27 pixels of the builder's view when it is 0 (1 without a view).
    // The entity's own drawing uses the point primitive instead. true.
    bool ImpWorldDraw(TbGiWorldDraw* draw, TbGiGraphUnitBuilder* builder, const TbGeMatrix3d* matrix) const;

    TbGePoint3d m_position;
    float m_ecsRotation = 0.0f;
};

// A single point ("POINT") with an ECS rotation that is stored and filed but not used by any
// geometric operation.
class TbDbPoint : public TbDbEntity {
    TB_DECLARE_MEMBERS(TbDbPoint)

public:
    TbDbPoint();
    ~TbDbPoint() override;

    TbGePoint3d position() const;
    Kcad::ErrorStatus setPosition(const TbGePoint3d& position);
    double ecsRotation() const;
    // Narrowed to a float.
    Kcad::ErrorStatus setEcsRotation(double rotation);

    // The common entity fields, then the position and the rotation (a real, read back as a float).
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;
    // One point primitive at the position; its answer.
    bool worldDraw(TbGiWorldDraw* draw) override;
    // The position.
    Kcad::ErrorStatus getGripPoints(
        TbArray<TbGePoint3d>& points, TbArray<int>& osnapModes, TbArray<int>& geomIds) const override;
    // A first index 0 moves the position; any other index, or none, changes nothing. 0.
    Kcad::ErrorStatus moveGripPointsAt(const TbArray<int>& indices, const TbGeVector3d& offset) override;
    // The box of the position; 0.
    Kcad::ErrorStatus getGeomExtents(TbDbExtents& box, bool flag = false) const override;
    // The position transformed; rotation and normal stay. 0.
    Kcad::ErrorStatus transformBy(const TbGeMatrix3d& transform) override;
    // The node mode gives the position, other modes nothing. 0.
    Kcad::ErrorStatus getOsnapPoints(TbDb::OsnapMode mode, int gsSelectionMark, const TbGePoint3d& pickPoint,
        const TbGePoint3d& lastPoint, const TbGeMatrix3d& viewTransform, TbArray<TbGePoint3d>& snapPoints,
        TbArray<int>& geomIds) const override;
    // The position reflected in the line through first and second; 3 and no change when they
    // coincide. The rotation stays.
    Kcad::ErrorStatus Mirror(TbGePoint3d first, TbGePoint3d second) override;

    TbDbPointImp* pointImp() const;
};

// The create function of the runtime class.
TbRxObject* makeTbDbPoint();
