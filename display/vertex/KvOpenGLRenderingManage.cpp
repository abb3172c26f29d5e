/*
 * Sorts the graph units of a pass into the vertex pools that draw them, as normal, point or stroke
 * work. setDrawData walks the unit chains, picks a form by size and stroke width, and either
 * stamps an unclipped unit's pool with the current draw count or files the pool in a set kept per
 * clip; drawClipData later draws such sets inside their clip. updateOpenGLDisplayData separately
 * rebuilds the index lists of a store. The matrix stacks feed a combined matrix that is recomputed
 * only after a change.
 */
#include "display/vertex/KvOpenGLRenderingManage.h"

#include "display/KvViewBase.h"
#include "display/store/KvClipPoints.h"
#include "display/view/KvDisplay.h"
#include "display/vertex/KvGL.h"
#include "display/vertex/KvGLTmpSetCurrentContext.h"
#include "display/vertex/KvGLVBOMemPoolBase.h"
#include "display/vertex/KvGraphUnitBaseHelp.h"
#include "display/vertex/KvVBOLayouts.h"
#include "display/vertex/KvVBOV3F_TRIANGLE.h"
#include "display/vertex/stuDrawParam.h"

#include <algorithm>

namespace {

// Units carrying vertex objects.
constexpr uint32_t kOpenGLObjectKind = 0x29;
// Past this many walked units a pass counts as crowded.
constexpr unsigned kCrowdedUnits = 10000;
// Most units of a pass that show as points.
constexpr unsigned kMaxPointUnits = 30000;
// Pools using more memory than this get no point or stroke index lists.
constexpr unsigned long kSmallStoreBytes = 0xa000000;

// The values also index the clip's m_tempDrawData words, so they must stay in step with that
// array.
enum List { kNormal = 0, kPoint = 1, kStroke = 2 };

} // namespace

KvOpenGLRenderingManage::KvOpenGLRenderingManage(KvViewBase* view)
    : m_pTextureManager(view != nullptr ? view->textureManager() : nullptr)
    , m_pView(view)
{
}

KvOpenGLRenderingManage::~KvOpenGLRenderingManage()
{
    unInit();
}

bool KvOpenGLRenderingManage::init(int, int)
{
    initMatrixStack();
    // Deleting the old object first lets init run again; the matrix stacks start over as well.
    delete m_pInDraw;
    m_pInDraw = new KvInDraw();
    return true;
}

void KvOpenGLRenderingManage::unInit()
{
    clearDrawData();
    delete m_pInDraw;
    m_pInDraw = nullptr;
}

void KvOpenGLRenderingManage::initMatrixStack()
{
    m_modelView.assign(1, cocos2d::Mat4::IDENTITY);
    m_projection.assign(1, cocos2d::Mat4::IDENTITY);
    m_bStale = true;
}

std::deque<cocos2d::Mat4>* KvOpenGLRenderingManage::stack(MATRIX_STACK_TYPE kind)
{
    if (kind == MATRIX_STACK_MODELVIEW)
        return &m_modelView;
    if (kind == MATRIX_STACK_PROJECTION)
        return &m_projection;
    // The combined kind has no stack of its own, as it is derived from the other two; pushing to
    // it stores nothing.
    return nullptr;
}

void KvOpenGLRenderingManage::pushMatrix(MATRIX_STACK_TYPE kind, const cocos2d::Mat4& m)
{
    if (std::deque<cocos2d::Mat4>* s = stack(kind))
        s->push_back(m);
    m_bStale = true;
}

void KvOpenGLRenderingManage::pushMultiplyMatrix(MATRIX_STACK_TYPE kind, const cocos2d::Mat4& m)
{
    if (std::deque<cocos2d::Mat4>* s = stack(kind)) {
        cocos2d::Mat4 top = s->empty() ? cocos2d::Mat4::IDENTITY : s->back();
        // The new top is the old top times m, so m acts on a vertex before the matrices already on
        // the stack.
        top.multiply(m);
        s->push_back(top);
    }
    m_bStale = true;
}

