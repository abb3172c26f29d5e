#pragma once

#include "display/vertex/KvVBOObject.h"

// Line strips: x, y, z vertices joined by an own list of index pairs, each pair one segment (layout
// 4), in the line pools of the assist's line-weight index. Pairs naming a vertex outside the block
// are neither tested nor drawn.
class KvVBOV3F_LINES_INDICES : public KvVBOObject {
public:
    using KvVBOObject::BeginSetVal;

    KvVBOV3F_LINES_INDICES();
    ~KvVBOV3F_LINES_INDICES() override;

    int GetType() override { return 4; }
    // Takes the heap index list when the object has none yet, else frees it; the caller's pointer is
    // null afterwards.
    void SetIndex(unsigned short*& indices, int count) override;
    void* BeginSetVal(unsigned int count, SpaceData* space, unsigned int colorKey, unsigned long long layerHandle,
        KvVBO::KvGLVBOMemPoolsBase*& pools) override;
    void drawEBOIndex(bool onlyDirty, KvVBO::KVGLVAODTYPE kind, unsigned int id) override;
    bool isNeedGetForCross(double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix) override;
    bool isNeeGetForPoint(double x, double y, double tolerance, const TbGeMatrix2d* matrix) override;
    bool isNeedGetForWindow(double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix) override;
    bool isNeedGetForCrossPolyline(const std::vector<TbGePoint2d>& polygon) override;

    unsigned short* m_pIndex = nullptr; // owned (malloc)
    int m_iIndexCount = 0;
};
