#pragma once

#include "display/vertex/KvVBOObject.h"

// Line segments: x, y, z vertices taken in pairs, each pair one segment (layout 4), in the line
// pools of the assist's line-weight index.
class KvVBOV3F_LINES : public KvVBOObject {
public:
    using KvVBOObject::BeginSetVal;

    int GetType() override { return 4; }
    void* BeginSetVal(unsigned int count, SpaceData* space, unsigned int colorKey, unsigned long long layerHandle,
        KvVBO::KvGLVBOMemPoolsBase*& pools) override;
    // z of the first vertex.
    double GetDrawOrder() override;
    void drawEBOIndex(bool onlyDirty, KvVBO::KVGLVAODTYPE kind, unsigned int id) override;
    bool isNeedGetForCross(double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix) override;
    bool isNeeGetForPoint(double x, double y, double tolerance, const TbGeMatrix2d* matrix) override;
    bool isNeedGetForWindow(double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix) override;
    bool isNeedGetForCrossPolyline(const std::vector<TbGePoint2d>& polygon) override;
};
