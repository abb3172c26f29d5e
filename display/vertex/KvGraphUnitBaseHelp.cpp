/*
 * Routes operations on a graph unit's vertex data to the code for its storage kind. recordOf
 * checks the unit kind, then objects and slotOf read the same pVBOObject field as a chain of
 * vertex objects or as a slot record, so at most one of them gives a result. The hit tests choose
 * a frame with frameOf and give answer two callbacks, of which it runs the fitting one. After
 * Clear has released a chain or slot the field is null, and the other calls find nothing.
 */
#include "display/vertex/KvGraphUnitBaseHelp.h"

#include "display/vertex/KvGraphUnitBaseSimplify.h"
#include "display/vertex/KvVBOObject.h"
#include "display/view/KvViewData.h"
#include "geometry/facade/TbGeMatrix2d.h"
#include "geometry/facade/TbGePoint2d.h"

#include <algorithm>
#include <cmath>

namespace {

using stuMemPos = KvGraphUnitBaseSimplify::stuMemPos;

// The cast of pProperty is valid only for the OpenGLObject kind, so the flag is tested first. A
// null unit, another kind or a unit without a record all give null.
SpaceData::stuOpenGLObjectPropery* recordOf(const SpaceData::stuGraphUnit* unit)
{
    if (unit == nullptr || ((unit->uiFlag & SpaceData::kFlagKindMask) >> 8) != SpaceData::kOpenGLObject)
        return nullptr;
    return static_cast<SpaceData::stuOpenGLObjectPropery*>(unit->pProperty);
}

// Reads unit without a null check, so callers first need a non-null result from recordOf.
uint32_t storageOf(const SpaceData::stuGraphUnit* unit)
{
    return unit->uiFlag & SpaceData::kFlagVertexStorage;
}

// The head of the unit's own vertex objects, or null.
KvVBOObject* objects(const SpaceData::stuGraphUnit* unit)
{
    const SpaceData::stuOpenGLObjectPropery* record = recordOf(unit);
    return record != nullptr && storageOf(unit) == 0 ? record->pVBOObject : nullptr;
}

// The slot of a simplified-line unit, or null.
stuMemPos* slotOf(const SpaceData::stuGraphUnit* unit)
{
    const SpaceData::stuOpenGLObjectPropery* record = recordOf(unit);
    if (record == nullptr || storageOf(unit) != uint32_t(KvGraphUnitBaseSimplify::c_iKind))
        return nullptr;
    return reinterpret_cast<stuMemPos*>(record->pVBOObject);
}

// Runs test on the unit's chain or on a view of its slot (deleted on every path); false without
// vertex data.
template <class ChainTest, class SlotTest>
bool answer(const SpaceData::stuGraphUnit* unit, ChainTest&& chain, SlotTest&& slot)
{
    if (KvVBOObject* head = objects(unit))
        return chain(head);
    if (stuMemPos* pos = slotOf(unit)) {
        KvGraphUnitBaseSimplify_Line line(pos);
        return slot(line);
    }
    return false;
}

// The frame of a test: with a matrix, matrix x small-to-logic maps the vertices; without one the
// query is mapped into the small frame.
struct TestFrame {
    const TbGeMatrix2d* vertexMatrix = nullptr;
    TbGeMatrix2d product;
    TbGeMatrix2d toSmall;
};

// With both arguments a vertex goes through the small-to-logic matrix first and the given matrix
// second, as the right factor of the product applies first. Without viewData the given matrix is
// used alone.
TestFrame frameOf(const KvViewData* viewData, const TbGeMatrix2d* matrix)
{
    TestFrame frame;
    if (viewData != nullptr)
        frame.toSmall = viewData->m_matLogicToSmall2d;
    if (matrix != nullptr) {
        frame.product = viewData != nullptr ? *matrix * viewData->m_matSmallToLogic2d : *matrix;
        frame.vertexMatrix = &frame.product;
    }
    return frame;
}

TbGePoint2d mapped(const TestFrame& frame, double x, double y)
{
    TbGePoint2d point(x, y);
    point.transformBy(frame.toSmall);
    return point;
}

// A window mapped into the small frame, as its lower and upper corners.
void mapWindow(const TestFrame& frame, double& minX, double& minY, double& maxX, double& maxY)
{
    // A mapping that flips an axis swaps the corners, so they are put in order again below. With x
    // mapped to -x, a window from 2 to 5 gives a.x = -2 and b.x = -5, and comes out as -5 to -2.
    const TbGePoint2d a = mapped(frame, minX, minY);
    const TbGePoint2d b = mapped(frame, maxX, maxY);
    minX = std::min(a.x, b.x);
    maxX = std::max(a.x, b.x);
    minY = std::min(a.y, b.y);
    maxY = std::max(a.y, b.y);
}

} // namespace

