#pragma once

#include "database/gi/stuComplexLineTypeUnit.h"
#include "display/gi/stuLineGraphProperty.h"

#include <cstdint>
#include <deque>
#include <vector>

class KvClipPoints;

namespace Kv {

struct KvSubEntityIdArray;

// The display parameters of one draw call, stamped by the graph-unit builder on every graph unit it
// makes: depth, line property, dash data, sub-entity path, clip points and colour resolution.
struct stuDisplayParam {
    double dDrawDepth = 0.0;
    // The line property graph units take their colour, lineweight, layer and visibility from.
    stuLineGraphProperty* pLineProperty = nullptr;
    stuLineGraphProperty lineProperty;
    std::vector<double> vecDashPattern; // dash > 0, gap < 0, dot 0, in drawing units
    std::vector<stuComplexLineTypeUnit> vecComplexUnits;
    double dMaxGap = 0.0;
    double dMaxTextGap = 0.0;
    std::deque<long long> dqSubEntityIds;
    KvSubEntityIdArray* pSubEntityIdArray = nullptr;
    // Copied into graph-unit flags 0x80 and 0x40000.
    uint8_t ucUnitFlag1 = 0;
    uint8_t ucUnitFlag2 = 0;
    KvClipPoints* pClipPoints = nullptr;
    TbDbObjectId colorLayerId;
    const uint32_t* pdwColorLayerColor = nullptr;
    uint8_t ucColorMode = 0; // 0 layer "0" rule, 1 ByBlock, 2 by layer, 3 fixed colour
    uint8_t ucTinyDash = 0;
    uint8_t ucLineWeightClass = 0;
    const uint32_t* pdwLayerIsShow = nullptr;
    const uint32_t* pdwLayerColor = nullptr;
    uint32_t dwVisible = 1;
    TbDbObjectId layerId;
    TbDbObjectId linetypeId;
    TbDbObjectId defaultLinetypeId;
    double dDepthFactor = 1.0;
};

} // namespace Kv
