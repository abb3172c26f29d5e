#pragma once

#include "curvelib/KvPd.h"

// Cuts every operand at its crossings with itself and with every other operand and sends each
// piece as a shape of its own. Each operand is fed from AddNewPath on and ended by Operate; the
// operands' lists are kept in the region array.
class KvJianQ : public KvPd {
public:
    KvJianQ(double tolerance, KvCcq* sink);
    // Deletes a list still being fed.
    ~KvJianQ() override;

    // Starts the operand's list when there is none; a path left open joins it first.
    long AddNewPath(unsigned char closed, unsigned char fillable, long long id) override;
    // The current list cut at its own crossings and against every earlier operand, then stored.
    long Operate(long long id) override;
    long NewPathOut(KvZzJjPath* path) override;
    // Every bounded piece, from the last operand and piece to the first, as a shape; unbounded
    // pieces are deleted.
    long WrapUp() override;
};
