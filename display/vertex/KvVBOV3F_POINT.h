#pragma once

#include "display/vertex/KvVBOObject.h"

// Points: x, y, z vertices, each one point (layout 7).
class KvVBOV3F_POINT : public KvVBOObject {
public:
    int GetType() override { return 7; }
};
