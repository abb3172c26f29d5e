#pragma once

#include "database/text/KvPolygon.h"
#include "geometry/facade/TbGeBoundBlock2d.h"
#include "geometry/facade/TbGePoint2d.h"

#include <vector>

namespace KvTTF {

// One character of a font's glyph cache: its outline and the triangles that fill it.
struct KvTtfInfo {
    // The outline keeping its curves, filled only by the curve-keeping outline builder.
    KvPolyCurve smoothOutline;
    // The flat outline; its points are the vertices of the triangles.
    KvPolygon outline;
    // The loops handed to the triangulation: a count and that many outline indexes each; a positive
    // count opens an outer loop, a negative one a hole of the outer loop before it.
    std::vector<int> loops;
    // The triangles: 3 and three outline indexes each.
    std::vector<int> faces;
    // The number of outline points the triangles may index.
    int vertexCount = 0;
    // The glyph's box and advance in output units.
    TbGeBoundBlock2d box;
    TbGePoint2d advance;
    // False for a glyph without contours, and for one too large to fill.
    bool hasOutline = true;
    // The loops and triangles are built (or found not buildable): a glyph only measured never needs them.
    bool filled = false;
    // The outline is built: a glyph measured from its metrics alone gets it with its first triangles.
    bool outlineBuilt = true;
};

} // namespace KvTTF
