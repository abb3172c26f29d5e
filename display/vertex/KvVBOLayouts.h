#pragma once

#include "display/vertex/KvGLVBOMemPoolBase.h"

class KvOpenGLRenderingManage;

namespace KvVBO {

class KvGLVAO;

// Vertex layout tags of the pools: the pool constants of the layout (vertex size, largest buffer,
// smallest growth, compaction threshold, layout code), the display store's map the layout's pool
// sets are kept in, and the layout's draw entries. Nothing is drawn: the entries do nothing and
// answer a fixed flag that the pools do not read.
struct _kvV2F_LINE {
    static constexpr stuPoolLayout c_layout { 8, 163840, 320, 54613, 1 };
    static constexpr int c_iMapIndex = 0;
    static bool draw(KvGLVAO*, KvOpenGLRenderingManage*, unsigned int, unsigned int, float);
    static bool drawInstance(
        KvGLVAO*, KvOpenGLRenderingManage*, unsigned int, unsigned int, int, bool, unsigned int, unsigned int, float);
};

// Two-float points have no pools.
struct _kvV2F_POINT {
    static bool draw(KvGLVAO*, KvOpenGLRenderingManage*, unsigned int, unsigned int, float);
    static bool drawInstance(
        KvGLVAO*, KvOpenGLRenderingManage*, unsigned int, unsigned int, int, bool, unsigned int, unsigned int, float);
};

struct _kvV3F_LINE {
    static constexpr stuPoolLayout c_layout { 12, 245760, 480, 81920, 2 };
    static constexpr int c_iMapIndex = 1;
    static bool draw(KvGLVAO*, KvOpenGLRenderingManage*, unsigned int, unsigned int, float);
    static bool drawInstance(
        KvGLVAO*, KvOpenGLRenderingManage*, unsigned int, unsigned int, int, bool, unsigned int, unsigned int, float);
};

struct _kvV3F_POINT {
    static constexpr stuPoolLayout c_layout { 12, 245760, 480, 81920, 6 };
    static constexpr int c_iMapIndex = 2;
    static bool draw(KvGLVAO*, KvOpenGLRenderingManage*, unsigned int, unsigned int, float);
    static bool drawInstance(
        KvGLVAO*, KvOpenGLRenderingManage*, unsigned int, unsigned int, int, bool, unsigned int, unsigned int, float);
};

// Triangle pools: x, y, z floats.
struct _kvV3F_TRIANGLE {
    static constexpr stuPoolLayout c_layout { 12, 245760, 480, 81920, 4 };
    static constexpr int c_iMapIndex = 3;
    static bool draw(KvGLVAO*, KvOpenGLRenderingManage*, unsigned int, unsigned int, float);
    static bool drawInstance(
        KvGLVAO*, KvOpenGLRenderingManage*, unsigned int, unsigned int, int, bool, unsigned int, unsigned int, float);
};

struct _kvV3F_LINE_FILL {
    static constexpr stuPoolLayout c_layout { 12, 245760, 480, 81920, 5 };
    static constexpr int c_iMapIndex = 4;
    static bool draw(KvGLVAO*, KvOpenGLRenderingManage*, unsigned int, unsigned int, float);
    static bool drawInstance(
        KvGLVAO*, KvOpenGLRenderingManage*, unsigned int, unsigned int, int, bool, unsigned int, unsigned int, float);
};

// Textured-image pools: x, y, z and texture u, v floats.
struct _kvV3F_T2F {
    static constexpr stuPoolLayout c_layout { 20, 409600, 800, 136533, 7 };
    static constexpr int c_iMapIndex = 5;
    static bool draw(KvGLVAO*, KvOpenGLRenderingManage*, unsigned int, unsigned int, float);
    static bool drawInstance(
        KvGLVAO*, KvOpenGLRenderingManage*, unsigned int, unsigned int, int, bool, unsigned int, unsigned int, float);
};

} // namespace KvVBO
