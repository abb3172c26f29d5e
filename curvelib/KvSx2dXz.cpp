#include "curvelib/KvSx2dXz.h"

void KvSx2dXz::AllocateRows(int rows, const std::vector<int>& lengths)
{
    rowCount = rows;
    rowStart.assign(size_t(rows), 0);
    size_t total = 0;
    for (int i = 0; i < rows; ++i) {
        rowStart[size_t(i)] = total;
        total += size_t(lengths[size_t(i)]);
    }
    block.assign(total, 0.0);
}
