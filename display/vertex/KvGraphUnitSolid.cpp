/*
 * Builds triangle, line and point objects for filled shapes: glyphs, loop fills, wipeouts, shells
 * and exchanged drawing records. Their vertices are document points that FillDoc writes into a
 * pool block, and their index lists are either checked by ValidTriangles or generated here. Loop
 * fills and wipeouts are first scaled into a NormalFrame, triangulated there and mapped back as
 * the vertices are written. An index list belongs to the building function until SetIndex takes
 * it, so the refusal paths free it along with the object. A refusal drops the object concerned,
 * and functions that build a chain carry on with the rest.
 */
#include "display/vertex/KvGraphUnitSolid.h"

#include "display/gi/stuDisplayParam.h"
#include "display/graphunit/CTempSetDisplayParamColor.h"
#include "display/vertex/KvGLTool.h"
#include "display/vertex/KvGraphUnitLine.h"
#include "display/vertex/KvGraphUnitLines.h"
#include "display/vertex/KvGraphUnitPoint.h"
#include "display/vertex/KvVBOBuildParam.h"
#include "display/vertex/KvVBOV3F_LINES.h"
#include "display/vertex/KvVBOV3F_LINES_FILL_INDICES.h"
#include "display/vertex/KvVBOV3F_LINES_INDICES.h"
#include "display/vertex/KvVBOV3F_POINT.h"
#include "display/vertex/KvVBOV3F_TRIANGLE.h"
#include "display/vertex/stuShell.h"
#include "foundation/IKvTrueTypeFont.h"
#include "geometry/facade/ODDrawingRecords.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbArrayMemCopyReallocator.h"
#include "geometry/facade/TbGeMatrix2d.h"
#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbGePoint2d.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

KvVBOV3F_TRIANGLE* KvGraphUnitSolid::CreateVboObject(unsigned strokeSize)
{
    if (strokeSize != 0)
        return new KvVBOV3F_TRIANGLE_STOKELINE(strokeSize);
    return new KvVBOV3F_TRIANGLE();
}

unsigned KvGraphUnitSolid::StrokeSize(const KvVBOBuildParam& param, double strokeWidth)
{
    // Negated comparisons make a NaN width or pixel size give 0 as well, and leave a positive
    // divisor for the division below.
    if (!(strokeWidth > 0.0) || !(param.dPixelSize > 0.0))
        return 0;
    // View units (pixels) per document unit times the width; beyond the unsigned range it is the
    // largest size (converting it as it is would be undefined).
    const double size = strokeWidth / param.dPixelSize;
    // The fraction is cut off: a width of 5 at a pixel size of 2 gives 2, and a width of 1 gives
    // 0, so a stroke thinner than one pixel ends as a plain triangle object.
    return size >= double(UINT_MAX) ? UINT_MAX : unsigned(size);
}

namespace {

// Fills object with count document points point(i) (z 0) in a block of the pools; false, deleting
// nothing, when the pools refuse it.
template <class Point> bool FillDoc(const KvVBOBuildParam& param, KvVBOObject* object, unsigned count, Point&& point)
{
    return param.fill(object, count, [&](void* block) {
        for (unsigned i = 0; i < count; ++i) {
            const TbGePoint2d p = point(i);
            param.writeDoc(object, block, int(i), p.x, p.y, 0.0);
        }
    });
}

// The complete triangles of indices that name vertices below vertexCount, as a new list (malloc); the
// others are dropped. Null, with count 0, when none is left.
unsigned short* ValidTriangles(const unsigned short* indices, size_t indexCount, unsigned vertexCount, int& count)
{
    count = 0;
    // Sized for the whole input, so the copies below cannot run past it; at least one element is
    // requested because malloc of zero bytes may or may not answer null.
    auto* list = static_cast<unsigned short*>(std::malloc(std::max<size_t>(indexCount, 1) * sizeof(unsigned short)));
    if (list == nullptr)
        return nullptr;
    // An incomplete triangle at the end is left out: with 7 indices t takes the values 0 and 3,
    // and the last index is not read. A null input skips the loop and ends in the empty case
    // below.
    for (size_t t = 0; indices != nullptr && t + 2 < indexCount; t += 3) {
        if (indices[t] >= vertexCount || indices[t + 1] >= vertexCount || indices[t + 2] >= vertexCount)
            continue;
        std::memcpy(list + count, indices + t, 3 * sizeof(unsigned short));
        count += 3;
    }
    if (count == 0) {
        std::free(list);
        return nullptr;
    }
    return list;
}

} // namespace

