#pragma once

#include "kit/db/OdDbStub.h"

#include <cstddef>
#include <vector>

// The handle table of a database: stubs found by their handle. Handles are mostly dense (a database
// hands them out one after the other, and files keep them so), so the low handles live in a plain
// array indexed by handle; the array grows while at least a quarter of it is used (or it is small),
// and handles beyond it go to an open-addressing hash table of stub pointers (the key is read from
// the stub). Either way an entry costs about one pointer, and no handle values can make the array
// grow past four pointers per stub.
class OdDbHandleMap {
public:
    OdDbStub* find(OdUInt64 handle) const;
    // Adds a stub whose handle is not in the table yet.
    void insert(OdDbStub* stub);
    // Removes the stub of the handle; false when there is none.
    bool erase(OdUInt64 handle);
    std::size_t size() const { return m_size; }
    // Makes the array cover the handles up to largest at once, in one allocation of that size, when
    // count stubs to come would fill it by the rule above (a reader that knows its file's objects).
    void reserve(OdUInt64 largest, std::size_t count);
    // Every stub, in no particular order.
    template <class F> void forEach(F&& f) const
    {
        for (OdDbStub* stub : m_dense)
            if (stub != nullptr)
                f(stub);
        for (OdDbStub* stub : m_slots)
            if (stub != nullptr)
                f(stub);
    }

private:
    static constexpr std::size_t kSmallDense = 65536;

    // Grows the array to cover the handle when the density rule allows; false otherwise.
    bool growDenseFor(OdUInt64 handle);
    // Gives the array the size wanted (larger than now; exact: no room beyond it) and moves the
    // stubs it covers into it.
    void widenDense(std::size_t wanted, bool exact);
    OdDbStub* hashFind(OdUInt64 handle) const;
    void hashInsert(OdDbStub* stub);
    bool hashErase(OdUInt64 handle);
    std::size_t slotOf(OdUInt64 handle) const;
    void growHash();

    std::vector<OdDbStub*> m_dense;
    std::vector<OdDbStub*> m_slots;
    std::size_t m_hashSize = 0;
    std::size_t m_size = 0;
};
