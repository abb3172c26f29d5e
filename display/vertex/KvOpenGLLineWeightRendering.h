#pragma once

#include <cstdint>
#include <vector>

class KvOpenGLRenderingManage;

namespace KvVBO {

// The renderer of wide lines: a template mesh of three stacked quads (eight vertices of x, y, z and two
// shape values; six triangles) that a wide line would be drawn with. There is no graphics card
// behind it: init uploads nothing and drawing does nothing.
class KvOpenGLLineWeightRendering {
public:
    KvOpenGLLineWeightRendering();
    virtual ~KvOpenGLLineWeightRendering() = default;

    // Clears the needs-init flag.
    void init(KvOpenGLRenderingManage* manage, unsigned int program);
    void clear();
    void draw(KvOpenGLRenderingManage* manage, unsigned int id, int first, unsigned int count, unsigned int colour,
        float width);

    std::vector<float> m_vertices;
    std::vector<uint16_t> m_indices;
    uint32_t m_uiIndexCount = 0;
    uint32_t m_uiVao = 0;
    uint32_t m_uiVbo = 0;
    uint32_t m_uiEbo = 0;
    bool m_bNeedInit = true;
};

} // namespace KvVBO
