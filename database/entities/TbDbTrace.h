#pragma once

#include "database/entities/KvFourCorners.h"
#include "database/entities/TbDbEntity.h"

// A trace ("TRACE"): stored and handled like a solid, but always drawn through corners 0, 1, 3, 2.
// It does not derive from the solid. Its implementation is the plain entity implementation.
class TbDbTrace : public TbDbEntity {
    TB_DECLARE_MEMBERS(TbDbTrace)

public:
    TbDbTrace();
    TbDbTrace(const TbGePoint3d& p0, const TbGePoint3d& p1, const TbGePoint3d& p2, const TbGePoint3d& p3);
    ~TbDbTrace() override;

    // Indices 0 to 3 address the corners (0); a larger index answers 3 and changes nothing.
    Kcad::ErrorStatus getPointAt(unsigned short index, TbGePoint3d& point) const;
    Kcad::ErrorStatus setPointAt(unsigned short index, const TbGePoint3d& point);

    // The common entity fields, then the four corners.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;
    // One filled polygon through corners 0, 1, 3, 2; false on a geometry that is not the system's
    // own.
    bool worldDraw(TbGiWorldDraw* draw) override;
    // The box of the four corners; 0.
    Kcad::ErrorStatus getGeomExtents(TbDbExtents& box, bool flag = false) const override;
    // Every corner transformed; 0.
    Kcad::ErrorStatus transformBy(const TbGeMatrix3d& transform) override;

private:
    KvFourCorners m_corners;
};

// The create function of the runtime class.
TbRxObject* makeTbDbTrace();
