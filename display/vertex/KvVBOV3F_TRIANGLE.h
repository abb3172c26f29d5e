#pragma once

#include "display/vertex/KvVBOLayouts.h"
#include "display/vertex/KvVBOTriangleBase.h"

// Filled triangles (layout 5): x, y, z vertices in a triangle pool block and an own list of vertex
// numbers, three per triangle.
class KvVBOV3F_TRIANGLE : public KvVBOTriangleBase<KvVBO::_kvV3F_TRIANGLE> {
public:
    KvVBOV3F_TRIANGLE();
    ~KvVBOV3F_TRIANGLE() override;

    int GetType() override { return 5; }
};

// Filled triangles with a stroke width: they can also give the first edge of every triangle to the
// pool's stroke-line list.
class KvVBOV3F_TRIANGLE_STOKELINE : public KvVBOV3F_TRIANGLE {
public:
    explicit KvVBOV3F_TRIANGLE_STOKELINE(unsigned int strokeSize);

    unsigned getStokeLineSize() override { return m_uiStrokeSize; }
    // Stroke size times factor, truncated (within 0 .. UINT_MAX).
    void reCalcStokeLineSize(double factor) override;
    // Appends the first edge of every triangle (block start added) to the stroke-line list; nothing
    // when the index count is not a multiple of 3.
    void drawFillStokeLine(bool onlyDirty, unsigned int id) override;

    unsigned int m_uiStrokeSize;
};
