#include "curvelib/KvCZSz.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

namespace {

constexpr double kSnap = 1e-9;

bool validDegree(int degree)
{
    return degree >= 1 && degree <= KvCZSz::kMaxDegree;
}

} // namespace

KvCZSz::KvCZSz(int d, int n, long& status)
    : KvSxXz(n, status)
{
    if (status != 0)
        return;
    if (n > kMaxKnots || !validDegree(d)) {
        Empty();
        status = 2102;
        return;
    }
    degree = d;
}

KvCZSz::KvCZSz(const KvSxXz& knots, int d, long& status)
{
    status = 0;
    const int n = knots.count;
    if (n < 2 || n > kMaxKnots || !validDegree(d)) {
        status = 2102;
        return;
    }
    Copy(knots, 0, n - 1);
    sorted = false;
    degree = d;
    period = knots.values[n - 1] - knots.values[0];
    spanHint = n - 2;
}

KvCZSz::KvCZSz(const KvCZSz& other, long& status)
    : KvSxXz(other, status)
    , degree(other.degree)
    , spanHint(other.spanHint)
    , period(other.period)
{
}

KvCZSz::KvCZSz(const KvCZSz& other)
    : KvSxXz(other)
    , degree(other.degree)
    , spanHint(other.spanHint)
    , period(other.period)
{
}

KvCZSz::KvCZSz(unsigned char*& cursor, long& status)
{
    int32_t n = 0;
    int32_t d = 0;
    double p = 0;
    std::memcpy(&n, cursor, 4);
    std::memcpy(&d, cursor + 4, 4);
    std::memcpy(&p, cursor + 8, 8);
    cursor += 16;
    if (n < 0 || n > kMaxKnots || !validDegree(d)) {
        status = 2102;
        return;
    }
    status = 0;
    SetSize(n);
    if (n > 0)
        std::memcpy(values, cursor, sizeof(double) * size_t(n));
    cursor += sizeof(double) * size_t(n);
    degree = d;
    period = p;
    spanHint = n - 1;
}

template <typename Visit>
long KvCZSz::ForEachRun(Visit visit) const
{
    for (int i = 0; i < count;) {
        const double value = values[i];
        int m = 1;
        while (i + m < count && std::fabs(values[i + m] - value) <= kSnap)
            ++m;
        if (m > degree && i + m - 1 > degree)
            return -1;
        const long status = visit(value, m, i == 0);
        if (status != 0)
            return status;
        i += m;
    }
    return 0;
}

long KvCZSz::FillRuns(const KvCZSz& src, const std::function<int(int, bool)>& copies)
{
    const long status = src.ForEachRun([&](double value, int m, bool first) -> long {
        const int n = copies(m, first);
        if (count + n > kMaxKnots)
            return 2101;
        for (int c = 0; c < n; ++c)
            Add(value);
        return 0;
    });
    if (status != 0) {
        Empty();
        return status;
    }
    period = src.period;
    spanHint = count - 1;
    return 0;
}

KvCZSz::KvCZSz(const KvCZSz& src, int newDegree, long& status)
{
    status = FillRuns(src, [&](int m, bool) { return std::max(1, newDegree + m - src.degree); });
    if (status == 0)
        degree = newDegree;
}

KvCZSz::KvCZSz(const KvCZSz& src, BEZTYPE, long& status)
{
    status = FillRuns(src, [&](int, bool first) { return first ? src.degree + 1 : src.degree; });
    if (status == 0)
        degree = src.degree;
}

KvCZSz::KvCZSz(KvCZSz* src, double a, double b, int d, long& status)
{
    if (!validDegree(d)) {
        status = 2100;
        return;
    }
    degree = d;
    period = b - a;
    for (int c = 0; c <= d; ++c)
        Add(a);
    int sa = 0;
    int sb = 0;
    status = src->FindSpan(a, sa);
    if (status == 0)
        status = src->FindSpan(b, sb);
    if (status == 0) {
        ++sa;
        for (int guard = 0; guard < src->count && std::fabs(src->Knot(sb) - b) <= kSnap; ++guard)
            --sb;
        for (int i = sa; i <= sb && status == 0; ++i) {
            if (count >= kMaxKnots)
                status = 2101;
            else
                Add(src->Knot(i));
        }
    }
    if (status == 0)
        status = Sanitize();
    if (status != 0)
        Empty();
}

KvCZSz& KvCZSz::operator=(const KvCZSz& other)
{
    KvSxXz::operator=(other);
    degree = other.degree;
    spanHint = other.spanHint;
    period = other.period;
    return *this;
}

