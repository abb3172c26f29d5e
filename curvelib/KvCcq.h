#pragma once

#include "curvelib/KvJhDx.h"

class KvDyx;
class KvGAP;
class KvQx;
class KvTyQx;
class KvYtx;
class KvZx;

// Sink of curves. Every callback answers a status, -1 (not handled) in the base.
//
// A curve describes itself with exactly one of the typed callbacks from InitiateCurve to AcceptGap.
// The region engine sends NewShape; per path NewPath, one AcceptCurve per curve in order and
// WrapUpPath; finally WrapUpShape. The first status other than 0 ends the output.
class KvCcq : public KvJhDx {
public:
    virtual long InitiateCurve(const KvQx* curve);
    virtual long InitiateNURBS(const KvYtx* curve);
    virtual long AcceptLine(const KvZx* line);
    // A line unbounded at both ends.
    virtual long AcceptUnboundedLine(const KvZx* line);
    // An arc whose sweep is at most 2 pi less 1e-9.
    virtual long AcceptEllipArc(const KvTyQx* arc);
    // A full ellipse or circle.
    virtual long AcceptEllipse(const KvTyQx* ellipse);
    virtual long AcceptNURBS(const KvYtx* curve);
    virtual long AcceptPolyLine(const KvDyx* polyline);
    virtual long AcceptGap(const KvGAP* gap);
    virtual long NewShape();
    virtual long NewPath(unsigned char flag);
    // On 0 the sink owns the curve from then on; otherwise the sender keeps it.
    virtual long AcceptCurve(KvQx* curve, long long id);
    virtual long WrapUpPath();
    virtual long WrapUpShape(long long id, unsigned char flag1, unsigned char flag2);
};
