#pragma once

#include "display/triangulation/Kv2dPoint.h"

// Point types of the triangulation: double precision (shared with the triangulator) and single
// precision.
struct Kv2dPointGL {
    float x;
    float y;
};
