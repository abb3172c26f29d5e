#pragma once

#include "geometry/facade/TbArray.h"

// Data of one multiline element at one vertex: its segment parameters and its area-fill parameters, in
// that order. A segment owns both arrays: copies are deep, so segments kept in a TbArray are copied
// element by element.
class TbMLSegment {
public:
    TbArray<double> segParams { 0, 8 };
    TbArray<double> areaFillParams { 0, 8 };
};
