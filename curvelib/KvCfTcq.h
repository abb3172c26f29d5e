#pragma once

#include "curvelib/KvCcq.h"

// A probe sink: it refuses the first shape with 14, which tells the sender's caller that at least
// one result exists. Everything else keeps the base answer -1.
class KvCfTcq : public KvCcq {
public:
    long NewShape() override { return 14; }
};
