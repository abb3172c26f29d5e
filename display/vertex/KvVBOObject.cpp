/*
 * Implements the vertex object that the builders chain together: it can hold a block in a shared
 * vertex pool, and it owns the objects behind it through m_pNext. Writing converts logic or
 * document coordinates to the view's small frame and stores them as floats, using the view and
 * depth that KvVBOObjectAssistSetValue holds at that moment. The hit tests read these floats back,
 * so a query must be in the small frame or bring a matrix that carries the vertices into its own.
 * Many methods are neutral defaults, and those starting with "do" walk the chain from this object
 * on.
 */
#include "display/vertex/KvVBOObject.h"

#include "display/store/KvTClip.h"
#include "display/vertex/KvVBOObjectAssistSetValue.h"
#include "display/view/KvViewData.h"
#include "foundation/Kv3dBase.h"
#include "geometry/facade/CKvGeometry.h"
#include "geometry/facade/KvTDrawing.h"
#include "geometry/facade/TbGeMatrix2d.h"
#include "geometry/facade/TbGePoint2d.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

KvVBOObject::KvVBOObject() = default;

KvVBOObject::~KvVBOObject()
{
    // The block goes back to its pool here, so the pool has to outlive the objects that hold
    // blocks in it.
    if (m_pMemPos != nullptr && m_pMemPos->pMemPool != nullptr)
        m_pMemPos->pMemPool->free(m_pMemPos);
    m_pMemPos = nullptr;
    // Delete the chain one by one, so that a long chain does not nest destructor calls.
    KvVBOObject* next = m_pNext;
    m_pNext = nullptr;
    while (next != nullptr) {
        KvVBOObject* after = next->m_pNext;
        // With its link cut, next deletes only itself; its successor was saved beforehand because
        // next cannot be read after the delete.
        next->m_pNext = nullptr;
        delete next;
        next = after;
    }
}

// Drops the objects behind this one and keeps this one with its block. The link is cut before the
// delete, so m_pNext does not point at freed objects meanwhile.
void KvVBOObject::Clear()
{
    KvVBOObject* rest = m_pNext;
    m_pNext = nullptr;
    delete rest;
}

unsigned KvVBOObject::getStokeLineSize()
{
    return 0;
}

void KvVBOObject::reCalcStokeLineSize(double)
{
}

// Passes the factor to this object and those behind it, so it has to be called on the head to
// reach the whole chain.
void KvVBOObject::doReCalcStokeLineSize(double factor)
{
    for (KvVBOObject* object = this; object != nullptr; object = object->m_pNext)
        object->reCalcStokeLineSize(factor);
}

// Carries a point into the small frame, logic points by way of the document frame. Only the scale
// and the translation of each axis are read from the matrices, so a rotation or shear in them has
// no effect. With scale 2 and offset 10, x = 5 becomes 2 * 5 + 10 = 20.
void KvVBOObject::toSmall(double x, double y, bool logic, double& sx, double& sy)
{
    const KvViewData* view = KvVBOObjectAssistSetValue::s_pViewData;
    // Without a view the point is copied as it is, a logic point included.
    if (view == nullptr) {
        sx = x;
        sy = y;
        return;
    }
    if (logic) {
        const TbGeMatrix3d& d = view->m_matLogicToDoc;
        // std::fma rounds once, after the addition, which keeps digits that a separately rounded
        // product would lose beside a large offset.
        x = std::fma(d.entry[0][0], x, d.entry[0][3]);
        y = std::fma(d.entry[1][1], y, d.entry[1][3]);
    }
    const TbGeMatrix3d& s = view->m_matDocToSmall;
    sx = std::fma(s.entry[0][0], x, s.entry[0][3]);
    sy = std::fma(s.entry[1][1], y, s.entry[1][3]);
}

// Converting a double outside the float range is undefined, so the value is clamped first: 1e300
// becomes FLT_MAX.
float KvVBOObject::toFloat(double v)
{
    return float(std::clamp(v, double(-FLT_MAX), double(FLT_MAX)));
}

