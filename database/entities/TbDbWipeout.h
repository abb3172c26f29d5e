#pragma once

#include "database/entities/TbDbRasterImage.h"

// A raster image used only for its polygon (its vertices): it masks what lies behind it.
class TbDbWipeout : public TbDbRasterImage {
    TB_DECLARE_MEMBERS(TbDbWipeout)

public:
    TbDbWipeout();
    ~TbDbWipeout() override;

    // The wipeout primitive with the vertices and the frame flag of the database's "WIPEOUTFRAME"
    // (no frame outside a database); false on a geometry that is not the system's own.
    bool worldDraw(TbGiWorldDraw* draw) override;
    // The box of the vertices; 335 without vertices.
    Kcad::ErrorStatus getGeomExtents(TbDbExtents& box, bool flag = false) const override;
};

// The create function of the runtime class.
TbRxObject* makeTbDbWipeout();
