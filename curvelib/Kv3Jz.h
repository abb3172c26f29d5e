#pragma once

#include "curvelib/Kv3D.h"
#include "curvelib/KvJz.h"

class Kv3X;

// A 3 x 3 matrix.
class Kv3Jz : public KvJz {
public:
    Kv3Jz();
};

// m v with v a column, and v m with v a row.
Kv3X operator*(const Kv3Jz& m, const Kv3X& v);
Kv3X operator*(const Kv3X& v, const Kv3Jz& m);
Kv3D operator*(const Kv3Jz& m, const Kv3D& p);
Kv3D operator*(const Kv3D& p, const Kv3Jz& m);