bool KvOpenGLRenderingManage::popMatrix(MATRIX_STACK_TYPE kind)
{
    m_bStale = true;
    std::deque<cocos2d::Mat4>* s = stack(kind);
    // The bottom matrix stays: reading an empty stack would have nothing to read.
    if (s == nullptr || s->size() <= 1)
        return false;
    s->pop_back();
    return true;
}

const cocos2d::Mat4* KvOpenGLRenderingManage::getMatrix(MATRIX_STACK_TYPE kind)
{
    auto top = [](const std::deque<cocos2d::Mat4>& s) { return s.empty() ? &cocos2d::Mat4::IDENTITY : &s.back(); };
    if (kind == MATRIX_STACK_PROJECTION)
        return top(m_projection);
    if (kind == MATRIX_STACK_MODELVIEW_PROJECTION) {
        // The product is kept until a push, a pop or a stack reset marks it stale. Callers get the
        // address of the member, so a later recomputation changes what they see.
        if (m_bStale) {
            cocos2d::Mat4::multiply(*top(m_projection), *top(m_modelView), &m_combined);
            m_bStale = false;
        }
        return &m_combined;
    }
    return top(m_modelView);
}

void KvOpenGLRenderingManage::addDirty()
{
    // The count runs from 1 to 0x7fffffd0 and then returns to 1, so wrapping never yields 0.
    m_uiChangeCount = m_uiChangeCount + 1 > 0x7fffffd0u ? 1 : m_uiChangeCount + 1;
}

bool KvOpenGLRenderingManage::draw(KvViewData*, int, SpaceData*)
{
    return true;
}

void KvOpenGLRenderingManage::updateOpenGLDisplayData(void* handle, bool onlyWhenDirty)
{
    // Recorded before the early return, so it reflects the last request even when there was
    // nothing to update.
    m_bIncremental = onlyWhenDirty;
    SpaceData* store = KvDisplay::GetSpaceData(handle);
    if (store == nullptr || (onlyWhenDirty && !store->isHaveDirtyDataInMemPools()))
        return;
    KvGLTmpSetCurrentContext context(m_pView != nullptr ? m_pView->window() : nullptr);
    store->clearGlBuffer(onlyWhenDirty);
    std::vector<SpaceData::stuGraphUnit*> units;
    store->GetAllOpenGLObject(units);
    unsigned long used = 0;
    store->getMemPoolsUseMemory(used);
    // The limit is 160 MiB, and a store of exactly that size still counts as small.
    const bool small = used <= kSmallStoreBytes;
    for (SpaceData::stuGraphUnit* unit : units) {
        const auto* record = static_cast<const SpaceData::stuOpenGLObjectPropery*>(unit->pProperty);
        // Units on a hidden layer are passed over and get no indices from this run.
        if (record == nullptr || record->pdwLayerIsShow == nullptr || *record->pdwLayerIsShow == 0)
            continue;
        // The indices are filed under the clip's serial number, the same number drawClipDataImp
        // puts into uiId when drawing; 0 stands for no clip.
        const unsigned id = unit->pClipPoints != nullptr ? unit->pClipPoints->m_serialNumber : 0;
        const auto kind = (unit->uiFlag & SpaceData::kFlagVirtual) != 0 ? KvVBO::KVGLVAOD_LINE2 : KvVBO::KVGLVAOD_LINE;
        KvGraphUnitBaseHelp::drawEBOIndex(unit, onlyWhenDirty, kind, id);
        if (small) {
            KvGraphUnitBaseHelp::drawEBOIndex(unit, onlyWhenDirty, KvVBO::KVGLVAOD_POINT, id);
            KvGraphUnitBaseHelp::drawEBOIndex(unit, onlyWhenDirty, KvVBO::KVGLVAOD_STOKELINE, id);
        }
    }
    // Gets the same small flag that decided above whether point and stroke lists were built.
    store->reLoadAllGlBuffer(onlyWhenDirty, small);
}

