#pragma once

#include "geometry/facade/TbGePoint2d.h"

class GraphUnitOpt;
class KvVBOV3F_T2F_IMAGE;

// Builds the vertex object of a raster image.
class KvGraphUnitImage {
public:
    static KvVBOV3F_T2F_IMAGE* CreateVboObject();
    // One textured quad of the image rectangle (width along the rotated x axis, height along the
    // rotated y axis from the origin) keyed with the texture handle; null when it is refused.
    static KvVBOV3F_T2F_IMAGE* Init(const TbGePoint2d& origin, double width, double height, double rotation,
        unsigned int texture, GraphUnitOpt* builder);
};
