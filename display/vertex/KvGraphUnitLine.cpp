/*
 * Turns points, coordinate chains and dash patterns into chains of vertex objects. Separate
 * segments go through addObject in pieces, because one object holds a limited number of vertices,
 * while connected strips go to KvGraphUnitLines::AddStrips. With ucDot set, segments without
 * length become point objects instead of line objects. The helpers extend the head passed by
 * reference; when addObject or addSegments reports a refusal, the Init that called it deletes head
 * and returns null.
 */
#include "display/vertex/KvGraphUnitLine.h"

#include "display/graphunit/GraphUnitOpt.h"
#include "display/vertex/KvGraphUnitLines.h"
#include "display/vertex/KvGraphUnitPoint.h"
#include "display/vertex/KvVBOBuildParam.h"
#include "display/vertex/KvVBOV3F_LINES.h"
#include "display/vertex/KvVBOV3F_LINES_FILL.h"
#include "display/vertex/KvVBOV3F_LINES_FILL_INDICES.h"
#include "display/vertex/KvVBOV3F_LINES_NoVirtualDraw.h"
#include "display/vertex/KvVBOV3F_POINT.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds object over count vertices with write(block) and chains it; false (object deleted) when a
// pool refuses.
template <class Write>
bool addObject(const KvVBOBuildParam& param, KvVBOObject* object, unsigned count, KvVBOObject*& head, Write&& write)
{
    // This function owns object until it is chained, so a refused one is deleted here. Objects
    // chained earlier stay in head for the caller to release.
    if (!param.fill(object, count, write)) {
        delete object;
        return false;
    }
    KvVBOObject::AddToChain(head, object);
    return true;
}

