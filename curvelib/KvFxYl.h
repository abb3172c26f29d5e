#pragma once

#include "curvelib/Kv3D.h"

// A normal direction: the given vector, or +Z when none is given. Curve code uses it wherever an
// optional normal defaults to +Z.
struct KvFxYl : Kv3D {
    explicit KvFxYl(const Kv3D* normal = nullptr)
        : Kv3D(normal ? *normal : Kv3D(0, 0, 1))
    {
    }
};
