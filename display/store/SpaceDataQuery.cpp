// Area queries of the display store: the depth-first walk over the cells a rectangle covers, with
// the query stamp meeting every unit once, and the query forms built on it.

#include "display/store/KvSubEntityIdArray.h"
#include "display/store/SpaceData.h"
#include "display/store/SpaceDataForGet.h"
#include "display/store/SpaceDataForGetWithExdata.h"
#include "display/vertex/KvGraphUnitBaseHelp.h"
#include "foundation/KvBase.h"
#include "foundation/KvT.h"
#include "geometry/facade/TbGeMatrix2d.h"
#include "geometry/facade/TbGePoint2d.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

using S = SpaceData;
using Unit = S::stuGraphUnit;

constexpr double kSide = double(S::c_uiX2);

bool finite4(double a, double b, double c, double d)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

void order(double& x1, double& y1, double& x2, double& y2)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
}

// Whether the ordered rectangle overlaps the open index square.
bool overlapsSquare(double minX, double minY, double maxX, double maxY)
{
    return maxX > 0.0 && minX < kSide && maxY > 0.0 && minY < kSide;
}

void push(Unit*& list, Unit* unit)
{
    unit->pNextResult = list;
    list = unit;
}

unsigned kindBits(const Unit* unit)
{
    return unit->uiFlag & S::kFlagKindMask;
}

// Calls f(unit) for every used entry of a block (private or public) until it answers true.
template <class Block, class F> bool forEntries(Block* block, F& f)
{
    for (uint32_t mask = block->uiMask; mask != 0; mask &= mask - 1)
        if (f(block->Entries()[std::countr_zero(mask)].pUnit))
            return true;
    return false;
}

// The rectangle in the frame of a view twisted by angle and the upright box the walk uses:
// rotated holds the given corners turned by -angle about the origin, box the upright bounds of
// that rectangle turned back by +angle.
struct RotatedQuery {
    double minX, minY, maxX, maxY; // in the rotated frame
    double boxMinX, boxMinY, boxMaxX, boxMaxY; // upright, logic frame
    TbGeMatrix2d toRotated;

    RotatedQuery(double x1, double y1, double x2, double y2, double angle)
        : toRotated(TbGeMatrix2d::rotation(-angle))
    {
        TbGePoint2d a(x1, y1), b(x2, y2);
        a.rotateBy(-angle);
        b.rotateBy(-angle);
        minX = std::min(a.x, b.x), maxX = std::max(a.x, b.x);
        minY = std::min(a.y, b.y), maxY = std::max(a.y, b.y);
        const TbGePoint2d corners[4] = { { minX, minY }, { maxX, minY }, { maxX, maxY }, { minX, maxY } };
        boxMinX = boxMinY = INFINITY;
        boxMaxX = boxMaxY = -INFINITY;
        for (TbGePoint2d c : corners) {
            c.rotateBy(angle);
            boxMinX = std::min(boxMinX, c.x), boxMaxX = std::max(boxMaxX, c.x);
            boxMinY = std::min(boxMinY, c.y), boxMaxY = std::max(boxMaxY, c.y);
        }
    }
};

} // namespace

