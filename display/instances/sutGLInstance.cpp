/*
 * Fills one per-instance record from two colour words, a transform and a depth.
 */
#include "display/instances/sutGLInstance.h"

#include "geometry/facade/TbGeMatrix3d.h"

namespace {

void Channels(uint32_t word, float* out)
{
    // 0xFF0080FF gives 0, 0.502, 1 and 1.
    out[0] = static_cast<float>(word >> 16 & 0xFFu) / 255.0f;
    out[1] = static_cast<float>(word >> 8 & 0xFFu) / 255.0f;
    out[2] = static_cast<float>(word & 0xFFu) / 255.0f;
    out[3] = static_cast<float>(word >> 24 & 0xFFu) / 255.0f;
}

} // namespace

namespace KvGL {

void sutGLInstance::set(uint32_t colourWord, uint32_t layerColourWord, const TbGeMatrix3d& transform, float instanceDepth)
{
    Channels(colourWord, colour);
    Channels(layerColourWord, layerColour);
    // The source is indexed row first, the record column by column: entry[0][3] lands in
    // matrix[12].
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            matrix[column * 4 + row] = static_cast<float>(transform.entry[row][column]);
    depth = instanceDepth;
}

} // namespace KvGL
