#pragma once

#include <list>

class KvOcxObject;

// The engine objects in creation order; owns them.
class KvOcxObjectObjectAlloc {
public:
    KvOcxObjectObjectAlloc() = default;
    // Deletes every engine object (FreeAllObject).
    virtual ~KvOcxObjectObjectAlloc();
    KvOcxObjectObjectAlloc(const KvOcxObjectObjectAlloc&) = delete;
    KvOcxObjectObjectAlloc& operator=(const KvOcxObjectObjectAlloc&) = delete;

    // A new engine object at the end of the list.
    KvOcxObject* AllocObject();
    // Deletes the object and takes it out of the list; false, deleting nothing, for a pointer the
    // list does not hold.
    bool FreeObject(KvOcxObject* object);
    // Deletes every engine object in list order and empties the list.
    void FreeAllObject();

    const std::list<KvOcxObject*>& objects() const { return m_objects; }
    int count() const { return m_count; }

private:
    std::list<KvOcxObject*> m_objects;
    int m_count = 0;
};