template <class Step>
void SpaceData::WalkCells(double minX, double minY, double maxX, double maxY, bool stamped, Step&& step)
{
    auto take = [this](stuSearchSpaceUnit* space) {
        stuDiGui* record = TakeDiGui();
        record->pNextItem = nullptr;
        record->pSpace = space;
        record->pPrivate = nullptr;
        record->pUnit = nullptr;
        return record;
    };
    auto give = [this](stuDiGui* record) {
        record->pSpace = nullptr;
        record->pNextItem = m_pDiGuiFree;
        m_pDiGuiFree = record;
    };
    bool stop = false;
    bool isPublic = false;
    auto visit = [&](stuGraphUnit* unit) {
        if (stamped && (unit->uiFlag & kFlagRetMask) == m_uiRetFlag)
            return false;
        stop = step(unit, isPublic);
        return stop;
    };
    stuDiGui* current = take(&m_root);
    while (current != nullptr) {
        stuSearchSpaceUnit* space = current->pSpace;
        uint32_t rowFirst, colFirst, rowLast, colLast;
        CalcPosAtSearchSpace(minX, minY, maxX, maxY, space->uiX1, space->uiY1, space->uiX2, space->uiY2,
            space->uiShift, rowFirst, colFirst, rowLast, colLast);
        stuDiGui* behind = current;
        for (uint32_t row = rowFirst; row <= rowLast && !stop; ++row) {
            for (uint32_t col = colFirst; col <= colLast && !stop; ++col) {
                stuSearchPane& pane = space->panes[row * 8 + col];
                isPublic = true;
                for (stuPublicData* block = pane.pPublic; block != nullptr && !stop; block = block->pNext)
                    forEntries(block, visit);
                if (stop)
                    break;
                isPublic = false;
                if (stuSearchSpaceUnit* child = pane.Child()) {
                    stuDiGui* record = take(child);
                    record->pNextItem = behind->pNextItem;
                    behind->pNextItem = record;
                    behind = record;
                } else if (stuPrivateData* block = pane.Private()) {
                    forEntries(block, visit);
                }
            }
        }
        stuDiGui* next = current->pNextItem;
        give(current);
        current = next;
        if (stop) {
            while (current != nullptr) {
                next = current->pNextItem;
                give(current);
                current = next;
            }
        }
    }
}

bool SpaceData::BeginQuery(double& x1, double& y1, double& x2, double& y2)
{
    if (!finite4(x1, y1, x2, y2))
        return false;
    order(x1, y1, x2, y2);
    if (!overlapsSquare(x1, y1, x2, y2))
        return false;
    ProcRangeToMaxSpace(x1, y1, x2, y2);
    IncreaseRetFlagCount();
    return true;
}

bool SpaceData::UprightGet(
    double x1, double y1, double x2, double y2, stuGraphUnit*& result, GetFlag flag, unsigned kind, bool subEntity)
{
    if (!finite4(x1, y1, x2, y2))
        return false;
    order(x1, y1, x2, y2);
    // The hit tests take the rectangle as given; only the walk is held to the square.
    const double minX = x1, minY = y1, maxX = x2, maxY = y2;
    if (!BeginQuery(x1, y1, x2, y2))
        return false;
    WalkCells(x1, y1, x2, y2, true, [&](stuGraphUnit* unit, bool) {
        if (subEntity && kind != 0 && kind != kindBits(unit))
            return false;
        if (subEntity ? IsNeedGetSubEntity(minX, minY, maxX, maxY, unit, flag)
                      : IsNeedGet(minX, minY, maxX, maxY, unit, flag, true, kind))
            push(result, unit);
        return false;
    });
    return result != nullptr;
}

bool SpaceData::RotatedGet(double x1, double y1, double x2, double y2, double angle, stuGraphUnit*& result,
    GetFlag flag, unsigned kind, bool subEntity)
{
    if (!finite4(x1, y1, x2, y2) || !std::isfinite(angle))
        return false;
    RotatedQuery q(x1, y1, x2, y2, angle);
    double wx1 = q.boxMinX, wy1 = q.boxMinY, wx2 = q.boxMaxX, wy2 = q.boxMaxY;
    if (!BeginQuery(wx1, wy1, wx2, wy2))
        return false;
    WalkCells(wx1, wy1, wx2, wy2, true, [&](stuGraphUnit* unit, bool) {
        if (subEntity && kind != 0 && kind != kindBits(unit))
            return false;
        if (subEntity ? IsNeedGetForRotationSubEntity(q.boxMinX, q.boxMinY, q.boxMaxX, q.boxMaxY, q.minX, q.minY,
                            q.maxX, q.maxY, q.toRotated, unit, flag)
                      : IsNeedGetForRotation(q.boxMinX, q.boxMinY, q.boxMaxX, q.boxMaxY, q.minX, q.minY, q.maxX,
                            q.maxY, q.toRotated, unit, flag, true, kind))
            push(result, unit);
        return false;
    });
    return result != nullptr;
}

