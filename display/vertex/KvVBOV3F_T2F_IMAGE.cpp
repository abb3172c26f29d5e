/*
 * Writes positions and texture coordinates into interleaved vertices, each writer leaving the
 * other's bytes alone. Texture coordinates can go straight into a block or, through the overload
 * without a buffer, into m_texCoords beside the document points.
 */
#include "display/vertex/KvVBOV3F_T2F_IMAGE.h"

#include <cstring>

namespace {

constexpr unsigned kStride = KvVBO::_kvV3F_T2F::c_layout.uiVertexSize;

} // namespace

KvVBOV3F_T2F_IMAGE::KvVBOV3F_T2F_IMAGE() = default;

KvVBOV3F_T2F_IMAGE::~KvVBOV3F_T2F_IMAGE() = default;

void KvVBOV3F_T2F_IMAGE::SetVal(void* buffer, int index, double x, double y, double z)
{
    writeV3F(buffer, index, x, y, z, true, kStride);
}

void KvVBOV3F_T2F_IMAGE::SetVal(void* buffer, int index, float x, float y, float z)
{
    writeV3F(buffer, index, x, y, z, true, kStride);
}

void KvVBOV3F_T2F_IMAGE::SetDocVal(void* buffer, int index, double x, double y, double z)
{
    writeV3F(buffer, index, x, y, z, false, kStride);
}

void KvVBOV3F_T2F_IMAGE::SetDocVal(void* buffer, int index, float x, float y, float z)
{
    writeV3F(buffer, index, x, y, z, false, kStride);
}

void KvVBOV3F_T2F_IMAGE::SetDocTexCoordsVal(void* buffer, int index, double u, double v)
{
    if (buffer == nullptr || index < 0)
        return;
    const float uv[2] = { toFloat(u), toFloat(v) };
    // Skips the 12 bytes of x, y, z: for index 2 the vertex starts at byte 40, and u and v fill
    // bytes 52 to 59.
    std::memcpy(static_cast<unsigned char*>(buffer) + size_t(index) * kStride + 3 * sizeof(float), uv, sizeof uv);
}

void KvVBOV3F_T2F_IMAGE::SetDocTexCoordsVal(int index, double u, double v)
{
    if (index < 0 || size_t(index) >= DocVertices().size())
        return;
    // A size differing from the document points resets every pair to 0, 0, so coordinates set for
    // the earlier size are lost.
    if (m_texCoords.size() != DocVertices().size())
        m_texCoords.assign(DocVertices().size(), { 0.0, 0.0 });
    m_texCoords[size_t(index)] = { u, v };
}
