#pragma once

#include "curvelib/KvZzJj.h"

// Passes every path fed through to the sink unchanged (without degenerate curves), as one shape.
class KvJH : public KvZzJj {
public:
    KvJH();
    explicit KvJH(KvCcq* sink);

    unsigned char Trim() override { return 0; }
    // Takes any path.
    long AddNewPath(unsigned char closed, unsigned char fillable, long long id) override;
    // The curve as it is (no slicing); a degenerate one is left out.
    long AcceptCurve(KvQx* curve, long long id) override;
    long Operate(long long) override { return 0; }
    // Each path opened with its fill byte.
    long NewPathOut(KvZzJjPath* path) override;
    long WrapUp() override;
};
