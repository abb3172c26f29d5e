/*
 * Defines the pool layer's two shared flags, both initially off.
 */
#include "display/vertex/KvGLVBOMemPoolsBase.h"

namespace KvVBO {

uint8_t KvVBODisableAssert::m_isDisable = 0;
bool KvGlTmpDrawLineWeight::s_isDraw = false;

} // namespace KvVBO
