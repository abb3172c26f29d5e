#pragma once

namespace KvTTF {

class Contour;

// One element of a ring: a circular doubly linked list of indexes into the coordinate buffer its
// contour shares with the other rings of a face.
struct Vertex {
    Contour* contour = nullptr;
    Vertex* next = nullptr;
    Vertex* prev = nullptr;
    int index = 0;
    // Carried with the edge that starts here; the diagonals a cut makes get 0.
    unsigned edgeFlags = 0;
};

// A free point that is no vertex: the far end of a cast ray.
struct LocalVert {
    double x = 0.0;
    double y = 0.0;
};

// A segment or ray meeting one edge: the edge's start vertex and the position along the segment
// (0 at its start, 1 at its end).
struct Intersection {
    Vertex* vertex = nullptr;
    double t = 0.0;
};

} // namespace KvTTF
