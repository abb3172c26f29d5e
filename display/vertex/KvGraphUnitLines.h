#pragma once

#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"

#include <utility>
#include <vector>

class GraphUnitOpt;
class KvVBOObject;
class KvVBOV3F_LINES_INDICES;

// Builds indexed line strips from point lists: one KvVBOV3F_LINES_INDICES per list, each point once
// and an index pair per segment. Lists come as two vectors of the same length: entry i of the first
// holds the x array of list i and its point count, entry i of the second the y array (its count is
// not read).
class KvGraphUnitLines {
public:
    using PointLists = std::vector<std::pair<double*, unsigned>>;

    static KvVBOV3F_LINES_INDICES* CreateVboObject();
    // 2 x segments indices holding the pairs (k, k + 1), with count set to that; null (count untouched)
    // for fewer than one segment or more than one object holds.
    static unsigned short* mallocIndice(int segments, int& count);

    // One strip per list of more than one point, in document coordinates. A list the vertex store
    // refuses is skipped. The first strip is the head and each later one goes directly behind it;
    // null when no strip is made.
    static KvVBOObject* Init_DocCoords(PointLists* xs, PointLists* ys, double z, GraphUnitOpt* builder);
    // The same for lists in the logic frame of the builder's view.
    static KvVBOObject* Init(PointLists* xs, PointLists* ys, double z, GraphUnitOpt* builder);
    // One strip of a polyline in drawing coordinates at z; null for fewer than two points.
    static KvVBOObject* Init(const std::vector<TbGePoint2d>& points, double z, GraphUnitOpt* builder);
    // One strip of a 3D polyline in drawing coordinates.
    static KvVBOObject* InitForDocPoints(const std::vector<TbGePoint3d>& points, GraphUnitOpt* builder);
};