KvVBOV3F_TRIANGLE* KvGraphUnitSolid::InitForTrueTypeChar(
    GraphUnitOpt* builder, const Kv::stuTrueTypeOutline& glyph, TbGeMatrix2d matrix, double strokeWidth)
{
    if (glyph.vertices == nullptr || glyph.faces == nullptr)
        return nullptr;
    const KvVBOBuildParam param(builder);
    const int vertexCount = glyph.vertices->length();
    KvVBOV3F_TRIANGLE* triangles = CreateVboObject(StrokeSize(param, strokeWidth));
    if (vertexCount <= 0 || !FillDoc(param, triangles, unsigned(vertexCount), [&](unsigned i) {
            const TbGePoint3d& v = (*glyph.vertices)[int(i)];
            return matrix * TbGePoint2d(v.x, v.y);
        })) {
        delete triangles;
        return nullptr;
    }
    // Four integers per triangle: a tag, then the three vertex numbers; triangles naming a vertex the
    // glyph does not have are dropped.
    const size_t triangleCount = glyph.faces->size() / 4;
    std::vector<unsigned short> faces;
    faces.reserve(triangleCount * 3);
    // The integers (tag, 0, 1, 2, tag, 2, 1, 3) hold two triangles: position 4k + 1 + j steps over
    // the tag, giving 0, 1, 2 and 2, 1, 3.
    for (size_t k = 0; k < triangleCount; ++k) {
        for (size_t j = 0; j < 3; ++j)
            faces.push_back(static_cast<unsigned short>((*glyph.faces)[4 * k + 1 + j]));
    }
    int indexCount = 0;
    // When no triangle is left, the object is still returned with its vertices but without an
    // index list.
    if (unsigned short* indices = ValidTriangles(faces.data(), faces.size(), unsigned(vertexCount), indexCount))
        triangles->SetIndex(indices, indexCount);
    return triangles;
}

namespace {

// Side of the logic frame's square; triangulation input is scaled so that its box spans 2^21 units
// around the square's middle, where float vertices keep their precision.
constexpr double kLlong = 1073741824.0;

// The normalised frame of a fill box: p -> scale x (p - centre) + (half, half).
struct NormalFrame {
    NormalFrame(const TbGePoint2d& boxMin, const TbGePoint2d& boxMax)
    {
        // The longer side sets one scale for both axes, so the shape is not distorted. For a box
        // from (0, 0) to (100, 50) the scale is 2^21 / 100 = 20971.52, and the corner (0, 0) maps
        // to (2^29 - 2^20, 2^29 - 2^19).
        const double side = std::max(boxMax.x - boxMin.x, boxMax.y - boxMin.y);
        // A side of 0.01 or less leaves the default members, which map points to themselves, and
        // keeps a zero side out of the division.
        if (side > 0.01) {
            scale = kLlong / (512.0 * side);
            cx = (boxMin.x + boxMax.x) / 2.0;
            cy = (boxMin.y + boxMax.y) / 2.0;
            offset = kLlong / 2.0;
        }
    }
    Kv2dPoint in(double x, double y) const { return { scale * (x - cx) + offset, scale * (y - cy) + offset }; }
    TbGePoint2d out(double x, double y) const { return { (x - offset) / scale + cx, (y - offset) / scale + cy }; }

