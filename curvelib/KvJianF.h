#pragma once

#include "curvelib/KvZzJj.h"

// The difference of regions: the first operand less every later one.
class KvJianF : public KvZzJj {
public:
    KvJianF(double tolerance, KvCcq* sink);

    // The first operand is organised; each later one is organised and cut against the result so
    // far, which keeps its pieces outside it (or touching it from outside) and takes its pieces
    // inside the result, reversed.
    long Operate(long long id) override;
};
