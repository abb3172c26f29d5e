#pragma once

#include "curvelib/KvPd.h"

// Joins curves that meet end to end into the longest chains, each junction continuing the
// straightest way; every chain is sent as a path of one shape, closed where its ends meet.
class KvJr : public KvPd {
public:
    KvJr(double tolerance, KvCcq* sink);

    unsigned char Trim() override { return 0; }
    // The curve as it is (no slicing); a degenerate one is left out.
    long AcceptCurve(KvQx* curve, long long id) override;
    long Operate(long long) override { return 0; }
    // Each chain opened with its closed byte.
    long NewPathOut(KvZzJjPath* path) override;
    long WrapUp() override;
    // Every path heads a chain or extends one; the chains are collected in the second list.
    long Assemble() override;
};