    double scale = 1.0;
    double cx = 0.0;
    double cy = 0.0;
    double offset = 0.0;
};

// One triangle object of a successful triangulation, its vertices mapped back from the frame; null
// when refused. Takes both output arrays.
KvVBOObject* TrianglesFromFrame(const KvVBOBuildParam& param, const NormalFrame& frame, Kv2dPointGL* vertices,
    int vertexCount, unsigned short* indices, int indexCount)
{
    KvVBOV3F_TRIANGLE* triangles = KvGraphUnitSolid::CreateVboObject(0);
    const bool filled = vertexCount > 0 && FillDoc(param, triangles, unsigned(vertexCount), [&](unsigned i) {
        return frame.out(vertices[i].x, vertices[i].y);
    });
    // The vertices are needed up to here because the fill reads them through the lambda; the
    // indices live on until SetIndex or the free below.
    std::free(vertices);
    if (!filled) {
        std::free(indices);
        delete triangles;
        return nullptr;
    }
    triangles->SetIndex(indices, indexCount);
    return triangles;
}

// A closed strip through the n points point(k) (n > 1): indices (0, 1), (1, 2), ..., (n - 1, 0); null
// when refused.
template <class Strip, class Point>
KvVBOObject* ClosedStrip(const KvVBOBuildParam& param, Strip* strip, unsigned n, Point&& point)
{
    int indexCount = 0;
    // Asking for n segments over n points gives a last pair (n - 1, n), whose second index names
    // no vertex until it is overwritten with 0 below. For n = 4 the list 0, 1, 1, 2, 2, 3, 3, 4
    // becomes 0, 1, 1, 2, 2, 3, 3, 0. A loop of kMaxVertices points or more gets no index list and
    // so no strip; it is not cut into pieces as in AddStrips.
    unsigned short* indices = KvGraphUnitLines::mallocIndice(int(n), indexCount);
    if (indices == nullptr || !FillDoc(param, strip, n, point)) {
        std::free(indices);
        delete strip;
        return nullptr;
    }
    indices[indexCount - 1] = 0;
    strip->SetIndex(indices, indexCount);
    return strip;
}

// The closed segment list (p0, p1), (p1, p2), ..., (pn-1, p0) of a loop; null when refused.
KvVBOObject* ClosedSegments(const KvVBOBuildParam& param, const SpaceData::stuLoopData& loop)
{
    KvVBOV3F_LINES* lines = KvGraphUnitLine::CreateVboObject();
    if (!FillDoc(param, lines, 2 * loop.uiNum, [&](unsigned i) {
            // For three points i = 0 to 5 gives k = 0, 1, 1, 2, 2, 0; the modulo closes the loop.
            // FillGroup passes no loop of fewer than two points, so uiNum is not 0 here.
            const uint32_t k = (i / 2 + i % 2) % loop.uiNum;
            return TbGePoint2d(loop.pX[k], loop.pY[k]);
        })) {
        delete lines;
        return nullptr;
    }
    return lines;
}

// Fills one group of an outer loop and its holes into the chain.
void FillGroup(const KvVBOBuildParam& param, const std::vector<const SpaceData::stuLoopData*>& group,
    const NormalFrame& frame, KvVBOObject*& head)
{
    // One loop of 2000 points or more keeps the whole group from being triangulated; the group is
    // then drawn as outlines.
    bool small = true;
    for (const SpaceData::stuLoopData* loop : group)
        small = small && loop->uiNum < 2000;
    Kv2dPointGL* vertices = nullptr;
    unsigned short* indices = nullptr;
    int vertexCount = 0;
    int indexCount = 0;
    bool filled = false;
    if (small) {
        std::vector<std::vector<Kv2dPoint>> rings;
        for (const SpaceData::stuLoopData* loop : group) {
            std::vector<Kv2dPoint>& ring = rings.emplace_back();
            for (uint32_t k = 0; k < loop->uiNum; ++k)
                ring.push_back(frame.in(loop->pX[k], loop->pY[k]));
        }
        std::vector<Kv2dPoint*> holes;
        std::vector<int> holeCounts;
        // The raw pointers are collected once the rings are complete, because a push_back could
        // move a ring's storage. Ring 0 is the outer loop and is passed separately.
        for (size_t i = 1; i < rings.size(); ++i) {
            holes.push_back(rings[i].data());
            holeCounts.push_back(int(rings[i].size()));
        }
        filled = KvGLTool::DoTriangulation2(
            rings[0].data(), int(rings[0].size()), holes, holeCounts, vertices, vertexCount, indices, indexCount);
    }
    const SpaceData::stuLoopData* outer = group.front();
    const auto outline = [&]() {
        if (outer->uiNum < 2)
            return;
        if (KvVBOObject* strip = ClosedStrip(param, KvGraphUnitLine::CreateVboObjectForFill_Indice(), outer->uiNum,
                [&](unsigned k) { return TbGePoint2d(outer->pX[k], outer->pY[k]); }))
            KvVBOObject::AddToChain(head, strip);
    };
    if (filled) {
        // TrianglesFromFrame takes both arrays even when it fails, so nothing is freed here; the
        // outline is still added after a refusal.
        if (KvVBOObject* triangles = TrianglesFromFrame(param, frame, vertices, vertexCount, indices, indexCount))
            KvVBOObject::AddToChain(head, triangles);
        outline();
        return;
    }
    // Unfilled, the holes draw their closed outlines and so does the outer loop, so that the group's
    // boundary is not lost.
    for (size_t i = 1; i < group.size(); ++i) {
        if (group[i]->uiNum < 2)
            continue;
        if (KvVBOObject* segments = ClosedSegments(param, *group[i]))
            KvVBOObject::AddToChain(head, segments);
    }
    outline();
}

// The build parameters of a record drawn in its own colour.
KvVBOBuildParam RecordParam(const KvVBOBuildParam& param, uint32_t colour)
{
    KvVBOBuildParam own = param;
    // Bits above the low 24 of the colour are replaced: 0xFF112233 becomes 0x3112233. The change
    // is made on a copy, so the next record starts from the shared parameters.
    own.uiColorKey = 0x3000000u | (colour & 0xFFFFFFu);
    return own;
}

// One triangle object of a record's vertices and its valid triangles, or null.
template <class Record, class Vertex>
KvVBOObject* RecordTriangles(const KvVBOBuildParam& param, unsigned strokeSize, const Record& record, Vertex vertex)
{
    if (record.indexCount == 0 || record.vertexCount == 0 || record.vertices == nullptr || record.indices == nullptr)
        return nullptr;
    KvVBOV3F_TRIANGLE* triangles = KvGraphUnitSolid::CreateVboObject(strokeSize);
    int indexCount = 0;
    unsigned short* indices = ValidTriangles(record.indices, record.indexCount, record.vertexCount, indexCount);
    if (!FillDoc(param, triangles, record.vertexCount, [&](unsigned i) {
            const TbGePoint3d p = vertex(record, record.vertices, uint16_t(i));
            return TbGePoint2d(p.x, p.y);
        })) {
        std::free(indices);
        delete triangles;
        return nullptr;
    }
    triangles->m_uiColorKey = param.uiColorKey;
    triangles->SetIndex(indices, indexCount);
    return triangles;
}

// The line vertices of records first..last in order, as the caller's points.
template <class Record, class Vertex>
std::vector<TbGePoint3d> RecordLinePoints(const std::vector<Record*>& records, size_t first, size_t last, Vertex vertex)
{
    std::vector<TbGePoint3d> points;
    for (size_t r = first; r <= last && r < records.size(); ++r) {
        const Record* record = records[r];
        if (record == nullptr || record->vertices2 == nullptr)
            continue;
        for (uint16_t i = 0; i < record->vertexCount2; ++i)
            points.push_back(vertex(*record, record->vertices2, i));
    }
    return points;
}

// Segment objects of the points (pairs are segments), each at most a full block; an odd point left
// over closes nothing and is kept with the last piece. Refused objects are dropped.
void AddSegments(const KvVBOBuildParam& param, const std::vector<TbGePoint3d>& points, KvVBOObject*& head)
{
    // A segment's two points stay in one object only as long as kMaxVertices is even; an odd value
    // would cut segments at piece borders.
    const size_t piece = KvVBOObject::kMaxVertices;
    for (size_t start = 0; start < points.size(); start += piece) {
        const size_t count = std::min(piece, points.size() - start);
        KvVBOV3F_LINES* lines = KvGraphUnitLine::CreateVboObject();
        if (!FillDoc(param, lines, unsigned(count), [&](unsigned i) {
                return TbGePoint2d(points[start + i].x, points[start + i].y);
            })) {
            delete lines;
            continue;
        }
        lines->m_uiColorKey = param.uiColorKey;
        KvVBOObject::AddToChain(head, lines);
    }
}

// Walks the records' triangles, then their lines in batches (or per record with recordColour); a
// batch of records first..last goes to makeBatch. A batch is closed once it exceeds 1999 vertices, or
// before the next record would take it past a full block.
template <class Record, class Vertex, class MakeBatch>
KvVBOObject* InitRecords(const KvVBOBuildParam& param, unsigned strokeSize, const std::vector<Record*>& records,
    Vertex vertex, bool recordColour, MakeBatch makeBatch)
{
    KvVBOObject* head = nullptr;
    for (const Record* record : records) {
        if (record == nullptr)
            continue;
        const KvVBOBuildParam own = recordColour ? RecordParam(param, record->color) : param;
        if (KvVBOObject* triangles = RecordTriangles(own, strokeSize, *record, vertex))
            KvVBOObject::AddToChain(head, triangles);
    }
    if (recordColour) {
        // An object has a single colour key, so records with colours of their own cannot share one
        // and a batch is one record here.
        for (size_t r = 0; r < records.size(); ++r) {
            if (records[r] != nullptr && records[r]->vertexCount2 != 0)
                makeBatch(RecordParam(param, records[r]->color), r, r, head);
        }
        return head;
    }
    // first is where the open batch starts and sum is its line vertices so far; sum is 0 exactly
    // when no record has been counted into it. Line counts of 900, 900 and 900 reach 2700 at the
    // third record and close the batch 0 to 2, provided that a block holds that many.
    size_t first = 0;
    unsigned sum = 0;
    for (size_t r = 0; r < records.size(); ++r) {
        if (records[r] == nullptr || records[r]->vertexCount2 == 0)
            continue;
        // Testing sum > 0 lets a record larger than a block open a batch, to be cut into pieces
        // later, and guarantees an earlier record, so r - 1 cannot wrap below 0.
        if (sum > 0 && sum + records[r]->vertexCount2 > KvVBOObject::kMaxVertices) {
            makeBatch(param, first, r - 1, head);
            first = r;
            sum = 0;
        }
        sum += records[r]->vertexCount2;
        if (sum > 1999) {
            makeBatch(param, first, r, head);
            // After the last record first equals the size of the list, but sum is 0 then and the
            // closing call below is not made.
            first = r + 1;
            sum = 0;
        }
    }
    if (sum > 0)
        makeBatch(param, first, records.size() - 1, head);
    return head;
}

} // namespace

