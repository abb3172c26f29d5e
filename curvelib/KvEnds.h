#pragma once

#include "curvelib/Kv3D.h"

// The start and end point of a curve or a path (the origin when it has none), for the code that walks
// chains of curves end to start.
template <class Chain> Kv3D StartPointOf(const Chain* c)
{
    Kv3D P;
    c->GetStartPoint(P);
    return P;
}

template <class Chain> Kv3D EndPointOf(const Chain* c)
{
    Kv3D P;
    c->GetEndPoint(P);
    return P;
}