// Stores a position as three floats at index * stride, with the stride in bytes: index 2 with
// stride 20 starts at byte 40, and the 8 bytes after the position stay untouched. The caller keeps
// index below the vertex count of the block; a null buffer or a negative index writes nothing.
void KvVBOObject::writeV3F(void* buffer, int index, double x, double y, double z, bool logic, unsigned stride)
{
    if (buffer == nullptr || index < 0)
        return;
    double sx = 0.0;
    double sy = 0.0;
    KvVBOObject::toSmall(x, y, logic, sx, sy);
    // Outside 3D mode the z argument is dropped and the vertex takes the depth current in the
    // assist.
    const float vertex[3] = { toFloat(sx), toFloat(sy),
        Kv3d::_kv_is3D ? toFloat(z) : KvVBOObjectAssistSetValue::s_lDepth };
    std::memcpy(static_cast<unsigned char*>(buffer) + size_t(index) * stride, vertex, sizeof vertex);
}

// The SetVal forms take logic coordinates and the buffer forms of SetDocVal take document
// coordinates; the flag passed to writeV3F is what tells them apart.
void KvVBOObject::SetVal(void* buffer, int index, double x, double y, double z)
{
    writeV3F(buffer, index, x, y, z, true);
}

void KvVBOObject::SetVal(void* buffer, int index, float x, float y, float z)
{
    writeV3F(buffer, index, x, y, z, true);
}

void KvVBOObject::SetDocVal(void* buffer, int index, double x, double y, double z)
{
    writeV3F(buffer, index, x, y, z, false);
}

void KvVBOObject::SetDocVal(void* buffer, int index, float x, float y, float z)
{
    writeV3F(buffer, index, x, y, z, false);
}

// Takes over the caller's array, which must come from malloc. No indices are kept here, so the
// array is freed and the caller's pointer is nulled to prevent a second free.
void KvVBOObject::SetIndex(unsigned short*& indices, int)
{
    std::free(indices);
    indices = nullptr;
}

// Unlike SetIndex, this leaves the array alone, and the caller still has to free it.
void KvVBOObject::SetCopyIndex(unsigned short*&, int)
{
}

double KvVBOObject::GetDrawOrder()
{
    return 0.0;
}

void KvVBOObject::drawEBOIndex(bool, KvVBO::KVGLVAODTYPE, unsigned int)
{
}

void KvVBOObject::drawFillStokeLine(bool, unsigned int)
{
}

void* KvVBOObject::BeginSetVal(unsigned int, SpaceData*, unsigned int, unsigned long long, KvVBO::KvGLVBOMemPoolsBase*&)
{
    return nullptr;
}

KvVBO::KvGLVBOMemPoolBase* KvVBOObject::memPool() const
{
    return m_pMemPos != nullptr ? m_pMemPos->pMemPool : nullptr;
}

// Points at the first vertex of the block, uiOffset bytes into the pool's data, or is null without
// a position, pool or data. Use the pointer at once instead of keeping it, since it leads into
// storage the pool manages.
const float* KvVBOObject::blockFloats(const stuMemPos* pos)
{
    const KvVBO::KvGLVBOMemPoolBase* pool = pos != nullptr ? pos->pMemPool : nullptr;
    if (pool == nullptr || pool->data() == nullptr)
        return nullptr;
    return reinterpret_cast<const float*>(pool->data() + pos->uiOffset);
}

// Divides the byte size of the block by the vertex size: 240 bytes at 12 per vertex are 20
// vertices. The answer is 0 in the same cases in which blockFloats is null.
unsigned KvVBOObject::blockVertexCount(const stuMemPos* pos)
{
    const KvVBO::KvGLVBOMemPoolBase* pool = pos != nullptr ? pos->pMemPool : nullptr;
    return pool != nullptr && pool->data() != nullptr ? pos->uiSize / pool->m_uiVertexSize : 0;
}

const float* KvVBOObject::blockFloats() const
{
    return blockFloats(m_pMemPos);
}

unsigned KvVBOObject::blockVertexCount() const
{
    return blockVertexCount(m_pMemPos);
}

// The set holds a pool once, however many objects of a chain have blocks in it; an object without
// a block adds nothing.
void KvVBOObject::getVBOMemPoolData(std::unordered_set<KvVBO::KvGLVBOMemPoolBase*>& pools)
{
    if (KvVBO::KvGLVBOMemPoolBase* pool = memPool())
        pools.insert(pool);
}