// Makes the fill in the given colour and, when asked, a closed frame line; the two succeed or fail
// apart. The fill heads the result when it exists, otherwise the frame does, and null means that
// neither was made. A loop of 3000 points or more gets no fill but can still get its frame.
KvVBOObject* KvGraphUnitSolid::InitWiepout(const GraphUnitOpt::stuLoop& loop, GraphUnitOpt* builder,
    unsigned int colour, bool frame, const TbGePoint2d& boxMin, const TbGePoint2d& boxMax)
{
    const int n = loop.points.length();
    const NormalFrame normal(boxMin, boxMax);
    KvVBOObject* fill = nullptr;
    if (n > 0 && n < 3000) {
        // The colour is set before param is built from the builder, so the two lines must keep
        // their order. The setter goes out of scope with this block, and the frame's own
        // parameters are built after that.
        CTempSetDisplayParamColor wipeoutColour(builder != nullptr ? builder->m_pDisplayParam : nullptr, colour);
        const KvVBOBuildParam param(builder);
        std::vector<Kv2dPoint> ring;
        for (int i = 0; i < n; ++i)
            ring.push_back(normal.in(loop.points[i].x, loop.points[i].y));
        Kv2dPointGL* vertices = nullptr;
        unsigned short* indices = nullptr;
        int vertexCount = 0;
        int indexCount = 0;
        if (KvGLTool::DoTriangulation2(ring.data(), n, {}, {}, vertices, vertexCount, indices, indexCount))
            fill = TrianglesFromFrame(param, normal, vertices, vertexCount, indices, indexCount);
    }
    KvVBOObject* outline = nullptr;
    if (frame && n > 2) {
        // The frame in the display colour, just in front of the fill.
        KvVBOBuildParam param(builder);
        param.fDepth = KvVBOBuildParam::clampDepth(double(param.fDepth) + 1.0);
        outline = ClosedStrip(param, KvGraphUnitLines::CreateVboObject(), unsigned(n),
            [&](unsigned i) { return loop.points[int(i)]; });
    }
    if (fill == nullptr)
        return outline;
    if (outline != nullptr)
        KvVBOObject::InsertBehindHead(fill, outline);
    return fill;
}

