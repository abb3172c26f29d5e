#pragma once

class GraphUnitOpt;
class KvVBOV3F_POINT;

// Builds the vertex object of a point primitive in the display store's point pools.
class KvGraphUnitPoint {
public:
    static KvVBOV3F_POINT* CreateVboObject();
    // One point at a drawing position; null when the pool refuses it.
    static KvVBOV3F_POINT* InitDoc(double x, double y, double z, GraphUnitOpt* builder);
    // The same at a logic-frame position.
    static KvVBOV3F_POINT* Init(double x, double y, double z, GraphUnitOpt* builder);
};
