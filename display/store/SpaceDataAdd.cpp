#include "display/store/SpaceData.h"

#include "display/gi/stuDisplayParam.h"
#include "display/store/KvClipPoints.h"
#include "display/vertex/KvVBOObject.h"
#include "display/view/KvViewData.h"
#include "geometry/facade/TbGeMatrix2d.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <utility>

namespace {

constexpr double kSide = double(SpaceData::c_uiX2);
// Where a unit moved wholly out of the square is put.
constexpr double kOutside = 4294967295.0;

// Whether the ordered box overlaps the open index square.
bool overlapsSquare(double minX, double minY, double maxX, double maxY)
{
    return maxX > 0.0 && minX < kSide && maxY > 0.0 && minY < kSide;
}

uint32_t clampToSquare(double value)
{
    return static_cast<uint32_t>(std::clamp(value, 0.0, kSide));
}

bool finite(double x1, double y1, double x2, double y2)
{
    return std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2);
}

// A width or height as the unit keeps it: never negative, and at most the largest float (beyond
// it the conversion is undefined).
float toExtent(double extent)
{
    if (!(extent > 0.0))
        return 0.0f;
    return extent >= double(FLT_MAX) ? FLT_MAX : static_cast<float>(extent);
}

uint32_t fullMask(uint32_t capacity)
{
    return capacity >= 32 ? 0xFFFFFFFFu : (1u << capacity) - 1u;
}

SpaceData::stuPrivateData* blockOf(SpaceData::stuPriUnit* entry)
{
    return reinterpret_cast<SpaceData::stuPrivateData*>(entry - entry->uiIndex) - 1;
}

SpaceData::stuPublicData* blockOf(SpaceData::stuPubUnit* entry)
{
    return reinterpret_cast<SpaceData::stuPublicData*>(entry - entry->uiIndex) - 1;
}

} // namespace

// ---- Builder entries ----

// Add mode 2 makes every unit static. Otherwise, with clip, the segment from (x1, y1) to (x2, y2)
// is clipped to the square: the unit takes the clipped ends, or, when nothing remains, mode 0
// drops it and any other mode keeps the unclipped box, static unless it overlaps the square.
// Without clip, a box outside the square is dropped (mode 0) or made static. A corner that is not
// finite drops the unit in every mode: it has no box.
bool SpaceData::BulidGraphUnitNew(const Kv::stuDisplayParam* param, long long outerId, stuGraphUnit*& out, double x1,
    double y1, double x2, double y2, long long id, bool pooled, stuGraphUnit* previous, bool clip, bool secondFlag,
    int addMode)
{
    out = nullptr;
    if (!finite(x1, y1, x2, y2))
        return false;
    bool isStatic = false;
    bool clipped = false;
    if (addMode == 2) {
        isStatic = true;
    } else if (clip) {
        double cx1 = x1, cy1 = y1, cx2 = x2, cy2 = y2;
        double ox1 = 0, oy1 = 0, ox2 = 0, oy2 = 0;
        uint8_t code1 = 0, code2 = 0;
        if (LineClipDouble(cx1, cy1, cx2, cy2, ox1, oy1, ox2, oy2, code1, code2)) {
            clipped = code1 != 0 || code2 != 0;
            x1 = ox1;
            y1 = oy1;
            x2 = ox2;
            y2 = oy2;
        } else {
            if (addMode == 0)
                return false;
            clipped = true;
            isStatic = !overlapsSquare(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
        }
    } else if (!overlapsSquare(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2))) {
        if (addMode == 0)
            return false;
        isStatic = true;
    }

    stuGraphUnit* unit = NewUnit(pooled, previous);
    if (unit == nullptr)
        return false;
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    unit->llId = id;
    unit->dX = x1;
    unit->dY = y1;
    unit->fWidth = toExtent(x2 - x1);
    unit->fHeight = toExtent(y2 - y1);
    if (clipped)
        unit->uiFlag |= kFlagClipped;
    if (param != nullptr && param->ucUnitFlag1 != 0)
        unit->uiFlag |= kFlagParam1;
    if (secondFlag)
        unit->uiFlag |= kFlagParam2;
    if (isStatic)
        unit->uiFlag |= kFlagStatic;
    unit->pClipPoints = param != nullptr ? param->pClipPoints : nullptr;
    TakeSubEntityIds(param, unit, outerId);
    out = unit;
    return true;
}

