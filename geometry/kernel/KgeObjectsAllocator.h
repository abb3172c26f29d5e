#pragma once

#include <cstdint>
#include <new>
#include <utility>

// Element policy of TbgeArray for elements that are objects (shared pointers, fit data, records that
// own memory): every element in use is a constructed object, copied by its copy constructor and
// destroyed by its destructor; the slots behind the logical length are raw memory. Buffers are never
// moved as bytes.
template <class T> class KgeObjectsAllocator {
public:
    static constexpr bool kMovableAsBytes = false;

    static void copyConstruct(T* dst, const T* src, uint32_t n)
    {
        uint32_t i = 0;
        try {
            for (; i < n; ++i)
                ::new (static_cast<void*>(dst + i)) T(src[i]);
        } catch (...) {
            destroy(dst, i);
            throw;
        }
    }

    static void defaultConstruct(T* dst, uint32_t n)
    {
        uint32_t i = 0;
        try {
            for (; i < n; ++i)
                ::new (static_cast<void*>(dst + i)) T();
        } catch (...) {
            destroy(dst, i);
            throw;
        }
    }

    static void fillConstruct(T* dst, uint32_t n, const T& value)
    {
        uint32_t i = 0;
        try {
            for (; i < n; ++i)
                ::new (static_cast<void*>(dst + i)) T(value);
        } catch (...) {
            destroy(dst, i);
            throw;
        }
    }

    // Destroys the n elements at p, from the last to the first.
    static void destroy(T* p, uint32_t n)
    {
        while (n > 0)
            p[--n].~T();
    }

    // Opens a gap of n slots at index in the L elements at data (the buffer holds at least L + n slots)
    // and fills it with source(0) .. source(n - 1). The source never lies in data[0, L + n). Slots at or
    // behind L are raw and are constructed; the others are assigned.
    template <class Source> static void insertGap(T* data, uint32_t L, uint32_t index, uint32_t n, Source source)
    {
        for (uint32_t i = L + n; i-- > index + n;) {
            if (i >= L)
                ::new (static_cast<void*>(data + i)) T(std::move(data[i - n]));
            else
                data[i] = std::move(data[i - n]);
        }
        for (uint32_t k = 0; k < n; ++k) {
            uint32_t i = index + k;
            if (i >= L)
                ::new (static_cast<void*>(data + i)) T(source(k));
            else
                data[i] = source(k);
        }
    }

    // Removes the n elements from index out of the L elements at data, closing the gap; the n slots
    // left behind the new end are destroyed.
    static void removeRange(T* data, uint32_t L, uint32_t index, uint32_t n)
    {
        for (uint32_t i = index; i + n < L; ++i)
            data[i] = std::move(data[i + n]);
        destroy(data + (L - n), n);
    }
};
