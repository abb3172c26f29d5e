/*
 * Holds one display list through a union of two pointers, with the state bit kSimplifyData2d as
 * the tag that says which pointer is live. The setters, the getters, the release and the
 * destructor all go by that bit, so bit and pointer must change together. Conversion reads the
 * full list, builds a simplified one beside it and hands that to the simplified setter, which
 * frees the full list.
 */
#include "database/entities/TbDbEntityImpODDrawing.h"

#include "foundation/KvFloat.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

using FullItem = ODDRAWING::stuODDrawingEntityGLExchangeData;
using SimplifiedItem = ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d;

// The offsets of count points from the base, as a new C heap array; null for no points.
float (*offsetsOf(const double (*points)[3], uint16_t count, double baseX, double baseY))[2]
{
    if (points == nullptr || count == 0)
        return nullptr;
    auto* offsets = static_cast<float(*)[2]>(std::malloc(sizeof(float[2]) * count));
    if (offsets == nullptr)
        return nullptr;
    for (uint16_t i = 0; i < count; ++i) {
        // The subtraction is done in double and narrowed afterwards. A float near 5000000 moves in
        // steps of 0.5, so 5000000.1 itself would lose its fraction, while its offset 0.1 from a
        // base of 5000000 keeps it.
        offsets[i][0] = KvNarrowToFloat(points[i][0] - baseX);
        offsets[i][1] = KvNarrowToFloat(points[i][1] - baseY);
    }
    return offsets;
}

// The simplified form of one full record; null when the record has no point (or memory ran out).
SimplifiedItem* simplify(const FullItem& item)
{
    const uint16_t fillCount = item.vertices != nullptr ? item.vertexCount : 0;
    const uint16_t lineCount = item.vertices2 != nullptr ? item.vertexCount2 : 0;
    if (fillCount == 0 && lineCount == 0)
        return nullptr;
    // The search starts from a real point of whichever array has one. The base need not be a point
    // of the record: (0, 5) and (5, 0) give the base (0, 0).
    double minX = fillCount > 0 ? item.vertices[0][0] : item.vertices2[0][0];
    double minY = fillCount > 0 ? item.vertices[0][1] : item.vertices2[0][1];
    for (uint16_t i = 0; i < fillCount; ++i) {
        minX = std::min(minX, item.vertices[i][0]);
        minY = std::min(minY, item.vertices[i][1]);
    }
    for (uint16_t i = 0; i < lineCount; ++i) {
        minX = std::min(minX, item.vertices2[i][0]);
        minY = std::min(minY, item.vertices2[i][1]);
    }
    // Zero-filled, so an array that is not copied below stays null with count 0.
    auto* out = static_cast<SimplifiedItem*>(std::calloc(1, sizeof(SimplifiedItem)));
    if (out == nullptr)
        return nullptr;
    out->basePoint[0] = minX;
    out->basePoint[1] = minY;
    out->vertices = offsetsOf(item.vertices, fillCount, minX, minY);
    out->vertexCount = out->vertices != nullptr ? fillCount : 0;
    out->vertices2 = offsetsOf(item.vertices2, lineCount, minX, minY);
    out->vertexCount2 = out->vertices2 != nullptr ? lineCount : 0;
    if (item.indices != nullptr && item.indexCount > 0) {
        auto* indices = static_cast<uint16_t*>(std::malloc(sizeof(uint16_t) * item.indexCount));
        if (indices != nullptr) {
            // Indices can be copied unchanged because the fill vertices keep their order.
            std::memcpy(indices, item.indices, sizeof(uint16_t) * item.indexCount);
            out->indices = indices;
            out->indexCount = item.indexCount;
        }
    }
    out->color = item.color;
    return out;
}

} // namespace

TbDbEntityImpODDrawing::TbDbEntityImpODDrawing(TbDbEntity* entity)
    : TbDbEntityImp(entity)
{
}

TbDbEntityImpODDrawing::~TbDbEntityImpODDrawing()
{
    clearODDrawingOpenGLData();
}

void TbDbEntityImpODDrawing::internalSetOpenGLData(KvODDrawingList* list)
{
    // Must come before the bit changes, since the release picks the pointer to free by the old
    // form. list must not be the one already held, which is freed here.
    clearODDrawingOpenGLData();
    setStateFlag(kSimplifyData2d, false);
    m_pFull = list;
}

void TbDbEntityImpODDrawing::internalSetOpenSimplifyData2d(KvODDrawingSimplifyList* list)
{
    clearODDrawingOpenGLData();
    setStateFlag(kSimplifyData2d, true);
    m_pSimplified = list;
}

void TbDbEntityImpODDrawing::convertToSimplifyData2d()
{
    KvODDrawingList* full = getInternalOpenGLData();
    if (full == nullptr)
        return;
    auto* simplified = new KvODDrawingSimplifyList();
    simplified->reserve(full->size());
    for (const FullItem* item : *full) {
        if (SimplifiedItem* out = item != nullptr ? simplify(*item) : nullptr)
            simplified->push_back(out);
    }
    // Frees the full list, so it comes after the last read of its records. If every record was
    // dropped, an empty list is held, not null.
    internalSetOpenSimplifyData2d(simplified);
}

void TbDbEntityImpODDrawing::clearODDrawingOpenGLData()
{
    if (getStateFlag(kSimplifyData2d)) {
        KvFreeODDrawingList(m_pSimplified);
        m_pSimplified = nullptr;
    } else {
        KvFreeODDrawingList(m_pFull);
        m_pFull = nullptr;
    }
}

KvODDrawingList* TbDbEntityImpODDrawing::getInternalOpenGLData() const
{
    return getStateFlag(kSimplifyData2d) ? nullptr : m_pFull;
}

KvODDrawingSimplifyList* TbDbEntityImpODDrawing::getInternalOpenGLSimplifyData2d() const
{
    return getStateFlag(kSimplifyData2d) ? m_pSimplified : nullptr;
}