// With clip the segment is clipped to the square in integers, its ends ordered by x, and a
// segment falling to the right gets the descending bit; without clip the box must overlap the
// square and is clamped into it. The integer corners are kept exactly. A clip-point set whose
// boundary box (the last two points of its first polygon, when that has more than 5 points) holds
// the unit's box is not needed by the unit.
bool SpaceData::BulidGraphUnit(const Kv::stuDisplayParam* param, bool firstFlag, const std::deque<long long>*,
    long long outerId, KvClipPoints* clipPoints, KvViewData* viewData, long long, stuGraphUnit*& out, double x1,
    double y1, double x2, double y2, long long id, bool pooled, stuGraphUnit* previous, bool clip, unsigned,
    bool secondFlag, bool alwaysClip)
{
    out = nullptr;
    if (!finite(x1, y1, x2, y2))
        return false;
    uint32_t ux1 = 0, uy1 = 0, ux2 = 0, uy2 = 0;
    bool descending = false;
    bool clipped = false;
    if (clip) {
        uint8_t code1 = 0, code2 = 0;
        if (!LineClip(x1, y1, x2, y2, ux1, uy1, ux2, uy2, code1, code2))
            return false;
        clipped = code1 != 0 || code2 != 0;
        if (ux1 > ux2) {
            std::swap(ux1, ux2);
            std::swap(uy1, uy2);
        }
        if (uy1 > uy2) {
            std::swap(uy1, uy2);
            descending = true;
        }
    } else {
        if (x1 > x2)
            std::swap(x1, x2);
        if (y1 > y2)
            std::swap(y1, y2);
        if (!overlapsSquare(x1, y1, x2, y2))
            return false;
        ux1 = clampToSquare(x1);
        uy1 = clampToSquare(y1);
        ux2 = clampToSquare(x2);
        uy2 = clampToSquare(y2);
    }

    stuGraphUnit* unit = NewUnit(pooled, previous);
    if (unit == nullptr)
        return false;
    unit->dX = double(ux1);
    unit->dY = double(uy1);
    unit->fWidth = toExtent(double(ux2 - ux1));
    unit->fHeight = toExtent(double(uy2 - uy1));
    unit->llId = id;
    if (descending)
        unit->uiFlag |= kFlagDescending;
    if (clipped)
        unit->uiFlag |= kFlagClipped;
    if (firstFlag)
        unit->uiFlag |= kFlagParam1;
    if (secondFlag)
        unit->uiFlag |= kFlagParam2;

    unit->pClipPoints = clipPoints;
    if (clipPoints != nullptr && !clipPoints->m_polygons.empty() && clipPoints->m_polygons[0]->length() > 5
        && !alwaysClip && viewData != nullptr) {
        const TbGeMatrix3d& toDoc = viewData->m_matLogicToDoc;
        double minX = TbGePoint3d(unit->dX, 0.0, 0.0).transformBy(toDoc).x;
        double maxX = TbGePoint3d(unit->dX + unit->fWidth, 0.0, 0.0).transformBy(toDoc).x;
        double minY = TbGePoint3d(0.0, unit->dY, 0.0).transformBy(toDoc).y;
        double maxY = TbGePoint3d(0.0, unit->dY + unit->fHeight, 0.0).transformBy(toDoc).y;
        if (minX > maxX)
            std::swap(minX, maxX);
        if (minY > maxY)
            std::swap(minY, maxY);
        const TbArray<TbGePoint2d>& polygon = *clipPoints->m_polygons[0];
        const TbGePoint2d& boxMin = polygon[polygon.length() - 2];
        const TbGePoint2d& boxMax = polygon[polygon.length() - 1];
        if (minX >= boxMin.x && minY >= boxMin.y && maxX <= boxMax.x && maxY <= boxMax.y)
            unit->pClipPoints = nullptr;
    } else if (alwaysClip) {
        unit->uiFlag |= kFlagAlwaysClip;
    }
    TakeSubEntityIds(param, unit, outerId);
    out = unit;
    return true;
}

// ---- Insertion ----

void SpaceData::AddGraphUnit(stuGraphUnit* unit)
{
    if (unit == nullptr)
        return;
    const double left = std::max(unit->dX, 0.0);
    const double bottom = std::max(unit->dY, 0.0);
    const double right = std::min(unit->dX + unit->fWidth, kSide);
    const double top = std::min(unit->dY + unit->fHeight, kSide);
    if (right > 0.0 && left < kSide && top > 0.0 && bottom < kSide)
        Add(unit);
}

