#pragma once

#include <cstring>

// Copies array elements by their bytes; the storage of a TbArray of plain values moves this way.
template <class T> class TbArrayMemCopyReallocator {
public:
    static void copy(T* dst, const T* src, int n)
    {
        if (n > 0)
            std::memcpy(static_cast<void*>(dst), static_cast<const void*>(src), size_t(n) * sizeof(T));
    }
};
