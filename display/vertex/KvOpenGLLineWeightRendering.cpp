/*
 * Builds a fixed mesh in the constructor; init only lowers a flag, and clear and draw have empty
 * bodies.
 */
#include "display/vertex/KvOpenGLLineWeightRendering.h"

namespace KvVBO {

// Each row is one vertex of five floats. The index count must match the list: six triangles of
// three make 18.
KvOpenGLLineWeightRendering::KvOpenGLLineWeightRendering()
    : m_vertices {
        -1, 2, 0, -1, 2, //
        1, 2, 0, 1, 2, //
        -1, 1, 0, -1, 1, //
        1, 1, 0, 1, 1, //
        -1, 0, 0, -1, -1, //
        1, 0, 0, 1, -1, //
        -1, -1, 0, -1, -2, //
        1, -1, 0, 1, -2, //
    }
    , m_indices { 0, 2, 1, 2, 3, 1, 2, 4, 3, 4, 5, 3, 4, 6, 5, 6, 7, 5 }
    , m_uiIndexCount(18)
{
}

void KvOpenGLLineWeightRendering::init(KvOpenGLRenderingManage*, unsigned int)
{
    m_bNeedInit = false;
}

void KvOpenGLLineWeightRendering::clear()
{
}

void KvOpenGLLineWeightRendering::draw(KvOpenGLRenderingManage*, unsigned int, int, unsigned int, unsigned int, float)
{
}

} // namespace KvVBO