// The flag belongs to the whole pool, so other objects with blocks there count as dirty too.
void KvVBOObject::setDirtyMemPoolData()
{
    if (KvVBO::KvGLVBOMemPoolBase* pool = memPool())
        pool->m_bDirty = true;
}

// The vertex-size check is needed for two-float layouts, where floats[2] would be the x of the
// next vertex or lie behind the block.
double KvVBOObject::firstZ(const stuMemPos* pos)
{
    const float* floats = blockFloats(pos);
    if (floats == nullptr || blockVertexCount(pos) == 0 || pos->pMemPool->m_uiVertexSize < 3 * sizeof(float))
        return 0.0;
    return floats[2];
}

namespace {

// Vertex i of a block as a point in the frame of the query.
TbGePoint2d vertexAt(const float* floats, unsigned stride, unsigned i, const TbGeMatrix2d* matrix)
{
    // The stride counts floats here, not bytes: with a stride of 5, vertex 2 starts at float 10.
    TbGePoint2d point(floats[size_t(i) * stride], floats[size_t(i) * stride + 1]);
    if (matrix != nullptr)
        point.transformBy(*matrix);
    return point;
}

// The end tests are needed because a segment wholly inside the polygon crosses no edge; the edge
// tests catch one that passes through with both ends outside.
bool segmentMeetsPolygon(const TbGePoint2d& a, const TbGePoint2d& b, const std::vector<TbGePoint2d>& polygon)
{
    if (KvT::PointInPolyline(polygon, a.x, a.y) || KvT::PointInPolyline(polygon, b.x, b.y))
        return true;
    for (size_t j = 0; j < polygon.size(); ++j) {
        const TbGePoint2d& p = polygon[j];
        // The modulo closes the outline: with 4 corners, edge 3 runs from corner 3 back to corner
        // 0.
        const TbGePoint2d& q = polygon[(j + 1) % polygon.size()];
        TbGePoint2d crossing;
        if (CKvGeometry::intersecLineAndLine(a, b, p, q, CKvGeometry::kOnBothOperands, crossing, 15))
            return true;
    }
    return false;
}

// The segment tests of the hit tests: within tolerance of a point, crossing a box, meeting a polygon.
struct NearPoint {
    double x, y, tolerance;
    bool operator()(const TbGePoint2d& a, const TbGePoint2d& b) const
    {
        return KvT::PointOnLine(a.x, a.y, b.x, b.y, x, y, tolerance);
    }
};

struct CrossesBox {
    double minX, minY, maxX, maxY;
    bool operator()(const TbGePoint2d& a, const TbGePoint2d& b) const
    {
        // Clip needs somewhere to put the clipped ends, but only its answer is used.
        double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
        return KvT::Clip(minX, minY, maxX, maxY, a.x, a.y, b.x, b.y, x0, y0, x1, y1);
    }
};

struct MeetsPolygon {
    // The polygon is held by reference, so it must outlive the functor; the callers below build
    // one for a single call.
    const std::vector<TbGePoint2d>& polygon;
    bool operator()(const TbGePoint2d& a, const TbGePoint2d& b) const { return segmentMeetsPolygon(a, b, polygon); }
};

} // namespace

// Hands the two ends of each segment to f and stops at the first true. Without indices,
// neighbouring vertices form the pairs: 5 vertices give (0, 1) and (2, 3), and the last one is
// left out. With indices, each two entries name a segment.
template <class F>
bool KvVBOObject::anySegment(
    const stuMemPos* pos, const unsigned short* indices, int count, const TbGeMatrix2d* matrix, F&& f)
{
    const float* floats = blockFloats(pos);
    const unsigned n = blockVertexCount(pos);
    if (floats == nullptr || n == 0)
        return false;
    const unsigned stride = pos->pMemPool->m_uiVertexSize / sizeof(float);
    if (indices == nullptr) {
        for (unsigned i = 0; i + 1 < n; i += 2)
            if (f(vertexAt(floats, stride, i, matrix), vertexAt(floats, stride, i + 1, matrix)))
                return true;
        return false;
    }
    for (int i = 0; i + 1 < count; i += 2) {
        const unsigned a = indices[i];
        const unsigned b = indices[i + 1];
        // A pair naming a vertex beyond the block is passed over, and the pairs after it are still
        // tested.
        if (a >= n || b >= n)
            continue;
        if (f(vertexAt(floats, stride, a, matrix), vertexAt(floats, stride, b, matrix)))
            return true;
    }
    return false;
}

