#pragma once

#include "display/vertex/KvVBOObject.h"

#include <utility>
#include <vector>

// A textured quad: x, y, z vertices with texture coordinates (u, v), an own list of vertex numbers,
// three per triangle, and the texture handle in its colour key (layout 8).
class KvVBOV3F_T2F_IMAGE : public KvVBOObject {
public:
    KvVBOV3F_T2F_IMAGE();
    ~KvVBOV3F_T2F_IMAGE() override;

    int GetType() override { return 8; }
    // Takes the heap index list; the caller's pointer is null afterwards.
    void SetIndex(unsigned short*& indices, int count) override;
    // The texture coordinates of vertex index (reserved by BeginSetVal); an index outside is ignored.
    void SetDocTexCoordsVal(int index, double u, double v);
    const std::vector<std::pair<double, double>>& TexCoords() const { return m_texCoords; }

    unsigned short* m_pIndex = nullptr; // owned (malloc)
    unsigned m_uiIndexCount = 0;

private:
    std::vector<std::pair<double, double>> m_texCoords;
};
