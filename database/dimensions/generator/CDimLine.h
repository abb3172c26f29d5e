#pragma once

// The layout of a radius or diameter dimension before it is drawn into the block.
struct CDimLine {
    struct Line {
        bool draw = false;
        double from[3] = {};
        double to[3] = {};
    };
    struct Arrow {
        bool draw = true;
        double tip[3] = {};
    };
    // 0 the piece on the far side (from the far arrow's tail or the centre towards the text), 1 the
    // piece on the near side, 2 the leader or the whole line, 3 the landing at the text, 4 the second
    // piece of a split line or the short line beyond the far arrow, 5 the line forced inside.
    Line lines[6];
    // 0 at the far chord point (diameters), 1 at the chord point.
    Arrow arrows[2];
    // The arrows sit inside the circle (or the text lies on the centre's side of the leader).
    bool arrowsInside = true;
    bool fit = true;
    double textRotation = 0.0;

    CDimLine() { lines[0].draw = lines[1].draw = true; }
};