void KvCZSz::Empty()
{
    RemoveAll();
    spanHint = 0;
}

double KvCZSz::Knot(int i) const
{
    int index = i;
    const int wraps = Mod(index);
    return values[index] + wraps * period;
}

bool KvCZSz::ClampedStart() const
{
    return degree < count && values[degree] == values[0];
}

double KvCZSz::loop() const
{
    return ClampedStart() ? 0.0 : period;
}

void KvCZSz::GetDomainInterval(double& start, double& end) const
{
    start = Knot(0);
    end = start + period;
}

void KvCZSz::SetInterval(double& start, double& end, double& periodOut) const
{
    start = values[0];
    end = start + period;
    periodOut = ClampedStart() ? 0.0 : period;
}

long KvCZSz::FindSpan(double t, int& span) const
{
    if (count == 0)
        return 2102;
    int wraps = 0;
    if (loop() != 0.0) {
        const double first = values[0];
        while (t > first + period) {
            t -= period;
            if (++wraps > 8)
                return -1;
        }
        while (t < first) {
            t += period;
            if (--wraps < -8)
                return -1;
        }
    }
    int found;
    const int hint = std::clamp(spanHint, 0, count - 1);
    const auto fits = [&](int i) { return values[i] <= t && (i + 1 == count || values[i + 1] > t); };
    if (fits(hint))
        found = hint;
    else if (hint + 1 < count && fits(hint + 1))
        found = hint + 1;
    else if (hint + 2 < count && fits(hint + 2))
        found = hint + 2;
    else
        found = BinarySearch(t, 0, count);
    if (!(values[0] <= t)) {
        found = 0;
        while (found + 1 < count && values[found + 1] == values[0])
            ++found;
    }
    const_cast<KvCZSz*>(this)->spanHint = found;
    span = found + wraps * count;
    return 0;
}

long KvCZSz::EvaluateBasis(int span, double t, double* N, double* dN, double* d2N) const
{
    if (!validDegree(degree))
        return 2102;
    const int p = degree;
    double ndu[kMaxDegree + 1][kMaxDegree + 1];
    double left[kMaxDegree + 1];
    double right[kMaxDegree + 1];
    const auto quotient = [](double a, double b) { return b == 0.0 ? 0.0 : a / b; };
    ndu[0][0] = 1.0;
    for (int j = 1; j <= p; ++j) {
        left[j] = t - Knot(span + 1 - j);
        right[j] = Knot(span + j) - t;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            ndu[j][r] = right[r + 1] + left[j - r];
            const double temp = quotient(ndu[r][j - 1], ndu[j][r]);
            ndu[r][j] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        ndu[j][j] = saved;
    }
    if (N) {
        for (int j = 0; j <= p; ++j)
            N[j] = ndu[j][p];
    }
    if (!dN && !d2N)
        return 0;
    // Derivatives from the lower-degree values of the triangle.
    double a[2][kMaxDegree + 1];
    double ders[3][kMaxDegree + 1] = {};
    for (int r = 0; r <= p; ++r) {
        int s1 = 0;
        int s2 = 1;
        a[0][0] = 1.0;
        for (int k = 1; k <= 2; ++k) {
            double d = 0.0;
            const int rk = r - k;
            const int pk = p - k;
            if (pk < 0)
                break;
            if (r >= k) {
                a[s2][0] = quotient(a[s1][0], ndu[pk + 1][rk]);
                d = a[s2][0] * ndu[rk][pk];
            }
            const int j1 = rk >= -1 ? 1 : -rk;
            const int j2 = r - 1 <= pk ? k - 1 : p - r;
            for (int j = j1; j <= j2; ++j) {
                a[s2][j] = quotient(a[s1][j] - a[s1][j - 1], ndu[pk + 1][rk + j]);
                d += a[s2][j] * ndu[rk + j][pk];
            }
            if (r <= pk) {
                a[s2][k] = quotient(-a[s1][k - 1], ndu[pk + 1][r]);
                d += a[s2][k] * ndu[r][pk];
            }
            ders[k][r] = d;
            std::swap(s1, s2);
        }
    }
    for (int j = 0; j <= p; ++j) {
        if (dN)
            dN[j] = ders[1][j] * p;
        if (d2N)
            d2N[j] = ders[2][j] * p * (p - 1);
    }
    return 0;
}

