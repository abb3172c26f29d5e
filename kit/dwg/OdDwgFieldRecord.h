#pragma once

#include "kit/dwg/OdDwgFieldIn.h"
#include "kit/dwg/OdDwgFieldOut.h"

// A record read or written whole through its description `fields(io, record, args...)` (found
// beside the record's type).
template <class R, class... Args> R odDwgReadRecord(OdDwgObjectIn& in, Args... args)
{
    R r;
    OdDwgFieldIn io(in);
    fields(io, r, args...);
    return r;
}

template <class R, class... Args> void odDwgWriteRecord(OdDwgObjectOut& out, R r, Args... args)
{
    OdDwgFieldOut io(out);
    fields(io, r, args...);
}
