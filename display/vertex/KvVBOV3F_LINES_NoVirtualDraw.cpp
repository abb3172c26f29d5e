/*
 * Filters draw requests by kind before appending; pool placement and hit tests stay those of
 * KvVBOV3F_LINES.
 */
#include "display/vertex/KvVBOV3F_LINES_NoVirtualDraw.h"

void KvVBOV3F_LINES_NoVirtualDraw::drawEBOIndex(bool onlyDirty, KvVBO::KVGLVAODTYPE kind, unsigned int id)
{
    if (kind == KvVBO::KVGLVAOD_LINE)
        appendSequential(m_pMemPos, onlyDirty, kind, id);
}