long KvCZSz::EvaluateBasis(double t, double* N) const
{
    int span = 0;
    const long status = FindSpan(t, span);
    if (status != 0)
        return status;
    return EvaluateBasis(span, t, N, nullptr, nullptr);
}

long KvCZSz::GetKnot(double& t, int& first, int& last, int& multiplicity) const
{
    int s = 0;
    const long status = FindSpan(t, s);
    if (status != 0)
        return status;
    bool snapped = false;
    if (std::fabs(t - Knot(s)) <= kSnap) {
        t = Knot(s);
        snapped = true;
    } else if (std::fabs(t - Knot(s + 1)) <= kSnap) {
        t = Knot(s + 1);
        ++s;
        snapped = true;
    }
    if (!snapped) {
        first = s;
        last = s + 1;
        multiplicity = 0;
        return 0;
    }
    // A run is never longer than the vector: that bounds the walks of a vector without a period.
    first = s;
    while (s - first < count && std::fabs(Knot(first - 1) - t) <= kSnap)
        --first;
    last = s;
    while (last - s < count && std::fabs(Knot(last + 1) - t) <= kSnap)
        ++last;
    multiplicity = last - first + 1;
    return 0;
}

long KvCZSz::InsertKnot(double& t, int continuity, int& index, int& added)
{
    int first = 0;
    int last = 0;
    int multiplicity = 0;
    const long status = GetKnot(t, first, last, multiplicity);
    if (status != 0)
        return status;
    const int n = degree - continuity - multiplicity;
    if (n < 1) {
        added = 0;
        index = first;
        return 0;
    }
    index = last;
    if (count + n > kMaxKnots) {
        added = 0;
        return 2101;
    }
    added = n;
    // A position past the stored knots lies in a later period: stored there as its knot in the domain.
    int position = last;
    double value = t;
    if (position < 0 || position > count) {
        const int wraps = Mod(position);
        value -= wraps * period;
    }
    return Insert(value, position, n);
}

long KvCZSz::Insert(double value, int index, int n)
{
    if (n < 0)
        return 2102;
    if (count + n > kMaxKnots)
        return 2101;
    KV_CHECK_INDEX(index >= 0 && index <= count);
    MakeRoom(index, n);
    for (int i = 0; i < n; ++i)
        values[index + i] = value;
    return 0;
}

long KvCZSz::Remove(int index, int n)
{
    if (count == 0 || n <= 0)
        return count;
    if (n >= count) {
        Empty();
        spanHint = -1;
        return 0;
    }
    Mod(index);
    const int tail = std::min(n, count - index);
    KvSxXz::Remove(index, tail);
    if (n > tail)
        KvSxXz::Remove(0, n - tail);
    spanHint = count - 1;
    return count;
}

long KvCZSz::Set(int i, double value)
{
    if (i == count) {
        period = value - values[0];
        return 0;
    }
    (*this)[i] = value;
    return 0;
}

long KvCZSz::AddAsLast(double value)
{
    if (count == 0) {
        Add(value);
        return 0;
    }
    const double first = values[0];
    if (value - first < period)
        return 2102;
    if (count >= kMaxKnots)
        return 2101;
    Add(first + period);
    period = value - first;
    return 0;
}

long KvCZSz::Reverse()
{
    const int n = count;
    if (n == 0)
        return 0;
    const double e = Knot(degree + n);
    std::unique_ptr<double[]> reversed(new double[size_t(n)]);
    for (int i = 0; i < n; ++i)
        reversed[size_t(i)] = e - Knot(degree + n - i);
    std::copy(reversed.get(), reversed.get() + n, values);
    return 0;
}

long KvCZSz::StartAt(int k)
{
    if (k == 0 || count == 0)
        return 0;
    std::unique_ptr<double[]> rotated(new double[size_t(count)]);
    for (int i = 0; i < count; ++i)
        rotated[size_t(i)] = Knot(k + i);
    std::copy(rotated.get(), rotated.get() + count, values);
    return 0;
}

long KvCZSz::StartAt(double x)
{
    if (count == 0)
        return 0;
    const double shift = x - values[0];
    for (int i = 0; i < count; ++i)
        values[i] += shift;
    return 0;
}

long KvCZSz::Normalized()
{
    if (count == 0)
        return 0;
    const double first = values[0];
    for (int i = 0; i < count; ++i)
        values[i] = (values[i] - first) / period;
    period = 1.0;
    return 0;
}