// Walks the loop list and forms groups by tag: a loop of tag 0 takes the directly following loops
// of tag 1 as its holes, and other tags are passed over. Tags 0, 1, 1, 0, 5, 1 give the groups (0,
// 1, 1), (0) and (1); the last loop has no outer loop to join, so it stands alone and is filled
// like one.
KvVBOObject* KvGraphUnitSolid::Init(SpaceData::stuSolidFillPropery* property, GraphUnitOpt* builder,
    const TbGePoint2d& boxMin, const TbGePoint2d& boxMax)
{
    if (property == nullptr)
        return nullptr;
    const KvVBOBuildParam param(builder);
    const NormalFrame frame(boxMin, boxMax);
    KvVBOObject* head = nullptr;
    const SpaceData::stuLoopData* loop = property->pOutlines;
    while (loop != nullptr) {
        if (loop->iTag != 0 && loop->iTag != 1) {
            loop = loop->pNext;
            continue;
        }
        const bool hasOuter = loop->iTag == 0;
        std::vector<const SpaceData::stuLoopData*> group { loop };
        loop = loop->pNext;
        if (hasOuter) {
            while (loop != nullptr && loop->iTag == 1) {
                group.push_back(loop);
                loop = loop->pNext;
            }
        }
        FillGroup(param, group, frame, head);
    }
    return head;
}

