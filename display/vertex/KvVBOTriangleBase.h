#pragma once

#include "display/vertex/KvVBOObject.h"

// What the triangle layouts (plain triangles and textured quads) share: vertices in a block of the
// pools of layout L, and an own list of vertex numbers (malloc), three per triangle. Hit tests look at
// the edges of the complete triangles (the interior of a triangle is no hit) and at every vertex for
// the window; a triangle naming a vertex outside the block is passed over.
template <class L> class KvVBOTriangleBase : public KvVBOObject {
public:
    using KvVBOObject::BeginSetVal;

    KvVBOTriangleBase() = default;
    ~KvVBOTriangleBase() override;

    // Takes the heap list when the object has none yet, else frees it; the caller's pointer is null
    // afterwards.
    void SetIndex(unsigned short*& indices, int count) override;
    // Copies the list when the object has none yet; else nothing (the caller keeps its list).
    void SetCopyIndex(unsigned short*& indices, int count) override;
    // z of the vertex the first index names; 0 without a block or an index.
    double GetDrawOrder() override;
    // Appends block start + index for every index (the first only for the point list) to the pool's
    // list of the kind, or to the instance group of id; nothing without a block or a list, or when
    // onlyDirty and the pool is clean.
    void drawEBOIndex(bool onlyDirty, KvVBO::KVGLVAODTYPE kind, unsigned int id) override;
    bool isNeedGetForCross(double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix) override;
    bool isNeeGetForPoint(double x, double y, double tolerance, const TbGeMatrix2d* matrix) override;
    bool isNeedGetForWindow(double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix) override;
    bool isNeedGetForCrossPolyline(const std::vector<TbGePoint2d>& polygon) override;
    // A block of count vertices (1 to 20480) from the store's pools of layout L for the layer and key,
    // in their first list.
    void* BeginSetVal(unsigned int count, SpaceData* space, unsigned int colorKey, unsigned long long layerHandle,
        KvVBO::KvGLVBOMemPoolsBase*& pools) override;

    // Appends entries (block start added) to the list of the kind for id, under the same conditions
    // as drawEBOIndex.
    void appendEntries(bool onlyDirty, KvVBO::KVGLVAODTYPE kind, unsigned int id, const unsigned short* entries,
        unsigned count);

    unsigned short* m_pIndex = nullptr; // owned (malloc)
    unsigned m_uiIndexCount = 0;
};
