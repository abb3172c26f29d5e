#pragma once

#include "display/vertex/KvVBOObject.h"

// Points: x, y, z vertices, each one point (layout 7), always in the point pools' list 0.
class KvVBOV3F_POINT : public KvVBOObject {
public:
    using KvVBOObject::BeginSetVal;

    int GetType() override { return 7; }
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
