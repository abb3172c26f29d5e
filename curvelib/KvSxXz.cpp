/*
 * Keeps doubles in one owned heap block that grows on demand, with a flag saying whether they
 * stand in ascending order. Adding and inserting make room through Reserve, then clear the flag if
 * the new value is below its predecessor. Lookups sort first when the flag is down, except the
 * two-argument Search, which scans instead. The tolerant ones share Bisect, which needs a first
 * value not above the sought one plus the tolerance, so they test values[0] beforehand.
 */
#include "curvelib/KvSxXz.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

KvSxXz::KvSxXz(int n, long& status)
{
    status = 0;
    if (n > 0) {
        values = new double[n]();
        count = capacity = n;
    }
}

KvSxXz::KvSxXz(const KvSxXz& other, long& status)
{
    status = 0;
    if (other.count > 0) {
        values = new double[other.count];
        std::memcpy(values, other.values, sizeof(double) * other.count);
        count = capacity = other.count;
        sorted = other.sorted;
    }
}

// Goes through a temporary that has the default grow step, so the assignment passes on that step
// and not the other's.
KvSxXz::KvSxXz(const KvSxXz& other)
    : KvJhSz()
{
    long status = 0;
    *this = KvSxXz(other, status);
}

KvSxXz& KvSxXz::operator=(const KvSxXz& other)
{
    if (this == &other)
        return *this;
    // The new block is allocated and filled before the old one goes, so a throwing new leaves this
    // array as it was.
    double* copy = other.count > 0 ? new double[other.count] : nullptr;
    if (copy)
        std::memcpy(copy, other.values, sizeof(double) * other.count);
    delete[] values;
    values = copy;
    count = capacity = other.count;
    growStep = other.growStep;
    sorted = other.sorted;
    return *this;
}

KvSxXz::~KvSxXz()
{
    delete[] values;
}

void KvSxXz::Release()
{
    delete[] values;
    values = nullptr;
    count = capacity = 0;
}

void KvSxXz::Reserve(int need)
{
    const int grown = GrownCapacity(need);
    if (grown == capacity)
        return;
    double* storage = new double[grown]();
    if (count > 0)
        std::memcpy(storage, values, sizeof(double) * count);
    delete[] values;
    values = storage;
    capacity = grown;
}

void KvSxXz::SetSize(int n)
{
    KV_CHECK_INDEX(n >= 0);
    if (n == count)
        return;
    if (n <= 0) {
        Release();
        return;
    }
    if (n > capacity) {
        double* storage = new double[n]();
        if (count > 0)
            std::memcpy(storage, values, sizeof(double) * count);
        delete[] values;
        values = storage;
        capacity = n;
    }
    count = n;
}

long KvSxXz::Add(double v)
{
    Reserve(count + 1);
    if (count > 0 && v < values[count - 1])
        sorted = false;
    values[count++] = v;
    return 0;
}

long KvSxXz::Insert(double v, int index)
{
    KV_CHECK_INDEX(index >= 0);
    // With 2 values and index 5 the need is 6: slots 2 to 4 are filled with 0 and v goes into slot
    // 5.
    const int need = std::max(index, count) + 1;
    Reserve(need);
    if (index < count)
        std::memmove(values + index + 1, values + index, sizeof(double) * (count - index));
    else
        std::fill(values + count, values + index, 0.0);
    values[index] = v;
    count = need;
    if (index > 0 && v < values[index - 1])
        sorted = false;
    return 0;
}

long KvSxXz::MakeRoom(int index, int n)
{
    KV_CHECK_INDEX(index >= 0 && n >= 0);
    const int need = std::max(count, index) + n;
    Reserve(need);
    if (index < count)
        std::memmove(values + index + n, values + index, sizeof(double) * (count - index));
    count = need;
    return 0;
}

void KvSxXz::Remove(int index)
{
    KV_CHECK_INDEX(index >= 0 && index < count);
    std::memmove(values + index, values + index + 1, sizeof(double) * (count - index - 1));
    --count;
}

long KvSxXz::Remove(int index, int n)
{
    if (n >= count) {
        Release();
        return 0;
    }
    KV_CHECK_INDEX(index >= 0 && n >= 0 && index + n <= count);
    std::memmove(values + index, values + index + n, sizeof(double) * (count - index - n));
    count -= n;
    return count;
}

void KvSxXz::RemoveAll()
{
    Release();
}

long KvSxXz::ReallocateToSize()
{
    if (count == capacity)
        return 0;
    if (count == 0) {
        Release();
        return 0;
    }
    double* storage = new double[count];
    std::memcpy(storage, values, sizeof(double) * count);
    delete[] values;
    values = storage;
    capacity = count;
    return 0;
}

long KvSxXz::Copy(const KvSxXz& src, int from, int n)
{
    KV_CHECK_INDEX(from >= 0 && n >= 0 && from + n <= src.count);
    if (n > 0) {
        Reserve(count + n);
        // src.values is read after Reserve, so an array appended to itself copies from its new
        // block, not from the freed one.
        std::memmove(values + count, src.values + from, sizeof(double) * n);
        count += n;
    }
    sorted = src.sorted;
    return 0;
}

