#pragma once

#include "display/vertex/KvGLVBOMemPoolBase.h"
#include "display/vertex/stuDrawParam.h"
#include "geometry/facade/TbGePoint3d.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

class SpaceData;
class TbGeMatrix2d;
class TbGePoint2d;

namespace KvVBO {
class KvGLVBOMemPoolsBase;
}

// The vertex data of one graph unit (or of one piece of it), of a fixed layout, held as float
// vertices in the small-coordinate frame inside a block of a vertex pool of the display store.
// Several objects of one unit are chained through m_pNext; the head owns the chain. An object gives
// its block back when it is destroyed, so objects must die before the pools of their store.
//
// Builders not yet moved to the pools fill an object through the document-point forms
// (BeginSetVal(count), SetDocVal(index, x, y, z), DocVertices()): such an object has no block, and
// its block-based answers (hit tests, draw order, index lists) are those of an empty object.
class KvVBOObject {
public:
    using stuMemPos = KvVBO::KvGLVBOMemPoolBase::stuMemPos;

    // Most vertices one object holds.
    static constexpr unsigned kMaxVertices = 20480;

    KvVBOObject();
    // Releases the block and deletes the objects chained behind this one.
    virtual ~KvVBOObject();
    KvVBOObject(const KvVBOObject&) = delete;
    KvVBOObject& operator=(const KvVBOObject&) = delete;

    // The layout number.
    virtual int GetType() = 0;
    // The stroke width of the object; the base has none.
    virtual unsigned getStokeLineSize();
    // Recomputes the stroke widths of the object for a change of scale of the logic frame; the
    // base has none.
    virtual void reCalcStokeLineSize(double factor);
    // Writes vertex index of a block at a logic point (SetVal) or a document point (SetDocVal),
    // mapped into the small frame by the scale and translation of the assist's view. The base writes
    // x, y, z floats at a 12-byte stride, z being the assist's depth unless the engine is in 3D mode.
    virtual void SetVal(void* buffer, int index, double x, double y, double z);
    virtual void SetVal(void* buffer, int index, float x, float y, float z);
    virtual void SetDocVal(void* buffer, int index, double x, double y, double z);
    virtual void SetDocVal(void* buffer, int index, float x, float y, float z);
    // Takes a heap index list (malloc); the base frees it. The caller's pointer is null afterwards.
    virtual void SetIndex(unsigned short*& indices, int count);
    // Copies an index list; the layouts here keep none.
    virtual void SetCopyIndex(unsigned short*& indices, int count);
    // The draw depth of the object; the base has none (0).
    virtual double GetDrawOrder();
    // Appends the object's vertex numbers to the index list of the kind in its pool.
    virtual void drawEBOIndex(bool onlyDirty, KvVBO::KVGLVAODTYPE kind, unsigned int id);
    // Appends the object's stroke lines; the base has none.
    virtual void drawFillStokeLine(bool onlyDirty, unsigned int id);
    // Inserts the pool holding the object's block.
    virtual void getVBOMemPoolData(std::unordered_set<KvVBO::KvGLVBOMemPoolBase*>& pools);
    // Hit tests of the object's vertices. matrix (may be null) maps the vertices into the frame of
    // the rectangle or point. Window: every vertex lies in the closed rectangle; crossing: a part
    // touches it; point: a part lies within tolerance; polygon: a part lies in or crosses the closed
    // polygon. An object without a block answers false.
    virtual bool isNeedGetForCross(double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix);
    virtual bool isNeeGetForPoint(double x, double y, double tolerance, const TbGeMatrix2d* matrix);
    virtual bool isNeedGetForWindow(double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix);
    virtual bool isNeedGetForCrossPolyline(const std::vector<TbGePoint2d>& polygon);
    // Flags the pool holding the object's block for upload.
    virtual void setDirtyMemPoolData();
    // Takes one block of count vertices in a pool set of the layout for the layer handle and colour
    // key (made when missing) and stores the set in pools: the address of vertex 0, or null when the
    // object already has a block or none could be had. The address is stale after the next
    // allocation in that pool. The base takes none.
    virtual void* BeginSetVal(unsigned int count, SpaceData* space, unsigned int colorKey,
        unsigned long long layerHandle, KvVBO::KvGLVBOMemPoolsBase*& pools);

    // The chain's answers: the window test holds when every object passes, the others when one
    // does.
    bool doIsNeedGetForWindow(double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix);
    bool doIsNeedGetForCross(double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix);
    bool doIsNeeGetForPoint(double x, double y, double tolerance, const TbGeMatrix2d* matrix);
    bool doIsNeedGetForCrossPolyline(const std::vector<TbGePoint2d>& polygon);
    void doSetDirtyMemPoolData();
    void doReCalcStokeLineSize(double factor);
    // drawEBOIndex on every object, or drawFillStokeLine for stroke lines.
    void doDrawEBOIndex(bool onlyDirty, KvVBO::KVGLVAODTYPE kind, unsigned int id);
    // Deletes every object behind this one; this one keeps its block.
    void Clear();

