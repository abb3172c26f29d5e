#pragma once

// A region of memory of its own, one per thread, for objects that are made together and let go
// together before the objects made beside them: a reader's entities, which a conversion lets go as
// soon as it has taken them, while the drawing's tables, blocks and dictionaries stay to its end.
// Apart from those, the pages the entities leave are whole pages, which the allocator gives back
// and reuses for anything; mixed with objects that stay, each page would stay as long as its last
// object does.
//
// The region is kept by the program's allocator when it can keep one (mimalloc, which the optimised
// programs use); with any other allocator a scope changes nothing. What is allocated in the region
// is freed as any memory is, from any thread.
class KvAllocationRegion {
public:
    // While a scope lives, the calling thread's allocations go to its region (made at its first
    // scope). Scopes nest; each gives back what was in place before it.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        void* m_previous = nullptr;
    };

    // Whether the allocator keeps regions.
    static bool Available();
};
