#pragma once

#include "geometry/facade/TbGePoint3d.h"

class TbDbMText;
class TbDbText;

// Mirrors texts about a line so that the result stays readable: the text is not turned into its
// mirror image but moved and turned to cover the mirrored place.
class XxxMirror {
public:
    // Mirrors the text (open for write) about the line through p1 and p2: new alignment point,
    // position and rotation, set in that order; the mirroring flags and modes stay. Nothing happens
    // for a degenerate line or a text that cannot be measured.
    static void DoText(TbGePoint3d p1, TbGePoint3d p2, TbDbText* text);
    // Mirrors the multiline text (open for write) about the line through p1 and p2 so that it still
    // reads the right way: the location and direction are mirrored; a mirror line nearer to vertical
    // swaps the left and right attachment columns and reverses the direction, one nearer to
    // horizontal (ties included) swaps the top and bottom rows. Location, rotation (the
    // counter-clockwise angle from the X axis to the new direction) and attachment are set in that
    // order. Nothing happens for a degenerate line.
    static void DoMText(TbGePoint3d p1, TbGePoint3d p2, TbDbMText* text);

    // The angle brought into [-1e-10, 2pi + 1e-10): an angle that is not a normal finite number, or
    // whose magnitude exceeds 1e6, is 0; whole multiples of 2pi x 10^5 and then of 2pi x 1000 are
    // removed before single turns.
    static double NormalizeAngle(double angle);
};