long KvCZSz::Stretch(double a, double b)
{
    if (std::fabs(period) <= 1e-15 || std::fabs(b - a) <= 1e-15)
        return -1;
    if (count > 0) {
        const double first = values[0];
        const double scale = (b - a) / period;
        for (int i = 0; i < count; ++i)
            values[i] = a + (values[i] - first) * scale;
    }
    period = b - a;
    return 0;
}

long KvCZSz::PullToInterval(double& t, int& shift) const
{
    const double first = values[0];
    int wraps = 0;
    double x = t;
    while (x > first + period) {
        x -= period;
        if (++wraps > 8)
            return -1;
    }
    while (x < first) {
        x += period;
        if (--wraps < -8)
            return -1;
    }
    t = x;
    shift = wraps * count;
    return 0;
}

long KvCZSz::Breaks(double t0, double t1, int continuity, KvSxXz*& list) const
{
    list = new KvSxXz;
    const int threshold = degree - continuity;
    if (t0 > Knot(degree))
        list->Add(t0);
    double runValue = 0.0;
    int runLength = 0;
    for (int i = 1; i <= count; ++i) {
        const double k = Knot(i);
        if (k < t0)
            continue;
        if (k > t1)
            break;
        if (runLength > 0 && k == runValue) {
            ++runLength;
            continue;
        }
        if (runLength > threshold)
            list->Add(runValue);
        runValue = k;
        runLength = 1;
    }
    if (Knot(degree) + period < t1)
        list->Add(t1);
    return 0;
}

long KvCZSz::Sanitize()
{
    if (!validDegree(degree) || !(period >= 1e-9) || count < std::min(degree, 3))
        return 2102;
    for (int i = 0; i < count;) {
        const double value = values[i];
        int m = 1;
        while (i + m < count && std::fabs(values[i + m] - value) <= kSnap) {
            values[i + m] = value;
            ++m;
        }
        if (m > degree + 1)
            return 2102;
        if (i > 0 && value < values[i - 1])
            return 2102;
        i += m;
    }
    if (count > kMaxKnots || values[count - 1] + 1e-9 > values[0] + period)
        return 2102;
    spanHint = count - 1;
    return 0;
}

KvSxXz* KvCZSz::GetAllKnots() const
{
    auto* all = new KvSxXz;
    if (count > 0)
        all->Copy(*this, 0, count);
    all->sorted = false;
    if (count == 0)
        return all;
    if (period == 0.0) {
        for (int c = 0; c <= degree; ++c)
            all->Add(values[0]);
    } else if (ClampedStart()) {
        for (int c = 0; c <= degree; ++c)
            all->Add(values[0] + period);
    }
    return all;
}

int KvCZSz::GetKnots(int multiplicity, KvSxXz& list) const
{
    if (multiplicity > degree + 1)
        return 0;
    for (int i = 0; i < count;) {
        const double value = values[i];
        int m = 1;
        while (i + m < count && std::fabs(values[i + m] - value) <= kSnap)
            ++m;
        if (m == multiplicity)
            list.Add(value);
        i += m;
    }
    if (count > 0 && multiplicity == degree + 1 && (ClampedStart() || period == 0.0))
        list.Add(values[0] + period);
    return list.count;
}

long KvCZSz::Elevate()
{
    if (count == 0)
        return -1;
    KvSxXz raised;
    for (int i = 0; i < count; ++i) {
        raised.Add(values[i]);
        if (i + 1 == count || values[i + 1] != values[i])
            raised.Add(values[i]);
    }
    const double p = period;
    const int d = degree;
    const int step = growStep;
    KvSxXz::operator=(raised);
    growStep = step;
    sorted = false;
    period = p;
    degree = d + 1;
    spanHint = count - 1;
    return 0;
}

long KvCZSz::JoinWith(const KvCZSz& other, bool skipFirst)
{
    const int from = skipFirst ? 1 : 0;
    const int n = other.count - from;
    if (n > 0) {
        if (count + n > kMaxKnots)
            return 2101;
        Copy(other, from, n);
        sorted = false;
    }
    period += other.period;
    return 0;
}

long KvCZSz::Pack(unsigned char*& cursor) const
{
    const int32_t n = count;
    const int32_t d = degree;
    std::memcpy(cursor, &n, 4);
    std::memcpy(cursor + 4, &d, 4);
    std::memcpy(cursor + 8, &period, 8);
    cursor += 16;
    if (count > 0)
        std::memcpy(cursor, values, sizeof(double) * size_t(count));
    cursor += sizeof(double) * size_t(count);
    return 0;
}
