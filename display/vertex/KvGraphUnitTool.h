#pragma once

class GraphUnitOpt;
class KvVBOObject;
class SpaceData;
class TbGeMatrix3d;

// Helpers of the filled vertex builders.
class KvGraphUnitTool {
public:
    // Triangulates the polygon of count points (xs[i], ys[i] in the logic frame, not repeated at the
    // end) into one triangle object in the store's triangle pools (the builder's store when store is
    // null), with the colour key, clamped depth, layer and line weight of the builder's display
    // parameters, linked into the chain (the head when it is empty, else behind the head). z is the
    // vertex z in 3D mode. False, linking nothing, for a polygon with a coordinate that is not finite,
    // one that cannot be triangulated, or a block the pool refuses.
    static bool FillToVBO(SpaceData* store, double* xs, double* ys, unsigned int count, double z, GraphUnitOpt* builder,
        KvVBOObject*& head);
    // The same for integer coordinates, triangulated in float, in the first line-weight list.
    static bool FillToVBO(SpaceData* store, unsigned int* xs, unsigned int* ys, unsigned int count, double z,
        GraphUnitOpt* builder, KvVBOObject*& head);
    // The builder's logic-to-drawing matrix; null without a view.
    static const TbGeMatrix3d* LogicToDoc(const GraphUnitOpt* builder);
    // Writes the logic-frame point (x, y) as vertex index in drawing coordinates (unmapped without a
    // matrix).
    static void SetLogicVal(KvVBOObject* object, int index, double x, double y, double z, const TbGeMatrix3d* toDoc);
};
