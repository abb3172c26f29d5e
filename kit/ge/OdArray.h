#pragma once

#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <vector>

// Growable array of values in the kit's style. Indexes are unsigned; append, insertAt and removeAt
// keep the order of the other items. Reading an index out of range through at(), getAt(), setAt(),
// insertAt() or removeAt() throws std::out_of_range; operator[] only asserts, like std::vector.
//
// Note: OdArray(n) reserves room for n items and stays empty (n is a physical length); use
// resize(n) or setLogicalLength(n) for n items.
template <class T> class OdArray {
public:
    using size_type = unsigned int;
    using value_type = T;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    OdArray() = default;
    explicit OdArray(size_type physicalLength, int growLength = 8)
    {
        (void)growLength;
        m_items.reserve(physicalLength);
    }
    OdArray(std::initializer_list<T> items)
        : m_items(items)
    {
    }

    size_type size() const { return static_cast<size_type>(m_items.size()); }
    size_type length() const { return size(); }
    size_type logicalLength() const { return size(); }
    size_type physicalLength() const { return static_cast<size_type>(m_items.capacity()); }
    bool isEmpty() const { return m_items.empty(); }
    bool empty() const { return m_items.empty(); }

    T& operator[](size_type i)
    {
        assert(i < size());
        return m_items[i];
    }
    const T& operator[](size_type i) const
    {
        assert(i < size());
        return m_items[i];
    }
    T& at(size_type i) { return m_items.at(i); }
    const T& at(size_type i) const { return m_items.at(i); }
    const T& getAt(size_type i) const { return m_items.at(i); }
    OdArray& setAt(size_type i, const T& value)
    {
        m_items.at(i) = value;
        return *this;
    }
    T& first() { return m_items.at(0); }
    const T& first() const { return m_items.at(0); }
    T& last() { return m_items.at(lastIndex()); }
    const T& last() const { return m_items.at(lastIndex()); }

    // Appends one item and answers its index.
    size_type append(const T& value)
    {
        m_items.push_back(value);
        return size() - 1;
    }
    OdArray& append(const OdArray& other)
    {
        m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
        return *this;
    }
    void push_back(const T& value) { m_items.push_back(value); }
    // Replaces the items with copies of those in [first, last).
    template <class It> void assign(It first, It last) { m_items.assign(first, last); }
    OdArray& insertAt(size_type i, const T& value)
    {
        if (i > size())
            throw std::out_of_range("OdArray::insertAt");
        m_items.insert(m_items.begin() + i, value);
        return *this;
    }
    OdArray& removeAt(size_type i)
    {
        if (i >= size())
            throw std::out_of_range("OdArray::removeAt");
        m_items.erase(m_items.begin() + i);
        return *this;
    }
    OdArray& removeFirst() { return removeAt(0); }
    OdArray& removeLast() { return removeAt(lastIndex()); }
    // Removes the items startIndex..endIndex, both included.
    OdArray& removeSubArray(size_type startIndex, size_type endIndex)
    {
        if (startIndex > endIndex || endIndex >= size())
            throw std::out_of_range("OdArray::removeSubArray");
        m_items.erase(m_items.begin() + startIndex, m_items.begin() + endIndex + 1);
        return *this;
    }
    // Removes the first item equal to value at or after start; false when there is none.
    bool remove(const T& value, size_type start = 0)
    {
        size_type i = 0;
        if (!find(value, i, start))
            return false;
        removeAt(i);
        return true;
    }
    void clear() { m_items.clear(); }
    iterator erase(iterator where) { return m_items.erase(where); }

    bool contains(const T& value, size_type start = 0) const
    {
        size_type i = 0;
        return find(value, i, start);
    }
    bool find(const T& value, size_type& foundAt, size_type start = 0) const
    {
        for (size_type i = start; i < size(); ++i) {
            if (m_items[i] == value) {
                foundAt = i;
                return true;
            }
        }
        return false;
    }

    OdArray& resize(size_type n)
    {
        m_items.resize(n);
        return *this;
    }
    OdArray& resize(size_type n, const T& value)
    {
        m_items.resize(n, value);
        return *this;
    }
    OdArray& setLogicalLength(size_type n) { return resize(n); }
    OdArray& setPhysicalLength(size_type n)
    {
        if (n < size())
            m_items.resize(n);
        m_items.reserve(n);
        return *this;
    }
    void reserve(size_type n) { m_items.reserve(n); }
    OdArray& reverse()
    {
        std::reverse(m_items.begin(), m_items.end());
        return *this;
    }

    T* getPtr() { return m_items.data(); }
    const T* getPtr() const { return m_items.data(); }
    const T* asArrayPtr() const { return m_items.data(); }
    T* data() { return m_items.data(); }
    const T* data() const { return m_items.data(); }

    iterator begin() { return m_items.begin(); }
    iterator end() { return m_items.end(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

    bool operator==(const OdArray& other) const { return m_items == other.m_items; }

private:
    size_type lastIndex() const
    {
        if (m_items.empty())
            throw std::out_of_range("OdArray: empty");
        return size() - 1;
    }

    std::vector<T> m_items;
};
