#include "curvelib/KvJhDxSz.h"

#include <algorithm>
#include <cstring>

KvJhDxSz::KvJhDxSz(int n)
{
    KV_CHECK_INDEX(n >= 0);
    if (n > 0) {
        objects = new KvJhDx*[n]();
        capacity = n;
    }
}

KvJhDxSz::~KvJhDxSz()
{
    for (int i = 0; i < count; ++i)
        delete objects[i];
    delete[] objects;
}

void KvJhDxSz::Release()
{
    delete[] objects;
    objects = nullptr;
    count = capacity = 0;
}

void KvJhDxSz::Reserve(int need)
{
    const int grown = GrownCapacity(need);
    if (grown == capacity)
        return;
    KvJhDx** storage = new KvJhDx*[grown]();
    if (count > 0)
        std::memcpy(storage, objects, sizeof(KvJhDx*) * count);
    delete[] objects;
    objects = storage;
    capacity = grown;
}

void KvJhDxSz::Purge()
{
    for (int i = 0; i < count; ++i)
        delete objects[i];
    Release();
}

long KvJhDxSz::Add(KvJhDx* object)
{
    Reserve(count + 1);
    objects[count++] = object;
    return 0;
}

long KvJhDxSz::Insert(KvJhDx* object, int index)
{
    if (index < 0)
        return -1;
    const int need = std::max(index, count) + 1;
    Reserve(need);
    if (index < count)
        std::memmove(objects + index + 1, objects + index, sizeof(KvJhDx*) * (count - index));
    else
        std::fill(objects + count, objects + index, nullptr);
    objects[index] = object;
    count = need;
    return 0;
}

long KvJhDxSz::ReallocateToSize()
{
    if (count == capacity)
        return 0;
    if (count == 0) {
        Release();
        return 0;
    }
    KvJhDx** storage = new KvJhDx*[count];
    std::memcpy(storage, objects, sizeof(KvJhDx*) * count);
    delete[] objects;
    objects = storage;
    capacity = count;
    return 0;
}

long KvJhDxSz::MakeRoom(int index, int n)
{
    KV_CHECK_INDEX(index >= 0 && n >= 0);
    const int need = std::max(count, index) + n;
    Reserve(need);
    if (index < count)
        std::memmove(objects + index + n, objects + index, sizeof(KvJhDx*) * (count - index));
    count = need;
    return 0;
}

int KvJhDxSz::Remove(int index)
{
    KV_CHECK_INDEX(index >= 0 && index < count);
    std::memmove(objects + index, objects + index + 1, sizeof(KvJhDx*) * (count - index - 1));
    return --count;
}

long KvJhDxSz::Remove(int index, int n)
{
    if (n >= count) {
        Release();
        return 0;
    }
    KV_CHECK_INDEX(index >= 0 && n >= 0 && index + n <= count);
    std::memmove(objects + index, objects + index + n, sizeof(KvJhDx*) * (count - index - n));
    count -= n;
    return count;
}

void KvJhDxSz::DeleteObject(int index)
{
    KV_CHECK_INDEX(index >= 0);
    if (index < count) {
        delete objects[index];
        objects[index] = nullptr;
    }
}

void KvJhDxSz::RemoveAll()
{
    Release();
}

long KvJhDxSz::Copy(const KvJhDxSz& src, int from, int n)
{
    KV_CHECK_INDEX(from >= 0 && n >= 0 && from + n <= src.count);
    if (n > 0) {
        Reserve(count + n);
        std::memmove(objects + count, src.objects + from, sizeof(KvJhDx*) * n);
        count += n;
    }
    return 0;
}

void KvJhDxSz::Reverse()
{
    std::reverse(objects, objects + count);
}
