/*
 * Wraps the base point array so that indices are reduced modulo the point count before the base
 * class sees them. Element access, Insert, MakeRoom and Remove all pass through IndexInRange,
 * while loops already in range read points directly. Each constructor sets the growth step after
 * the base constructor has run.
 */
#include "curvelib/KvKzDXz.h"
#include "curvelib/KvPm.h"

#include <algorithm>
#include <cmath>
#include <memory>

KvKzDXz::KvKzDXz()
{
    growStep = 4;
}

KvKzDXz::KvKzDXz(int n, long& status)
    : KvDSz(n, status)
{
    growStep = 4;
}

KvKzDXz::KvKzDXz(const KvDSz& points, long& status)
    : KvDSz(points, status)
{
    growStep = 4;
}

KvKzDXz::KvKzDXz(const KvKzDXz& other, long& status)
    : KvDSz(other, status)
{
    growStep = 4;
}

KvKzDXz::KvKzDXz(const KvKzDXz& other)
    : KvDSz(other)
{
    growStep = 4;
}

KvKzDXz::KvKzDXz(unsigned char*& cursor, long& status)
    : KvDSz(cursor, status)
{
    growStep = 4;
}

KvKzDXz& KvKzDXz::operator=(const KvKzDXz& other)
{
    KvDSz::operator=(other);
    return *this;
}

int KvKzDXz::IndexInRange(int index) const
{
    // An empty array has no length to reduce by, so the index passes through unchanged.
    if (count > 0)
        Mod(index);
    return index;
}

Kv3D& KvKzDXz::operator[](int index)
{
    return KvDSz::operator[](IndexInRange(index));
}

const Kv3D& KvKzDXz::operator[](int index) const
{
    return KvDSz::operator[](IndexInRange(index));
}

long KvKzDXz::Insert(Kv3D& p, int index)
{
    return KvDSz::Insert(p, IndexInRange(index));
}

long KvKzDXz::MakeRoom(int index, int n)
{
    return KvDSz::MakeRoom(IndexInRange(index), n);
}

void KvKzDXz::Remove(int index, int n)
{
    if (count == 0 || n <= 0)
        return;
    // Taking everything is handled first, so the wrapped part below cannot exceed what is left.
    if (n >= count) {
        RemoveAll();
        return;
    }
    index = IndexInRange(index);
    // With 5 points, Remove(3, 4) takes points 3 and 4 here, then the remaining 2 from the front,
    // leaving the former point 2.
    const int tail = std::min(n, count - index);
    KvDSz::Remove(index, tail);
    if (n > tail)
        KvDSz::Remove(0, n - tail);
}

void KvKzDXz::Set(int index, const Kv3D& p)
{
    (*this)[index] = p;
}

void KvKzDXz::StartAt(int k)
{
    if (count == 0)
        return;
    k = IndexInRange(k);
    for (int i = 0; i < k; ++i) {
        // A copy, not a reference, because Add and Remove alter the storage it comes from. Each
        // round moves the first point to the end: A B C D with k = 2 becomes B C D A, then C D A
        // B.
        const Kv3D first = points[0];
        Add(first);
        KvDSz::Remove(0, 1);
    }
}

bool KvKzDXz::IsPlanar() const
{
    if (count < 3)
        return true;
    Kv3D normal = (points[0] - points[1]) ^ (points[0] - points[2]);
    normal.Unitize();
    // Edges among the first three points lie in the plane by construction. Edge and normal are
    // unitized, so the tolerance bounds the sine of the angle to the plane, whatever the size of
    // the polygon.
    for (int i = 2; i <= count - 2; ++i) {
        Kv3D edge = points[i] - points[i + 1];
        edge.Unitize();
        if (std::fabs(edge * normal) > 1e-6)
            return false;
    }
    return true;
}

KvKzDXz* KvKzDXz::ProjectTo(const KvPm& plane, const Kv3X* direction, bool to2D) const
{
    long status = 0;
    auto projected = std::make_unique<KvKzDXz>(count, status);
    if (status != 0)
        return nullptr;
    const KvPm::PLANETYPE type = plane.PlaneType();
    Kv3X reversedNormal(plane.normal);
    -reversedNormal;
    for (int i = 0; i < count; ++i) {
        const Kv3D& p = points[i];
        Kv3D& out = projected->points[i];
        // A given direction takes precedence over the shortcuts for the coordinate planes, which
        // just drop one coordinate.
        if (direction) {
            plane.ProjectPoint(p, *direction, out, to2D);
        } else if (type == KvPm::XY_PLANE) {
            out = { p.x, p.y, 0 };
        } else if (type == KvPm::YZ_PLANE) {
            out = to2D ? Kv3D(p.y, p.z, 0) : Kv3D(0, p.y, p.z);
        } else if (type == KvPm::XZ_PLANE) {
            // In plane coordinates z comes before x, which keeps the pair right-handed about +Y.
            out = to2D ? Kv3D(p.z, p.x, 0) : Kv3D(p.x, 0, p.z);
        } else {
            plane.ProjectPoint(p, reversedNormal, out, to2D);
        }
    }
    return projected.release();
}
