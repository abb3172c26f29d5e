#pragma once

// Point types of the triangulation: double and single precision.
struct Kv2dPoint {
    double x;
    double y;
};

struct Kv2dPointGL {
    float x;
    float y;
};
