#include "display/vertex/KvGraphUnitSolid.h"

#include "display/gi/stuDisplayParam.h"
#include "display/graphunit/CTempSetDisplayParamColor.h"
#include "display/vertex/KvGLTool.h"
#include "display/vertex/KvGraphUnitLine.h"
#include "display/vertex/KvGraphUnitLines.h"
#include "display/vertex/KvGraphUnitPoint.h"
#include "display/vertex/KvVBOV3F_LINES.h"
#include "display/vertex/KvVBOV3F_LINES_FILL_INDICES.h"
#include "display/vertex/KvVBOV3F_LINES_INDICES.h"
#include "display/vertex/KvVBOV3F_POINT.h"
#include "display/vertex/KvVBOV3F_TRIANGLE.h"
#include "foundation/IKvTrueTypeFont.h"
#include "geometry/facade/ODDrawingRecords.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbArrayMemCopyReallocator.h"
#include "geometry/facade/TbGeMatrix2d.h"
#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbGePoint2d.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

KvVBOV3F_TRIANGLE* KvGraphUnitSolid::CreateVboObject(unsigned)
{
    return new KvVBOV3F_TRIANGLE();
}

KvVBOV3F_TRIANGLE* KvGraphUnitSolid::InitForTrueTypeChar(
    GraphUnitOpt*, const Kv::stuTrueTypeOutline& glyph, TbGeMatrix2d matrix, double strokeWidth)
{
    if (glyph.vertices == nullptr || glyph.faces == nullptr)
        return nullptr;
    const int vertexCount = glyph.vertices->length();
    KvVBOV3F_TRIANGLE* triangles = CreateVboObject(strokeWidth > 0.0 ? 1u : 0u);
    if (vertexCount <= 0 || !triangles->BeginSetVal(unsigned(vertexCount))) {
        delete triangles;
        return nullptr;
    }
    for (int i = 0; i < vertexCount; ++i) {
        const TbGePoint3d& v = (*glyph.vertices)[i];
        const TbGePoint2d mapped = matrix * TbGePoint2d(v.x, v.y);
        triangles->SetDocVal(i, mapped.x, mapped.y, 0.0);
    }
    // Four integers per triangle: a tag, then the three vertex numbers.
    const size_t triangleCount = glyph.faces->size() / 4;
    if (triangleCount > 0) {
        auto* indices = static_cast<unsigned short*>(std::calloc(triangleCount * 3, sizeof(unsigned short)));
        if (indices == nullptr) {
            delete triangles;
            return nullptr;
        }
        for (size_t k = 0; k < triangleCount; ++k) {
            for (size_t j = 0; j < 3; ++j)
                indices[3 * k + j] = static_cast<unsigned short>((*glyph.faces)[4 * k + 1 + j]);
        }
        triangles->SetIndex(indices, int(triangleCount * 3));
    }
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
        const double side = std::max(boxMax.x - boxMin.x, boxMax.y - boxMin.y);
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
KvVBOObject* TrianglesFromFrame(
    const NormalFrame& frame, Kv2dPointGL* vertices, int vertexCount, unsigned short* indices, int indexCount)
{
    KvVBOV3F_TRIANGLE* triangles = KvGraphUnitSolid::CreateVboObject(0);
    if (vertexCount <= 0 || !triangles->BeginSetVal(unsigned(vertexCount))) {
        std::free(vertices);
        std::free(indices);
        delete triangles;
        return nullptr;
    }
    for (int i = 0; i < vertexCount; ++i) {
        const TbGePoint2d p = frame.out(vertices[i].x, vertices[i].y);
        triangles->SetDocVal(i, p.x, p.y, 0.0);
    }
    std::free(vertices);
    triangles->SetIndex(indices, indexCount);
    return triangles;
}

// A closed strip through the points (n > 2): indices (0, 1), (1, 2), ..., (n - 1, 0); null when
// refused.
template <class Strip> KvVBOObject* ClosedStrip(Strip* strip, const double* xs, const double* ys, unsigned n)
{
    int indexCount = 0;
    unsigned short* indices = KvGraphUnitLines::mallocIndice(int(n), indexCount);
    if (indices == nullptr || !strip->BeginSetVal(n)) {
        std::free(indices);
        delete strip;
        return nullptr;
    }
    indices[indexCount - 1] = 0;
    for (unsigned k = 0; k < n; ++k)
        strip->SetDocVal(int(k), xs[k], ys[k], 0.0);
    strip->SetIndex(indices, indexCount);
    return strip;
}

// The closed segment list (p0, p1), (p1, p2), ..., (pn-1, p0) of a hole; null when refused.
KvVBOObject* ClosedSegments(const SpaceData::stuLoopData& loop)
{
    KvVBOV3F_LINES* lines = KvGraphUnitLine::CreateVboObject();
    if (!lines->BeginSetVal(2 * loop.uiNum)) {
        delete lines;
        return nullptr;
    }
    for (uint32_t k = 0; k < loop.uiNum; ++k) {
        const uint32_t next = (k + 1) % loop.uiNum;
        lines->SetDocVal(int(2 * k), loop.pX[k], loop.pY[k], 0.0);
        lines->SetDocVal(int(2 * k + 1), loop.pX[next], loop.pY[next], 0.0);
    }
    return lines;
}

// Fills one group of an outer loop and its holes into the chain.
void FillGroup(const std::vector<const SpaceData::stuLoopData*>& group, const NormalFrame& frame, KvVBOObject*& head)
{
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
        for (size_t i = 1; i < rings.size(); ++i) {
            holes.push_back(rings[i].data());
            holeCounts.push_back(int(rings[i].size()));
        }
        filled = KvGLTool::DoTriangulation2(
            rings[0].data(), int(rings[0].size()), holes, holeCounts, vertices, vertexCount, indices, indexCount);
    }
    if (filled) {
        if (KvVBOObject* triangles = TrianglesFromFrame(frame, vertices, vertexCount, indices, indexCount))
            KvVBOObject::AddToChain(head, triangles);
        const SpaceData::stuLoopData* outer = group.front();
        if (outer->uiNum >= 2) {
            if (KvVBOObject* outline
                = ClosedStrip(KvGraphUnitLine::CreateVboObjectForFill_Indice(), outer->pX, outer->pY, outer->uiNum))
                KvVBOObject::AddToChain(head, outline);
        }
        return;
    }
    // Unfilled, the group's first loop draws nothing, its holes their outlines.
    for (size_t i = 1; i < group.size(); ++i) {
        if (group[i]->uiNum < 2)
            continue;
        if (KvVBOObject* outline = ClosedSegments(*group[i]))
            KvVBOObject::AddToChain(head, outline);
    }
}