// New work goes at the front of the work list, so the units of a refined cell are placed before
// older work goes on; no call nests deeper than one AddData.
void SpaceData::Add(stuGraphUnit* unit)
{
    stuSearchSpaceUnit* space = m_pCurrent;
    if (!(unit->dX >= double(space->uiX1) && unit->dY >= double(space->uiY1)
            && unit->dX + unit->fWidth <= double(space->uiX2) && unit->dY + unit->fHeight <= double(space->uiY2))) {
        space = &m_root;
        m_pCurrent = space;
    }
    stuDiGui work {};
    AddData(unit, space, &work);
    while (stuDiGui* item = work.pNextItem) {
        work.pNextItem = item->pNextItem;
        item->pNextItem = nullptr;
        stuSearchSpaceUnit* target = item->pSpace;
        m_pCurrent = target;
        if (stuPrivateData* block = item->pPrivate) {
            for (uint32_t i = 0; i < block->uiCapacity; ++i)
                if ((block->uiMask & (1u << i)) != 0)
                    AddData(block->Entries()[i].pUnit, target, &work);
            DelPrivate(block);
        }
        if (item->pUnit != nullptr)
            AddData(item->pUnit, target, &work);
        item->pSpace = nullptr;
        item->pPrivate = nullptr;
        item->pUnit = nullptr;
        item->pNextItem = m_pDiGuiFree;
        m_pDiGuiFree = item;
    }
}

// A unit that falls into one cell that has a child goes down into the child at once: where a
// unit ends up does not depend on the order of insertion, so this is the same as queueing it.
void SpaceData::AddData(stuGraphUnit* unit, stuSearchSpaceUnit* space, stuDiGui* list)
{
    unit->pIndex = nullptr;
    const double l = std::max(unit->dX, 0.0);
    const double b = std::max(unit->dY, 0.0);
    const double r = std::min(unit->dX + unit->fWidth, kSide);
    const double t = std::min(unit->dY + unit->fHeight, kSide);
    for (;;) {
        uint32_t rowFirst = 0, colFirst = 0, rowLast = 0, colLast = 0;
        CalcPosAtSearchSpace(l, b, r, t, space->uiX1, space->uiY1, space->uiX2, space->uiY2, space->uiShift,
            rowFirst, colFirst, rowLast, colLast);
        if (rowFirst > rowLast || colFirst > colLast)
            return;
        const bool single = (space->uiLeaf & 1u) == 0 && rowFirst == rowLast && colFirst == colLast;
        if (single) {
            stuSearchPane& pane = space->panes[8 * rowFirst + colFirst];
            if (stuSearchSpaceUnit* child = pane.Child()) {
                space = child;
                m_pCurrent = child;
                continue;
            }
            unit->uiFlag &= ~uint32_t(kFlagPublic);
            InsertPrivate(pane, unit, list, space, rowFirst, colFirst);
            return;
        }
        for (uint32_t row = rowFirst; row <= rowLast; ++row)
            for (uint32_t col = colFirst; col <= colLast; ++col)
                InsertPublic(space->panes[8 * row + col], unit);
        unit->uiFlag |= kFlagPublic;
        return;
    }
}

void SpaceData::InsertPrivate(
    stuSearchPane& pane, stuGraphUnit* unit, stuDiGui* list, stuSearchSpaceUnit* space, uint32_t row, uint32_t col)
{
    auto pushWork = [&](stuSearchSpaceUnit* child, stuPrivateData* block) {
        stuDiGui* record = TakeDiGui();
        record->pSpace = child;
        record->pPrivate = block;
        record->pUnit = unit;
        record->pNextItem = list->pNextItem;
        list->pNextItem = record;
    };
    if (stuSearchSpaceUnit* child = pane.Child()) {
        pushWork(child, nullptr);
        return;
    }
    stuPrivateData* block = pane.Private();
    if (block == nullptr) {
        NewPrivate(block);
        block->pCell = &pane;
        pane.uiPrivate = reinterpret_cast<uintptr_t>(block);
    } else if (block->uiMask == fullMask(block->uiCapacity)) {
        if (block->uiCapacity < c_uiBlockUnits) {
            // Grow: the entries move to a block twice as large, their units follow them.
            stuPrivateData* larger = nullptr;
            NewPrivate(larger, block->uiCapacity * 2);
            for (uint32_t i = 0; i < block->uiCapacity; ++i) {
                larger->Entries()[i].pUnit = block->Entries()[i].pUnit;
                larger->Entries()[i].pUnit->pIndex = &larger->Entries()[i];
            }
            larger->uiMask = block->uiMask;
            larger->pCell = &pane;
            pane.uiPrivate = reinterpret_cast<uintptr_t>(larger);
            DelPrivate(block);
            block = larger;
        } else {
            // Refine: the cell gets a child grid, and the block's units and this one move there.
            stuSearchSpaceUnit* child = nullptr;
            NewSearchSpace(child);
            child->uiX1 = space->uiX1 + (col << space->uiShift);
            child->uiY1 = space->uiY1 + (row << space->uiShift);
            child->uiX2 = child->uiX1 + (1u << space->uiShift);
            child->uiY2 = child->uiY1 + (1u << space->uiShift);
            child->uiShift = space->uiShift - 3;
            child->uiLeaf = child->uiShift <= c_uiLeafShift ? 1u : 0u;
            m_uiCellWidth = 1u << space->uiShift;
            pane.uiPrivate = reinterpret_cast<uintptr_t>(child) | 1u;
            pushWork(child, block);
            return;
        }
    }
    const uint32_t i = static_cast<uint32_t>(std::countr_one(block->uiMask));
    stuPriUnit& entry = block->Entries()[i];
    entry.pUnit = unit;
    block->uiMask |= 1u << i;
    unit->pIndex = &entry;
}

