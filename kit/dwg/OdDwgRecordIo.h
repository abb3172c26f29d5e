#pragma once

#include "kit/dwg/OdDwgFieldIn.h"
#include "kit/dwg/OdDwgFieldOut.h"

#include <cmath>
#include <utility>

// A record read and written through its description: the `fields(io, record, args...)` template of
// the record's family, found by the record's type.
template <class R, class... Args> R odDwgReadRecord(OdDwgObjectIn& in, Args&&... args)
{
    R r;
    OdDwgFieldIn io(in);
    fields(io, r, std::forward<Args>(args)...);
    return r;
}

template <class R, class... Args> void odDwgWriteRecord(OdDwgObjectOut& out, R& r, Args&&... args)
{
    OdDwgFieldOut io(out);
    fields(io, r, std::forward<Args>(args)...);
}

// Whether a coordinate is stored as "zero" by the flags that leave zero fields out: a positive zero
// (a negative zero keeps its sign and is stored).
inline bool odDwgIsPlainZero(double value)
{
    return value == 0.0 && !std::signbit(value);
}