bool SpaceData::Get(double x1, double y1, double x2, double y2, stuGraphUnit*& result, GetFlag flag, unsigned exempt)
{
    return UprightGet(x1, y1, x2, y2, result, flag, exempt, false);
}

bool SpaceData::GetSubEntity(
    double x1, double y1, double x2, double y2, stuGraphUnit*& result, GetFlag flag, unsigned kindFilter)
{
    return UprightGet(x1, y1, x2, y2, result, flag, kindFilter, true);
}

bool SpaceData::GetForRotation(double x1, double y1, double x2, double y2, double angle, stuGraphUnit*& result,
    GetFlag flag, unsigned exempt)
{
    return RotatedGet(x1, y1, x2, y2, angle, result, flag, exempt, false);
}

bool SpaceData::GetForRotationSubEntity(double x1, double y1, double x2, double y2, double angle,
    stuGraphUnit*& result, GetFlag flag, unsigned kindFilter)
{
    return RotatedGet(x1, y1, x2, y2, angle, result, flag, kindFilter, true);
}

bool SpaceData::Get(const std::vector<TbGePoint2d>& polygon, stuGraphUnit*& result, GetFlag flag)
{
    if (polygon.empty())
        return false;
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const TbGePoint2d& p : polygon) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    double x1 = minX, y1 = minY, x2 = maxX, y2 = maxY;
    if (!BeginQuery(x1, y1, x2, y2))
        return false;
    WalkCells(x1, y1, x2, y2, true, [&](stuGraphUnit* unit, bool) {
        if (IsNeedGet(minX, minY, maxX, maxY, polygon, unit, flag))
            push(result, unit);
        return false;
    });
    return result != nullptr;
}

SpaceDataForGet* SpaceData::Get(double x1, double y1, double x2, double y2, GetFlag flag, double angle, unsigned exempt)
{
    stuGraphUnit* result = nullptr;
    const bool found = KvT::IsZero(angle, KvBase::kDblEpsilon) ? Get(x1, y1, x2, y2, result, flag, exempt)
                                                                : GetForRotation(x1, y1, x2, y2, angle, result, flag, exempt);
    return found ? new SpaceDataForGet(this, result) : nullptr;
}

SpaceDataForGet* SpaceData::GetSubEntity(
    double x1, double y1, double x2, double y2, GetFlag flag, double angle, unsigned kindFilter)
{
    stuGraphUnit* result = nullptr;
    const bool found = KvT::IsZero(angle, KvBase::kDblEpsilon)
        ? GetSubEntity(x1, y1, x2, y2, result, flag, kindFilter)
        : GetForRotationSubEntity(x1, y1, x2, y2, angle, result, flag, kindFilter);
    return found ? new SpaceDataForGet(this, result) : nullptr;
}

SpaceDataForGet* SpaceData::Get(const std::vector<TbGePoint2d>& polygon, GetFlag flag)
{
    if (polygon.size() < 3 || (flag != kGetCrossPolyline && flag != kGetWindowPolyline))
        return nullptr;
    stuGraphUnit* result = nullptr;
    return Get(polygon, result, flag) ? new SpaceDataForGet(this, result) : nullptr;
}

// ---- Lookup by id ----

namespace {

long long topId(const Unit* unit)
{
    const Kv::KvSubEntityIdArray* path = unit->pSubEntityIds;
    if (path != nullptr && path->usCount > 0 && path->pIds != nullptr)
        return path->pIds[path->usCount - 1];
    return unit->llId;
}

} // namespace

