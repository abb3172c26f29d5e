#pragma once

// Root of every object of the planar curve library. Owning containers delete their elements through
// its virtual destructor.
class KvJhDx {
public:
    KvJhDx() = default;
    KvJhDx(const KvJhDx&) = default;
    KvJhDx& operator=(const KvJhDx&) = default;
    virtual ~KvJhDx() = default;
};