void KvGraphUnitBaseHelp::Clear(SpaceData::stuGraphUnit* unit)
{
    SpaceData::stuOpenGLObjectPropery* record = recordOf(unit);
    if (record == nullptr)
        return;
    if (storageOf(unit) == 0) {
        KvVBOObject* head = record->pVBOObject;
        // Clear has to run while the head still exists. Nulling the field after the delete lets a
        // second call pass, since deleting null does nothing.
        if (head != nullptr)
            head->Clear();
        delete head;
        record->pVBOObject = nullptr;
    } else if (stuMemPos* pos = slotOf(unit)) {
        // The record goes back to its pool and is not deleted here. A unit of another storage kind
        // enters neither branch and keeps its pointer.
        if (pos->pMemPool != nullptr)
            pos->pMemPool->free(pos);
        record->pVBOObject = nullptr;
    }
}

namespace {

// The window (every vertex inside) or crossing (a part inside) test of a unit.
bool windowTest(KvViewData* viewData, SpaceData::stuGraphUnit* unit, double minX, double minY, double maxX,
    double maxY, const TbGeMatrix2d* rotation, bool crossing)
{
    const TestFrame frame = frameOf(viewData, rotation);
    // The bounds are copies, so mapping them in place leaves the caller's window unchanged. With a
    // rotation they must stay as given, because the vertices are then brought into the window's
    // frame instead.
    if (rotation == nullptr)
        mapWindow(frame, minX, minY, maxX, maxY);
    const TbGeMatrix2d* m = frame.vertexMatrix;
    return answer(
        unit,
        [&](KvVBOObject* head) {
            return crossing ? head->doIsNeedGetForCross(minX, minY, maxX, maxY, m)
                            : head->doIsNeedGetForWindow(minX, minY, maxX, maxY, m);
        },
        [&](KvGraphUnitBaseSimplify_Line& line) {
            return crossing ? line.isNeedGetForCross(minX, minY, maxX, maxY, m)
                            : line.isNeedGetForWindow(minX, minY, maxX, maxY, m);
        });
}

} // namespace

bool KvGraphUnitBaseHelp::isNeedGetForWindow(KvViewData* viewData, SpaceData::stuGraphUnit* unit,
    const double& minX, const double& minY, const double& maxX, const double& maxY, const TbGeMatrix2d* rotation)
{
    return windowTest(viewData, unit, minX, minY, maxX, maxY, rotation, false);
}

bool KvGraphUnitBaseHelp::isNeedGetForCross(KvViewData* viewData, SpaceData::stuGraphUnit* unit,
    const double& minX, const double& minY, const double& maxX, const double& maxY, const TbGeMatrix2d* rotation)
{
    return windowTest(viewData, unit, minX, minY, maxX, maxY, rotation, true);
}

bool KvGraphUnitBaseHelp::isNeeGetForPoint(const KvViewData* viewData, const SpaceData::stuGraphUnit* unit,
    double x, double y, double radius, const TbGeMatrix2d* rotation)
{
    const TestFrame frame = frameOf(viewData, rotation);
    double px = x, py = y, size = radius;
    if (rotation == nullptr) {
        // Position and size both move to the small frame. The first column of toSmall is the image
        // of a unit step in x, so its length is the scale: entries 0 and 0.5 give 0.5, and a
        // radius of 4 becomes 2.
        const TbGePoint2d p = mapped(frame, x, y);
        px = p.x;
        py = p.y;
        // The pick size is a length: only the scale of the mapping applies.
        size = radius * std::hypot(frame.toSmall.entry[0][0], frame.toSmall.entry[1][0]);
    }
    return answer(
        unit, [&](KvVBOObject* head) { return head->doIsNeeGetForPoint(px, py, size, frame.vertexMatrix); },
        [&](KvGraphUnitBaseSimplify_Line& line) { return line.isNeeGetForPoint(px, py, size, frame.vertexMatrix); });
}

bool KvGraphUnitBaseHelp::isNeedGetForCrossPolyline(
    KvViewData* viewData, SpaceData::stuGraphUnit* unit, const std::vector<TbGePoint2d>& polygon)
{
    const TestFrame frame = frameOf(viewData, nullptr);
    std::vector<TbGePoint2d> small;
    small.reserve(polygon.size());
    for (const TbGePoint2d& p : polygon)
        small.push_back(mapped(frame, p.x, p.y));
    return answer(
        unit, [&](KvVBOObject* head) { return head->doIsNeedGetForCrossPolyline(small); },
        [&](KvGraphUnitBaseSimplify_Line& line) { return line.isNeedGetForCrossPolyline(small); });
}