void SpaceData::InsertPublic(stuSearchPane& pane, stuGraphUnit* unit)
{
    stuPublicData* block = pane.pPublicFree;
    if (block == nullptr) {
        const uint32_t capacity
            = pane.pPublic != nullptr ? std::min(c_uiBlockUnits, pane.pPublic->uiCapacity * 2) : 2u;
        NewPublic(block, capacity);
        block->pCell = &pane;
        block->pNext = pane.pPublic;
        if (pane.pPublic != nullptr)
            pane.pPublic->pPrev = block;
        pane.pPublic = block;
        pane.pPublicFree = block;
    }
    const uint32_t i = static_cast<uint32_t>(std::countr_one(block->uiMask));
    stuPubUnit& entry = block->Entries()[i];
    entry.pUnit = unit;
    entry.pEarlier = static_cast<stuPubUnit*>(unit->pIndex);
    block->uiMask |= 1u << i;
    unit->pIndex = &entry;
    if (block->uiMask == fullMask(block->uiCapacity)) {
        pane.pPublicFree = block->pNextFree;
        if (block->pNextFree != nullptr)
            block->pNextFree->pPrevFree = nullptr;
        block->pNextFree = block->pPrevFree = nullptr;
    }
}

// ---- Removal ----

void SpaceData::RemoveEntries(stuGraphUnit* unit)
{
    if ((unit->uiFlag & kFlagPublic) == 0) {
        auto* entry = static_cast<stuPriUnit*>(unit->pIndex);
        unit->pIndex = nullptr;
        stuPrivateData* block = blockOf(entry);
        entry->pUnit = nullptr;
        block->uiMask &= ~(1u << entry->uiIndex);
        if (block->uiMask == 0) {
            block->pCell->uiPrivate = 0;
            DelPrivate(block);
        }
        return;
    }
    auto* entry = static_cast<stuPubUnit*>(unit->pIndex);
    unit->pIndex = nullptr;
    while (entry != nullptr) {
        stuPubUnit* earlier = entry->pEarlier;
        stuPublicData* block = blockOf(entry);
        stuSearchPane* pane = block->pCell;
        entry->pUnit = nullptr;
        entry->pEarlier = nullptr;
        const bool wasFull = block->uiMask == fullMask(block->uiCapacity);
        block->uiMask &= ~(1u << entry->uiIndex);
        if (block->uiMask == 0) {
            (block->pPrev != nullptr ? block->pPrev->pNext : pane->pPublic) = block->pNext;
            if (block->pNext != nullptr)
                block->pNext->pPrev = block->pPrev;
            if (!wasFull) {
                (block->pPrevFree != nullptr ? block->pPrevFree->pNextFree : pane->pPublicFree) = block->pNextFree;
                if (block->pNextFree != nullptr)
                    block->pNextFree->pPrevFree = block->pPrevFree;
            }
            DelPublic(block);
        } else if (wasFull) {
            block->pPrevFree = nullptr;
            block->pNextFree = pane->pPublicFree;
            if (pane->pPublicFree != nullptr)
                pane->pPublicFree->pPrevFree = block;
            pane->pPublicFree = block;
        }
        entry = earlier;
    }
}

void SpaceData::DelGraphUnitPriPubConnection(stuGraphUnit* unit)
{
    if (unit == nullptr)
        return;
    for (stuGraphUnit* u = unit; u != nullptr; u = u->pPrevious)
        if ((u->uiFlag & kFlagStatic) == 0 && u->pIndex != nullptr)
            RemoveEntries(u);
    for (stuGraphUnit* u = unit->pNext; u != nullptr; u = u->pNext)
        if ((u->uiFlag & kFlagStatic) == 0 && u->pIndex != nullptr)
            RemoveEntries(u);
}