// The key of a record drawn in its own colour.
uint32_t RecordColourKey(uint32_t colour)
{
    return 0x3000000u | (colour & 0xFFFFFFu);
}

// One triangle object of a record's vertices and a copy of its indices, or null.
template <class Record, class Vertex>
KvVBOObject* RecordTriangles(const Record& record, Vertex vertex, bool recordColour, double strokeWidth)
{
    if (record.indexCount == 0 || record.vertexCount == 0 || record.vertices == nullptr || record.indices == nullptr)
        return nullptr;
    KvVBOV3F_TRIANGLE* triangles = KvGraphUnitSolid::CreateVboObject(strokeWidth > 0.0 ? 1u : 0u);
    auto* indices = static_cast<unsigned short*>(std::malloc(record.indexCount * sizeof(unsigned short)));
    if (indices == nullptr || !triangles->BeginSetVal(record.vertexCount)) {
        std::free(indices);
        delete triangles;
        return nullptr;
    }
    if (recordColour)
        triangles->m_uiColorKey = RecordColourKey(record.color);
    for (uint16_t i = 0; i < record.vertexCount; ++i) {
        const TbGePoint3d p = vertex(record, record.vertices, i);
        triangles->SetDocVal(i, p.x, p.y, 0.0);
    }
    std::memcpy(indices, record.indices, record.indexCount * sizeof(unsigned short));
    triangles->SetIndex(indices, record.indexCount);
    return triangles;
}

