#include "display/store/SpaceData.h"

#include "display/gi/stuDisplayParam.h"
#include "display/store/KvClipPoints.h"
#include "display/store/KvSubEntityIdArray.h"
#include "display/view/KvViewData.h"
#include "geometry/facade/TbGePoint3d.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

constexpr double kSide = double(SpaceData::c_uiX2);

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

} // namespace

SpaceData::SpaceData(KvViewBase* view)
    : m_pView(view)
{
}

SpaceData::~SpaceData()
{
    ReSet();
}

void SpaceData::ReSet()
{
    for (stuGraphUnit* unit : m_units) {
        FreePropData(unit);
        std::free(unit);
    }
    m_units.clear();
    m_staticSentinel.pNextResult = nullptr;
    ClearClipPoints();
}

SpaceData::stuGraphUnit* SpaceData::NewUnit(bool pooled, stuGraphUnit* previous)
{
    auto* unit = static_cast<stuGraphUnit*>(std::calloc(1, sizeof(stuGraphUnit)));
    if (unit == nullptr)
        return nullptr;
    if (pooled)
        m_units.insert(unit);
    if (previous != nullptr) {
        unit->pPrevious = previous;
        previous->pNext = unit;
    }
    return unit;
}

void SpaceData::TakeSubEntityIds(const Kv::stuDisplayParam* param, stuGraphUnit* unit, long long outerId) const
{
    Kv::KvSubEntityIdArray* path = param != nullptr ? param->pSubEntityIdArray : nullptr;
    if (path == nullptr || path->usCount == 0 || path->pIds[path->usCount - 1] != unit->llId)
        return;
    ++path->uiRefCount;
    unit->pSubEntityIds = path;
    unit->llId = outerId;
}

