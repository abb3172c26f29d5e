#pragma once

#include <cassert>
#include <cstddef>

// Non-owning view of elements stored row after row: element (r, c) is at index r * columns + c.
template <class T> class KgeMatrixView {
public:
    KgeMatrixView() = default;
    KgeMatrixView(T* data, int rows, int columns)
        : m_data(data)
        , m_rows(rows)
        , m_columns(columns)
    {
    }

    T* data() const { return m_data; }
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }

    T& operator()(int r, int c) const
    {
        assert(r >= 0 && r < m_rows && c >= 0 && c < m_columns);
        return m_data[size_t(r) * size_t(m_columns) + size_t(c)];
    }

private:
    T* m_data = nullptr;
    int m_rows = 0;
    int m_columns = 0;
};
