#pragma once

#include "geometry/facade/TbGePoint3d.h"

// What a caller asks of a drawing read beyond the path: when zoomWindow is set and the corners lie
// apart, the view shows the window of the two corners (x and y) instead of the drawing's saved view.
struct sutOpenFileParam {
    bool zoomWindow = false;
    TbGePoint3d firstCorner;
    TbGePoint3d secondCorner;
};
