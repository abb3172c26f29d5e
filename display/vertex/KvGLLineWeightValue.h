#pragma once

namespace KvVBO {

// Line widths in pixels by line-weight index 0 to 23.
struct KvGLLineWeightValue {
    static constexpr int c_iCount = 24;
    static const float s_ary[c_iCount];
    // The index a pool list is chosen by: indexes above 23 take 23.
    static unsigned char clampIndex(unsigned index) { return index < c_iCount ? (unsigned char)index : c_iCount - 1; }
};

} // namespace KvVBO