namespace {

void insertionSort(double* a, int n)
{
    for (int i = 1; i < n; ++i) {
        const double v = a[i];
        int j = i - 1;
        while (j >= 0 && a[j] > v) {
            a[j + 1] = a[j];
            --j;
        }
        a[j + 1] = v;
    }
}

void shellSort(double* a, int n)
{
    // The gaps 1, 4, 13 and so on stay below n: 40 values start with 13, then integer division
    // gives 4 and 1. The pass with gap 1 is a plain insertion sort and settles the order.
    int h = 1;
    while (3 * h + 1 < n)
        h = 3 * h + 1;
    for (; h > 0; h /= 3) {
        for (int i = h; i < n; ++i) {
            const double v = a[i];
            int j = i;
            while (j >= h && a[j - h] > v) {
                a[j] = a[j - h];
                j -= h;
            }
            a[j] = v;
        }
    }
}

void siftDown(double* a, int root, int n)
{
    for (;;) {
        int child = 2 * root + 1;
        if (child >= n)
            return;
        if (child + 1 < n && a[child + 1] > a[child])
            ++child;
        if (!(a[child] > a[root]))
            return;
        std::swap(a[child], a[root]);
        root = child;
    }
}

void heapSort(double* a, int n)
{
    for (int i = n / 2 - 1; i >= 0; --i)
        siftDown(a, i, n);
    // The largest remaining value sits at the root; swapping it behind the shrinking heap fills
    // the array in ascending order from the back.
    for (int end = n - 1; end > 0; --end) {
        std::swap(a[0], a[end]);
        siftDown(a, 0, end);
    }
}

} // namespace

void KvSxXz::Sort()
{
    if (sorted)
        return;
    if (count <= 10)
        insertionSort(values, count);
    else if (count <= 40)
        shellSort(values, count);
    else
        heapSort(values, count);
    sorted = true;
}

// Narrows lo and hi so that values[lo] is at most v + tol and values[hi] is above it, where hi =
// count stands for the position past the end. Probing the last value first answers a v at or
// beyond the end at once. For {1, 2, 4, 8}, v = 4 and tol = 0 the probes are 3, 1 and 2, hi ends
// at 3 and the result is 2.
int KvSxXz::Bisect(double v, double tol) const
{
    int lo = 0;
    int hi = count;
    int probe = count - 1;
    for (;;) {
        int next;
        if (values[probe] - tol <= v) {
            lo = probe;
            next = (probe + hi) / 2;
            if (next <= probe)
                break;
        } else {
            hi = probe;
            next = (probe + lo) / 2;
            if (next <= lo)
                break;
        }
        probe = next;
    }
    return hi - 1;
}

long KvSxXz::AddSort(double v, double tol, int& index)
{
    if (count == 0) {
        Reserve(1);
        values[count++] = v;
        index = 0;
        return 0;
    }
    Sort();
    index = -1;
    if (values[0] - tol > v) {
        Insert(v, 0);
        index = 0;
        return 0;
    }
    const int i = Bisect(v, tol);
    if (std::fabs(v - values[i]) <= tol) {
        index = i;
        return 0;
    }
    // values[i] is below v - tol and the next value, if there is one, above v + tol, so slot i + 1
    // keeps the order and the flag.
    Insert(v, i + 1);
    index = i + 1;
    return 0;
}

bool KvSxXz::Search(double v, double tol, int& index) const
{
    index = -1;
    if (count == 0)
        return false;
    // Sorting reorders the array although the method is const, so positions taken from it earlier
    // may no longer hold.
    const_cast<KvSxXz*>(this)->Sort();
    if (values[0] - tol > v)
        return false;
    index = Bisect(v, tol);
    return std::fabs(v - values[index]) <= tol;
}

bool KvSxXz::Search(double v, double tol) const
{
    if (count == 0)
        return false;
    if (!sorted) {
        for (int k = 0; k < count; ++k) {
            if (std::fabs(v - values[k]) <= tol)
                return true;
        }
        return false;
    }
    if (values[0] - tol > v)
        return false;
    return std::fabs(v - values[Bisect(v, tol)]) <= tol;
}

// Halves the range until lo and hi are neighbours; an empty range returns lo at once. Among equal
// values the last one wins: {0, 0, 1, 2} with x = 0 over [0, 4) tries mid 2, then 1, and returns
// 1.
int KvSxXz::BinarySearch(double x, int lo, int hi) const
{
    const_cast<KvSxXz*>(this)->Sort();
    KV_CHECK_INDEX(lo >= 0 && hi <= count && lo <= hi);
    for (int mid = (lo + hi) / 2; mid != lo; mid = (lo + hi) / 2) {
        if (values[mid] <= x)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

double KvSxXz::Sum() const
{
    double sum = 0.0;
    for (int k = 0; k < count; ++k)
        sum += values[k];
    return sum;
}

KvSxXz& KvSxXz::Reverse()
{
    std::reverse(values, values + count);
    sorted = false;
    return *this;
}
