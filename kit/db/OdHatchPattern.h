#pragma once

#include "kit/ge/OdArray.h"
#include "kit/ge/OdGeDoubleArray.h"
#include "kit/ge/OdGePoint2d.h"
#include "kit/ge/OdGeVector2d.h"

// One line family of a hatch pattern: lines at an angle through a base point, repeated by the
// offset, drawn with the dashes (positive lengths drawn, negative ones gaps, 0 a dot; no dashes: a
// continuous line).
struct OdHatchPatternLine {
    double m_dLineAngle = 0.0;
    OdGePoint2d m_basePoint;
    OdGeVector2d m_patternOffset;
    OdGeDoubleArray m_dashes;
};

// A hatch pattern: its line families in order.
typedef OdArray<OdHatchPatternLine> OdHatchPattern;