SpaceDataForGetWithExdata* SpaceData::GetWithExdata(long long id)
{
    for (stuData* block = m_pDataChain; block != nullptr; block = block->pNext) {
        for (uint32_t i = 0; i < c_uiBlockUnits; ++i) {
            stuGraphUnit* unit = &block->Units()[i];
            if (kindBits(unit) != 0 && topId(unit) == id) {
                unit->pNextResult = nullptr;
                return new SpaceDataForGetWithExdata(this, unit);
            }
        }
    }
    return nullptr;
}

bool SpaceData::GetWithExdata(double x1, double y1, double x2, double y2, long long id, stuGraphUnit*& out)
{
    if (!finite4(x1, y1, x2, y2))
        return false;
    order(x1, y1, x2, y2);
    if (x2 <= double(m_root.uiX1) || x1 >= double(m_root.uiX2) || y2 <= double(m_root.uiY1)
        || y1 >= double(m_root.uiY2))
        return false;
    ProcRangeToMaxSpace(x1, y1, x2, y2);
    stuGraphUnit* match = nullptr;
    WalkCells(x1, y1, x2, y2, false, [&](stuGraphUnit* unit, bool) {
        if (topId(unit) != id)
            return false;
        match = unit;
        return true;
    });
    if (match == nullptr)
        return false;
    match->pNextResult = nullptr;
    out = match;
    return true;
}

SpaceDataForGetWithExdata* SpaceData::GetWithExdata(double x1, double y1, double x2, double y2, long long id)
{
    stuGraphUnit* unit = nullptr;
    return GetWithExdata(x1, y1, x2, y2, id, unit) ? new SpaceDataForGetWithExdata(this, unit) : nullptr;
}

// ---- Display lists ----

namespace {

bool boxOverlaps(const Unit* unit, double minX, double minY, double maxX, double maxY)
{
    return unit->dX < maxX && unit->dX + double(unit->fWidth) > minX && unit->dY < maxY
        && unit->dY + double(unit->fHeight) > minY;
}

void appendHeads(std::vector<Unit*>& lists, Unit* drawn)
{
    lists.push_back(drawn);
    lists.push_back(nullptr);
    lists.push_back(nullptr);
    lists.push_back(nullptr);
}

} // namespace

bool SpaceData::GetForDisplayAndVirtual(double x1, double y1, double x2, double y2, std::vector<stuGraphUnit*>& lists,
    stuGraphUnit*& virtualUnits, bool virtualImages)
{
    lists.clear();
    virtualUnits = nullptr;
    if (!BeginQuery(x1, y1, x2, y2))
        return false;
    stuGraphUnit* drawn = nullptr;
    WalkCells(x1, y1, x2, y2, true, [&](stuGraphUnit* unit, bool isPublic) {
        Stamp(unit);
        if (!boxOverlaps(unit, x1, y1, x2, y2))
            return false;
        bool highlighted = (unit->uiFlag & kFlagVirtual) != 0;
        if (highlighted && isPublic && !virtualImages) {
            const uint32_t kind = kindBits(unit) >> 8;
            highlighted = kind != kImage && kind != kOwnerDrawPropery;
        }
        if (highlighted)
            push(virtualUnits, unit);
        else if ((unit->uiFlag & kFlagParam1) == 0)
            push(drawn, unit);
        return false;
    });
    appendHeads(lists, drawn);
    return true;
}

bool SpaceData::GetForDisplayNoVirtual(double x1, double y1, double x2, double y2, std::vector<stuGraphUnit*>& lists)
{
    lists.clear();
    if (!BeginQuery(x1, y1, x2, y2))
        return false;
    stuGraphUnit* drawn = nullptr;
    WalkCells(x1, y1, x2, y2, true, [&](stuGraphUnit* unit, bool) {
        Stamp(unit);
        if (boxOverlaps(unit, x1, y1, x2, y2) && (unit->uiFlag & (kFlagVirtual | kFlagParam1)) == 0)
            push(drawn, unit);
        return false;
    });
    appendHeads(lists, drawn);
    return true;
}

