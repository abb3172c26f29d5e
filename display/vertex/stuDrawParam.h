#pragma once

#include <cstdint>

namespace KvVBO {

// The four index lists of a vertex pool, one per kind of draw.
enum KVGLVAODTYPE : unsigned {
    KVGLVAOD_LINE = 0,
    KVGLVAOD_LINE2 = 1,
    KVGLVAOD_POINT = 2,
    KVGLVAOD_STOKELINE = 3,
};

// What one draw pass asks of the pools: the colour mode (0 turns black into white, 1 white into
// black, other modes keep the colour) and the id of the index-list group to draw (0: the pool's own
// lists).
struct stuDrawParam {
    uint8_t ucColorMode = 0;
    uint32_t uiId = 0;
};

} // namespace KvVBO