void KvOpenGLRenderingManage::clearDrawData()
{
    for (DrawListMap* map : { &m_normalLists, &m_pointLists, &m_strokeLists }) {
        // The maps own their sets but not the pools in them, so only the sets are deleted.
        for (auto& [clip, set] : *map)
            delete set;
        map->clear();
    }
}

KvOpenGLRenderingManage::PoolSet* KvOpenGLRenderingManage::getClipToDrawVBOMemPoolData(
    DrawListMap& map, KvClipPoints* clip)
{
    // The reference points into the map, so the new set is stored under its clip by the assignment
    // below.
    PoolSet*& set = map[clip];
    if (set == nullptr)
        set = new PoolSet();
    return set;
}

void KvOpenGLRenderingManage::setDrawData(const std::vector<SpaceData::stuGraphUnit*>& units,
    SpaceData::stuGraphUnit* extra1, SpaceData::stuGraphUnit* extra2, unsigned minSize, unsigned crowdedMinSize,
    unsigned strokeMin, unsigned strokeMax)
{
    m_units = units;
    m_thresholds[0] = minSize, m_thresholds[1] = crowdedMinSize, m_thresholds[2] = strokeMin,
    m_thresholds[3] = strokeMax;
    // One set of counters serves all chains and both extra units, so the limits hold for the whole
    // pass and not for each chain.
    stuPassCounters counters;
    for (SpaceData::stuGraphUnit* chain : units)
        setDrawDataHelp(chain, minSize, crowdedMinSize, strokeMin, strokeMax, counters);
    setDrawDataHelp(extra1, minSize, crowdedMinSize, strokeMin, strokeMax, counters);
    setDrawDataHelp(extra2, minSize, crowdedMinSize, strokeMin, strokeMax, counters);
}

void KvOpenGLRenderingManage::select(const SpaceData::stuGraphUnit* unit, KvVBO::KvGLVBOMemPoolBase* pool, int list)
{
    if (pool == nullptr)
        return;
    KvClipPoints* clip = unit->pClipPoints;
    // An unclipped unit enters no set: its pool is marked with the draw count of this pass, in the
    // stamp that belongs to the list.
    if (clip == nullptr) {
        (list == kNormal ? pool->m_usDrawStamp : list == kPoint ? pool->m_usPointDrawStamp : pool->m_usStrokeDrawStamp)
            = m_usDrawCount;
        return;
    }
    // The clip-point set caches its three sets of this pass as integer words.
    auto* cached = reinterpret_cast<PoolSet*>(static_cast<uintptr_t>(clip->m_tempDrawData[list]));
    // A nonzero word is used without consulting the map, so it must name a set that is still
    // alive.
    if (cached == nullptr) {
        cached = getClipToDrawVBOMemPoolData(list == kNormal ? m_normalLists
                : list == kPoint                          ? m_pointLists
                                                          : m_strokeLists,
            clip);
        clip->m_tempDrawData[list] = reinterpret_cast<uintptr_t>(cached);
    }
    cached->insert(pool);
}

void KvOpenGLRenderingManage::selectObject(
    const SpaceData::stuGraphUnit* unit, KvVBOObject* object, unsigned strokeMin, unsigned strokeMax)
{
    KvVBO::KvGLVBOMemPoolBase* pool = object->memPool();
    const auto* stroke = dynamic_cast<const KvVBOV3F_TRIANGLE_STOKELINE*>(object);
    // The stroke size counts only for a stroke-line object in a pool of the triangle layout;
    // anything else is treated as 0 and goes to the normal list alone.
    const unsigned s = stroke != nullptr && pool != nullptr
            && pool->m_cLayoutCode == KvVBO::_kvV3F_TRIANGLE::c_layout.cLayoutCode
        ? stroke->m_uiStrokeSize
        : 0u;
    // With limits 2 and 10, size 1 is drawn as a stroke only, 2 as normal only, 5 as both, and 10
    // as normal only.
    if (s != 0 && s < strokeMin) {
        select(unit, pool, kStroke);
        return;
    }
    select(unit, pool, kNormal);
    if (strokeMin < s && s < strokeMax)
        select(unit, pool, kStroke);
}

