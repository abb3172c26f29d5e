#include "curvelib/KvJH.h"

#include "curvelib/KvCcq.h"
#include "curvelib/KvZzJjPath.h"

KvJH::KvJH() = default;

KvJH::KvJH(KvCcq* resultSink)
    : KvZzJj(0, 0.0, resultSink)
{
}

long KvJH::AddNewPath(unsigned char closed, unsigned char fillable, long long id)
{
    return StartPath(closed, fillable, id);
}

long KvJH::AcceptCurve(KvQx* curve, long long id)
{
    return AcceptWhole(curve, id);
}

long KvJH::NewPathOut(KvZzJjPath* path)
{
    return sink->NewPath(path->fill);
}

long KvJH::WrapUp()
{
    return CreateShape(0, 0, 0, firstList, sink);
}