KvVBOObject* KvGraphUnitSolid::InitForODDrawingOpenGLData(
    const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeData*>& records, const TbGeMatrix3d* matrix,
    GraphUnitOpt* builder, bool recordColour, double strokeWidth)
{
    using Record = ODDRAWING::stuODDrawingEntityGLExchangeData;
    const KvVBOBuildParam param(builder);
    // The record argument is unused because these vertices are stored as full positions;
    // InitRecords passes it for the compact records, which need their base point.
    const auto vertex = [matrix](const Record&, const double(*list)[3], uint16_t i) {
        TbGePoint3d p(list[i][0], list[i][1], 0.0);
        if (matrix != nullptr)
            p.transformBy(*matrix);
        return p;
    };
    return InitRecords(param, StrokeSize(param, strokeWidth), records, vertex, recordColour,
        [&](const KvVBOBuildParam& batch, size_t first, size_t last, KvVBOObject*& head) {
            AddSegments(batch, RecordLinePoints(records, first, last, vertex), head);
        });
}

namespace {

// A vertex of a compact record: base point plus offset, summed in double.
TbGePoint3d CompactVertex(const ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d& record, const float (*list)[2],
    uint16_t i, const TbGeMatrix3d* matrix)
{
    // The offsets are floats: near 1000000 neighbouring floats lie 0.0625 apart, so a float sum
    // would lose an offset of 0.01 that the double sum keeps.
    TbGePoint3d p(record.basePoint[0] + double(list[i][0]), record.basePoint[1] + double(list[i][1]), 0.0);
    if (matrix != nullptr)
        p.transformBy(*matrix);
    return p;
}

} // namespace

KvVBOObject* KvGraphUnitSolid::InitForODDrawingOpenGLData_SimplifyData2d(
    const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d*>& records, const TbGeMatrix3d* matrix,
    GraphUnitOpt* builder, bool recordColour, double strokeWidth)
{
    using Record = ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d;
    const KvVBOBuildParam param(builder);
    const auto vertex = [matrix](const Record& record, const float(*list)[2], uint16_t i) {
        return CompactVertex(record, list, i, matrix);
    };
    return InitRecords(param, StrokeSize(param, strokeWidth), records, vertex, recordColour,
        [&](const KvVBOBuildParam& batch, size_t first, size_t last, KvVBOObject*& head) {
            // Records in their own colour send their lines through unsorted; the shared-colour
            // path turns segments without length into points.
            if (recordColour)
                AddSegments(batch, RecordLinePoints(records, first, last, vertex), head);
            else
                InitForODDrawingOpenGLData_SimplifyData2d_CreateVBOLines(batch, records, first, last, matrix, head);
        });
}

