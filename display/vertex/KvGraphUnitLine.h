#pragma once

#include "display/store/SpaceData.h"

#include <utility>
#include <vector>

class GraphUnitOpt;
class KvVBOObject;
class KvVBOV3F_LINES;
class KvVBOV3F_LINES_FILL;
class KvVBOV3F_LINES_FILL_INDICES;

// Builds the vertex objects of line primitives: segment lists, strips of point chains and dashed
// lines. Objects are chained behind the first one made (the head), which the caller owns.
class KvGraphUnitLine {
public:
    // Points per segment-list object.
    static constexpr unsigned kChunkPoints = 4000;

    static KvVBOV3F_LINES* CreateVboObject();
    // New, empty segment and strip objects of filled primitives.
    static KvVBOV3F_LINES_FILL* CreateVboObjectForFill();
    static KvVBOV3F_LINES_FILL_INDICES* CreateVboObjectForFill_Indice();
    // A segment list in drawing coordinates: points 2i and 2i + 1 are the ends of segment i. Null for
    // fewer than two points or when the vertex store refuses a chunk (nothing is left then).
    static KvVBOObject* Init(const std::vector<std::pair<double, double>>& points, double z, GraphUnitOpt* builder);
    // One line strip per node of the chain (drawing coordinates) with more than one point.
    static KvVBOObject* Init(SpaceData::stuUnitDoubleArray* chain, double z, GraphUnitOpt* builder);
    // The segment list, then the strips of the chain.
    static KvVBOObject* Init(const std::vector<std::pair<double, double>>& points, SpaceData::stuUnitDoubleArray* chain,
        double z, GraphUnitOpt* builder);
    // The strips of the chain behind head (which may be null); answers the head.
    static KvVBOObject* Init_imp(
        SpaceData::stuUnitDoubleArray* chain, double z, GraphUnitOpt* builder, KvVBOObject* head);
    // A dashed line of integer logic-frame runs: the dash runs (pairs of points) and the solid runs
    // (strips), mapped into drawing coordinates. Null when a dash run is refused.
    static KvVBOObject* Init(SpaceData::stuDashedLinePropery* property, double z, GraphUnitOpt* builder);
};
