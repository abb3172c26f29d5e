#pragma once

#include "display/vertex/Kv2dPoint.h"

#include <vector>

// Polygon triangulation for the filled vertex objects.
class KvGLTool {
public:
    // Triangulates a simple polygon (points not repeated at the end; a repeated first point is
    // dropped) of 3 to 20480 points by clipping ears. The call takes the polygon (malloc) and frees
    // it. On success vertices (malloc, the polygon's points) and indices (malloc, three per triangle)
    // are the caller's; false, outputs untouched, for a degenerate or self-crossing polygon.
    static bool DoTriangulation(Kv2dPoint*& polygon, int count, Kv2dPoint*& vertices, unsigned short*& indices,
        int& vertexCount, int& indexCount);
    // The same for points of two floats: repeated points are removed (KvDelRepeatPoint), fewer than 3
    // left answer false with the outputs untouched; otherwise the outputs start null and 0 and the
    // loop is triangulated by KvTriangulation.
    static bool DoTriangulation(Kv2dPointGL*& polygon, int count, Kv2dPointGL*& vertices, unsigned short*& indices,
        int& vertexCount, int& indexCount);
    // Triangulation of a polygon with holes. There is none yet: it leaves every output untouched and
    // answers false, and its callers take their fallback.
    static bool DoTriangulation2(Kv2dPoint* outer, int count, const std::vector<Kv2dPoint*>& holes,
        const std::vector<int>& holeCounts, Kv2dPointGL*& vertices, int& vertexCount, unsigned short*& indices,
        int& indexCount);
};