    // The pool holding the block (null without one), the block's vertices as floats and their count.
    KvVBO::KvGLVBOMemPoolBase* memPool() const;
    const float* blockFloats() const;
    unsigned blockVertexCount() const;

    // The small-frame x and y of a logic point (logic) or a document point under the assist's view.
    static void toSmall(double x, double y, bool logic, double& sx, double& sy);
    // A double as a float: beyond the float range the largest float of its sign (converting it as it
    // is would be undefined); NaN stays NaN.
    static float toFloat(double v);
    // Writes x, y, z floats of vertex index at a stride of stride bytes (12: the base setters), each
    // value brought into float range first.
    static void writeV3F(void* buffer, int index, double x, double y, double z, bool logic, unsigned stride = 12);

    // Reserves count vertices; false for 0 or more than kMaxVertices.
    bool BeginSetVal(unsigned count);
    // Vertex index at a document point; an index outside the reserved vertices is ignored.
    void SetDocVal(int index, double x, double y, double z);
    const std::vector<TbGePoint3d>& DocVertices() const { return m_docVertices; }

    // Puts object directly behind head, the order every multi-object builder chains in.
    static void InsertBehindHead(KvVBOObject* head, KvVBOObject* object);
    // Makes object the head of an empty chain, else puts it behind the head.
    static void AddToChain(KvVBOObject*& head, KvVBOObject* object);

    KvVBOObject* m_pNext = nullptr;
    stuMemPos* m_pMemPos = nullptr;
    // The colour of the draw lists where a builder not yet on the pools fixes it: 0x3000000 with the
    // RGB (a fixed colour, alpha scaled to six bits in bits 26 to 31); 0 draws with the unit's own
    // colour.
    uint32_t m_uiColorKey = 0;

    // The block's vertices as floats and their count, for a block position (null: none).
    static const float* blockFloats(const stuMemPos* pos);
    static unsigned blockVertexCount(const stuMemPos* pos);
    // Hit tests over a block: segments are the vertex pairs (0, 1), (2, 3), ... or, with an index
    // list, the pairs of vertices it names (pairs naming a vertex outside the block are skipped).
    static bool segmentsHitPoint(const stuMemPos* pos, const unsigned short* indices, int count, double x, double y,
        double tolerance, const TbGeMatrix2d* matrix);
    static bool segmentsHitCross(const stuMemPos* pos, const unsigned short* indices, int count, double minX,
        double minY, double maxX, double maxY, const TbGeMatrix2d* matrix);
    static bool segmentsHitPolygon(
        const stuMemPos* pos, const unsigned short* indices, int count, const std::vector<TbGePoint2d>& polygon);
    // Hit tests over the complete triangles of an index list (three entries each; triangles naming a
    // vertex outside the block are passed over): an edge crosses the rectangle, passes within
    // tolerance of the point, or meets the closed polygon. The interior of a triangle is no hit.
    static bool trianglesHitPoint(const stuMemPos* pos, const unsigned short* indices, unsigned count, double x,
        double y, double tolerance, const TbGeMatrix2d* matrix);
    static bool trianglesHitCross(const stuMemPos* pos, const unsigned short* indices, unsigned count, double minX,
        double minY, double maxX, double maxY, const TbGeMatrix2d* matrix);
    static bool trianglesHitPolygon(
        const stuMemPos* pos, const unsigned short* indices, unsigned count, const std::vector<TbGePoint2d>& polygon);
    static bool verticesInWindow(
        const stuMemPos* pos, double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix);
    // Each vertex a point.
    static bool pointsHitPoint(const stuMemPos* pos, double x, double y, double tolerance, const TbGeMatrix2d* matrix);
    static bool pointsHitCross(
        const stuMemPos* pos, double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix);
    static bool pointsHitPolygon(const stuMemPos* pos, const std::vector<TbGePoint2d>& polygon);
    // z of the first vertex (0 without one).
    static double firstZ(const stuMemPos* pos);
    // Index lists: every vertex of the block (or its first for points), or the named vertices
    // (their first for points), skipping pairs outside the block.
    static void appendSequential(const stuMemPos* pos, bool onlyDirty, KvVBO::KVGLVAODTYPE kind, unsigned int id);
    static void appendIndexed(const stuMemPos* pos, bool onlyDirty, KvVBO::KVGLVAODTYPE kind, unsigned int id,
        const unsigned short* indices, int count);

protected:
    // Takes a block from the pool set of layout L (through its lookup in the store) in the list of
    // the line-weight index.
    template <class L>
    void* takeBlock(unsigned count, SpaceData* space, unsigned colorKey, unsigned long long layerHandle,
        unsigned char lineWeightIndex, KvVBO::KvGLVBOMemPoolsBase*& pools);

private:
    template <class F>
    static bool anyTriangleEdge(
        const stuMemPos* pos, const unsigned short* indices, unsigned count, const TbGeMatrix2d* matrix, F&& f);
    template <class F>
    static bool anySegment(
        const stuMemPos* pos, const unsigned short* indices, int count, const TbGeMatrix2d* matrix, F&& f);

    std::vector<TbGePoint3d> m_docVertices;
};
