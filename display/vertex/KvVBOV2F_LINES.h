#pragma once

#include "display/vertex/KvVBOObject.h"

// Line segments of x, y vertices (8 bytes, no z) taken in pairs (layout 1), in the two-float line
// pools of the assist's line-weight index.
class KvVBOV2F_LINES : public KvVBOObject {
public:
    using KvVBOObject::BeginSetVal;
    using KvVBOObject::SetDocVal;

    int GetType() override { return 1; }
    void SetVal(void* buffer, int index, double x, double y, double z) override;
    void SetVal(void* buffer, int index, float x, float y, float z) override;
    void SetDocVal(void* buffer, int index, double x, double y, double z) override;
    void SetDocVal(void* buffer, int index, float x, float y, float z) override;
    void* BeginSetVal(unsigned int count, SpaceData* space, unsigned int colorKey, unsigned long long layerHandle,
        KvVBO::KvGLVBOMemPoolsBase*& pools) override;
    void drawEBOIndex(bool onlyDirty, KvVBO::KVGLVAODTYPE kind, unsigned int id) override;
    bool isNeedGetForCross(double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix) override;
    bool isNeeGetForPoint(double x, double y, double tolerance, const TbGeMatrix2d* matrix) override;
    bool isNeedGetForWindow(double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix) override;
    bool isNeedGetForCrossPolyline(const std::vector<TbGePoint2d>& polygon) override;
};