bool SpaceData::GetForDisplayOnlyVirtual(double x1, double y1, double x2, double y2, stuGraphUnit*& virtualUnits)
{
    virtualUnits = nullptr;
    if (!BeginQuery(x1, y1, x2, y2))
        return false;
    WalkCells(x1, y1, x2, y2, true, [&](stuGraphUnit* unit, bool) {
        Stamp(unit);
        if (boxOverlaps(unit, x1, y1, x2, y2) && (unit->uiFlag & kFlagVirtual) != 0)
            push(virtualUnits, unit);
        return false;
    });
    return virtualUnits != nullptr;
}

// ---- The fast-exit query ----

bool SpaceData::IsNeedGetMultiThread(double minX, double minY, double maxX, double maxY, stuGraphUnit* unit,
    GetFlag flag, std::set<stuGraphUnit*>* visited)
{
    if (!boxOverlaps(unit, minX, minY, maxX, maxY))
        return false;
    auto insertChain = [&](stuGraphUnit* u) {
        for (stuGraphUnit* v = u->pPrevious; v != nullptr; v = v->pPrevious)
            visited->insert(v);
        for (stuGraphUnit* v = u; v != nullptr; v = v->pNext)
            visited->insert(v);
    };
    switch (flag) {
    case kGetBox:
        if (visited != nullptr)
            insertChain(unit);
        return true;
    case kGetWindow: {
        bool all = true;
        auto one = [&](stuGraphUnit* u) {
            if (visited != nullptr)
                visited->insert(u);
            if (all)
                all = isNeedGetForWindow(minX, minY, maxX, maxY, u);
            return all || visited != nullptr;
        };
        bool go = true;
        for (stuGraphUnit* v = unit->pPrevious; v != nullptr && go; v = v->pPrevious)
            go = one(v);
        for (stuGraphUnit* v = unit; v != nullptr && go; v = v->pNext)
            go = one(v);
        return all;
    }
    case kGetCross:
        if (!isNeedGetForCross(minX, minY, maxX, maxY, unit))
            return false;
        if (visited != nullptr)
            insertChain(unit);
        return true;
    default:
        return false;
    }
}

