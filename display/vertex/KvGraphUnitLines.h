#pragma once

#include "display/store/SpaceData.h"
#include "display/vertex/KvVBOBuildParam.h"
#include "display/vertex/KvVBOV3F_LINES_INDICES.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

class GraphUnitOpt;
class KvVBOObject;

// Builds indexed line strips from point lists: one KvVBOV3F_LINES_INDICES per list, each point once
// and an index pair per segment, its vertices in the display store's line pools. A list longer than
// one object holds is cut into strips that share their end points. Lists come as two vectors of the
// same length: entry i of the first holds the x array of list i and its point count, entry i of the
// second the y array (its count is not read). The first object built is the head and each later one
// goes directly behind it.
class KvGraphUnitLines {
public:
    using PointLists = std::vector<std::pair<double*, unsigned>>;
    // How strip points are written: document points, or logic points in double or float form.
    enum class Frame { Doc, Logic, LogicFloat };

    static KvVBOV3F_LINES_INDICES* CreateVboObject();
    // 2 x segments indices holding the pairs (k, k + 1), with count set to that; null (count untouched)
    // for fewer than one segment or more than one object holds.
    static unsigned short* mallocIndice(int segments, int& count);

    // One strip (or strips) of at least two points in document coordinates; null when a pool
    // refuses.
    static KvVBOObject* InitForDocPoints(const std::vector<TbGePoint3d>& points, GraphUnitOpt* builder);
    static KvVBOObject* Init(const std::vector<TbGePoint2d>& points, double z, GraphUnitOpt* builder);
    // One strip per list of more than one point, in document coordinates; a list a pool refuses is
    // skipped; null when no strip is made.
    static KvVBOObject* Init_DocCoords(PointLists* xs, PointLists* ys, double z, GraphUnitOpt* builder);
    // The same for lists in the logic frame of the builder's view.
    static KvVBOObject* Init(PointLists* xs, PointLists* ys, double z, GraphUnitOpt* builder);
    // One strip per node of a discretised circle, arc or ellipse (logic coordinates); empty nodes
    // are skipped; null when a pool refuses a node (nothing is left then) or no node has points.
    static KvVBOObject* Init(SpaceData::stuDisperseCirclePropery* property, double z, GraphUnitOpt* builder);
    static KvVBOObject* Init(SpaceData::stuDisperseArcPropery* property, double z, GraphUnitOpt* builder);
    static KvVBOObject* Init(SpaceData::stuDisperseEllipsePropery* property, double z, GraphUnitOpt* builder);

    // Adds the strips of count points pointAt(i) (count of at least 2) to the chain behind head: one
    // object per KvVBOObject::kMaxVertices points, consecutive objects sharing their end point.
    // False, adding nothing, when a pool refuses one of them.
    template <class PointAt>
    static bool AddStrips(
        const KvVBOBuildParam& param, unsigned count, Frame frame, PointAt&& pointAt, KvVBOObject*& head);
};

template <class PointAt>
bool KvGraphUnitLines::AddStrips(
    const KvVBOBuildParam& param, unsigned count, Frame frame, PointAt&& pointAt, KvVBOObject*& head)
{
    std::vector<KvVBOObject*> pieces;
    bool refused = false;
    for (unsigned first = 0; !refused && first + 1 < count; first += KvVBOObject::kMaxVertices - 1) {
        const unsigned n = std::min(count - first, KvVBOObject::kMaxVertices);
        KvVBOV3F_LINES_INDICES* strip = CreateVboObject();
        int indexCount = 0;
        unsigned short* indices = mallocIndice(int(n) - 1, indexCount);
        const bool filled = indices != nullptr && param.fill(strip, n, [&](void* block) {
            for (unsigned k = 0; k < n; ++k) {
                const TbGePoint3d p = pointAt(first + k);
                if (frame == Frame::Doc)
                    param.writeDoc(strip, block, int(k), p.x, p.y, p.z);
                else if (frame == Frame::Logic)
                    param.writeLogic(strip, block, int(k), p.x, p.y, p.z);
                else
                    param.writeLogicF(strip, block, int(k), float(p.x), float(p.y), float(p.z));
            }
        });
        if (!filled) {
            std::free(indices);
            delete strip;
            refused = true;
            break;
        }
        strip->SetIndex(indices, indexCount);
        pieces.push_back(strip);
    }
    if (refused) {
        for (KvVBOObject* piece : pieces)
            delete piece;
        return false;
    }
    for (KvVBOObject* piece : pieces)
        KvVBOObject::AddToChain(head, piece);
    return !pieces.empty();
}
