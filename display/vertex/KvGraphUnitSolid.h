#pragma once

#include "display/graphunit/GraphUnitOpt.h"
#include "display/store/SpaceData.h"

#include <cstdint>
#include <vector>

class KvVBOObject;
class KvVBOV3F_TRIANGLE;
struct KvVBOBuildParam;
class TbGeMatrix2d;
class TbGeMatrix3d;

namespace Kv {
struct stuShell;
struct stuTrueTypeOutline;
}

namespace ODDRAWING {
struct stuODDrawingEntityGLExchangeData;
struct stuODDrawingEntityGLExchangeSimplifyData2d;
} // namespace ODDRAWING

// Builds the filled vertex objects of graph units: glyphs, solid fills, wipeouts and the exchange
// records of exported entities, from drawing coordinates into blocks of the store's pools with the
// builder's display parameters. Objects are chained behind the first one made (the head), which the
// caller owns.
//
// Triangle objects are plain whatever the stroke width.
class KvGraphUnitSolid {
public:
    // A new, empty triangle object: a stroke-line one for a non-zero stroke size.
    static KvVBOV3F_TRIANGLE* CreateVboObject(unsigned strokeSize);
    // The cached triangles of one TrueType glyph, its vertices mapped by the glyph matrix into the
    // document; null for a glyph without vertices or faces, or one the vertex store refuses.
    static KvVBOV3F_TRIANGLE* InitForTrueTypeChar(
        GraphUnitOpt* builder, const Kv::stuTrueTypeOutline& glyph, TbGeMatrix2d matrix, double strokeWidth);
    // The fill of a loop (fewer than 3000 points) in the wipeout colour, and with frame its closed
    // outline (more than 2 points) behind it. Null when neither is made.
    static KvVBOObject* InitWiepout(const GraphUnitOpt::stuLoop& loop, GraphUnitOpt* builder, unsigned int colour,
        bool frame, const TbGePoint2d& boxMin, const TbGePoint2d& boxMax);
    // The loops grouped into an outer loop (kind 0) with the holes (kind 1) that follow it; a hole
    // without an outer loop is a group by itself, other kinds are passed over. A group that is
    // filled gives its triangles and the outline of its outer loop; one that cannot be filled gives
    // the closed outlines of its holes.
    static KvVBOObject* Init(SpaceData::stuSolidFillPropery* property, GraphUnitOpt* builder, const TbGePoint2d& boxMin,
        const TbGePoint2d& boxMax);
    // The triangles of every record with vertices and indices, then its line segments: with
    // recordColour one object per record keyed with the record's colour, else batches closed once
    // they exceed 1999 vertices. Vertices are mapped by matrix when given. Null when nothing is made.
    static KvVBOObject* InitForODDrawingOpenGLData(
        const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeData*>& records, const TbGeMatrix3d* matrix,
        GraphUnitOpt* builder, bool recordColour, double strokeWidth);
    // The same over compact 2D records (vertices are base point plus float offset); their segments
    // with equal ends become points.
    static KvVBOObject* InitForODDrawingOpenGLData_SimplifyData2d(
        const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d*>& records, const TbGeMatrix3d* matrix,
        GraphUnitOpt* builder, bool recordColour, double strokeWidth);
    // The segments of records first to last (inclusive), point pairs in order, as segment objects
    // (dashes) and point objects (segments of equal ends), each at most a full block, with the build
    // parameters given and linked into the chain.
    static void InitForODDrawingOpenGLData_SimplifyData2d_CreateVBOLines(const KvVBOBuildParam& param,
        const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d*>& records, size_t first, size_t last,
        const TbGeMatrix3d* matrix, KvVBOObject*& head);
    // One plain triangle object per shell of more than 2 vertices and 2 indices (x, y mapped by matrix
    // when given; triangles naming a vertex the shell does not have are dropped); null for none.
    static KvVBOObject* Init(const std::vector<Kv::stuShell*>* shells, const TbGeMatrix3d* matrix, GraphUnitOpt* builder);
    // The loop's points mapped by matrix (when given) as a new array (delete[]) of count points; null
    // for an empty loop.
    static TbGePoint2d* CreateFillPointFromLoop(const SpaceData::stuLoopData& loop, int& count, const TbGeMatrix3d* matrix);
    static TbGePoint2d* CreateFillPointFromLoop(const GraphUnitOpt::stuLoop& loop, int& count, const TbGeMatrix3d* matrix);
    // The stroke size of a width in document units: the width in pixels, truncated; 0 for none.
    static unsigned StrokeSize(const KvVBOBuildParam& param, double strokeWidth);
};
