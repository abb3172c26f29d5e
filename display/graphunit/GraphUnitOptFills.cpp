// The vertex-object emitters of fills: wide polylines (straight, arc and dashed segments), wipeouts,
// solid fills, raster images and the exchange records of exported entities. Each makes at most one
// graph unit over its box in the logic frame. Property records are built on the C heap through
// KvEmitterAllocator; an allocation that fails leaves nothing behind and emits nothing.

#include "display/graphunit/GraphUnitOpt.h"

#include "display/gi/stuDisplayParam.h"
#include "display/graphunit/KvEmitterAllocator.h"
#include "display/vertex/KvGraphUnitImage.h"
#include "display/vertex/KvGraphUnitSolid.h"
#include "display/vertex/KvPlArcFill.h"
#include "display/vertex/KvPlDashedLineFill.h"
#include "display/vertex/KvPlLineFill.h"
#include "display/vertex/KvVBOObject.h"
#include "display/vertex/KvVBOV3F_T2F_IMAGE.h"
#include "display/view/KvViewData.h"
#include "geometry/facade/KvExtents.h"
#include "geometry/facade/KvTDrawing.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>

namespace {

template <class T> T* Alloc(size_t count = 1)
{
    return static_cast<T*>(KvEmitterAllocator::Calloc(count, sizeof(T)));
}

// A width in logic units as the unsigned 32-bit value the fill records keep: truncated, and held
// within the type's range (a negative or not-a-number width is 0).
uint32_t TruncatedWidth(double width)
{
    if (!(width > 0.0))
        return 0;
    if (width >= double(std::numeric_limits<uint32_t>::max()))
        return std::numeric_limits<uint32_t>::max();
    return uint32_t(width);
}

// The object make builds; null when building runs out of memory.
template <class Make> KvVBOObject* Guarded(Make make)
{
    try {
        return make();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The outline in the logic frame as two new arrays; false (nothing left) when an allocation fails.
template <class Record, class Map> bool MapOutline(const std::vector<TbGePoint2d>& outline, Record& record, Map map)
{
    record.pX = Alloc<double>(outline.size());
    record.pY = Alloc<double>(outline.size());
    if (record.pX == nullptr || record.pY == nullptr)
        return false;
    record.uiNum = uint32_t(outline.size());
    for (size_t i = 0; i < outline.size(); ++i) {
        const TbGePoint2d p = map(outline[i]);
        record.pX[i] = p.x;
        record.pY[i] = p.y;
    }
    return true;
}

template <class Record, void (*Free)(Record*)> struct RecordDeleter {
    void operator()(Record* record) const { Free(record); }
};
template <class Record, void (*Free)(Record*)> using RecordPtr = std::unique_ptr<Record, RecordDeleter<Record, Free>>;

} // namespace

TbGePoint2d GraphUnitOpt::DocToLogic2d(const TbGePoint2d& point) const
{
    const TbGePoint3d mapped = DocToLogic(TbGePoint3d(point.x, point.y, 0.0));
    return { mapped.x, mapped.y };
}

SpaceData::stuPlLineFillPropery* GraphUnitOpt::MakePlLineFillPropery(
    const std::vector<TbGePoint2d>& outline, double width, const TbGePoint2d& start, const TbGePoint2d& end) const
{
    auto* record = Alloc<SpaceData::stuPlLineFillPropery>();
    if (record == nullptr)
        return nullptr;
    if (!MapOutline(outline, *record, [this](const TbGePoint2d& p) { return DocToLogic2d(p); })) {
        SpaceData::FreePropPlLineFill(record);
        return nullptr;
    }
    record->uiWidth = TruncatedWidth(width * DocToLogicScale());
    const TbGePoint2d a = DocToLogic2d(start);
    const TbGePoint2d b = DocToLogic2d(end);
    record->dRef1X = a.x;
    record->dRef1Y = a.y;
    record->dRef2X = b.x;
    record->dRef2Y = b.y;
    return record;
}

SpaceData::stuPlArcFillPropery* GraphUnitOpt::MakePlArcFillPropery(const TbGePoint2d& centre, double r, double start,
    double end, const std::vector<TbGePoint2d>& outline, double width, const TbGePoint2d& boxMin,
    const TbGePoint2d& boxMax, bool withCentreArc) const
{
    auto* record = Alloc<SpaceData::stuPlArcFillPropery>();
    if (record == nullptr)
        return nullptr;
    const TbGePoint2d low = DocToLogic2d(boxMin);
    const TbGePoint2d high = DocToLogic2d(boxMax);
    record->dMinX = low.x;
    record->dMinY = low.y;
    record->dMaxX = high.x;
    record->dMaxY = high.y;
    if (!MapOutline(outline, *record, [this](const TbGePoint2d& p) { return DocToLogic2d(p); })) {
        SpaceData::FreePropPlArcFill(record);
        return nullptr;
    }
    record->uiWidth = TruncatedWidth(width * DocToLogicScale());
    record->bInRange = low.x >= SpaceData::c_uiX1 && low.y >= SpaceData::c_uiY1 && high.x <= SpaceData::c_uiX2
        && high.y <= SpaceData::c_uiY2;
    if (withCentreArc) {
        record->pArcData = CreateDisperseArc(centre, r, start, end);
        if (record->pArcData == nullptr) {
            SpaceData::FreePropPlArcFill(record);
            return nullptr;
        }
        record->pArcData->pGraphProperty = m_pDisplayParam->pLineProperty;
    }
    return record;
}

SpaceData::stuPlDashedLineFillPropery* GraphUnitOpt::MakePlDashedLineFillPropery(
    const std::vector<stuPlDashedFillUnit>& pieces, SpaceData::stuUnitDoubleArray* chain, double width) const
{
    auto* record = Alloc<SpaceData::stuPlDashedLineFillPropery>();
    if (record == nullptr) {
        SpaceData::FreeUnitDoubleArray(chain);
        return nullptr;
    }
    record->dWidth = width * DocToLogicScale();
    record->pLines = chain;
    SpaceData::stuPlDashedLineFillProperyUnit** tail = &record->pDashedOutlines;
    for (const stuPlDashedFillUnit& piece : pieces) {
        auto* node = Alloc<SpaceData::stuPlDashedLineFillProperyUnit>();
        if (node != nullptr) {
            *tail = node;
            tail = &node->pNext;
            node->pX = Alloc<double>(4);
            node->pY = Alloc<double>(4);
        }
        if (node == nullptr || node->pX == nullptr || node->pY == nullptr) {
            SpaceData::FreePlDashedLineFill(record);
            return nullptr;
        }
        const TbGePoint2d low = DocToLogic2d(piece.ptMin);
        const TbGePoint2d high = DocToLogic2d(piece.ptMax);
        node->dMinX = low.x;
        node->dMinY = low.y;
        node->dMaxX = high.x;
        node->dMaxY = high.y;
        node->uiNum = 4;
        for (int k = 0; k < 4; ++k) {
            const TbGePoint2d p = DocToLogic2d(piece.ptCorner[k]);
            node->pX[k] = p.x;
            node->pY[k] = p.y;
        }
        const TbGePoint2d a = DocToLogic2d(piece.ptStart);
        const TbGePoint2d b = DocToLogic2d(piece.ptEnd);
        node->dPt1X = a.x;
        node->dPt1Y = a.y;
        node->dPt2X = b.x;
        node->dPt2Y = b.y;
    }
    return record;
}

SpaceData::stuSolidFillPropery* GraphUnitOpt::MakeSolidFillPropery(
    const std::vector<stuLoop>& loops, bool flag1, uint8_t flag2, bool flag3, bool flag4)
{
    auto* record = Alloc<SpaceData::stuSolidFillPropery>();
    if (record == nullptr)
        return nullptr;
    record->bFlag1 = flag1;
    record->ucFlag2 = flag2;
    record->bFlag3 = flag3;
    record->bFlag4 = flag4;
    SpaceData::stuLoopData** tail = &record->pOutlines;
    for (const stuLoop& loop : loops) {
        auto* node = Alloc<SpaceData::stuLoopData>();
        if (node == nullptr) {
            SpaceData::FreePropSolidFill(record);
            return nullptr;
        }
        const size_t n = size_t(std::max(loop.points.length(), 0));
        node->pX = Alloc<double>(n);
        node->pY = Alloc<double>(n);
        if (node->pX == nullptr || node->pY == nullptr) {
            // A loop whose points cannot be copied is left out.
            std::free(node->pX);
            std::free(node->pY);
            std::free(node);
            continue;
        }
        node->uiNum = uint32_t(n);
        node->iTag = int32_t(loop.uiInner);
        for (size_t i = 0; i < n; ++i) {
            node->pX[i] = loop.points[int(i)].x;
            node->pY[i] = loop.points[int(i)].y;
        }
        *tail = node;
        tail = &node->pNext;
    }
    return record;
}

void GraphUnitOpt::PlLineFill_VBO_WebNew(const std::vector<TbGePoint2d>& outline, double width,
    const TbGePoint2d& start, const TbGePoint2d& end, const TbGePoint2d& boxMin, const TbGePoint2d& boxMax,
    bool withCentreLine)
{
    if (!CanDraw())
        return;
    SpaceData::stuGraphUnit* unit = nullptr;
    if (!BuildUnitForDocBox(boxMin.x, boxMin.y, boxMax.x, boxMax.y, unit))
        return;
    KvVBOObject* object = Guarded([&]() -> KvVBOObject* {
        RecordPtr<SpaceData::stuPlLineFillPropery, SpaceData::FreePropPlLineFill> record(
            MakePlLineFillPropery(outline, width, start, end));
        return record != nullptr ? KvPlLineFill::Init(record.get(), 0.0, this, withCentreLine) : nullptr;
    });
    EmitVertexObject(object, unit, false);
}

void GraphUnitOpt::PlArcFill_VBO(const TbGePoint2d& centre, double r, double start, double end,
    const std::vector<TbGePoint2d>& outline, double width, const TbGePoint2d& boxMin, const TbGePoint2d& boxMax,
    bool withCentreArc)
{
    if (!CanDraw())
        return;
    SpaceData::stuGraphUnit* unit = nullptr;
    if (!BuildUnitForDocBox(boxMin.x, boxMin.y, boxMax.x, boxMax.y, unit))
        return;
    KvVBOObject* object = Guarded([&]() -> KvVBOObject* {
        RecordPtr<SpaceData::stuPlArcFillPropery, SpaceData::FreePropPlArcFill> record(
            MakePlArcFillPropery(centre, r, start, end, outline, width, boxMin, boxMax, withCentreArc));
        return record != nullptr ? KvPlArcFill::Init(record.get(), 0.0, this, withCentreArc) : nullptr;
    });
    EmitVertexObject(object, unit, false);
}

void GraphUnitOpt::PlDashedLineFill_VBO_WebNew(const std::vector<stuPlDashedFillUnit>& pieces,
    const TbGePoint2d& boxMin, const TbGePoint2d& boxMax, SpaceData::stuUnitDoubleArray* chain, double width)
{
    SpaceData::stuGraphUnit* unit = nullptr;
    if (!CanDraw() || !BuildUnitForDocBox(boxMin.x, boxMin.y, boxMax.x, boxMax.y, unit)) {
        SpaceData::FreeUnitDoubleArray(chain);
        return;
    }
    KvVBOObject* object = Guarded([&]() -> KvVBOObject* {
        RecordPtr<SpaceData::stuPlDashedLineFillPropery, SpaceData::FreePlDashedLineFill> record(
            MakePlDashedLineFillPropery(pieces, chain, width));
        return record != nullptr ? KvPlDashedLineFill::Init(record.get(), 0.0, this) : nullptr;
    });
    EmitVertexObject(object, unit, false);
}

void GraphUnitOpt::WiepoutFill_VBO(
    const stuLoop& loop, double minX, double minY, double maxX, double maxY, uint32_t colour, bool frame)
{
    if (!CanDraw())
        return;
    SpaceData::stuGraphUnit* unit = nullptr;
    if (!BuildUnitForDocBox(minX, minY, maxX, maxY, unit))
        return;
    KvVBOObject* object = Guarded([&]() -> KvVBOObject* {
        return KvGraphUnitSolid::InitWiepout(
            loop, this, colour, frame, TbGePoint2d(minX, minY), TbGePoint2d(maxX, maxY));
    });
    EmitVertexObject(object, unit, true);
}

void GraphUnitOpt::SolidFill_VBO(const std::vector<stuLoop>& loops, double minX, double minY, double maxX, double maxY,
    bool flag1, uint8_t flag2, bool flag3, bool flag4)
{
    if (!CanDraw())
        return;
    SpaceData::stuGraphUnit* unit = nullptr;
    if (!BuildUnitForDocBox(minX, minY, maxX, maxY, unit))
        return;
    KvVBOObject* object = Guarded([&]() -> KvVBOObject* {
        RecordPtr<SpaceData::stuSolidFillPropery, SpaceData::FreePropSolidFill> record(
            MakeSolidFillPropery(loops, flag1, flag2, flag3, flag4));
        return record != nullptr
            ? KvGraphUnitSolid::Init(record.get(), this, TbGePoint2d(minX, minY), TbGePoint2d(maxX, maxY))
            : nullptr;
    });
    EmitVertexObject(object, unit, true);
}

void GraphUnitOpt::Image(const TbGePoint2d& origin, double width, double height, double rotation, unsigned int texture)
{
    if (!CanDraw())
        return;
    const TbGePoint2d u(std::cos(rotation), std::sin(rotation));
    const TbGePoint2d v(-u.y, u.x);
    const TbGePoint2d corners[4] = { origin, { origin.x + width * u.x, origin.y + width * u.y },
        { origin.x + width * u.x + height * v.x, origin.y + width * u.y + height * v.y },
        { origin.x + height * v.x, origin.y + height * v.y } };
    KvExtents box;
    for (const TbGePoint2d& corner : corners)
        box.addPoint(DocToLogic2d(corner));
    SpaceData::stuGraphUnit* unit = nullptr;
    if (!BuildUnit(box.minX, box.minY, box.maxX, box.maxY, unit))
        return;
    KvVBOObject* object = Guarded(
        [&]() -> KvVBOObject* { return KvGraphUnitImage::Init(origin, width, height, rotation, texture, this); });
    EmitVertexObject(object, unit, true);
}

template <class Record>
bool GraphUnitOpt::ExchangeRecordsBox(const std::vector<Record*>& records, const TbGeMatrix3d* matrix, double& minX,
    double& minY, double& maxX, double& maxY) const
{
    bool started = false;
    bool hasData = false;
    for (const Record* record : records) {
        if (record != nullptr
            && KvT::GetODDrawingEntityGLExchangeDataBound(record, minX, minY, maxX, maxY, started, false))
            hasData = true;
    }
    if (!hasData || !started)
        return false;
    TbGeMatrix3d toLogic = m_pViewData != nullptr ? m_pViewData->m_matDocToLogic : TbGeMatrix3d();
    if (matrix != nullptr)
        toLogic = toLogic * *matrix;
    TbGePoint3d low(minX, minY, 0.0);
    TbGePoint3d high(maxX, maxY, 0.0);
    low.transformBy(toLogic);
    high.transformBy(toLogic);
    minX = low.x;
    minY = low.y;
    maxX = high.x;
    maxY = high.y;
    return true;
}

void GraphUnitOpt::drawODDrawingEntity_VBO(const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeData*>& records,
    const TbGeMatrix3d* matrix, bool recordColour, double strokeWidth)
{
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    if (records.empty() || !CanDraw() || !ExchangeRecordsBox(records, matrix, minX, minY, maxX, maxY))
        return;
    SpaceData::stuGraphUnit* unit = nullptr;
    if (!BuildUnit(minX, minY, maxX, maxY, unit))
        return;
    KvVBOObject* object = Guarded([&]() -> KvVBOObject* {
        return KvGraphUnitSolid::InitForODDrawingOpenGLData(records, matrix, this, recordColour, strokeWidth);
    });
    EmitVertexObject(object, unit, true);
}

void GraphUnitOpt::drawODDrawingEntity_VBO_SimplifyData2d(
    const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d*>& records, const TbGeMatrix3d* matrix,
    bool recordColour, double strokeWidth)
{
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    if (records.empty() || !CanDraw() || !ExchangeRecordsBox(records, matrix, minX, minY, maxX, maxY))
        return;
    SpaceData::stuGraphUnit* unit = nullptr;
    if (!BuildUnit(minX, minY, maxX, maxY, unit))
        return;
    KvVBOObject* object = Guarded([&]() -> KvVBOObject* {
        return KvGraphUnitSolid::InitForODDrawingOpenGLData_SimplifyData2d(
            records, matrix, this, recordColour, strokeWidth);
    });
    EmitVertexObject(object, unit, true);
}

void GraphUnitOpt::PlLineFill(const std::vector<TbGePoint2d>& outline, double width, const TbGePoint2d& start,
    const TbGePoint2d& end, const TbGePoint2d& boxMin, const TbGePoint2d& boxMax, bool withCentreLine)
{
    PlLineFill_VBO_WebNew(outline, width, start, end, boxMin, boxMax, withCentreLine);
}

void GraphUnitOpt::PlArcFill(const TbGePoint2d& centre, double r, double start, double end,
    const std::vector<TbGePoint2d>& outline, double width, const TbGePoint2d& boxMin, const TbGePoint2d& boxMax,
    bool withCentreArc)
{
    PlArcFill_VBO(centre, r, start, end, outline, width, boxMin, boxMax, withCentreArc);
}

void GraphUnitOpt::PlDashedLineFill(const std::vector<stuPlDashedFillUnit>& pieces, const TbGePoint2d& boxMin,
    const TbGePoint2d& boxMax, SpaceData::stuUnitDoubleArray* chain, double width)
{
    PlDashedLineFill_VBO_WebNew(pieces, boxMin, boxMax, chain, width);
}

void GraphUnitOpt::WiepoutFill(
    const stuLoop& loop, double minX, double minY, double maxX, double maxY, uint32_t colour, bool frame)
{
    WiepoutFill_VBO(loop, minX, minY, maxX, maxY, colour, frame);
}

void GraphUnitOpt::SolidFill(const std::vector<stuLoop>& loops, double minX, double minY, double maxX, double maxY,
    bool flag1, uint8_t flag2, bool flag3, bool flag4)
{
    SolidFill_VBO(loops, minX, minY, maxX, maxY, flag1, flag2, flag3, flag4);
}

void GraphUnitOpt::drawExDrawingEntity(const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeData*>& records,
    const TbGeMatrix3d* matrix, bool recordColour, double strokeWidth)
{
    drawODDrawingEntity_VBO(records, matrix, recordColour, strokeWidth);
}

void GraphUnitOpt::drawExDrawingEntity_SimplifyData2d(
    const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d*>& records, const TbGeMatrix3d* matrix,
    bool recordColour, double strokeWidth)
{
    drawODDrawingEntity_VBO_SimplifyData2d(records, matrix, recordColour, strokeWidth);
}