// Segments seg[first..first + n) as line objects of kChunkSegments segments each, then the same
// segments' first ends as point objects (points: true). endOf(s, end) gives an end of segment s.
template <class EndOf>
bool addSegments(const KvVBOBuildParam& param, const std::vector<unsigned>& segments, bool points, unsigned chunk,
    KvVBOObject*& head, EndOf&& endOf)
{
    // chunk counts segments, not vertices: a line object gets two vertices for each and a point
    // object one. With chunk 100, 250 segments give objects of 100, 100 and 50. An empty list adds
    // nothing and succeeds.
    for (size_t first = 0; first < segments.size(); first += chunk) {
        const unsigned n = unsigned(std::min<size_t>(chunk, segments.size() - first));
        KvVBOObject* object = points ? static_cast<KvVBOObject*>(KvGraphUnitPoint::CreateVboObject())
                                     : static_cast<KvVBOObject*>(KvGraphUnitLine::CreateVboObject());
        const unsigned vertices = points ? n : 2 * n;
        const bool ok = addObject(param, object, vertices, head, [&](void* block) {
            for (unsigned k = 0; k < n; ++k) {
                // s is the segment's number in the source and k its place in this object. With
                // segments {0, 2}, k = 1 reads segment 2, which is source points 4 and 5, and
                // writes vertices 2 and 3.
                const unsigned s = segments[first + k];
                if (points) {
                    endOf(object, block, int(k), s, 0);
                } else {
                    endOf(object, block, int(2 * k), s, 0);
                    endOf(object, block, int(2 * k + 1), s, 1);
                }
            }
        });
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

KvVBOV3F_LINES* KvGraphUnitLine::CreateVboObject()
{
    return new KvVBOV3F_LINES();
}

KvVBOV3F_LINES_NoVirtualDraw* KvGraphUnitLine::CreateVboObjectNoVirtualDraw()
{
    return new KvVBOV3F_LINES_NoVirtualDraw();
}

KvVBOV3F_LINES_FILL* KvGraphUnitLine::CreateVboObjectForFill()
{
    return new KvVBOV3F_LINES_FILL();
}

KvVBOV3F_LINES_FILL_INDICES* KvGraphUnitLine::CreateVboObjectForFill_Indice()
{
    return new KvVBOV3F_LINES_FILL_INDICES();
}

KvVBOObject* KvGraphUnitLine::Init(const std::vector<std::pair<double, double>>& points, double z, GraphUnitOpt* builder)
{
    if (points.size() < 2)
        return nullptr;
    const KvVBOBuildParam param(builder);
    KvVBOObject* head = nullptr;
    if (param.ucDot != 0) {
        // With dPixelSize 0.5 this is 0.000005; both the x and the y difference must stay within
        // it for a dot.
        const double tolerance = param.dPixelSize * 1e-5;
        std::vector<unsigned> lines;
        std::vector<unsigned> dots;
        // Points pair up as 0-1, 2-3 and so on, and a last point without a partner is dropped
        // here. The size_t cast keeps the doubled index from wrapping at 32 bits.
        for (unsigned s = 0; 2 * size_t(s) + 1 < points.size(); ++s) {
            const auto& a = points[2 * size_t(s)];
            const auto& b = points[2 * size_t(s) + 1];
            const bool dot = std::fabs(a.first - b.first) <= tolerance && std::fabs(a.second - b.second) <= tolerance;
            (dot ? dots : lines).push_back(s);
        }
        const auto endOf = [&](KvVBOObject* object, void* block, int index, unsigned s, unsigned end) {
            const auto& p = points[2 * size_t(s) + end];
            param.writeDoc(object, block, index, p.first, p.second, z);
        };
        // Sorting into two lists gives up the source order: the lines are added before the first
        // dot.
        if (!addSegments(param, lines, false, kChunkSegments, head, endOf)
            || !addSegments(param, dots, true, kChunkSegments, head, endOf)) {
            delete head;
            return nullptr;
        }
        return head;
    }
    // Each two points make a segment, so kChunkPoints must stay even, or a segment would be cut
    // between two objects.
    for (size_t first = 0; first < points.size(); first += kChunkPoints) {
        const unsigned n = unsigned(std::min<size_t>(kChunkPoints, points.size() - first));
        KvVBOV3F_LINES* chunk = CreateVboObject();
        const bool ok = addObject(param, chunk, n, head, [&](void* block) {
            for (unsigned k = 0; k < n; ++k)
                param.writeDoc(chunk, block, int(k), points[first + k].first, points[first + k].second, z);
        });
        if (!ok) {
            delete head;
            return nullptr;
        }
    }
    return head;
}

KvVBOObject* KvGraphUnitLine::Init_imp(SpaceData::stuUnitDoubleArray* chain, double z, GraphUnitOpt* builder, KvVBOObject* head)
{
    const KvVBOBuildParam param(builder);
    for (const SpaceData::stuUnitDoubleArray* node = chain; node != nullptr; node = node->pNext) {
        // A node too short for a strip or without coordinates is passed over, and the strips of
        // the others extend the head given in.
        if (node->uiNum < 2 || node->pX == nullptr || node->pY == nullptr)
            continue;
        KvGraphUnitLines::AddStrips(
            param, node->uiNum, KvGraphUnitLines::Frame::Doc,
            [&](unsigned k) { return TbGePoint3d(node->pX[k], node->pY[k], z); }, head);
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
    // The points come first. With fewer than two of them Init returns null, and the chain then
    // starts a new head.
    return Init_imp(chain, z, builder, Init(points, z, builder));
}

KvVBOObject* KvGraphUnitLine::Init(SpaceData::stuDashedLinePropery* property, double z, GraphUnitOpt* builder)
{
    if (property == nullptr)
        return nullptr;
    const KvVBOBuildParam param(builder);
    KvVBOObject* head = nullptr;
    // A dash object holds whole dashes: at most half an object's vertices of them.
    const unsigned dashesPerObject = KvVBOObject::kMaxVertices / 2;
    for (const SpaceData::stuDashedLineProperyUnit* node = property->pDashes; node != nullptr; node = node->pNext) {
        if (node->pX == nullptr || node->pY == nullptr)
            continue;
        // endOf reads the current node, so it and the two lists are made anew for each node, and
        // segment numbers start at 0 again.
        const auto endOf = [&](KvVBOObject* object, void* block, int index, unsigned s, unsigned end) {
            const size_t k = 2 * size_t(s) + end;
            param.writeLogicF(object, block, index, float(node->pX[k]), float(node->pY[k]), float(z));
        };
        std::vector<unsigned> lines;
        std::vector<unsigned> dots;
        for (unsigned s = 0; 2 * size_t(s) + 1 < node->uiNum; ++s) {
            const size_t a = 2 * size_t(s);
            // Dash ends must be exactly equal to make a dot, with no tolerance as for the points.
            // Without ucDot a dash of no length stays a line.
            const bool dot = param.ucDot != 0 && node->pX[a] == node->pX[a + 1] && node->pY[a] == node->pY[a + 1];
            (dot ? dots : lines).push_back(s);
        }
        // A dot needs one vertex, so a point object may hold kMaxVertices of them, against half as
        // many dashes in a line object.
        if (!addSegments(param, lines, false, dashesPerObject, head, endOf)
            || !addSegments(param, dots, true, KvVBOObject::kMaxVertices, head, endOf)) {
            // head also carries the objects of earlier nodes, so one refusal gives up the whole
            // result.
            delete head;
            return nullptr;
        }
    }
    for (const SpaceData::stuShxTextProperyUnit* node = property->pLines; node != nullptr; node = node->pNext) {
        if (node->uiNum < 2 || node->pX == nullptr || node->pY == nullptr)
            continue;
        KvGraphUnitLines::AddStrips(
            param, node->uiNum, KvGraphUnitLines::Frame::LogicFloat,
            [&](unsigned k) { return TbGePoint3d(double(node->pX[k]), double(node->pY[k]), 0.0); }, head);
    }
    return head;
}
