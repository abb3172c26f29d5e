#include "display/vertex/KvGraphUnitLines.h"

#include "display/graphunit/GraphUnitOpt.h"
#include "display/vertex/KvVBOV3F_LINES_INDICES.h"
#include "display/view/KvViewData.h"

#include <algorithm>
#include <cstdlib>

namespace {

// One strip per list; toDoc (when given) maps logic coordinates into the document.
KvVBOObject* buildStrips(
    KvGraphUnitLines::PointLists* xs, KvGraphUnitLines::PointLists* ys, double z, const TbGeMatrix3d* toDoc)
{
    if (xs == nullptr || ys == nullptr)
        return nullptr;
    KvVBOObject* head = nullptr;
    const size_t lists = std::min(xs->size(), ys->size());
    for (size_t i = 0; i < lists; ++i) {
        const unsigned count = (*xs)[i].second;
        const double* x = (*xs)[i].first;
        const double* y = (*ys)[i].first;
        if (count < 2 || x == nullptr || y == nullptr)
            continue;
        KvVBOV3F_LINES_INDICES* strip = KvGraphUnitLines::CreateVboObject();
        int indexCount = 0;
        unsigned short* indices = KvGraphUnitLines::mallocIndice(int(count) - 1, indexCount);
        if (indices == nullptr || !strip->BeginSetVal(count)) {
            std::free(indices);
            delete strip;
            continue;
        }
        for (unsigned k = 0; k < count; ++k) {
            TbGePoint3d point(x[k], y[k], z);
            if (toDoc != nullptr)
                point.transformBy(*toDoc);
            strip->SetDocVal(int(k), point.x, point.y, z);
        }
        strip->SetIndex(indices, indexCount);
        if (head == nullptr)
            head = strip;
        else
            KvVBOObject::InsertBehindHead(head, strip);
    }
    return head;
}

} // namespace

KvVBOV3F_LINES_INDICES* KvGraphUnitLines::CreateVboObject()
{
    return new KvVBOV3F_LINES_INDICES();
}

unsigned short* KvGraphUnitLines::mallocIndice(int segments, int& count)
{
    // A strip longer than one object holds would also overflow the 16-bit indices.
    if (segments <= 0 || unsigned(segments) >= KvVBOObject::kMaxVertices)
        return nullptr;
    auto* indices = static_cast<unsigned short*>(std::malloc(size_t(segments) * 2 * sizeof(unsigned short)));
    if (indices == nullptr)
        return nullptr;
    for (int k = 0; k < segments; ++k) {
        indices[2 * k] = static_cast<unsigned short>(k);
        indices[2 * k + 1] = static_cast<unsigned short>(k + 1);
    }
    count = 2 * segments;
    return indices;
}

KvVBOObject* KvGraphUnitLines::Init_DocCoords(PointLists* xs, PointLists* ys, double z, GraphUnitOpt*)
{
    return buildStrips(xs, ys, z, nullptr);
}

KvVBOObject* KvGraphUnitLines::Init(PointLists* xs, PointLists* ys, double z, GraphUnitOpt* builder)
{
    if (builder == nullptr || builder->m_pViewData == nullptr)
        return nullptr;
    return buildStrips(xs, ys, z, &builder->m_pViewData->m_matLogicToDoc);
}

KvVBOObject* KvGraphUnitLines::Init(const std::vector<TbGePoint2d>& points, double z, GraphUnitOpt*)
{
    std::vector<TbGePoint3d> strip;
    strip.reserve(points.size());
    for (const TbGePoint2d& p : points)
        strip.emplace_back(p.x, p.y, z);
    return InitForDocPoints(strip, nullptr);
}

KvVBOObject* KvGraphUnitLines::InitForDocPoints(const std::vector<TbGePoint3d>& points, GraphUnitOpt*)
{
    if (points.size() < 2)
        return nullptr;
    KvVBOV3F_LINES_INDICES* strip = CreateVboObject();
    int indexCount = 0;
    unsigned short* indices = mallocIndice(int(points.size()) - 1, indexCount);
    if (indices == nullptr || !strip->BeginSetVal(unsigned(points.size()))) {
        std::free(indices);
        delete strip;
        return nullptr;
    }
    for (size_t k = 0; k < points.size(); ++k)
        strip->SetDocVal(int(k), points[k].x, points[k].y, points[k].z);
    strip->SetIndex(indices, indexCount);
    return strip;
}
