#pragma once

#include "foundation/Kv3dBase.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeVector3d.h"

class TbDbViewportTableRecord;

namespace Kv3d {

// The 3D view state: the camera of the drawing's "*Active" viewport record.
class Korvel3d : public Kv3dBase {
public:
    bool is3dMode() const override { return true; }
    // The JSON text, valid until this provider's next call; "" without a database or an
    // "*Active" record.
    const char* getViewDataJsonParam(void* engineObject, bool useSavedBox) override;

    // The stored view direction; +Z when its length is exactly zero.
    static TbGeVector3d direction(TbDbViewportTableRecord* record);
    // The Y axis of the direction's plane frame, turned by the view twist about the negated
    // direction (a twist within 1e-10 of zero turns nothing).
    static TbGeVector3d upVector(TbDbViewportTableRecord* record);
    // The target moved by the centre point within the view plane.
    static TbGePoint3d getTarget(TbDbViewportTableRecord* record);

    static Korvel3d s_instance;
};

} // namespace Kv3d
