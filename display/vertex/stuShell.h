#pragma once

#include <cstdint>

namespace Kv {

// One shell of a face-based entity: its vertices (x, y, z) and three vertex numbers per triangle.
// The caller owns both arrays.
struct stuShell {
    const double (*vertices)[3] = nullptr;
    const uint16_t* indices = nullptr;
    uint16_t vertexCount = 0;
    uint16_t indexCount = 0;
};

} // namespace Kv