// Sorts the segments of records first to last into dashes and dots, then makes line objects of the
// former and point objects of the latter, since a segment of no length has no extent to draw as a
// line. Refused objects are left out and the rest still joins the chain.
void KvGraphUnitSolid::InitForODDrawingOpenGLData_SimplifyData2d_CreateVBOLines(const KvVBOBuildParam& param,
    const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d*>& records, size_t first, size_t last,
    const TbGeMatrix3d* matrix, KvVBOObject*& head)
{
    std::vector<TbGePoint3d> dashes;
    std::vector<TbGePoint3d> dots;
    for (size_t r = first; r <= last && r < records.size(); ++r) {
        const ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d* record = records[r];
        if (record == nullptr || record->vertices2 == nullptr || record->vertexCount2 < 2)
            continue;
        // With 5 vertices i is 0 and 2, and the unpaired fifth is dropped; dropping it per record
        // keeps the pairs of the next record aligned in dashes.
        for (uint16_t i = 0; i + 1 < record->vertexCount2; i += 2) {
            const float* a = record->vertices2[i];
            const float* b = record->vertices2[i + 1];
            // The stored offsets are compared, before base point and matrix, so rounding in those
            // steps cannot affect the choice.
            if (a[0] == b[0] && a[1] == b[1]) {
                dots.push_back(CompactVertex(*record, record->vertices2, i, matrix));
            } else {
                dashes.push_back(CompactVertex(*record, record->vertices2, i, matrix));
                dashes.push_back(CompactVertex(*record, record->vertices2, uint16_t(i + 1), matrix));
            }
        }
    }
    AddSegments(param, dashes, head);
    for (size_t start = 0; start < dots.size(); start += KvVBOObject::kMaxVertices) {
        const size_t count = std::min<size_t>(KvVBOObject::kMaxVertices, dots.size() - start);
        KvVBOV3F_POINT* points = KvGraphUnitPoint::CreateVboObject();
        if (!FillDoc(param, points, unsigned(count), [&](unsigned i) {
                return TbGePoint2d(dots[start + i].x, dots[start + i].y);
            })) {
            delete points;
            continue;
        }
        points->m_uiColorKey = param.uiColorKey;
        KvVBOObject::AddToChain(head, points);
    }
}

// Makes one triangle object per shell, with the matrix applied when there is one. Shells without
// arrays or with fewer than three vertices or indices are skipped, and so is one the pools refuse;
// null is returned when no object was made.
KvVBOObject* KvGraphUnitSolid::Init(
    const std::vector<Kv::stuShell*>* shells, const TbGeMatrix3d* matrix, GraphUnitOpt* builder)
{
    if (shells == nullptr)
        return nullptr;
    const KvVBOBuildParam param(builder);
    KvVBOObject* head = nullptr;
    for (const Kv::stuShell* shell : *shells) {
        if (shell == nullptr || shell->vertexCount <= 2 || shell->indexCount <= 2 || shell->vertices == nullptr
            || shell->indices == nullptr)
            continue;
        KvVBOV3F_TRIANGLE* triangles = CreateVboObject(0);
        int indexCount = 0;
        unsigned short* indices = ValidTriangles(shell->indices, shell->indexCount, shell->vertexCount, indexCount);
        if (!FillDoc(param, triangles, shell->vertexCount, [&](unsigned i) {
                TbGePoint3d p(shell->vertices[i][0], shell->vertices[i][1], 0.0);
                if (matrix != nullptr)
                    p.transformBy(*matrix);
                return TbGePoint2d(p.x, p.y);
            })) {
            std::free(indices);
            delete triangles;
            continue;
        }
        triangles->SetIndex(indices, indexCount);
        KvVBOObject::AddToChain(head, triangles);
    }
    return head;
}

namespace {

// Returns an array from new[] that the caller must release with delete[]. The points are given z 0
// for the matrix and the resulting z is dropped. point is called twice per index, so it must give
// the same answer both times.
template <class Point> TbGePoint2d* MappedPoints(int n, const TbGeMatrix3d* matrix, Point&& point)
{
    auto* out = new TbGePoint2d[size_t(n)];
    for (int i = 0; i < n; ++i) {
        TbGePoint3d p(point(i).x, point(i).y, 0.0);
        if (matrix != nullptr)
            p.transformBy(*matrix);
        out[i].set(p.x, p.y);
    }
    return out;
}

} // namespace

TbGePoint2d* KvGraphUnitSolid::CreateFillPointFromLoop(
    const SpaceData::stuLoopData& loop, int& count, const TbGeMatrix3d* matrix)
{
    // The unsigned count is capped so that the conversion to int cannot turn negative.
    count = int(std::min<uint32_t>(loop.uiNum, uint32_t(INT_MAX)));
    // A null result comes with a count of 0, even when the loop claims points but lacks an array.
    if (count == 0 || loop.pX == nullptr || loop.pY == nullptr) {
        count = 0;
        return nullptr;
    }
    return MappedPoints(count, matrix, [&](int i) { return TbGePoint2d(loop.pX[i], loop.pY[i]); });
}

TbGePoint2d* KvGraphUnitSolid::CreateFillPointFromLoop(
    const GraphUnitOpt::stuLoop& loop, int& count, const TbGeMatrix3d* matrix)
{
    count = loop.points.length();
    if (count <= 0) {
        count = 0;
        return nullptr;
    }
    return MappedPoints(count, matrix, [&](int i) { return loop.points[i]; });
}
