#pragma once

#include <cstdint>

// The records in which the drawing-export module hands out the geometry of one exported entity:
// filled triangles (vertices and three indices per triangle) and line segments (two points each),
// drawn in one colour. Entities that keep such records own them: a record and each of its arrays
// are separate C heap blocks (malloc/calloc, released with free).
namespace ODDRAWING {

// Vertices are points of three doubles (x and y used).
struct stuODDrawingEntityGLExchangeData {
    const double (*vertices)[3] = nullptr;
    uint16_t vertexCount = 0;
    const uint16_t* indices = nullptr;
    uint16_t indexCount = 0;
    const double (*vertices2)[3] = nullptr;
    uint16_t vertexCount2 = 0;
    // Red, green and blue in the low 24 bits.
    uint32_t color = 0;
    // Kept and stored with the record; drawing and exploding do not use it.
    uint32_t secondWord = 0;
};

// The compact 2D form: vertices are float offsets from the base point, each vertex the base point
// plus its offset.
struct stuODDrawingEntityGLExchangeSimplifyData2d {
    double basePoint[2] = { 0.0, 0.0 };
    const float (*vertices)[2] = nullptr;
    uint16_t vertexCount = 0;
    const uint16_t* indices = nullptr;
    uint16_t indexCount = 0;
    const float (*vertices2)[2] = nullptr;
    uint16_t vertexCount2 = 0;
    uint32_t color = 0;
};

} // namespace ODDRAWING
