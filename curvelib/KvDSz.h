#pragma once

#include "curvelib/Kv3D.h"
#include "curvelib/KvJhSz.h"

// Growable array of points, the base of control points and polylines. Every newly allocated slot is the
// zero point. Operations that allocate answer 2 when the storage cannot be had, the array unchanged.
//
// Packed form: the count as a signed 32-bit integer, then the points (24 bytes each), all in the
// machine's byte order.
class KvDSz : public KvJhSz {
public:
    KvDSz() = default;
    // n zero points; status 0 or 2.
    KvDSz(int n, long& status);
    KvDSz(const KvDSz& other, long& status);
    // Reads the packed form at the cursor and advances past it; status 0, or 2 (empty) for a count
    // that gives no storage.
    KvDSz(unsigned char*& cursor, long& status);
    KvDSz(const KvDSz& other);
    KvDSz& operator=(const KvDSz& other);
    ~KvDSz() override;

    Kv3D& operator[](int index)
    {
        KV_CHECK_INDEX(index >= 0 && index < count);
        return points[index];
    }
    const Kv3D& operator[](int index) const
    {
        KV_CHECK_INDEX(index >= 0 && index < count);
        return points[index];
    }

    // Appends; a full array grows by the grow step (by 1 when that is not positive).
    long Add(const Kv3D& p);
    // Opens a slot at index (0 <= index <= count) for p.
    long Insert(Kv3D& p, int index);
    // count += n; the points from index move up by n; the caller fills the opened slots.
    long MakeRoom(int index, int n);
    // Appends src's points [from, from + n).
    long Copy(const KvDSz& src, int from, int n);
    // The n points from index go (index + n <= count).
    void Remove(int index, int n);
    void RemoveAll();
    // n <= capacity: only the count changes. Beyond it: n fresh zero points replace the old ones.
    long setSize(int n);
    void ReverseOrder();
    long Pack(unsigned char*& cursor) const;
    int PackingSize() const { return 4 + 24 * count; }
    // Shrinks the storage to the count.
    virtual long ReallocateToSize();

    Kv3D* points = nullptr;

protected:
    // Storage for at least need points, growing by at least grow; false when it cannot be had.
    bool Reserve(int need, int grow);
    // Replaces the contents by n points copied from source (zero points when source is null).
    long Assign(const Kv3D* source, int n);
};
