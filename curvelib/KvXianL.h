#pragma once

#include "curvelib/KvSxXz.h"

// Vector of any number of components: the values of its array. Copies are deep. A vector whose
// magnitude is at most 1e-6 is never normalised: it comes back unchanged. The operand of a binary
// operation has at least as many components as the vector it is applied to.
//
// The same class holds non-decreasing lists of parameters, with operations to resample, refine and
// merge them.
class KvXianL : public KvSxXz {
public:
    KvXianL() = default;
    // n components of value v (n >= 0).
    KvXianL(int n, double v);
    explicit KvXianL(const KvSxXz& values);
    KvXianL(const KvXianL& other);
    KvXianL& operator=(const KvXianL& other);
    // Sets every component to x.
    KvXianL& operator=(double x);

    double Magnitude() const;
    // Divides by the magnitude when above 1e-6; answers the magnitude before.
    double MagnitudeNormalize();
    KvXianL& Normalized();
    KvXianL Normalize() const;
    // Dot product over this vector's components.
    double operator*(const KvXianL& b) const;
    KvXianL& operator+=(const KvXianL& b);
    KvXianL& operator-=(const KvXianL& b);
    KvXianL& operator*=(double s);
    KvXianL& operator/=(double s);
    // Same dimension and exactly equal components.
    bool operator==(const KvXianL& b) const;
    bool operator!=(const KvXianL& b) const { return !(*this == b); }
    // The projection on the direction of d (d itself when too short to normalise).
    KvXianL ProjectTo(const KvXianL& d) const;

    // n values evenly from 0 to 1 ([0] for n = 1).
    void LinearUniform(int n);
    // out becomes this list resampled to n values by linear interpolation (the first value for n = 1);
    // all the values when there are fewer than n.
    void Subset(int n, KvXianL& out) const;
    // Between each two values of list, the candidate of this vector strictly inside nearest to the
    // middle is added.
    void RefineSubset(KvXianL& list) const;
    // Merges every value of b that lies strictly between two consecutive values of this list.
    KvXianL& Insert(const KvXianL& b);
    // Merges the values of b, joining a value within tol of an existing one with it (the first and the
    // last value never move); nothing when b has 2 values or fewer.
    KvXianL& unite(const KvXianL& b, double tol);
    // Removes the k components at from - 1 .. from + k - 2; a range not wholly inside the vector changes
    // nothing.
    KvXianL& ShiftLeftFrom(int from, int k);
    // The index of the first smallest component at from or later.
    int FindSmallestComponent(int from) const;

private:
    // Replaces the values by list's.
    void TakeValues(const KvSxXz& list);
};
