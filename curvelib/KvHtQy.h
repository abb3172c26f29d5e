#pragma once

#include "curvelib/KvPd.h"

// The partition that sends only the region containing a point (or, without one, the outside loops).
class KvHtQy : public KvPd {
public:
    KvHtQy() = default;
    // point is kept by reference, not owned.
    KvHtQy(double tolerance, KvCcq* sink, Kv3D* point);
    ~KvHtQy() override = default;

    long ProduceResults() override;

    Kv3D* point = nullptr;
};