// Hands the three edges of each triangle to f and stops at the first true. The inside does not
// count: a point in the middle of a large triangle hits only when an edge is within tolerance.
// Without indices there are no triangles, and the answer is false.
template <class F>
bool KvVBOObject::anyTriangleEdge(
    const stuMemPos* pos, const unsigned short* indices, unsigned count, const TbGeMatrix2d* matrix, F&& f)
{
    const float* floats = blockFloats(pos);
    const unsigned n = blockVertexCount(pos);
    if (floats == nullptr || n == 0 || indices == nullptr || count < 3)
        return false;
    const unsigned stride = pos->pMemPool->m_uiVertexSize / sizeof(float);
    // Only full triples are used: 7 indices give the triangles at 0 and 3, and the seventh is
    // ignored.
    for (unsigned t = 0; t + 2 < count; t += 3) {
        if (indices[t] >= n || indices[t + 1] >= n || indices[t + 2] >= n)
            continue;
        const TbGePoint2d a = vertexAt(floats, stride, indices[t], matrix);
        const TbGePoint2d b = vertexAt(floats, stride, indices[t + 1], matrix);
        const TbGePoint2d c = vertexAt(floats, stride, indices[t + 2], matrix);
        if (f(a, b) || f(c, b) || f(c, a))
            return true;
    }
    return false;
}

// The tolerance applies after the matrix, so it is measured in the frame of x and y, not in that
// of the stored vertices.
bool KvVBOObject::trianglesHitPoint(const stuMemPos* pos, const unsigned short* indices, unsigned count, double x,
    double y, double tolerance, const TbGeMatrix2d* matrix)
{
    return anyTriangleEdge(pos, indices, count, matrix, NearPoint { x, y, tolerance });
}

bool KvVBOObject::trianglesHitCross(const stuMemPos* pos, const unsigned short* indices, unsigned count, double minX,
    double minY, double maxX, double maxY, const TbGeMatrix2d* matrix)
{
    return anyTriangleEdge(pos, indices, count, matrix, CrossesBox { minX, minY, maxX, maxY });
}

// No matrix is taken, so the polygon has to be in the frame of the stored vertices.
bool KvVBOObject::trianglesHitPolygon(
    const stuMemPos* pos, const unsigned short* indices, unsigned count, const std::vector<TbGePoint2d>& polygon)
{
    return !polygon.empty() && anyTriangleEdge(pos, indices, count, nullptr, MeetsPolygon { polygon });
}

bool KvVBOObject::segmentsHitPoint(const stuMemPos* pos, const unsigned short* indices, int count, double x, double y,
    double tolerance, const TbGeMatrix2d* matrix)
{
    return anySegment(pos, indices, count, matrix, NearPoint { x, y, tolerance });
}

bool KvVBOObject::segmentsHitCross(const stuMemPos* pos, const unsigned short* indices, int count, double minX,
    double minY, double maxX, double maxY, const TbGeMatrix2d* matrix)
{
    return anySegment(pos, indices, count, matrix, CrossesBox { minX, minY, maxX, maxY });
}

bool KvVBOObject::segmentsHitPolygon(
    const stuMemPos* pos, const unsigned short* indices, int count, const std::vector<TbGePoint2d>& polygon)
{
    return !polygon.empty() && anySegment(pos, indices, count, nullptr, MeetsPolygon { polygon });
}

// True when the whole block lies in the window, borders included. An unreadable or empty block
// answers false, so an object with nothing in it does not count as enclosed.
bool KvVBOObject::verticesInWindow(const stuMemPos* pos, double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix)
{
    const float* floats = blockFloats(pos);
    const unsigned n = blockVertexCount(pos);
    if (floats == nullptr || n == 0)
        return false;
    const unsigned stride = pos->pMemPool->m_uiVertexSize / sizeof(float);
    for (unsigned i = 0; i < n; ++i) {
        const TbGePoint2d p = vertexAt(floats, stride, i, matrix);
        // Written as a negation so that a NaN coordinate, which fails the comparisons, counts as
        // outside.
        if (!(minX <= p.x && p.x <= maxX && minY <= p.y && p.y <= maxY))
            return false;
    }
    return true;
}

