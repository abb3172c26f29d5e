#pragma once

#include "geometry/facade/TbGePoint3d.h"

namespace KvTTF {

// One contour of a glyph while its contours are ordered into outer loops and holes.
struct OdContourData {
    // Twice the absolute signed area.
    double area = 0.0;
    // First the winding (true for a negative area), then whether the contour is a hole.
    bool isHole = false;
    const TbGePoint3d* points = nullptr;
    int count = 0;
    // Index of the first point in the outline.
    int start = 0;
    // The enclosing record, or -1.
    int parent = -1;
};

} // namespace KvTTF