void KvOpenGLRenderingManage::setDrawDataHelp(SpaceData::stuGraphUnit* chain, unsigned minSize,
    unsigned crowdedMinSize, unsigned strokeMin, unsigned strokeMax, stuPassCounters& counters)
{
    if (chain == nullptr)
        return;
    // Units of every kind are counted before any is selected, so the chain that crosses the limit
    // is thinned from its first unit. With two chains of 6000, the first is selected under the old
    // threshold and the whole second one under the crowded one.
    for (const SpaceData::stuGraphUnit* unit = chain; unit != nullptr && counters.walked <= kCrowdedUnits;
         unit = unit->pNext) {
        if (++counters.walked == kCrowdedUnits + 1)
            counters.crowdedThreshold = crowdedMinSize;
    }
    for (const SpaceData::stuGraphUnit* unit = chain; unit != nullptr; unit = unit->pNext) {
        if (((unit->uiFlag & SpaceData::kFlagKindMask) >> 8) != kOpenGLObjectKind)
            continue;
        const float size = std::max(unit->fWidth, unit->fHeight);
        const bool small = size < float(minSize);
        // Once the point quota is used up, further small units are left out entirely; larger ones
        // still go on.
        if (small && counters.points >= kMaxPointUnits)
            continue;
        if (KvVBOObject* head = KvGraphUnitBaseHelp::vboObjects(unit)) {
            if (small) {
                ++counters.points;
                // As a point, the unit is represented by the pool of its head object alone; the
                // rest of the chain is not selected.
                select(unit, head->memPool(), kPoint);
            } else if ((unit->uiFlag & SpaceData::kFlagOpenGLOption) != 0 && counters.crowdedThreshold != 0
                && size <= float(counters.crowdedThreshold)) {
                // In a crowded pass, units with the option flag are dropped up to and including
                // the threshold size; a threshold of 0 turns this off.
                continue;
            } else {
                // Each object of the chain is selected by itself, since its pool and stroke size
                // may differ from the head's.
                for (KvVBOObject* object = head; object != nullptr; object = object->m_pNext)
                    selectObject(unit, object, strokeMin, strokeMax);
            }
        } else if (KvVBO::KvGLVBOMemPoolBase* pool = KvGraphUnitBaseHelp::simplifiedLinePool(unit)) {
            if (small)
                ++counters.points;
            // Units with a simplified line pool share the point quota but skip the crowded test
            // and the stroke lists.
            select(unit, pool, small ? kPoint : kNormal);
        }
    }
}

void KvOpenGLRenderingManage::drawClipData(KvViewData* view, KvVBO::stuDrawParam* param)
{
    // Normal sets of all clips are drawn before any point set.
    for (auto& [clip, pools] : m_normalLists)
        drawClipDataImp(clip, pools, view, param, false, false);
    for (auto& [clip, pools] : m_pointLists)
        drawClipDataImp(clip, pools, view, param, true, false);
}

void KvOpenGLRenderingManage::drawClipDataImp(KvClipPoints* clip, PoolSet* pools, KvViewData* view,
    KvVBO::stuDrawParam* param, bool points, bool strokes)
{
    KvGL::drawClip(this, view, clip, [this, clip, pools, param, points, strokes]() {
        if (param == nullptr || pools == nullptr)
            return;
        // Tells the pools which clip's indices to draw. It is set back to 0 afterwards, so the
        // shared parameter does not carry this clip's number into later draws.
        param->uiId = clip != nullptr ? clip->m_serialNumber : 0;
        for (KvVBO::KvGLVBOMemPoolBase* pool : *pools) {
            if (points)
                pool->drawPoint(this, param);
            else if (strokes)
                pool->drawStokeLine(this, param);
            else
                pool->draw(this, param);
        }
        param->uiId = 0;
    }, 2);
}
