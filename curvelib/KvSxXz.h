#pragma once

#include "curvelib/KvJhSz.h"

// Growable array of doubles that remembers whether its values are in ascending order and answers
// tolerant searches (parameter lists, knots, weights, intersection parameters).
//
// The sorted flag is a claim about the current values: Sort sets it; Add, Insert and AddSort clear it
// when a new value is smaller than the one before it (only that neighbour is looked at), Reverse
// always; copies take it over; SetSize, Remove and MakeRoom leave it alone. Searches trust it.
class KvSxXz : public KvJhSz {
public:
    KvSxXz() = default;
    // n > 0: n zero values; else empty. status 0.
    KvSxXz(int n, long& status);
    // The other's values and sorted flag; the grow step is the default one. status 0.
    KvSxXz(const KvSxXz& other, long& status);
    KvSxXz(const KvSxXz& other);
    // Replaces the storage by a copy of the other's values, grow step and flag.
    KvSxXz& operator=(const KvSxXz& other);
    ~KvSxXz() override;

    double& operator[](int index)
    {
        KV_CHECK_INDEX(index >= 0 && index < count);
        return values[index];
    }
    double operator[](int index) const
    {
        KV_CHECK_INDEX(index >= 0 && index < count);
        return values[index];
    }

    // Same count: nothing; 0: storage released; beyond the capacity: storage of exactly n, the values
    // kept; otherwise only the count. New values are not set.
    void SetSize(int n);
    long Add(double v);
    // Opens a slot at index (>= 0) and stores v; an index beyond the end extends the array.
    long Insert(double v, int index);
    // count becomes max(count, index) + n; the values from index move up by n. The opened values are
    // stale and the caller overwrites them.
    long MakeRoom(int index, int n);
    void Remove(int index);
    // n >= count: the storage is released and 0 answered whatever the index. Otherwise the n values
    // from index go and the new count is answered.
    virtual long Remove(int index, int n);
    void RemoveAll();
    // Shrinks the storage to the count.
    virtual long ReallocateToSize();
    // Appends src's values [from, from + n) and takes over src's sorted flag as it is.
    long Copy(const KvSxXz& src, int from, int n);
    // Ascending order unless already flagged sorted; sets the flag.
    virtual void Sort();

    // Inserts v in order unless a value lies within tol of it; index is where v went or the value
    // that matched (which is kept). Sorts first.
    long AddSort(double v, double tol, int& index);
    // Sorts first. index is the largest value not above v + tol (-1 when the first value is above it);
    // true when that value lies within tol of v.
    bool Search(double v, double tol, int& index) const;
    // Whether a value lies within tol of v: a linear scan when not flagged sorted (never sorts).
    bool Search(double v, double tol) const;
    // Sorts first; the largest index in [lo, hi) whose value is at most x, or lo.
    int BinarySearch(double x, int lo, int hi) const;
    double Sum() const;
    KvSxXz& Reverse();

    double* values = nullptr;
    bool sorted = false;

protected:
    // Makes room for need values, growing by at least the grow step.
    void Reserve(int need);
    // The largest index whose value is at most v + tol, on a sorted array whose first value is.
    int Bisect(double v, double tol) const;
    void Release();
};
