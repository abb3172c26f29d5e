#include "curvelib/KvDSz.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

constexpr long kNoStorage = 2;

Kv3D* allocate(int n)
{
    if (n < 0)
        return nullptr;
    return new (std::nothrow) Kv3D[n];
}

} // namespace

KvDSz::KvDSz(int n, long& status)
{
    status = Assign(nullptr, n);
}

KvDSz::KvDSz(const KvDSz& other, long& status)
{
    status = Assign(other.points, other.count);
}

KvDSz::KvDSz(unsigned char*& cursor, long& status)
{
    int32_t n = 0;
    std::memcpy(&n, cursor, sizeof n);
    cursor += sizeof n;
    status = Assign(nullptr, n);
    if (status != 0)
        return;
    for (int i = 0; i < n; ++i)
        points[i].Unpack(cursor);
}

KvDSz::KvDSz(const KvDSz& other)
    : KvJhSz()
{
    Assign(other.points, other.count);
}

KvDSz& KvDSz::operator=(const KvDSz& other)
{
    if (this != &other)
        Assign(other.points, other.count);
    return *this;
}

KvDSz::~KvDSz()
{
    delete[] points;
}

long KvDSz::Assign(const Kv3D* source, int n)
{
    if (n < 0)
        return kNoStorage;
    Kv3D* storage = nullptr;
    if (n > 0) {
        storage = allocate(n);
        if (!storage)
            return kNoStorage;
        if (source)
            std::copy(source, source + n, storage);
    }
    delete[] points;
    points = storage;
    count = capacity = n;
    return 0;
}

bool KvDSz::Reserve(int need, int grow)
{
    if (need <= capacity)
        return true;
    const int grown = capacity + std::max(need - capacity, grow);
    Kv3D* storage = allocate(grown);
    if (!storage)
        return false;
    std::copy(points, points + count, storage);
    delete[] points;
    points = storage;
    capacity = grown;
    return true;
}

long KvDSz::Add(const Kv3D& p)
{
    const Kv3D copy = p;
    if (!Reserve(count + 1, growStep > 0 ? growStep : 1))
        return kNoStorage;
    points[count++] = copy;
    return 0;
}

long KvDSz::Insert(Kv3D& p, int index)
{
    KV_CHECK_INDEX(index >= 0 && index <= count);
    const Kv3D copy = p;
    if (!Reserve(count + 1, growStep > 0 ? growStep : 1))
        return kNoStorage;
    std::copy_backward(points + index, points + count, points + count + 1);
    points[index] = copy;
    ++count;
    return 0;
}

long KvDSz::MakeRoom(int index, int n)
{
    KV_CHECK_INDEX(index >= 0 && index <= count && n >= 0);
    if (!Reserve(count + n, std::max(growStep, n)))
        return kNoStorage;
    std::copy_backward(points + index, points + count, points + count + n);
    count += n;
    return 0;
}

long KvDSz::Copy(const KvDSz& src, int from, int n)
{
    KV_CHECK_INDEX(from >= 0 && n >= 0 && from + n <= src.count);
    if (n <= 0)
        return 0;
    if (!Reserve(count + n, std::max(growStep, n)))
        return kNoStorage;
    std::copy(src.points + from, src.points + from + n, points + count);
    count += n;
    return 0;
}

void KvDSz::Remove(int index, int n)
{
    KV_CHECK_INDEX(index >= 0 && n >= 0 && index + n <= count);
    std::copy(points + index + n, points + count, points + index);
    count -= n;
}

void KvDSz::RemoveAll()
{
    delete[] points;
    points = nullptr;
    count = capacity = 0;
}

long KvDSz::setSize(int n)
{
    KV_CHECK_INDEX(n >= 0);
    if (n <= capacity) {
        count = n;
        return 0;
    }
    return Assign(nullptr, n);
}

void KvDSz::ReverseOrder()
{
    std::reverse(points, points + count);
}

long KvDSz::Pack(unsigned char*& cursor) const
{
    const int32_t n = count;
    std::memcpy(cursor, &n, sizeof n);
    cursor += sizeof n;
    for (int i = 0; i < count; ++i)
        points[i].Pack(cursor);
    return 0;
}

long KvDSz::ReallocateToSize()
{
    if (count == capacity)
        return 0;
    if (count == 0) {
        RemoveAll();
        return 0;
    }
    return Assign(points, count);
}
