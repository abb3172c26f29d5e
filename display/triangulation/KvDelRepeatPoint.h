#pragma once

#include "display/triangulation/XY.h"

#include <vector>

// Removes repeated points from a loop before it is triangulated.
class KvDelRepeatPoint {
public:
    // a - b, taken in float precision, lies in [-1e-10, 1e-10].
    static bool IsEqual(float const& a, float const& b);
    // a - b lies in [-1e-15, 1e-15].
    static bool IsEqual(double const& a, double const& b);
    // Some member equals p in x and in y by IsEqual.
    static bool IsExist(std::vector<XY> const& list, XY const& p);
    static bool IsExist(std::vector<DXY> const& list, DXY const& p);
    // Keeps each point unless a point kept before it, anywhere earlier in the loop, is equal to it. When
    // points were dropped the array (malloc) is replaced by a new one of the kept points and n becomes
    // their number; otherwise both stay as they were.
    static void Do(XY*& pts, int& n);
    static void Do(DXY*& pts, int& n);
};
