#pragma once

#include "curvelib/Kv3D.h"
#include "curvelib/KvJhDx.h"

class KvQx;

// Sink of tessellation points. Clients derive from it and override the callbacks they take; the base
// ones answer -1 (not handled). A status other than 0 stops the sender, which passes it back.
class KvHC : public KvJhDx {
public:
    // One point and the curve parameter at which it lies.
    virtual long Accept(const Kv3D& point, double parameter);
    // A ray, sent as one far point: start + t * direction with t the least of the per-axis steps that
    // reach 32767 (or -32768 going negative), 32767 for an axis the direction does not move along.
    virtual long Accept(const Kv3D& start, const Kv3D& direction);
    virtual long Accept(KvQx* curve);
    // A jump of the pen: the point goes to the first Accept with parameter 0.
    virtual long SkipTo(const Kv3D& point);
    virtual long WrapUp();
    virtual long Reset();
    // Whether the sink already has points: a curve's tessellation sends its start point only when this
    // answers false, so consecutive curves share their joint once.
    virtual bool Started();
};
