#pragma once

#include "curvelib/KvDSz.h"

class Kv3X;
class KvPm;

// Control points of a spline: a point array whose every index is taken modulo its length (-1 is the
// last point, count the first), so a closed spline's points can be addressed cyclically. Grows by 4.
class KvKzDXz : public KvDSz {
public:
    KvKzDXz();
    KvKzDXz(int n, long& status);
    KvKzDXz(const KvDSz& points, long& status);
    KvKzDXz(const KvKzDXz& other, long& status);
    KvKzDXz(const KvKzDXz& other);
    // The packed point-array form; the cursor advances past it.
    KvKzDXz(unsigned char*& cursor, long& status);
    KvKzDXz& operator=(const KvKzDXz& other);

    Kv3D& operator[](int index);
    const Kv3D& operator[](int index) const;
    // One point before the reduced index (count reduces to 0: before the first point).
    long Insert(Kv3D& p, int index);
    long MakeRoom(int index, int n);
    // n points from the reduced index, going on at position 0 past the end.
    void Remove(int index, int n);
    void Set(int index, const Kv3D& p);
    // The index reduced into [0, count).
    int IndexInRange(int index) const;
    // Point k becomes the first.
    void StartAt(int k);
    // Whether every edge from the third point on lies in the plane of the first three points.
    bool IsPlanar() const;
    // A new array owned by the caller: each point projected onto the plane, along direction when
    // given; in plane coordinates when to2D.
    KvKzDXz* ProjectTo(const KvPm& plane, const Kv3X* direction, bool to2D) const;
};
