#pragma once

#include "geometry/kernel/KgeTol.h"

class KgeVector3d;

// Process-wide settings of the geometry kernel. They are set before main runs and kernel code never
// changes them.
struct KgeContext {
    using OrthoVectorFn = void (*)(const KgeVector3d& in, KgeVector3d& out);

    // Tolerance of the comparison operators and of every operation that takes no tolerance (1e-10, 1e-10).
    static KgeTol gTol;
    // Exact comparisons (0, 0).
    static KgeTol gZeroTol;
    // Produces a unit vector perpendicular to its input; by default the arbitrary-axis rule ortho_vector.
    static OrthoVectorFn gOrthoVector;
};
