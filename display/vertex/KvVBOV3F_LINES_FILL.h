#pragma once

#include "display/vertex/KvVBOObject.h"

// Line segments of a filled primitive (the centre lines of wide polylines, hatch pattern dashes):
// x, y, z vertices taken in pairs, each pair one segment (layout 6).
class KvVBOV3F_LINES_FILL : public KvVBOObject {
public:
    int GetType() override { return 6; }
};
