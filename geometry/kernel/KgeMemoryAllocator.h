#pragma once

#include <cstdint>
#include <cstring>

// Element policy of TbgeArray for plain values (numbers, points, vectors): elements are copied and
// moved as bytes, never constructed or destroyed one by one, and a private buffer may be resized in
// place by the heap.
template <class T> class KgeMemoryAllocator {
public:
    static constexpr bool kMovableAsBytes = true;

    // Fills n raw slots at dst with copies of the n elements at src (the ranges do not overlap).
    static void copyConstruct(T* dst, const T* src, uint32_t n)
    {
        if (n)
            std::memcpy(static_cast<void*>(dst), static_cast<const void*>(src), size_t(n) * sizeof(T));
    }

    // Plain values are left as they are: added slots hold unspecified values.
    static void defaultConstruct(T*, uint32_t) { }
    static void destroy(T*, uint32_t) { }

    static void fillConstruct(T* dst, uint32_t n, const T& value)
    {
        for (uint32_t i = 0; i < n; ++i)
            std::memcpy(static_cast<void*>(dst + i), static_cast<const void*>(&value), sizeof(T));
    }

    // Opens a gap of n slots at index in the L elements at data (the buffer holds at least L + n slots)
    // and fills it with source(0) .. source(n - 1). The source never lies in data[0, L + n).
    template <class Source> static void insertGap(T* data, uint32_t L, uint32_t index, uint32_t n, Source source)
    {
        if (index < L)
            std::memmove(static_cast<void*>(data + index + n), static_cast<const void*>(data + index),
                size_t(L - index) * sizeof(T));
        for (uint32_t k = 0; k < n; ++k)
            std::memcpy(static_cast<void*>(data + index + k), static_cast<const void*>(&source(k)), sizeof(T));
    }

    // Removes the n elements from index out of the L elements at data, closing the gap.
    static void removeRange(T* data, uint32_t L, uint32_t index, uint32_t n)
    {
        if (index + n < L)
            std::memmove(static_cast<void*>(data + index), static_cast<const void*>(data + index + n),
                size_t(L - index - n) * sizeof(T));
    }
};
