#pragma once

#include "kit/db/OdDbStub.h"

#include <cstddef>
#include <vector>

// The handle table of a database: stubs found by their handle. An open-addressing hash table of stub
// pointers (the key is read from the stub), so that one entry costs one pointer.
class OdDbHandleMap {
public:
    OdDbStub* find(OdUInt64 handle) const;
    // Adds a stub whose handle is not in the table yet.
    void insert(OdDbStub* stub);
    // Removes the stub of the handle; false when there is none.
    bool erase(OdUInt64 handle);
    std::size_t size() const { return m_size; }
    // Every stub, in no particular order.
    template <class F> void forEach(F&& f) const
    {
        for (OdDbStub* stub : m_slots)
            if (stub != nullptr)
                f(stub);
    }

private:
    std::size_t slotOf(OdUInt64 handle) const;
    void grow();

    std::vector<OdDbStub*> m_slots;
    std::size_t m_size = 0;
};
