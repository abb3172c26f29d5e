#pragma once

#include "display/vertex/KvVBOObject.h"

// Line segments: x, y, z vertices taken in pairs, each pair one segment (layout 4).
class KvVBOV3F_LINES : public KvVBOObject {
public:
    int GetType() override { return 4; }
};
