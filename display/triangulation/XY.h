#pragma once

// Points of a loop handed to the triangulation: single and double precision.
struct XY {
    float x;
    float y;
};

struct DXY {
    double x;
    double y;
};