bool SpaceData::GetForFastExitWhenMessageHelp(double x1, double y1, double x2, double y2, GetFlag flag,
    const std::function<bool()>& abort, const std::function<void(stuGraphUnit*)>& found,
    std::set<stuGraphUnit*>& visited, stuDiGui*& work, bool wholeEntity, unsigned kindFilter)
{
    // An empty abort never aborts; an empty found takes nothing.
    auto aborted = [&abort]() { return abort && abort(); };
    if (!finite4(x1, y1, x2, y2))
        return false;
    order(x1, y1, x2, y2);
    if (!overlapsSquare(x1, y1, x2, y2))
        return false;
    const double minX = x1, minY = y1, maxX = x2, maxY = y2;
    ProcRangeToMaxSpace(x1, y1, x2, y2);
    if (aborted())
        return false;
    NewDiGuiMultiThread(work);
    work->pSpace = &m_root;
    // Tests one block's entries, polling abort after every position; true when aborted.
    auto block = [&](auto* data, uint32_t capacity) {
        const uint32_t top = data->uiMask == 0 ? 0 : 32 - uint32_t(std::countl_zero(data->uiMask));
        for (uint32_t i = 0; i < std::min(top, capacity); ++i) {
            if ((data->uiMask >> i & 1u) != 0) {
                stuGraphUnit* unit = data->Entries()[i].pUnit;
                if ((kindFilter == 0 || kindFilter == kindBits(unit)) && visited.insert(unit).second
                    && IsNeedGetMultiThread(minX, minY, maxX, maxY, unit, flag, wholeEntity ? &visited : nullptr)
                    && found)
                    found(unit);
            }
            if (aborted())
                return true;
        }
        return aborted();
    };
    while (work != nullptr) {
        if (aborted())
            return false;
        stuSearchSpaceUnit* space = work->pSpace;
        uint32_t rowFirst, colFirst, rowLast, colLast;
        CalcPosAtSearchSpace(x1, y1, x2, y2, space->uiX1, space->uiY1, space->uiX2, space->uiY2, space->uiShift,
            rowFirst, colFirst, rowLast, colLast);
        stuDiGui* behind = work;
        for (uint32_t row = rowFirst; row <= rowLast; ++row) {
            for (uint32_t col = colFirst; col <= colLast; ++col) {
                stuSearchPane& pane = space->panes[row * 8 + col];
                for (stuPublicData* data = pane.pPublic; data != nullptr; data = data->pNext)
                    if (block(data, data->uiCapacity))
                        return false;
                if (stuSearchSpaceUnit* child = pane.Child()) {
                    stuDiGui* record = nullptr;
                    NewDiGuiMultiThread(record);
                    record->pSpace = child;
                    record->pNextItem = behind->pNextItem;
                    behind->pNextItem = record;
                    behind = record;
                    if (aborted())
                        return false;
                } else if (stuPrivateData* data = pane.Private()) {
                    if (block(data, data->uiCapacity))
                        return false;
                }
            }
            if (aborted())
                return false;
        }
        stuDiGui* next = work->pNextItem;
        DelDiGuiMultiThread(work);
        work = next;
    }
    return true;
}

bool SpaceData::GetForFastExitWhenMessage(double x1, double y1, double x2, double y2, GetFlag flag,
    const std::function<bool()>& abort, const std::function<void(stuGraphUnit*)>& found,
    std::set<stuGraphUnit*>& visited, bool wholeEntity, unsigned kindFilter)
{
    stuDiGui* work = nullptr;
    const bool done
        = GetForFastExitWhenMessageHelp(x1, y1, x2, y2, flag, abort, found, visited, work, wholeEntity, kindFilter);
    while (work != nullptr) {
        stuDiGui* next = work->pNextItem;
        DelDiGuiMultiThread(work);
        work = next;
    }
    return done;
}

bool SpaceData::GetForFastExitWhenMessage(double x1, double y1, double x2, double y2, GetFlag flag, double,
    const std::function<bool()>& abort, const std::function<void(stuGraphUnit*)>& found, bool wholeEntity,
    unsigned kindFilter)
{
    std::set<stuGraphUnit*> visited;
    return GetForFastExitWhenMessage(x1, y1, x2, y2, flag, abort, found, visited, wholeEntity, kindFilter);
}

// ---- Highlight and helpers ----

void SpaceData::SetEntityDisplayDataVirtualFalg(stuGraphUnit* unit, bool on)
{
    if (unit == nullptr)
        return;
    auto set = [on](stuGraphUnit* u) {
        if (on)
            u->uiFlag |= kFlagVirtual;
        else
            u->uiFlag &= ~uint32_t(kFlagVirtual);
        if ((kindBits(u) >> 8) == kOpenGLObject)
            KvGraphUnitBaseHelp::setDirtyMemPoolData(u);
    };
    for (stuGraphUnit* u = unit->pNext; u != nullptr; u = u->pNext)
        set(u);
    for (stuGraphUnit* u = unit; u != nullptr; u = u->pPrevious)
        set(u);
}

int SpaceData::CorrectionRange(
    double& x1, double& y1, double& x2, double& y2, uint32_t& X1, uint32_t& Y1, uint32_t& X2, uint32_t& Y2)
{
    x1 = std::min(x1, double(X2));
    y1 = std::min(y1, double(Y2));
    x2 = std::max(x2, double(X1));
    y2 = std::max(y2, double(Y1));
    return 0;
}
