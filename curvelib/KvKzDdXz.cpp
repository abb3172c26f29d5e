/*
 * Holds spline control points as separately owned records of doubles, so that points and weights
 * can be joined, averaged and combined linearly in one pass. Points and weights come in through
 * the constructor and go out again as new arrays through GetPoints and GetWeights. No step
 * multiplies or divides by the weight: coordinates are kept as given.
 */
#include "curvelib/KvKzDdXz.h"
#include "curvelib/KvJz.h"
#include "curvelib/KvKzDXz.h"
#include "curvelib/KvSxXz.h"

namespace {

// Picks the record type by length. Copies are made through this too, so a copied record of length
// 3 or 4 gets the matching type again.
std::unique_ptr<KvDuanD> Record(int length)
{
    if (length == 3)
        return std::make_unique<Kv3DD>();
    if (length == 4)
        return std::make_unique<Kv4DD>();
    return std::make_unique<KvDuanD>(length);
}

} // namespace

KvDuanD::KvDuanD(int n)
    : values(static_cast<size_t>(n > 0 ? n : 0), 0.0)
    , length(n > 0 ? n : 0)
{
}

KvDuanD::KvDuanD(const KvDuanD& other) = default;

KvKzDdXz::KvKzDdXz(const KvKzDXz& points, const KvSxXz* weights)
{
    for (int i = 0; i < points.count; ++i) {
        auto record = Record(weights ? 4 : 3);
        const Kv3D& p = points[i];
        record->values[0] = p.x;
        record->values[1] = p.y;
        record->values[2] = p.z;
        // A weight list shorter than the points is filled up with 1.
        if (weights)
            record->values[3] = i < weights->count ? weights->values[i] : 1.0;
        records.push_back(std::move(record));
    }
}

KvKzDdXz::KvKzDdXz(int count, int dim)
{
    MakeRoom(count, dim);
}

KvKzDdXz::KvKzDdXz(const KvKzDdXz& other)
{
    *this = other;
}

KvKzDdXz& KvKzDdXz::operator=(const KvKzDdXz& other)
{
    if (this == &other)
        return *this;
    records.clear();
    for (const auto& r : other.records) {
        auto copy = Record(r->length);
        copy->values = r->values;
        records.push_back(std::move(copy));
    }
    return *this;
}

KvKzDdXz::KvKzDdXz(KvKzDdXz& other, bool steal)
{
    // The records here are still empty, so the swap leaves other empty and copies no record.
    if (steal)
        records.swap(other.records);
    else
        *this = other;
}

long KvKzDdXz::MakeRoom(int count, int dim)
{
    // The old records go: a replaced array is never left behind.
    records.clear();
    // Any dim other than 3 gives records of length 4.
    for (int i = 0; i < count; ++i)
        records.push_back(Record(dim == 3 ? 3 : 4));
    return 0;
}

long KvKzDdXz::JoinWith(const KvKzDdXz& other, bool merge)
{
    size_t from = 0;
    // Merging needs a record on both sides; otherwise all of other's records are appended. Joining
    // 4 and 3 records with merge gives 6, and ends (0, 0, 0) and (2, 4, 0) become (1, 2, 0).
    if (merge && !records.empty() && !other.records.empty()) {
        KvDuanD& last = *records.back();
        const KvDuanD& first = *other.records.front();
        for (int k = 0; k < last.length && k < first.length; ++k)
            last.values[k] = (last.values[k] + first.values[k]) * 0.5;
        from = 1;
    }
    for (size_t i = from; i < other.records.size(); ++i) {
        auto copy = Record(other.records[i]->length);
        copy->values = other.records[i]->values;
        records.push_back(std::move(copy));
    }
    return 0;
}

KvKzDdXz KvKzDdXz::operator*(KvJz& M) const
{
    KvKzDdXz product;
    // The first record sets the length for the whole product.
    const int length = records.empty() ? 3 : records.front()->length;
    for (int j = 0; j < M.rows; ++j) {
        auto record = Record(length);
        // Column 0 is a position, not a coefficient: a row (2, 0.25, 0.75) gives 0.25 record(2) +
        // 0.75 record(3). This keeps M narrow when each result depends on a few neighbours.
        const int s = static_cast<int>(M(j, 0));
        for (int k = 0; k + 1 < M.cols; ++k) {
            const int index = s + k;
            // Coefficients that point outside the records add nothing, and the others are not
            // rescaled.
            if (index < 0 || index >= Count())
                continue;
            for (int v = 0; v < length && v < records[index]->length; ++v)
                record->values[v] += M(j, k + 1) * records[index]->values[v];
        }
        product.records.push_back(std::move(record));
    }
    return product;
}

KvKzDXz* KvKzDdXz::GetPoints() const
{
    if (records.empty())
        return nullptr;
    long status = 0;
    auto* points = new KvKzDXz(Count(), status);
    for (int i = 0; i < Count(); ++i) {
        const auto& v = records[i]->values;
        (*points)[i] = Kv3D(v.size() > 0 ? v[0] : 0, v.size() > 1 ? v[1] : 0, v.size() > 2 ? v[2] : 0);
    }
    return points;
}

KvSxXz* KvKzDdXz::GetWeights() const
{
    if (records.empty())
        return nullptr;
    long status = 0;
    auto* weights = new KvSxXz(Count(), status);
    for (int i = 0; i < Count(); ++i)
        weights->values[i] = records[i]->length >= 4 ? records[i]->values[3] : 1.0;
    return weights;
}
