#pragma once

#include <cstdint>

// Kind of a vertex or an edge of the triangulator.
enum Type : std::int32_t {
    UNSET = 0, // an edge record made empty
    BOUNDARY = 1, // a point as added, before classification; a boundary edge
    DIAGONAL = 2, // an edge added by the monotone partition
    START = 3,
    END = 4,
    MERGE = 5,
    SPLIT = 6,
    REGULAR_UP = 7, // its predecessor on the path is lower: interior to its left
    REGULAR_DOWN = 8, // its predecessor on the path is higher: interior to its right
};

// A vertex of the polygon under triangulation, under its point id (from 1, in adding order).
struct Pointbase {
    unsigned int id = 0;
    double x = 0.0;
    double y = 0.0;
    Type type = BOUNDARY;
    bool leftChain = false; // used only while a monotone piece is triangulated
};

// Sweep order: a is above b when it is higher, or as high and further left. Ids, types and flags take no
// part in any comparison.
inline bool operator>(const Pointbase& a, const Pointbase& b)
{
    return a.y > b.y || (a.y == b.y && a.x < b.x);
}

inline bool operator<(const Pointbase& a, const Pointbase& b)
{
    return a.y < b.y || (a.y == b.y && a.x > b.x);
}

inline bool operator==(const Pointbase& a, const Pointbase& b)
{
    return a.x == b.x && a.y == b.y;
}

inline bool operator!=(const Pointbase& a, const Pointbase& b)
{
    return !(a == b);
}