void SpaceData::DelPriPubConnection(stuGraphUnit* list)
{
    for (stuGraphUnit* unit = list; unit != nullptr; unit = unit->pNextResult)
        DelGraphUnitPriPubConnection(unit);
}

// ---- Moving and re-mapping ----

// Each entity chain moves once, however many of its units the list names (the stamp marks the
// chains done). A static unit keeps its place on the static list and its box moves unclipped.
void SpaceData::Move(stuGraphUnit* list, double dx, double dy)
{
    DelPriPubConnection(list);
    IncreaseRetFlagCount();
    const uint32_t stamp = m_uiRetFlag;
    for (stuGraphUnit* listed = list; listed != nullptr; listed = listed->pNextResult) {
        stuGraphUnit* first = listed;
        while (first->pPrevious != nullptr)
            first = first->pPrevious;
        if ((first->uiFlag & kFlagRetMask) == stamp)
            continue;
        for (stuGraphUnit* unit = first; unit != nullptr; unit = unit->pNext) {
            unit->uiFlag = (unit->uiFlag & ~uint32_t(kFlagRetMask)) | stamp;
            if ((unit->uiFlag & kFlagStatic) != 0) {
                unit->dX += dx;
                unit->dY += dy;
                continue;
            }
            double x1 = unit->dX + dx;
            double y1 = unit->dY + dy;
            double x2 = unit->dX + unit->fWidth + dx;
            double y2 = unit->dY + unit->fHeight + dy;
            uint8_t code1 = 0, code2 = 0;
            if (ClipToSquare(x1, y1, x2, y2, kSide, kSide, code1, code2)) {
                unit->dX = x1;
                unit->dY = y1;
                unit->fWidth = toExtent(x2 - x1);
                unit->fHeight = toExtent(y2 - y1);
            } else {
                unit->dX = unit->dY = kOutside;
                unit->fWidth = unit->fHeight = 0.0f;
            }
            if (code1 != 0 || code2 != 0)
                unit->uiFlag |= kFlagClipped;
            else
                unit->uiFlag &= ~uint32_t(kFlagClipped);
            if (overlapsSquare(unit->dX, unit->dY, unit->dX + unit->fWidth, unit->dY + unit->fHeight))
                Add(unit);
        }
    }
}

// Boxes are mapped by their two corners and ordered again, so a matrix that mirrors keeps every
// width and height positive.
int SpaceData::reBuildSearchSpace(const TbGeMatrix2d& m)
{
    EmptyGrid();
    for (stuData* block = m_pDataChain; block != nullptr; block = block->pNext) {
        for (uint32_t i = 0; i < c_uiBlockUnits; ++i) {
            stuGraphUnit* unit = &block->Units()[i];
            const uint32_t kind = (unit->uiFlag & kFlagKindMask) >> 8;
            if (kind == 0) {
                // Untyped units were never handed over; any stale link to the old grid goes.
                if (unit->pIndex != nullptr || (unit->uiFlag & kFlagStatic) != 0) {
                    unit->pIndex = nullptr;
                    unit->pNextResult = nullptr;
                    unit->uiFlag &= ~uint32_t(kFlagStatic | kFlagPublic);
                }
                continue;
            }
            if (kind == kOpenGLObject && (unit->uiFlag & kFlagVertexStorage) == 0 && unit->pProperty != nullptr) {
                auto* record = static_cast<stuOpenGLObjectPropery*>(unit->pProperty);
                if (record->pVBOObject != nullptr)
                    record->pVBOObject->doReCalcStokeLineSize(m.entry[0][0]);
            }
            TbGePoint2d low(unit->dX, unit->dY);
            TbGePoint2d high(unit->dX + unit->fWidth, unit->dY + unit->fHeight);
            low.transformBy(m);
            high.transformBy(m);
            unit->dX = std::min(low.x, high.x);
            unit->dY = std::min(low.y, high.y);
            unit->fWidth = toExtent(std::fabs(high.x - low.x));
            unit->fHeight = toExtent(std::fabs(high.y - low.y));
            unit->pIndex = nullptr;
            unit->pNextResult = nullptr;
            unit->uiFlag &= ~uint32_t(0xF | kFlagRetMask);
            if (overlapsSquare(unit->dX, unit->dY, unit->dX + unit->fWidth, unit->dY + unit->fHeight)) {
                unit->uiFlag &= ~uint32_t(kFlagStatic);
                AddGraphUnit(unit);
            } else {
                unit->uiFlag |= kFlagStatic;
                AddStaticObject(unit);
            }
        }
    }
    return 1;
}
