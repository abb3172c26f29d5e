#include "display/vertex/KvVBOV3F_T2F_IMAGE.h"

#include <cstdlib>

KvVBOV3F_T2F_IMAGE::KvVBOV3F_T2F_IMAGE() = default;

KvVBOV3F_T2F_IMAGE::~KvVBOV3F_T2F_IMAGE()
{
    std::free(m_pIndex);
}

void KvVBOV3F_T2F_IMAGE::SetIndex(unsigned short*& indices, int count)
{
    std::free(m_pIndex);
    m_pIndex = indices;
    m_uiIndexCount = count > 0 ? unsigned(count) : 0;
    indices = nullptr;
}

void KvVBOV3F_T2F_IMAGE::SetDocTexCoordsVal(int index, double u, double v)
{
    if (index < 0 || size_t(index) >= DocVertices().size())
        return;
    if (m_texCoords.size() != DocVertices().size())
        m_texCoords.assign(DocVertices().size(), { 0.0, 0.0 });
    m_texCoords[size_t(index)] = { u, v };
}
