/*
 * Turns point lists and the node chains of discretised curves into chains of indexed line strips.
 * The builders differ in where the points come from and in the frame they are written in;
 * AddStrips does the writing for two or more points, straight from a point vector or by way of
 * buildLists and buildNodes. It touches the head after a whole point list has been filled, so a
 * refusal leaves the chain as it was. What follows a refusal differs: buildLists goes on with the
 * next list, while buildNodes gives up the whole curve.
 */
#include "display/vertex/KvGraphUnitLines.h"

#include "display/graphunit/GraphUnitOpt.h"

#include <cstdlib>

namespace {

using Frame = KvGraphUnitLines::Frame;

// One strip set per list; refused lists are skipped.
KvVBOObject* buildLists(KvGraphUnitLines::PointLists* xs, KvGraphUnitLines::PointLists* ys, double z,
    GraphUnitOpt* builder, Frame frame)
{
    if (xs == nullptr || ys == nullptr || xs->empty())
        return nullptr;
    const KvVBOBuildParam param(builder);
    KvVBOObject* head = nullptr;
    // An entry without a partner in the other vector is left out: three x lists and two y lists
    // give strips for the first two at most.
    const size_t lists = std::min(xs->size(), ys->size());
    for (size_t i = 0; i < lists; ++i) {
        const unsigned count = (*xs)[i].second;
        const double* x = (*xs)[i].first;
        const double* y = (*ys)[i].first;
        if (count < 2 || x == nullptr || y == nullptr)
            continue;
        // The result can be ignored because a refused list leaves head unchanged.
        KvGraphUnitLines::AddStrips(
            param, count, frame, [&](unsigned k) { return TbGePoint3d(x[k], y[k], z); }, head);
    }
    return head;
}

// One strip set per node of a discretised curve; all or nothing.
KvVBOObject* buildNodes(const SpaceData::stuDashedLineProperyUnit* node, double z, GraphUnitOpt* builder, Frame frame)
{
    const KvVBOBuildParam param(builder);
    KvVBOObject* head = nullptr;
    for (; node != nullptr; node = node->pNext) {
        if (node->uiNum == 0 || node->pX == nullptr || node->pY == nullptr)
            continue;
        // A node of one point still makes an object (with no segment), as a longer node does.
        if (node->uiNum == 1) {
            // AddStrips cannot serve here: for a count of 1 its loop does not run and it answers
            // false, which this function would take for a refusal.
            KvVBOV3F_LINES_INDICES* single = KvGraphUnitLines::CreateVboObject();
            const bool filled = param.fill(single, 1, [&](void* block) {
                if (frame == Frame::Logic)
                    param.writeLogic(single, block, 0, double(node->pX[0]), double(node->pY[0]), z);
                else
                    param.writeLogicF(single, block, 0, float(node->pX[0]), float(node->pY[0]), float(z));
            });
            if (!filled) {
                // The new object is not in the chain yet, so it needs a delete of its own besides
                // the head's.
                delete single;
                delete head;
                return nullptr;
            }
            KvVBOObject::AddToChain(head, single);
            continue;
        }
        const auto pointAt = [&](unsigned k) { return TbGePoint3d(double(node->pX[k]), double(node->pY[k]), z); };
        // The count is at least 2 here, so false can mean nothing but a refusal.
        if (!KvGraphUnitLines::AddStrips(param, node->uiNum, frame, pointAt, head)) {
            delete head;
            return nullptr;
        }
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
    // The block comes from malloc, so whoever holds it before SetIndex must release it with free.
    auto* indices = static_cast<unsigned short*>(std::malloc(size_t(segments) * 2 * sizeof(unsigned short)));
    if (indices == nullptr)
        return nullptr;
    // Three segments give 0, 1, 1, 2, 2, 3 and a count of 6; the largest index equals segments,
    // one less than the number of vertices needed.
    for (int k = 0; k < segments; ++k) {
        indices[2 * k] = static_cast<unsigned short>(k);
        indices[2 * k + 1] = static_cast<unsigned short>(k + 1);
    }
    count = 2 * segments;
    return indices;
}

KvVBOObject* KvGraphUnitLines::Init_DocCoords(PointLists* xs, PointLists* ys, double z, GraphUnitOpt* builder)
{
    return buildLists(xs, ys, z, builder, Frame::Doc);
}

KvVBOObject* KvGraphUnitLines::Init(PointLists* xs, PointLists* ys, double z, GraphUnitOpt* builder)
{
    return buildLists(xs, ys, z, builder, Frame::Logic);
}

KvVBOObject* KvGraphUnitLines::Init(const std::vector<TbGePoint2d>& points, double z, GraphUnitOpt* builder)
{
    if (points.size() < 2)
        return nullptr;
    KvVBOObject* head = nullptr;
    AddStrips(
        KvVBOBuildParam(builder), unsigned(points.size()), Frame::Doc,
        [&](unsigned k) { return TbGePoint3d(points[k].x, points[k].y, z); }, head);
    return head;
}

KvVBOObject* KvGraphUnitLines::InitForDocPoints(const std::vector<TbGePoint3d>& points, GraphUnitOpt* builder)
{
    if (points.size() < 2)
        return nullptr;
    KvVBOObject* head = nullptr;
    AddStrips(
        KvVBOBuildParam(builder), unsigned(points.size()), Frame::Doc, [&](unsigned k) { return points[k]; }, head);
    return head;
}

KvVBOObject* KvGraphUnitLines::Init(SpaceData::stuDisperseCirclePropery* property, double z, GraphUnitOpt* builder)
{
    return property != nullptr ? buildNodes(property->pPoints, z, builder, Frame::Logic) : nullptr;
}

KvVBOObject* KvGraphUnitLines::Init(SpaceData::stuDisperseArcPropery* property, double z, GraphUnitOpt* builder)
{
    return property != nullptr ? buildNodes(property->pPoints, z, builder, Frame::LogicFloat) : nullptr;
}

KvVBOObject* KvGraphUnitLines::Init(SpaceData::stuDisperseEllipsePropery* property, double z, GraphUnitOpt* builder)
{
    return property != nullptr ? buildNodes(property->pPoints, z, builder, Frame::LogicFloat) : nullptr;
}
