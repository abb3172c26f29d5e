#pragma once

#include "display/triangulation/Pointbase.h"

// Process-wide counter of edge ids: every edge made from two points takes l_id + 1. The triangulation
// resets it before each polygon, so boundary edge ids equal the ids of the points they start at.
extern unsigned long long l_id;

// An edge of the polygon under triangulation: a boundary side or a diagonal of the partition.
struct Linebase {
    unsigned int id = 0;
    Pointbase* endpoints[2] = { nullptr, nullptr }; // from, to
    Type type = UNSET;
    double key = 0.0; // x where the edge crosses the current sweep height
    unsigned int helper = 0; // point id of the edge's helper vertex, 0 while unset

    Linebase() = default;
    // Takes the next edge id from l_id.
    Linebase(Pointbase* from, Pointbase* to, Type t);

    // Swaps the two end points.
    void reverse();
    // key = the x of the edge at height y; for a horizontal edge the smaller x of its ends.
    void setKeyValue(double y);
};
