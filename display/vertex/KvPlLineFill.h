#pragma once

#include "display/store/SpaceData.h"

class GraphUnitOpt;
class KvVBOObject;

// Builds the vertex objects of a straight wide-polyline segment.
class KvPlLineFill {
public:
    // The segment's centre line (with withCentreLine, unless one of its ends is marked invalid)
    // heading the triangles of its outline, both from the property's logic frame into drawing
    // coordinates. All or nothing: null when an object is refused or the outline cannot be filled.
    static KvVBOObject* Init(
        SpaceData::stuPlLineFillPropery* property, double z, GraphUnitOpt* builder, bool withCentreLine);
};