// The search area is a square, not a circle: with tolerance 1, a vertex 0.9 away on both axes hits
// although its distance is about 1.27.
bool KvVBOObject::pointsHitPoint(const stuMemPos* pos, double x, double y, double tolerance, const TbGeMatrix2d* matrix)
{
    return pointsHitCross(pos, x - tolerance, y - tolerance, x + tolerance, y + tolerance, matrix);
}

bool KvVBOObject::pointsHitCross(const stuMemPos* pos, double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix)
{
    const float* floats = blockFloats(pos);
    const unsigned n = blockVertexCount(pos);
    if (floats == nullptr)
        return false;
    const unsigned stride = pos->pMemPool->m_uiVertexSize / sizeof(float);
    for (unsigned i = 0; i < n; ++i) {
        const TbGePoint2d p = vertexAt(floats, stride, i, matrix);
        if (minX <= p.x && p.x <= maxX && minY <= p.y && p.y <= maxY)
            return true;
    }
    return false;
}

// Tests the vertices alone, so a polygon lying between them is not hit.
bool KvVBOObject::pointsHitPolygon(const stuMemPos* pos, const std::vector<TbGePoint2d>& polygon)
{
    const float* floats = blockFloats(pos);
    const unsigned n = blockVertexCount(pos);
    if (floats == nullptr || polygon.empty())
        return false;
    const unsigned stride = pos->pMemPool->m_uiVertexSize / sizeof(float);
    for (unsigned i = 0; i < n; ++i) {
        const TbGePoint2d p = vertexAt(floats, stride, i, nullptr);
        if (KvT::PointInPolyline(polygon, p.x, p.y))
            return true;
    }
    return false;
}

// Adds a block that has no index array to the list of the given kind and leaves the numbering to
// the pool. With onlyDirty, a pool not marked dirty is passed over and nothing is added.
void KvVBOObject::appendSequential(const stuMemPos* pos, bool onlyDirty, KvVBO::KVGLVAODTYPE kind, unsigned int id)
{
    KvVBO::KvGLVBOMemPoolBase* pool = pos != nullptr ? pos->pMemPool : nullptr;
    if (pool == nullptr || (onlyDirty && !pool->m_bDirty))
        return;
    pool->drawEBOIndex(pos, kind, id);
}

// Adds a block through its own indices, which count from the first vertex of the block. They go to
// the list along with the block's position in the pool: byte offset 240 at 12 bytes per vertex is
// vertex 20.
void KvVBOObject::appendIndexed(const stuMemPos* pos, bool onlyDirty, KvVBO::KVGLVAODTYPE kind, unsigned int id,
    const unsigned short* indices, int count)
{
    KvVBO::KvGLVBOMemPoolBase* pool = pos != nullptr ? pos->pMemPool : nullptr;
    if (pool == nullptr || (onlyDirty && !pool->m_bDirty) || indices == nullptr || count <= 0)
        return;
    KvVBO::KvGLVAO* vao = pool->getVao(kind, id);
    if (vao == nullptr)
        return;
    const unsigned first = pos->uiOffset / pool->m_uiVertexSize;
    const unsigned n = pos->uiSize / pool->m_uiVertexSize;
    // A point list takes just the first index, which exists because count was checked to be
    // positive.
    if (kind == KvVBO::KVGLVAOD_POINT) {
        if (indices[0] < n)
            vao->drawEBOIndexCoustomIndex(first, indices);
        return;
    }
    // Only pairs naming vertices of the block are drawn; a trailing odd index goes with them.
    std::vector<unsigned short> valid;
    valid.reserve(size_t(count));
    // A bad index removes its whole pair, so the remaining ones stay paired. With n = 4, the
    // indices 0, 1, 1, 9, 3 become 0, 1, 3: the pair (1, 9) is dropped and the single 3 at the end
    // is kept.
    for (int i = 0; i < count; i += 2) {
        const bool pair = i + 1 < count;
        if (indices[i] >= n || (pair && indices[i + 1] >= n))
            continue;
        valid.push_back(indices[i]);
        if (pair)
            valid.push_back(indices[i + 1]);
    }
    vao->drawEBOIndexCoustomIndex(first, valid.data(), unsigned(valid.size()));
}