// Add mode 2 makes every unit static. Otherwise, with clip, the segment from (x1, y1) to (x2, y2)
// is clipped to the square: the unit takes the clipped ends, or, when nothing remains, mode 0
// drops it and any other mode keeps the unclipped box, static unless it overlaps the square.
// Without clip, a box outside the square is dropped (mode 0) or made static.
bool SpaceData::BulidGraphUnitNew(const Kv::stuDisplayParam* param, long long outerId, stuGraphUnit*& out, double x1,
    double y1, double x2, double y2, long long id, bool pooled, stuGraphUnit* previous, bool clip, bool secondFlag,
    int addMode)
{
    out = nullptr;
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
    unit->fWidth = static_cast<float>(x2 - x1);
    unit->fHeight = static_cast<float>(y2 - y1);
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
// square and is clamped into it. A clip-point set whose boundary box (the last two points of its
// first polygon, when that has more than 5 points) holds the unit's box is not needed by the unit.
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
    unit->dX = static_cast<float>(ux1);
    unit->dY = static_cast<float>(uy1);
    unit->fWidth = static_cast<float>(ux2 - ux1);
    unit->fHeight = static_cast<float>(uy2 - uy1);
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

void SpaceData::AddGraphUnit(stuGraphUnit* unit)
{
    if (unit == nullptr)
        return;
    const double left = std::max(unit->dX, 0.0);
    const double bottom = std::max(unit->dY, 0.0);
    const double right = std::min(unit->dX + unit->fWidth, kSide);
    const double top = std::min(unit->dY + unit->fHeight, kSide);
    if (!(right > 0.0 && left < kSide && top > 0.0 && bottom < kSide))
        return;
    // The unit belongs to the grid from here on; the store keeps it until it is released.
}

SpaceData::stuGraphUnit* SpaceData::FindUnits(double x1, double y1, double x2, double y2)
{
    const double left = std::min(x1, x2);
    const double right = std::max(x1, x2);
    const double bottom = std::min(y1, y2);
    const double top = std::max(y1, y2);
    std::vector<stuGraphUnit*> found;
    for (stuGraphUnit* unit : m_units) {
        if ((unit->uiFlag & kFlagStatic) != 0 || unit->pIndex != nullptr)
            continue;
        if (unit->dX > right || unit->dX + unit->fWidth < left || unit->dY > top || unit->dY + unit->fHeight < bottom)
            continue;
        found.push_back(unit);
    }
    std::sort(found.begin(), found.end(), [](const stuGraphUnit* a, const stuGraphUnit* b) {
        return a->llId != b->llId ? a->llId < b->llId : std::make_pair(a->dX, a->dY) < std::make_pair(b->dX, b->dY);
    });
    stuGraphUnit* next = nullptr;
    for (auto unit = found.rbegin(); unit != found.rend(); ++unit) {
        (*unit)->pNextResult = next;
        next = *unit;
    }
    return next;
}

void SpaceData::AddStaticObject(stuGraphUnit* unit)
{
    stuGraphUnit* head = m_staticSentinel.pNextResult;
    unit->pNextResult = head;
    unit->pIndex = &m_staticSentinel;
    if (head != nullptr)
        head->pIndex = unit;
    m_staticSentinel.pNextResult = unit;
}

void SpaceData::DeleteStaticObject(stuGraphUnit* unit)
{
    auto* before = static_cast<stuGraphUnit*>(unit->pIndex);
    if (before == nullptr)
        return;
    before->pNextResult = unit->pNextResult;
    if (unit->pNextResult != nullptr)
        unit->pNextResult->pIndex = before;
}

namespace {

void typeUnit(SpaceData::stuGraphUnit* unit, void* record, SpaceData::GraphUnitKind kind)
{
    unit->pProperty = record;
    unit->uiFlag |= uint32_t(kind) << 8;
}

} // namespace

void SpaceData::BulidTempDrawLines(
    stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuTempDrawLinesPropery* record)
{
    typeUnit(unit, record, kTempDrawLines);
    record->pGraphProperty = property;
}

void SpaceData::BulidThickLine(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuThickLinePropery* record)
{
    typeUnit(unit, record, kThickLine);
    record->pGraphProperty = property;
}

void SpaceData::BulidThickLines(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuThickLinesPropery* record)
{
    typeUnit(unit, record, kThickLines);
    record->pGraphProperty = property;
}

void SpaceData::BulidThicksLine(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuThicksLinePropery* record)
{
    typeUnit(unit, record, kThicksLine);
    record->pGraphProperty = property;
}

void SpaceData::BulidViewPort(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuViewPortPropery* record)
{
    typeUnit(unit, record, kViewPort);
    record->pGraphProperty = property;
}

void SpaceData::BulidSelectLine(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuSelectLinePropery* record)
{
    typeUnit(unit, record, kSelectLine);
    record->pGraphProperty = property;
}

void SpaceData::BulidPermanentGrid(
    stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuPermanentGridPropery* record)
{
    typeUnit(unit, record, kPermanentGrid);
    record->pGraphProperty = property;
}

void SpaceData::BulidOpenGLObject(
    stuGraphUnit* unit, const uint32_t* layerIsShow, stuOpenGLObjectPropery* record, bool option)
{
    typeUnit(unit, record, kOpenGLObject);
    if (option)
        unit->uiFlag |= kFlagOpenGLOption;
    record->pdwLayerIsShow = layerIsShow;
}

void SpaceData::Free(stuGraphUnit* unit, bool pooled, stuGraphUnit* previous)
{
    if (unit == nullptr)
        return;
    Kv::KvSubEntityIdArray::Release(unit->pSubEntityIds);
    unit->pSubEntityIds = nullptr;
    unit->pClipPoints = nullptr;
    // Cut the unit out of its entity chain behind it, whichever unit the caller named, so no unit
    // keeps a link to freed memory.
    if (previous != nullptr && previous->pNext == unit)
        previous->pNext = nullptr;
    if (unit->pPrevious != nullptr) {
        if (unit->pPrevious->pNext == unit)
            unit->pPrevious->pNext = nullptr;
        unit->pPrevious = nullptr;
    }
    if (pooled && m_units.count(unit) != 0) {
        DelGrapUnit(unit);
        return;
    }
    if (unit->pNext != nullptr && unit->pNext->pPrevious == unit)
        unit->pNext->pPrevious = nullptr;
    FreePropData(unit);
    std::free(unit);
}

void SpaceData::DelGrapUnit(stuGraphUnit*& unit)
{
    if (unit == nullptr)
        return;
    stuGraphUnit* last = unit;
    while (last->pNext != nullptr)
        last = last->pNext;
    for (stuGraphUnit* current = last; current != nullptr;) {
        stuGraphUnit* before = current->pPrevious;
        if ((current->uiFlag & kFlagStatic) != 0)
            DeleteStaticObject(current);
        FreePropData(current);
        m_units.erase(current);
        std::free(current);
        current = before;
    }
    unit = nullptr;
}

KvClipPoints* SpaceData::AllocClipPoints()
{
    m_uiClipPointSerial = m_uiClipPointSerial >= 65536 ? 1 : m_uiClipPointSerial + 1;
    auto* set = new KvClipPoints(m_uiClipPointSerial);
    m_clipPoints.push_back(set);
    return set;
}

void SpaceData::ClearClipPoints()
{
    for (KvClipPoints* set : m_clipPoints) {
        set->m_drawList.clear();
        delete set;
    }
    m_clipPoints.clear();
}

Kv::KvSubEntityIdArray* SpaceData::AllocSubEntityId(std::deque<long long>* ids)
{
    return ids != nullptr ? Kv::KvSubEntityIdArray::Create(*ids) : nullptr;
}
