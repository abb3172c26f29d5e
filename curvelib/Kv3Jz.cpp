/*
 * Products of a 3 x 3 matrix with a vector on either side; the Kv3X forms convert to Kv3D and back
 * around the Kv3D ones.
 */
#include "curvelib/Kv3Jz.h"
#include "curvelib/Kv3X.h"

Kv3Jz::Kv3Jz()
    : KvJz(3, 3, 0.0)
{
}

Kv3D operator*(const Kv3Jz& m, const Kv3D& p)
{
    return { m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z, m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z,
        m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z };
}

// Sums down the columns, which equals the transposed matrix times p.
Kv3D operator*(const Kv3D& p, const Kv3Jz& m)
{
    return { p.x * m(0, 0) + p.y * m(1, 0) + p.z * m(2, 0), p.x * m(0, 1) + p.y * m(1, 1) + p.z * m(2, 1),
        p.x * m(0, 2) + p.y * m(1, 2) + p.z * m(2, 2) };
}

Kv3X operator*(const Kv3Jz& m, const Kv3X& v)
{
    return Kv3X(m * v.Point());
}

Kv3X operator*(const Kv3X& v, const Kv3Jz& m)
{
    return Kv3X(v.Point() * m);
}
