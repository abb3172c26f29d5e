#include "curvelib/KvHtQy.h"

KvHtQy::KvHtQy(double tol, KvCcq* resultSink, Kv3D* at)
    : KvPd(tol, resultSink)
    , point(at)
{
}

long KvHtQy::ProduceResults()
{
    for (int r = 0; point && r < regions.count; ++r) {
        auto* region = static_cast<KvXlLjLb*>(regions[r]);
        if (region->pointTest(*point))
            return CreateShape(0, 1, 0, *region, sink);
    }
    return CreateShape(0, 1, 0, outside, sink);
}
