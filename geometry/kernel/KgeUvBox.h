#pragma once

#include "geometry/kernel/KgeInterval.h"

// A box in a surface's parameter plane: the u interval, then the v interval.
struct KgeUvBox {
    KgeInterval u;
    KgeInterval v;
};
