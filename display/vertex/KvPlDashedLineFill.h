#pragma once

#include "display/store/SpaceData.h"

class GraphUnitOpt;
class KvVBOObject;

// Builds the vertex objects of a wide-polyline segment cut into dashes.
class KvPlDashedLineFill {
public:
    // Per dash piece of more than two outline points: its centre line and first outline edge as two
    // segments, followed by the triangles of its outline (logic frame into drawing coordinates);
    // then one strip per run of the plain chain (drawing coordinates). Refused pieces and runs are
    // skipped; null when nothing is made.
    static KvVBOObject* Init(SpaceData::stuPlDashedLineFillPropery* property, double z, GraphUnitOpt* builder);
};
