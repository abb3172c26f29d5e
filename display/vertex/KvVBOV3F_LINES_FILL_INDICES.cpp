/*
 * Reserves the strip's vertices in a line-fill pool chosen by the current s_iLineWeight; index
 * ownership, drawing and hit tests come from KvVBOV3F_LINES_INDICES.
 */
#include "display/vertex/KvVBOV3F_LINES_FILL_INDICES.h"

#include "display/vertex/KvGLVBOMemPools.h"
#include "display/vertex/KvVBOLayouts.h"

void* KvVBOV3F_LINES_FILL_INDICES::BeginSetVal(unsigned int count, SpaceData* space, unsigned int colorKey,
    unsigned long long layerHandle, KvVBO::KvGLVBOMemPoolsBase*& pools)
{
    return takeBlock<KvVBO::_kvV3F_LINE_FILL>(
        count, space, colorKey, layerHandle, KvVBOObjectAssistSetValue::s_iLineWeight, pools);
}
