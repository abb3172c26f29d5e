#pragma once

#include "kit/dwg/OdDwgFieldIn.h"
#include "kit/dwg/OdDwgFieldOut.h"

// A record read and written through its description: the `fields(io, record)` template of the
// record's family, found by the record's type.
template <class R> R odDwgReadRecord(OdDwgObjectIn& in)
{
    R r;
    OdDwgFieldIn io(in);
    fields(io, r);
    return r;
}

template <class R> void odDwgWriteRecord(OdDwgObjectOut& out, R& r)
{
    OdDwgFieldOut io(out);
    fields(io, r);
}
