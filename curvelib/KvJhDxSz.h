#pragma once

#include "curvelib/KvJhSz.h"

// Owning array of library objects (paths are lists of curves, regions lists of paths). The array owns
// every non-null object in its first count slots: the destructor and Purge delete them; Remove,
// RemoveAll and Copy never delete.
class KvJhDxSz : public KvJhSz {
public:
    KvJhDxSz() = default;
    // n empty slots allocated (none for 0), count 0.
    explicit KvJhDxSz(int n);
    KvJhDxSz(const KvJhDxSz&) = delete;
    KvJhDxSz& operator=(const KvJhDxSz&) = delete;
    ~KvJhDxSz() override;

    // Deletes every object and releases the storage.
    virtual void Purge();
    // Appends and takes ownership; 0.
    virtual long Add(KvJhDx* object);
    // index < 0: -1 and nothing changes. Otherwise opens a slot at index (skipped slots null) and
    // takes ownership; 0.
    virtual long Insert(KvJhDx* object, int index);
    virtual long ReallocateToSize();

    // The object at index, or null outside [0, count).
    KvJhDx* operator[](int index) const { return index < 0 || index >= count ? nullptr : objects[index]; }
    // The opened slots still hold the moved pointers; the caller overwrites all of them.
    long MakeRoom(int index, int n);
    // Drops the slot without deleting its object; the new count.
    int Remove(int index);
    // As KvSxXz::Remove(int, int), deleting nothing.
    long Remove(int index, int n);
    // Deletes the object at index (index < count) and leaves a null slot; the count stays.
    void DeleteObject(int index);
    // Releases the slots without deleting the objects.
    void RemoveAll();
    // Appends src's pointers [from, from + n): the same objects, whose owner the caller settles.
    long Copy(const KvJhDxSz& src, int from, int n);
    void Reverse();

    KvJhDx** objects = nullptr;

protected:
    void Reserve(int need);
    void Release();
};
