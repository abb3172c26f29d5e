#pragma once

#include "display/vertex/KvVBOLayouts.h"
#include "display/vertex/KvVBOTriangleBase.h"

#include <utility>
#include <vector>

// A textured quad (layout 8): x, y, z, u, v vertices (20 bytes) in a textured pool block, an own list
// of vertex numbers, three per triangle, and the texture handle in the low 24 bits of its colour key.
class KvVBOV3F_T2F_IMAGE : public KvVBOTriangleBase<KvVBO::_kvV3F_T2F> {
public:
    using KvVBOObject::SetDocVal;

    KvVBOV3F_T2F_IMAGE();
    ~KvVBOV3F_T2F_IMAGE() override;

    int GetType() override { return 8; }
    // x, y, z of vertex index of the block; u and v stay as they are.
    void SetVal(void* buffer, int index, double x, double y, double z) override;
    void SetVal(void* buffer, int index, float x, float y, float z) override;
    void SetDocVal(void* buffer, int index, double x, double y, double z) override;
    void SetDocVal(void* buffer, int index, float x, float y, float z) override;
    // u and v of vertex index of the block, unmapped; x, y, z stay as they are.
    virtual void SetDocTexCoordsVal(void* buffer, int index, double u, double v);

    // The texture coordinates of vertex index of the document points (reserved by BeginSetVal); an
    // index outside is ignored.
    void SetDocTexCoordsVal(int index, double u, double v);
    const std::vector<std::pair<double, double>>& TexCoords() const { return m_texCoords; }

private:
    std::vector<std::pair<double, double>> m_texCoords;
};