// A segment object of the line vertices of records first to last, or null.
template <class Record, class Vertex>
KvVBOObject* RecordLines(
    const std::vector<Record*>& records, size_t first, size_t last, unsigned count, Vertex vertex, uint32_t colourKey)
{
    KvVBOV3F_LINES* lines = KvGraphUnitLine::CreateVboObject();
    if (!lines->BeginSetVal(count)) {
        delete lines;
        return nullptr;
    }
    lines->m_uiColorKey = colourKey;
    int index = 0;
    for (size_t r = first; r <= last; ++r) {
        const Record* record = records[r];
        if (record == nullptr || record->vertices2 == nullptr)
            continue;
        for (uint16_t i = 0; i < record->vertexCount2; ++i) {
            const TbGePoint3d p = vertex(*record, record->vertices2, i);
            lines->SetDocVal(index++, p.x, p.y, 0.0);
        }
    }
    return lines;
}

// Walks the records' triangles, then their lines in batches (or per record with recordColour); a
// batch of records first..last with count line vertices goes to makeBatch.
template <class Record, class Vertex, class MakeBatch>
KvVBOObject* InitRecords(
    const std::vector<Record*>& records, Vertex vertex, bool recordColour, double strokeWidth, MakeBatch makeBatch)
{
    KvVBOObject* head = nullptr;
    for (const Record* record : records) {
        if (record == nullptr)
            continue;
        if (KvVBOObject* triangles = RecordTriangles(*record, vertex, recordColour, strokeWidth))
            KvVBOObject::AddToChain(head, triangles);
    }
    if (recordColour) {
        for (size_t r = 0; r < records.size(); ++r) {
            if (records[r] == nullptr || records[r]->vertexCount2 == 0)
                continue;
            if (KvVBOObject* lines
                = RecordLines(records, r, r, records[r]->vertexCount2, vertex, RecordColourKey(records[r]->color)))
                KvVBOObject::AddToChain(head, lines);
        }
        return head;
    }
    size_t first = 0;
    unsigned sum = 0;
    for (size_t r = 0; r < records.size(); ++r) {
        if (records[r] == nullptr || records[r]->vertexCount2 == 0)
            continue;
        sum += records[r]->vertexCount2;
        if (sum > 1999) {
            makeBatch(first, r, sum, head);
            first = r + 1;
            sum = 0;
        }
    }
    if (sum > 0)
        makeBatch(first, records.size() - 1, sum, head);
    return head;
}

} // namespace

KvVBOObject* KvGraphUnitSolid::InitWiepout(const GraphUnitOpt::stuLoop& loop, GraphUnitOpt* builder,
    unsigned int colour, bool frame, const TbGePoint2d& boxMin, const TbGePoint2d& boxMax)
{
    const int n = loop.points.length();
    const NormalFrame normal(boxMin, boxMax);
    KvVBOObject* fill = nullptr;
    if (n > 0 && n < 3000) {
        CTempSetDisplayParamColor wipeoutColour(builder != nullptr ? builder->m_pDisplayParam : nullptr, colour);
        std::vector<Kv2dPoint> ring;
        for (int i = 0; i < n; ++i)
            ring.push_back(normal.in(loop.points[i].x, loop.points[i].y));
        Kv2dPointGL* vertices = nullptr;
        unsigned short* indices = nullptr;
        int vertexCount = 0;
        int indexCount = 0;
        if (KvGLTool::DoTriangulation2(ring.data(), n, {}, {}, vertices, vertexCount, indices, indexCount))
            fill = TrianglesFromFrame(normal, vertices, vertexCount, indices, indexCount);
    }
    KvVBOObject* outline = nullptr;
    if (frame && n > 2) {
        std::vector<double> xs(static_cast<size_t>(n)), ys(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            xs[size_t(i)] = loop.points[i].x;
            ys[size_t(i)] = loop.points[i].y;
        }
        outline = ClosedStrip(KvGraphUnitLines::CreateVboObject(), xs.data(), ys.data(), unsigned(n));
    }
    if (fill == nullptr)
        return outline;
    if (outline != nullptr)
        KvVBOObject::InsertBehindHead(fill, outline);
    return fill;
}

