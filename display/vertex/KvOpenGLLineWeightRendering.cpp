#include "display/vertex/KvOpenGLLineWeightRendering.h"

namespace KvVBO {

void KvOpenGLLineWeightRendering::draw(KvOpenGLRenderingManage*, unsigned int, int, unsigned int, unsigned int, float)
{
}

} // namespace KvVBO