// This and the three tests after it answer false, as there is no shape to test here. In a chain
// such an object adds nothing to a crossing or point test, but it makes the window test fail.
bool KvVBOObject::isNeedGetForCross(double, double, double, double, const TbGeMatrix2d*)
{
    return false;
}

bool KvVBOObject::isNeeGetForPoint(double, double, double, const TbGeMatrix2d*)
{
    return false;
}

bool KvVBOObject::isNeedGetForWindow(double, double, double, double, const TbGeMatrix2d*)
{
    return false;
}

bool KvVBOObject::isNeedGetForCrossPolyline(const std::vector<TbGePoint2d>&)
{
    return false;
}

// Sizes the document points, separate from the pool block, and replaces earlier ones. A count of 0
// or above kMaxVertices answers false and leaves the earlier points in place.
bool KvVBOObject::BeginSetVal(unsigned count)
{
    if (count == 0 || count > kMaxVertices)
        return false;
    m_docVertices.assign(count, TbGePoint3d());
    return true;
}

void KvVBOObject::SetDocVal(int index, double x, double y, double z)
{
    // An index outside the points is ignored, which includes any index before BeginSetVal has
    // sized them.
    if (index >= 0 && size_t(index) < m_docVertices.size())
        m_docVertices[size_t(index)].set(x, y, z);
}

// The object's own link is overwritten, so it has to be a single object: anything chained behind
// it would be lost.
void KvVBOObject::InsertBehindHead(KvVBOObject* head, KvVBOObject* object)
{
    object->m_pNext = head->m_pNext;
    head->m_pNext = object;
}

// The chain takes ownership of the object. Adding A, B and C gives the order A, C, B: the first
// stays the head and later ones go right behind it, without a walk to the end.
void KvVBOObject::AddToChain(KvVBOObject*& head, KvVBOObject* object)
{
    if (head == nullptr)
        head = object;
    else
        InsertBehindHead(head, object);
}

// A window has to enclose each object of the chain, so one false decides; the crossing, point and
// polygon walks below need just one true.
bool KvVBOObject::doIsNeedGetForWindow(double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix)
{
    for (KvVBOObject* object = this; object != nullptr; object = object->m_pNext)
        if (!object->isNeedGetForWindow(minX, minY, maxX, maxY, matrix))
            return false;
    return true;
}

bool KvVBOObject::doIsNeedGetForCross(double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix)
{
    for (KvVBOObject* object = this; object != nullptr; object = object->m_pNext)
        if (object->isNeedGetForCross(minX, minY, maxX, maxY, matrix))
            return true;
    return false;
}

bool KvVBOObject::doIsNeeGetForPoint(double x, double y, double tolerance, const TbGeMatrix2d* matrix)
{
    for (KvVBOObject* object = this; object != nullptr; object = object->m_pNext)
        if (object->isNeeGetForPoint(x, y, tolerance, matrix))
            return true;
    return false;
}

bool KvVBOObject::doIsNeedGetForCrossPolyline(const std::vector<TbGePoint2d>& polygon)
{
    for (KvVBOObject* object = this; object != nullptr; object = object->m_pNext)
        if (object->isNeedGetForCrossPolyline(polygon))
            return true;
    return false;
}

// Marking comes before a rebuild limited to dirty pools, which would otherwise pass over the pools
// of this chain.
void KvVBOObject::doSetDirtyMemPoolData()
{
    for (KvVBOObject* object = this; object != nullptr; object = object->m_pNext)
        object->setDirtyMemPoolData();
}

void KvVBOObject::doDrawEBOIndex(bool onlyDirty, KvVBO::KVGLVAODTYPE kind, unsigned int id)
{
    for (KvVBOObject* object = this; object != nullptr; object = object->m_pNext) {
        // Stroke lines have an entry of their own that takes no kind; the other kinds are handed
        // on to drawEBOIndex.
        if (kind == KvVBO::KVGLVAOD_STOKELINE)
            object->drawFillStokeLine(onlyDirty, id);
        else
            object->drawEBOIndex(onlyDirty, kind, id);
    }
}
