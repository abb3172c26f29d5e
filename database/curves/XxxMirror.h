#pragma once

#include "geometry/facade/TbGePoint3d.h"

class TbDbText;

// Mirrors texts about a line so that the result stays readable: the text is not turned into its
// mirror image but moved and turned to cover the mirrored place. Only the single-line text is
// handled yet; to be extended (the multiline text) by the polyline and text subsystems, not
// replaced.
class XxxMirror {
public:
    // Mirrors the text (open for write) about the line through p1 and p2: new alignment point,
    // position and rotation, set in that order; the mirroring flags and modes stay. Nothing happens
    // for a degenerate line or a text that cannot be measured.
    static void DoText(TbGePoint3d p1, TbGePoint3d p2, TbDbText* text);

    // The angle brought into [-1e-10, 2pi + 1e-10): an angle that is not a normal finite number, or
    // whose magnitude exceeds 1e6, is 0; whole multiples of 2pi x 10^5 and then of 2pi x 1000 are
    // removed before single turns.
    static double NormalizeAngle(double angle);
};
