#pragma once

#include "kit/ge/OdArray.h"
#include "kit/ge/OdGeDoubleArray.h"

// The parameters of one element (line) of a multiline at one vertex: the segment parameters (the
// distance from the vertex along the miter to the element's line, then the lengths at which the
// line is broken) and the area-fill parameters.
struct OdMLSegment {
    OdGeDoubleArray m_SegParams;
    OdGeDoubleArray m_AreaFillParams;
};

// The parameters of every element at one vertex, in the order of the style's elements.
typedef OdArray<OdMLSegment> OdMLSegmentArray;
