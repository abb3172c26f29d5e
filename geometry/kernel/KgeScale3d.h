#pragma once

// Three scale factors, one per axis.
struct KgeScale3d {
    double sx = 1.0;
    double sy = 1.0;
    double sz = 1.0;

    constexpr KgeScale3d() = default;
    constexpr KgeScale3d(double x, double y, double z)
        : sx(x)
        , sy(y)
        , sz(z)
    {
    }
};
