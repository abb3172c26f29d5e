#pragma once

#include "geometry/facade/TbArrayMemCopyReallocator.h"

#include <cassert>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// Growable array in which lists of values pass between subsystems. Every slot of the buffer, used or not,
// holds a default-constructed (or stale) element; slots 0 .. logicalLength() - 1 are in use.
//
// Elements of trivially copyable types are copied through the reallocator R (bytes) and shifted by block
// moves. Any other element type (one that owns memory, such as a multiline segment) is copied and shifted
// with its own copy constructor and assignment, so every element keeps buffers of its own.
//
// Growth: a full array grows by max(grow length, step) slots, where step is the logical length while the
// elements take at most 65535 bytes, else the number of elements in 65536 bytes. Indexes are the caller's
// to keep in range (checked by assertions in debug builds). Allocation failures throw; the array keeps
// its buffer then.
template <class T, class R = TbArrayMemCopyReallocator<T>> class TbArray {
public:
    TbArray()
        : TbArray(0, 8)
    {
    }

    // physicalLength default-constructed slots (none for 0; a negative length throws
    // std::bad_array_new_length), none of them in use.
    explicit TbArray(int physicalLength, int growLength = 8)
        : m_pItems(physicalLength != 0 ? new T[physicalLength] : nullptr)
        , m_physicalLength(physicalLength)
        , m_logicalLength(0)
        , m_growLength(growLength)
    {
    }

    TbArray(const TbArray& src)
        : m_pItems(nullptr)
        , m_physicalLength(src.m_physicalLength)
        , m_logicalLength(src.m_logicalLength)
        , m_growLength(src.m_growLength)
    {
        if (m_physicalLength > 0) {
            T* items = new T[m_physicalLength];
            fill(items, src.m_pItems, m_logicalLength);
            m_pItems = items;
        }
    }

    ~TbArray() { delete[] m_pItems; }

    // Copies the source's elements; the buffer is replaced only when it is too small, and then by one of
    // exactly the source's length. The grow length stays.
    TbArray& operator=(const TbArray& src)
    {
        if (this == &src)
            return *this;
        if (m_physicalLength < src.m_logicalLength) {
            T* items = new T[src.m_logicalLength];
            fill(items, src.m_pItems, src.m_logicalLength);
            delete[] m_pItems;
            m_pItems = items;
            m_physicalLength = src.m_logicalLength;
        } else {
            copyElements(m_pItems, src.m_pItems, src.m_logicalLength);
        }
        m_logicalLength = src.m_logicalLength;
        return *this;
    }

    // Inserts before index (0 .. logical length). The value is copied first, so it may be an element of
    // this array.
    TbArray& insertAt(int index, const T& value)
    {
        assert(index >= 0 && index <= m_logicalLength);
        T saved(value);
        if (m_logicalLength >= m_physicalLength)
            grow();
        shiftUp(index);
        m_pItems[index] = std::move(saved);
        ++m_logicalLength;
        return *this;
    }

    TbArray& append(const T& value) { return insertAt(m_logicalLength, value); }

    // Appends the other array's elements; grows to exactly the needed length when full.
    TbArray& append(const TbArray& other)
    {
        const int count = other.m_logicalLength;
        if (count == 0)
            return *this;
        const int64_t sum = int64_t(m_logicalLength) + count;
        if (sum > INT32_MAX)
            throw std::bad_array_new_length();
        if (sum > m_physicalLength)
            setPhysicalLength(int(sum));
        copyElements(m_pItems + m_logicalLength, other.m_pItems, count);
        m_logicalLength = int(sum);
        return *this;
    }

    // Removes the element at index (0 .. logical length - 1); the physical length stays.
    TbArray& removeAt(int index)
    {
        assert(index >= 0 && index < m_logicalLength);
        if (index < m_logicalLength - 1) {
            if constexpr (std::is_trivially_copyable_v<T>) {
                std::memmove(static_cast<void*>(m_pItems + index), static_cast<const void*>(m_pItems + index + 1),
                    size_t(m_logicalLength - index - 1) * sizeof(T));
            } else {
                for (int i = index; i < m_logicalLength - 1; ++i)
                    m_pItems[i] = m_pItems[i + 1];
            }
        }
        --m_logicalLength;
        return *this;
    }

    // Drops the last element; an empty array stays empty.
    TbArray& removeLast()
    {
        if (m_logicalLength > 0)
            --m_logicalLength;
        return *this;
    }

    // Index of the first element equal to value, or -1.
    int find(const T& value) const
    {
        for (int i = 0; i < m_logicalLength; ++i) {
            if (m_pItems[i] == value)
                return i;
        }
        return -1;
    }

    // Gives the array exactly n slots, keeping min(logical length, n) elements; 0 releases the buffer.
    TbArray& setPhysicalLength(int n)
    {
        if (n == m_physicalLength)
            return *this;
        if (n == 0) {
            delete[] m_pItems;
            m_pItems = nullptr;
        } else {
            T* items = new T[n]; // a negative n throws std::bad_array_new_length
            fill(items, m_pItems, m_logicalLength < n ? m_logicalLength : n);
            delete[] m_pItems;
            m_pItems = items;
        }
        m_physicalLength = n;
        if (m_logicalLength > n)
            m_logicalLength = n;
        return *this;
    }

    // Sets the number of elements in use, growing by the growth rule when n exceeds the physical length.
    // Slots newly counted in keep what they hold.
    TbArray& setLogicalLength(int n)
    {
        assert(n >= 0);
        if (n > m_physicalLength) {
            const int64_t grown = int64_t(m_physicalLength) + maxOf(m_growLength, step(m_physicalLength));
            setPhysicalLength(checkedLength(grown > n ? grown : n));
        }
        m_logicalLength = n;
        return *this;
    }

    int logicalLength() const { return m_logicalLength; }
    int length() const { return m_logicalLength; }
    int physicalLength() const { return m_physicalLength; }
    int growLength() const { return m_growLength; }
    bool isEmpty() const { return m_logicalLength == 0; }

    const T* asArrayPtr() const { return m_pItems; }
    T* asArrayPtr() { return m_pItems; }

    const T& operator[](int index) const
    {
        assert(index >= 0 && index < m_logicalLength);
        return m_pItems[index];
    }
    T& operator[](int index)
    {
        assert(index >= 0 && index < m_logicalLength);
        return m_pItems[index];
    }
    const T& at(int index) const { return (*this)[index]; }
    T& at(int index) { return (*this)[index]; }

private:
    static int maxOf(int a, int b) { return a > b ? a : b; }

    // Elements added by one growth step besides the grow length.
    static int step(int length)
    {
        if (int64_t(length) * int64_t(sizeof(T)) <= 65535)
            return length;
        return int(65536 / sizeof(T));
    }

    static int checkedLength(int64_t n)
    {
        if (n > INT32_MAX)
            throw std::bad_array_new_length();
        return int(n);
    }

    // Makes room for one more element. At least one slot is added, also for a grow length of 0 or below.
    void grow()
    {
        const int64_t grown = int64_t(m_logicalLength) + maxOf(1, maxOf(m_growLength, step(m_logicalLength)));
        const int n = checkedLength(grown);
        if (n != m_physicalLength)
            setPhysicalLength(n);
    }

    // Moves the elements from index to the end up by one slot.
    void shiftUp(int index)
    {
        if (index >= m_logicalLength)
            return;
        if constexpr (std::is_trivially_copyable_v<T>) {
            std::memmove(static_cast<void*>(m_pItems + index + 1), static_cast<const void*>(m_pItems + index),
                size_t(m_logicalLength - index) * sizeof(T));
        } else {
            for (int i = m_logicalLength; i > index; --i)
                m_pItems[i] = m_pItems[i - 1];
        }
    }

    static void copyElements(T* dst, const T* src, int n)
    {
        if constexpr (std::is_trivially_copyable_v<T>) {
            R::copy(dst, src, n);
        } else {
            for (int i = 0; i < n; ++i)
                dst[i] = src[i];
        }
    }

    // Copies n elements into a fresh buffer of default-constructed slots, releasing that buffer when an
    // element copy fails.
    static void fill(T* fresh, const T* src, int n)
    {
        try {
            copyElements(fresh, src, n);
        } catch (...) {
            delete[] fresh;
            throw;
        }
    }

    T* m_pItems;
    int m_physicalLength;
    int m_logicalLength;
    int m_growLength;
};
