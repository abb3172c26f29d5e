#pragma once

// A pair of comparison bounds: equalVector for lengths, directions, matrix entries and parameters,
// equalPoint for distances between positions. The field order is part of the layout that callers
// hand over unchanged.
struct KgeTol {
    double equalVector = 1e-10;
    double equalPoint = 1e-10;

    constexpr KgeTol() = default;
    constexpr KgeTol(double vectorTol, double pointTol)
        : equalVector(vectorTol)
        , equalPoint(pointTol)
    {
    }
};
