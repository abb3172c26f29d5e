#pragma once

#include "display/vertex/Kv2dPoint.h"

#include <vector>

// Polygon triangulation for the filled vertex objects.
class KvGLTool {
public:
    // Triangulates a simple polygon (points not repeated at the end). The call takes the polygon
    // (malloc: the caller's pointer is null afterwards, the array freed) and removes repeated points;
    // with fewer than 3 left it answers false with the outputs untouched. Otherwise the outputs start
    // null and 0 and, on true, hold the vertices and three indices per triangle (malloc, the caller's).
    static bool DoTriangulation(Kv2dPoint*& polygon, int count, Kv2dPoint*& vertices, unsigned short*& indices,
        int& vertexCount, int& indexCount);
    // The same for points of two floats, triangulated in float.
    static bool DoTriangulation(Kv2dPointGL*& polygon, int count, Kv2dPointGL*& vertices, unsigned short*& indices,
        int& vertexCount, int& indexCount);
    // Triangulates an outline with holes (hole k has holeCounts[k] points at holes[k]; the arrays stay
    // the caller's): on true the float vertices (the outline's, then each hole's) and three indices per
    // triangle (malloc, the caller's); on false the outputs are untouched.
    static bool DoTriangulation2(Kv2dPoint* outer, int count, const std::vector<Kv2dPoint*>& holes,
        const std::vector<int>& holeCounts, Kv2dPointGL*& vertices, int& vertexCount, unsigned short*& indices,
        int& indexCount);
};
