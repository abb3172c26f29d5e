#pragma once

class GraphUnitOpt;
class KvVBOV3F_POINT;

// Builds the vertex object of a point primitive.
class KvGraphUnitPoint {
public:
    static KvVBOV3F_POINT* CreateVboObject();
    // One point at a drawing position; null when the vertex store refuses it.
    static KvVBOV3F_POINT* InitDoc(double x, double y, double z, GraphUnitOpt* builder);
};
