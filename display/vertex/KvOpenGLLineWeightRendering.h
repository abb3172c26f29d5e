#pragma once

class KvOpenGLRenderingManage;

namespace KvVBO {

// The renderer of wide lines. There is no graphics card behind it: drawing does nothing.
class KvOpenGLLineWeightRendering {
public:
    virtual ~KvOpenGLLineWeightRendering() = default;
    void draw(KvOpenGLRenderingManage* manage, unsigned int id, int first, unsigned int count, unsigned int colour,
        float width);
};

} // namespace KvVBO
