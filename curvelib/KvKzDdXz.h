#pragma once

#include <memory>
#include <vector>

class KvJz;
class KvKzDXz;
class KvSxXz;

// One homogeneous point record: an owned array of doubles and its length.
class KvDuanD {
public:
    explicit KvDuanD(int length);
    KvDuanD(const KvDuanD& other);
    KvDuanD& operator=(const KvDuanD&) = delete;
    virtual ~KvDuanD() = default;

    std::vector<double> values;
    int length = 0;
};

// x, y, z.
class Kv3DD : public KvDuanD {
public:
    Kv3DD()
        : KvDuanD(3)
    {
    }
};

// w x, w y, w z, w.
class Kv4DD : public KvDuanD {
public:
    Kv4DD()
        : KvDuanD(4)
    {
    }
};

// Homogeneous control points of a spline: records of three values (non-rational) or four (the stored
// point and its weight), owned by the container.
class KvKzDdXz {
public:
    KvKzDdXz() = default;
    // One record per point: its stored x, y, z and, with weights, weight i.
    KvKzDdXz(const KvKzDXz& points, const KvSxXz* weights);
    // count records of length 3 (dim 3) or 4.
    KvKzDdXz(int count, int dim);
    KvKzDdXz(const KvKzDdXz& other);
    KvKzDdXz& operator=(const KvKzDdXz& other);
    // With steal, takes other's records and leaves it empty; else a deep copy.
    KvKzDdXz(KvKzDdXz& other, bool steal);
    virtual ~KvKzDdXz() = default;

    int Count() const { return static_cast<int>(records.size()); }
    // Replaces the records by count fresh ones (the old ones are freed).
    long MakeRoom(int count, int dim);
    // Appends other's records; with merge the joined ends become one record, their mean.
    long JoinWith(const KvKzDdXz& other, bool merge);
    // Row j of M holds a start index s and coefficients c(k): record j of the product is
    // sum c(k) record(s + k).
    KvKzDdXz operator*(KvJz& M) const;
    // New arrays owned by the caller (null when empty): the first three values of each record, and the
    // fourth (1 for three-value records).
    KvKzDXz* GetPoints() const;
    KvSxXz* GetWeights() const;

    std::vector<std::unique_ptr<KvDuanD>> records;
};
