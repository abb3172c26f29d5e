#pragma once

#include "display/vertex/KvVBOObject.h"

// Line segments of a filled primitive (the centre lines of wide polylines, hatch pattern dashes):
// x, y, z vertices taken in pairs, each pair one segment (layout 6), always in the line-fill pools'
// list 0.
class KvVBOV3F_LINES_FILL : public KvVBOObject {
public:
    using KvVBOObject::BeginSetVal;

    int GetType() override { return 6; }
    void* BeginSetVal(unsigned int count, SpaceData* space, unsigned int colorKey, unsigned long long layerHandle,
        KvVBO::KvGLVBOMemPoolsBase*& pools) override;
    void drawEBOIndex(bool onlyDirty, KvVBO::KVGLVAODTYPE kind, unsigned int id) override;
    bool isNeedGetForCross(double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix) override;
    bool isNeeGetForPoint(double x, double y, double tolerance, const TbGeMatrix2d* matrix) override;
    bool isNeedGetForWindow(double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix) override;
    bool isNeedGetForCrossPolyline(const std::vector<TbGePoint2d>& polygon) override;
};
