#include "display/vertex/KvGraphUnitLine.h"

#include "display/graphunit/GraphUnitOpt.h"
#include "display/vertex/KvGraphUnitLines.h"
#include "display/vertex/KvVBOV3F_LINES.h"
#include "display/vertex/KvVBOV3F_LINES_FILL.h"
#include "display/vertex/KvVBOV3F_LINES_FILL_INDICES.h"
#include "display/vertex/KvVBOV3F_LINES_INDICES.h"
#include "display/view/KvViewData.h"

#include <algorithm>
#include <cstdlib>

namespace {

void Chain(KvVBOObject*& head, KvVBOObject* object)
{
    if (head == nullptr)
        head = object;
    else
        KvVBOObject::InsertBehindHead(head, object);
}

// One strip of count points; null when it cannot be made.
template <class Coord>
KvVBOObject* Strip(const Coord* xs, const Coord* ys, unsigned count, double z, const TbGeMatrix3d* toDoc)
{
    if (count < 2 || xs == nullptr || ys == nullptr)
        return nullptr;
    KvVBOV3F_LINES_INDICES* strip = KvGraphUnitLines::CreateVboObject();
    int indexCount = 0;
    unsigned short* indices = KvGraphUnitLines::mallocIndice(int(count) - 1, indexCount);
    if (indices == nullptr || !strip->BeginSetVal(count)) {
        std::free(indices);
        delete strip;
        return nullptr;
    }
    for (unsigned k = 0; k < count; ++k) {
        TbGePoint3d p(double(xs[k]), double(ys[k]), z);
        if (toDoc != nullptr)
            p.transformBy(*toDoc);
        strip->SetDocVal(int(k), p.x, p.y, z);
    }
    strip->SetIndex(indices, indexCount);
    return strip;
}

} // namespace

KvVBOV3F_LINES* KvGraphUnitLine::CreateVboObject()
{
    return new KvVBOV3F_LINES();
}

KvVBOV3F_LINES_FILL* KvGraphUnitLine::CreateVboObjectForFill()
{
    return new KvVBOV3F_LINES_FILL();
}

KvVBOV3F_LINES_FILL_INDICES* KvGraphUnitLine::CreateVboObjectForFill_Indice()
{
    return new KvVBOV3F_LINES_FILL_INDICES();
}

KvVBOObject* KvGraphUnitLine::Init(const std::vector<std::pair<double, double>>& points, double z, GraphUnitOpt*)
{
    if (points.size() < 2)
        return nullptr;
    KvVBOObject* head = nullptr;
    for (size_t first = 0; first < points.size(); first += kChunkPoints) {
        const size_t count = std::min<size_t>(kChunkPoints, points.size() - first);
        KvVBOV3F_LINES* chunk = CreateVboObject();
        if (!chunk->BeginSetVal(unsigned(count))) {
            delete chunk;
            delete head;
            return nullptr;
        }
        for (size_t k = 0; k < count; ++k)
            chunk->SetDocVal(int(k), points[first + k].first, points[first + k].second, z);
        Chain(head, chunk);
    }
    return head;
}

KvVBOObject* KvGraphUnitLine::Init_imp(SpaceData::stuUnitDoubleArray* chain, double z, GraphUnitOpt*, KvVBOObject* head)
{
    for (const SpaceData::stuUnitDoubleArray* node = chain; node != nullptr; node = node->pNext) {
        if (KvVBOObject* strip = Strip(node->pX, node->pY, node->uiNum, z, nullptr))
            Chain(head, strip);
    }
    return head;
}

KvVBOObject* KvGraphUnitLine::Init(SpaceData::stuUnitDoubleArray* chain, double z, GraphUnitOpt* builder)
{
    return Init_imp(chain, z, builder, nullptr);
}

KvVBOObject* KvGraphUnitLine::Init(const std::vector<std::pair<double, double>>& points,
    SpaceData::stuUnitDoubleArray* chain, double z, GraphUnitOpt* builder)
{
    return Init_imp(chain, z, builder, Init(points, z, builder));
}

KvVBOObject* KvGraphUnitLine::Init(SpaceData::stuDashedLinePropery* property, double z, GraphUnitOpt* builder)
{
    if (property == nullptr || builder == nullptr || builder->m_pViewData == nullptr)
        return nullptr;
    const TbGeMatrix3d& toDoc = builder->m_pViewData->m_matLogicToDoc;
    KvVBOObject* head = nullptr;
    for (const SpaceData::stuDashedLineProperyUnit* node = property->pDashes; node != nullptr; node = node->pNext) {
        const unsigned count = node->uiNum & ~1u;
        KvVBOV3F_LINES* dashes = CreateVboObject();
        if (!dashes->BeginSetVal(count)) {
            delete dashes;
            delete head;
            return nullptr;
        }
        for (unsigned k = 0; k < count; ++k) {
            TbGePoint3d p(double(node->pX[k]), double(node->pY[k]), z);
            p.transformBy(toDoc);
            dashes->SetDocVal(int(k), p.x, p.y, z);
        }
        Chain(head, dashes);
    }
    for (const SpaceData::stuShxTextProperyUnit* node = property->pLines; node != nullptr; node = node->pNext) {
        if (KvVBOObject* strip = Strip(node->pX, node->pY, node->uiNum, 0.0, &toDoc))
            Chain(head, strip);
    }
    return head;
}