KvVBOObject* KvGraphUnitSolid::Init(
    SpaceData::stuSolidFillPropery* property, GraphUnitOpt*, const TbGePoint2d& boxMin, const TbGePoint2d& boxMax)
{
    if (property == nullptr)
        return nullptr;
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
        FillGroup(group, frame, head);
    }
    return head;
}

KvVBOObject* KvGraphUnitSolid::InitForODDrawingOpenGLData(
    const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeData*>& records, const TbGeMatrix3d* matrix, GraphUnitOpt*,
    bool recordColour, double strokeWidth)
{
    using Record = ODDRAWING::stuODDrawingEntityGLExchangeData;
    const auto vertex = [matrix](const Record&, const double(*list)[3], uint16_t i) {
        TbGePoint3d p(list[i][0], list[i][1], 0.0);
        if (matrix != nullptr)
            p.transformBy(*matrix);
        return p;
    };
    return InitRecords(
        records, vertex, recordColour, strokeWidth, [&](size_t first, size_t last, unsigned count, KvVBOObject*& head) {
            if (KvVBOObject* lines = RecordLines(records, first, last, count, vertex, 0))
                KvVBOObject::AddToChain(head, lines);
        });
}

namespace {

// A vertex of a compact record: base point plus offset, summed in double.
TbGePoint3d CompactVertex(const ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d& record, const float (*list)[2],
    uint16_t i, const TbGeMatrix3d* matrix)
{
    TbGePoint3d p(record.basePoint[0] + double(list[i][0]), record.basePoint[1] + double(list[i][1]), 0.0);
    if (matrix != nullptr)
        p.transformBy(*matrix);
    return p;
}

} // namespace

KvVBOObject* KvGraphUnitSolid::InitForODDrawingOpenGLData_SimplifyData2d(
    const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d*>& records, const TbGeMatrix3d* matrix,
    GraphUnitOpt*, bool recordColour, double strokeWidth)
{
    using Record = ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d;
    const auto vertex = [matrix](const Record& record, const float(*list)[2], uint16_t i) {
        return CompactVertex(record, list, i, matrix);
    };
    return InitRecords(
        records, vertex, recordColour, strokeWidth, [&](size_t first, size_t last, unsigned, KvVBOObject*& head) {
            InitForODDrawingOpenGLData_SimplifyData2d_CreateVBOLines(records, first, last, matrix, 0, head);
        });
}

void KvGraphUnitSolid::InitForODDrawingOpenGLData_SimplifyData2d_CreateVBOLines(
    const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d*>& records, size_t first, size_t last,
    const TbGeMatrix3d* matrix, uint32_t colourKey, KvVBOObject*& head)
{
    std::vector<TbGePoint3d> dashes;
    std::vector<TbGePoint3d> dots;
    for (size_t r = first; r <= last && r < records.size(); ++r) {
        const ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d* record = records[r];
        if (record == nullptr || record->vertices2 == nullptr || record->vertexCount2 < 2)
            continue;
        for (uint16_t i = 0; i + 1 < record->vertexCount2; i += 2) {
            const float* a = record->vertices2[i];
            const float* b = record->vertices2[i + 1];
            if (a[0] == b[0] && a[1] == b[1]) {
                dots.push_back(CompactVertex(*record, record->vertices2, i, matrix));
            } else {
                dashes.push_back(CompactVertex(*record, record->vertices2, i, matrix));
                dashes.push_back(CompactVertex(*record, record->vertices2, uint16_t(i + 1), matrix));
            }
        }
    }
    const auto add = [&](KvVBOObject* object, const std::vector<TbGePoint3d>& points) {
        if (points.empty() || !object->BeginSetVal(unsigned(points.size()))) {
            delete object;
            return;
        }
        object->m_uiColorKey = colourKey;
        for (size_t i = 0; i < points.size(); ++i)
            object->SetDocVal(int(i), points[i].x, points[i].y, 0.0);
        KvVBOObject::AddToChain(head, object);
    };
    add(KvGraphUnitLine::CreateVboObject(), dashes);
    add(KvGraphUnitPoint::CreateVboObject(), dots);
}
