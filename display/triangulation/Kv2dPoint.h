#pragma once

// A point of two doubles, as the fill builders hand polygons to the triangulation.
struct Kv2dPoint {
    double x;
    double y;
};
