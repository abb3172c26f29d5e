#pragma once

#include "foundation/KvStringA.h"

#include <cstdint>

namespace Kv {

// One unit of a complex linetype in drawing units: a dash or gap, a text or a shape.
struct stuComplexLineTypeUnit {
    int32_t iKind = 1; // 1 dash or gap, 2 text, 3 shape
    double dLength = 0.0; // negative: a gap
    KvStringA text;
    int32_t iShapeNumber = 0; // -1 in the plain unit put in front of a text or shape
    long long llFontId = 0;
    long long llBigFontId = 0;
    double dScale = 1.0;
    // As the linetype unit has it: 1 the rotation is measured from the line's direction, 0 it is
    // absolute (oriented to the coordinate system).
    int32_t iRelativeRotation = 1;
    double dRotation = 0.0;
    double dOffsetX = 0.0;
    double dOffsetY = 0.0;
};

} // namespace Kv
