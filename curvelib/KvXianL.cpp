#include "curvelib/KvXianL.h"

#include <cmath>

KvXianL::KvXianL(int n, double v)
{
    KV_CHECK_INDEX(n >= 0);
    if (n > 0) {
        values = new double[n];
        count = capacity = n;
        for (int i = 0; i < n; ++i)
            values[i] = v;
    }
}

KvXianL::KvXianL(const KvSxXz& source)
{
    if (source.count > 0)
        Copy(source, 0, source.count);
}

KvXianL::KvXianL(const KvXianL& other)
    : KvSxXz(other)
{
}

KvXianL& KvXianL::operator=(const KvXianL& other)
{
    KvSxXz::operator=(other);
    return *this;
}

KvXianL& KvXianL::operator=(double x)
{
    for (int i = 0; i < count; ++i)
        values[i] = x;
    return *this;
}

double KvXianL::Magnitude() const
{
    return std::sqrt(*this * *this);
}

double KvXianL::MagnitudeNormalize()
{
    const double m = Magnitude();
    if (m > 1e-6)
        *this /= m;
    return m;
}

KvXianL& KvXianL::Normalized()
{
    MagnitudeNormalize();
    return *this;
}

KvXianL KvXianL::Normalize() const
{
    KvXianL copy(*this);
    copy.Normalized();
    return copy;
}

double KvXianL::operator*(const KvXianL& b) const
{
    KV_CHECK_INDEX(b.count >= count);
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += values[i] * b.values[i];
    return sum;
}

KvXianL& KvXianL::operator+=(const KvXianL& b)
{
    KV_CHECK_INDEX(b.count >= count);
    for (int i = 0; i < count; ++i)
        values[i] += b.values[i];
    return *this;
}

KvXianL& KvXianL::operator-=(const KvXianL& b)
{
    KV_CHECK_INDEX(b.count >= count);
    for (int i = 0; i < count; ++i)
        values[i] -= b.values[i];
    return *this;
}

KvXianL& KvXianL::operator*=(double s)
{
    for (int i = 0; i < count; ++i)
        values[i] *= s;
    return *this;
}

KvXianL& KvXianL::operator/=(double s)
{
    for (int i = 0; i < count; ++i)
        values[i] /= s;
    return *this;
}

bool KvXianL::operator==(const KvXianL& b) const
{
    if (count != b.count)
        return false;
    for (int i = 0; i < count; ++i) {
        if (values[i] != b.values[i])
            return false;
    }
    return true;
}

KvXianL KvXianL::ProjectTo(const KvXianL& d) const
{
    KvXianL n = d.Normalize();
    const double along = *this * n;
    n *= along;
    return n;
}

void KvXianL::TakeValues(const KvSxXz& list)
{
    const bool wasSorted = sorted;
    KvSxXz::operator=(list);
    sorted = wasSorted;
}

void KvXianL::LinearUniform(int n)
{
    KV_CHECK_INDEX(n >= 0);
    SetSize(n);
    if (n == 1) {
        values[0] = 0.0;
        return;
    }
    for (int i = 0; i < n; ++i)
        values[i] = double(i) / (n - 1);
}

void KvXianL::Subset(int n, KvXianL& out) const
{
    out.RemoveAll();
    if (count < n) {
        if (count > 0)
            out.Copy(*this, 0, count);
        return;
    }
    if (n <= 1) {
        if (n == 1)
            out.Add(values[0]);
        return;
    }
    const double step = double(count - 1) / (n - 1);
    for (int i = 0; i < n; ++i) {
        const double a = i * step;
        int k = int(a);
        if (k >= count - 1)
            k = count - 2;
        out.Add(values[k] + (values[k + 1] - values[k]) * (a - k));
    }
}

void KvXianL::RefineSubset(KvXianL& list) const
{
    const int m = list.count;
    if (m == 0)
        return;
    KvSxXz refined;
    for (int i = 0; i + 1 < m; ++i) {
        const double a = list.values[i];
        const double b = list.values[i + 1];
        refined.Add(a);
        const double middle = (a + b) / 2;
        double best = 1e30;
        int chosen = -1;
        for (int k = 0; k < count; ++k) {
            const double d = values[k];
            if (a < d && d < b && std::fabs(d - middle) < best) {
                best = std::fabs(d - middle);
                chosen = k;
            }
        }
        if (chosen >= 0)
            refined.Add(values[chosen]);
    }
    refined.Add(list.values[m - 1]);
    list.TakeValues(refined);
}

KvXianL& KvXianL::Insert(const KvXianL& b)
{
    if (count == 0)
        return *this;
    KvSxXz merged;
    for (int i = 0; i + 1 < count; ++i) {
        merged.Add(values[i]);
        for (int k = 0; k < b.count; ++k) {
            if (values[i] < b.values[k] && b.values[k] < values[i + 1])
                merged.Add(b.values[k]);
        }
    }
    merged.Add(values[count - 1]);
    TakeValues(merged);
    return *this;
}

KvXianL& KvXianL::unite(const KvXianL& b, double tol)
{
    if (b.count <= 2 || count == 0)
        return *this;
    KvSxXz merged;
    int j = 0;
    for (int i = 0; i + 1 < count; ++i) {
        const double s = values[i];
        merged.Add(s);
        if (values[i + 1] - s < tol)
            continue;
        for (int k = j; k < b.count; ++k) {
            const double x = b.values[k];
            const double e = values[i + 1];
            if (x < s || x > e)
                continue;
            j = k + 1;
            if (x - s < e - x) {
                if (x - s > tol)
                    merged.Add(x);
                else if (merged.count > 1)
                    merged.values[merged.count - 1] = (x + s) / 2;
            } else {
                if (e - x > tol)
                    merged.Add(x);
                else if (i + 1 < count - 1)
                    values[i + 1] = (e + x) / 2;
            }
        }
    }
    merged.Add(values[count - 1]);
    TakeValues(merged);
    return *this;
}

KvXianL& KvXianL::ShiftLeftFrom(int from, int k)
{
    const int first = from - 1;
    if (k <= 0 || first < 0 || first + k > count)
        return *this;
    for (int i = first; i + k < count; ++i)
        values[i] = values[i + k];
    count -= k;
    return *this;
}

int KvXianL::FindSmallestComponent(int from) const
{
    int smallest = from;
    for (int i = from + 1; i < count; ++i) {
        if (values[i] < values[smallest])
            smallest = i;
    }
    return smallest;
}
