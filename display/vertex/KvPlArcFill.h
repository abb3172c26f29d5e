#pragma once

#include "display/store/SpaceData.h"

class GraphUnitOpt;
class KvVBOObject;

// Builds the vertex objects of a wide-polyline arc segment.
class KvPlArcFill {
public:
    // One strip per run of the discretised centre arc (with withCentreArc, when the property has
    // one), then the triangles of the outline, all from the logic frame into drawing coordinates.
    // All or nothing: null when an object is refused or the outline cannot be filled.
    static KvVBOObject* Init(
        SpaceData::stuPlArcFillPropery* property, double z, GraphUnitOpt* builder, bool withCentreArc);
};
