#pragma once

#include "display/vertex/KvVBOV3F_LINES_INDICES.h"

// Line strips of a filled primitive (the centre arcs of wide polylines, solid-fill outlines): as
// line strips, in the line-fill pools of the assist's line-weight index.
class KvVBOV3F_LINES_FILL_INDICES : public KvVBOV3F_LINES_INDICES {
public:
    using KvVBOObject::BeginSetVal;

    void* BeginSetVal(unsigned int count, SpaceData* space, unsigned int colorKey, unsigned long long layerHandle,
        KvVBO::KvGLVBOMemPoolsBase*& pools) override;
};
