#pragma once

#include "display/store/SpaceData.h"

class GraphUnitOpt;
class KvVBOObject;

// Builds the vertex objects of hatch pattern lines.
class KvGraphUnitPattern {
public:
    // One segment object per chunk of the record's point chain (drawing coordinates, points paired
    // into segments), chained behind the first; null when no chunk can be made.
    static KvVBOObject* Init(SpaceData::stuPatternFillPropery* property, GraphUnitOpt* builder);
};
