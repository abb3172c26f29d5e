#pragma once

#include "display/store/SpaceData.h"

#include <utility>
#include <vector>

class GraphUnitOpt;
class KvVBOObject;
class KvVBOV3F_LINES;
class KvVBOV3F_LINES_FILL;
class KvVBOV3F_LINES_FILL_INDICES;
class KvVBOV3F_LINES_NoVirtualDraw;

// Builds the vertex objects of line primitives: segment lists, strips of point chains and dashed
// lines, their vertices in the display store's pools. Objects are chained behind the first one made
// (the head), which the caller owns.
class KvGraphUnitLine {
public:
    // Points per segment-list object, and segments per object when pieces of zero length are split
    // off as points.
    static constexpr unsigned kChunkPoints = 4000;
    static constexpr unsigned kChunkSegments = 2000;

    static KvVBOV3F_LINES* CreateVboObject();
    static KvVBOV3F_LINES_NoVirtualDraw* CreateVboObjectNoVirtualDraw();
    // New, empty segment and strip objects of filled primitives.
    static KvVBOV3F_LINES_FILL* CreateVboObjectForFill();
    static KvVBOV3F_LINES_FILL_INDICES* CreateVboObjectForFill_Indice();
    // A segment list in drawing coordinates: points 2i and 2i + 1 are the ends of segment i. With
    // the dot flag, segments shorter than a hundred-thousandth of a pixel become points (after the
    // lines). Null for fewer than two points or when a pool refuses a chunk (nothing is left then).
    static KvVBOObject* Init(const std::vector<std::pair<double, double>>& points, double z, GraphUnitOpt* builder);
    // One line strip per node of the chain (drawing coordinates) with more than one point.
    static KvVBOObject* Init(SpaceData::stuUnitDoubleArray* chain, double z, GraphUnitOpt* builder);
    // The segment list, then the strips of the chain.
    static KvVBOObject* Init(const std::vector<std::pair<double, double>>& points, SpaceData::stuUnitDoubleArray* chain,
        double z, GraphUnitOpt* builder);
    // The strips of the chain behind head (which may be null); a strip a pool refuses is skipped.
    // Answers the head.
    static KvVBOObject* Init_imp(
        SpaceData::stuUnitDoubleArray* chain, double z, GraphUnitOpt* builder, KvVBOObject* head);
    // A dashed line of integer logic-frame runs: the dashes (point pairs; with the dot flag, pairs of
    // one point become points) and the solid runs (strips). Empty dash runs are skipped and long
    // ones cut between dashes. Null when a pool refuses a dash object (nothing is left then).
    static KvVBOObject* Init(SpaceData::stuDashedLinePropery* property, double z, GraphUnitOpt* builder);
};
