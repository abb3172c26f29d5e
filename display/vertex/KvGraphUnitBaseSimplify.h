#pragma once

#include "display/vertex/KvGLVBOMemPoolBase.h"
#include "display/vertex/stuDrawParam.h"

#include <vector>

class GraphUnitOpt;
class SpaceData;
class TbGeMatrix2d;
class TbGePoint2d;

// A single solid line keeps no vertex object: its two vertices lie in a slot of the display
// store's shared line pools, and the graph unit keeps only the slot's position record.
class KvGraphUnitBaseSimplify {
public:
    using stuMemPos = KvVBO::KvGLVBOMemPoolBase::stuMemPos;
    // The storage kind a graph unit of a simplified line carries in its flag word.
    static constexpr int c_iKind = 0x10000;

    virtual ~KvGraphUnitBaseSimplify() = default;

    // The slot of the line (document points) with the builder's colour, depth, layer and line
    // weight; kind becomes c_iKind. Null, with kind untouched, when the pool refuses.
    static stuMemPos* createSimplifyLine(
        double x1, double y1, double z1, double x2, double y2, double z2, GraphUnitOpt* builder, int& kind);
};

// A light view over one slot that answers what a vertex object answers; it owns nothing.
class KvGraphUnitBaseSimplify_Line : public KvGraphUnitBaseSimplify {
public:
    explicit KvGraphUnitBaseSimplify_Line(stuMemPos* pos)
        : m_pMemPos(pos)
    {
    }

    virtual void drawEBOIndex(bool onlyDirty, KvVBO::KVGLVAODTYPE kind, unsigned int id);
    virtual bool isNeeGetForPoint(double x, double y, double tolerance, const TbGeMatrix2d* matrix);
    virtual bool isNeedGetForCross(const double& minX, const double& minY, const double& maxX, const double& maxY,
        const TbGeMatrix2d* matrix);
    virtual bool isNeedGetForCrossPolyline(const std::vector<TbGePoint2d>& polygon);
    virtual bool isNeedGetForWindow(const double& minX, const double& minY, const double& maxX, const double& maxY,
        const TbGeMatrix2d* matrix);
    virtual void setDirtyMemPoolData();
    virtual double GetDrawOrder();

    // A slot of count vertices in the store's line pools for the layer handle and colour key (with
    // the line weight and layer colour of the live assist); the address of its first vertex.
    static void* BeginSetVal(
        unsigned int count, SpaceData* space, unsigned int colorKey, unsigned long long layerHandle, stuMemPos*& pos);
    // Vertex index of a slot from a document point, or from a logic point (z 0 in 3D mode).
    static void SetDocVal(void* buffer, int index, double x, double y, double z);
    static void SetVal(void* buffer, int index, double x, double y);

    stuMemPos* m_pMemPos;
};
