#pragma once

#include <cassert>
#include <cstdint>

// Non-owning view of contiguous elements: a pointer to the first one and a count. Kernel algorithms read
// (and some fill) arrays through it; the viewed storage must outlive the view.
template <class T> class KgeArrayView {
public:
    KgeArrayView() = default;
    KgeArrayView(T* data, uint32_t length)
        : m_data(data)
        , m_length(length)
    {
    }

    T* data() const { return m_data; }
    uint32_t length() const { return m_length; }
    // Routines that fill a view take its length as the room available and set it to what they wrote.
    void setLength(uint32_t length) { m_length = length; }
    bool isEmpty() const { return m_length == 0; }

    T& operator[](uint32_t i) const
    {
        assert(i < m_length);
        return m_data[i];
    }
    T* begin() const { return m_data; }
    T* end() const { return m_data + m_length; }

private:
    T* m_data = nullptr;
    uint32_t m_length = 0;
};
