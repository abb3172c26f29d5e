#pragma once

class GraphUnitOpt;
class KvVBOObject;
class SpaceData;
class TbGeMatrix3d;

// Helpers of the filled vertex builders.
class KvGraphUnitTool {
public:
    // Triangulates the polygon of count points (xs[i], ys[i] in the logic frame, not repeated at the
    // end) into one triangle object in drawing coordinates, linked into the chain (the head when it
    // is empty). False, making nothing, when the polygon cannot be triangulated or the object is
    // refused.
    static bool FillToVBO(SpaceData* store, double* xs, double* ys, unsigned int count, double z, GraphUnitOpt* builder,
        KvVBOObject*& head);
    // The builder's logic-to-drawing matrix; null without a view.
    static const TbGeMatrix3d* LogicToDoc(const GraphUnitOpt* builder);
    // Writes the logic-frame point (x, y) as vertex index in drawing coordinates (unmapped without a
    // matrix).
    static void SetLogicVal(KvVBOObject* object, int index, double x, double y, double z, const TbGeMatrix3d* toDoc);
};