void KvGraphUnitBaseHelp::drawEBOIndex(
    const SpaceData::stuGraphUnit* unit, bool onlyDirty, KvVBO::KVGLVAODTYPE kind, unsigned int groupId)
{
    if (KvVBOObject* head = objects(unit)) {
        head->doDrawEBOIndex(onlyDirty, kind, groupId);
    } else if (stuMemPos* pos = slotOf(unit)) {
        if (kind != KvVBO::KVGLVAOD_STOKELINE)
            KvGraphUnitBaseSimplify_Line(pos).drawEBOIndex(onlyDirty, kind, groupId);
    }
}

void KvGraphUnitBaseHelp::setDirtyMemPoolData(SpaceData::stuGraphUnit* unit)
{
    if (KvVBOObject* head = objects(unit))
        head->doSetDirtyMemPoolData();
    else if (stuMemPos* pos = slotOf(unit))
        KvGraphUnitBaseSimplify_Line(pos).setDirtyMemPoolData();
}

double KvGraphUnitBaseHelp::getDrawOrder(const SpaceData::stuGraphUnit* unit)
{
    if (KvVBOObject* head = objects(unit))
        return head->GetDrawOrder();
    if (stuMemPos* pos = slotOf(unit))
        return KvGraphUnitBaseSimplify_Line(pos).GetDrawOrder();
    return 0.0;
}

void KvGraphUnitBaseHelp::getVBOMemPoolData(const SpaceData::stuGraphUnit* unit, PoolSet& drawSet, PoolSet& smallSet,
    PoolSet& strokeSet, double pixelSize, unsigned int smallLimit, unsigned int wideLimit, unsigned int& smallCount,
    bool useWideLimit, unsigned int thinWidth, unsigned int wideWidth)
{
    const bool small = pixelSize < double(smallLimit);
    const auto addSmall = [&](KvVBO::KvGLVBOMemPoolBase* pool) {
        // smallCount counts units, not distinct pools: it rises even when the set already has the
        // pool. Once it reaches 30000, further small units enter no set at all, as nothing falls
        // back to drawSet.
        if (pool == nullptr || smallCount > 29999)
            return;
        smallSet.insert(pool);
        ++smallCount;
    };
    // A slot has one pool and no stroke width, so neither the wide limit nor the width sorting
    // below applies to it.
    if (stuMemPos* pos = slotOf(unit)) {
        if (small)
            addSmall(pos->pMemPool);
        else if (pos->pMemPool != nullptr)
            drawSet.insert(pos->pMemPool);
        return;
    }
    KvVBOObject* head = objects(unit);
    if (head == nullptr)
        return;
    if (small) {
        addSmall(head->memPool());
        return;
    }
    // A unit that is neither small nor larger than wideLimit adds no pool. With smallLimit 2 and
    // wideLimit 50, size 1 goes to the small set, size 30 nowhere and size 60 on to the loop. A
    // wideLimit of 0 turns this test off.
    if (wideLimit != 0 && useWideLimit && !(pixelSize > double(wideLimit)))
        return;
    for (KvVBOObject* object = head; object != nullptr; object = object->m_pNext) {
        KvVBO::KvGLVBOMemPoolBase* pool = object->memPool();
        if (pool == nullptr)
            continue;
        // Width 0 means no stroke width and leads straight to the draw set. With thinWidth 3 and
        // wideWidth 8, width 2 goes to the stroke set only, 3 to the draw set only, 5 to both and
        // 8 to the draw set only.
        const unsigned width = pool->m_cLayoutCode == 4 ? object->getStokeLineSize() : 0;
        if (width != 0 && width < thinWidth) {
            strokeSet.insert(pool);
            continue;
        }
        if (width != 0 && thinWidth < width && width < wideWidth)
            strokeSet.insert(pool);
        drawSet.insert(pool);
    }
}

KvVBOObject* KvGraphUnitBaseHelp::vboObjects(const SpaceData::stuGraphUnit* unit)
{
    return objects(unit);
}

KvVBO::KvGLVBOMemPoolBase* KvGraphUnitBaseHelp::simplifiedLinePool(const SpaceData::stuGraphUnit* unit)
{
    const stuMemPos* pos = slotOf(unit);
    return pos != nullptr ? pos->pMemPool : nullptr;
}
