#pragma once

#include <cstddef>
#include <vector>

// Row store of the library's matrices: one block of doubles and, per row, the offset where that row's
// stored entries begin. Rows are reached by offsets into the block, never by pointers outside it.
class KvSx2dXz {
public:
    KvSx2dXz() = default;
    virtual ~KvSx2dXz() = default;

protected:
    // rows rows of the given lengths, laid one after the other in one zero-filled block.
    void AllocateRows(int rows, const std::vector<int>& lengths);

    double* Row(int i) { return block.data() + rowStart[size_t(i)]; }
    const double* Row(int i) const { return block.data() + rowStart[size_t(i)]; }

    int rowCount = 0;
    std::vector<size_t> rowStart;
    std::vector<double> block;
};
