#include "display/store/SpaceData.h"

#include "display/gi/stuDisplayParam.h"
#include "display/store/KvClipPoints.h"
#include "display/store/KvSubEntityIdArray.h"
#include "display/vertex/KvGLVBOMemPoolsBase.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {

constexpr double kSide = double(SpaceData::c_uiX2);
// Bytes of one slab of index blocks.
constexpr size_t kSlabBytes = 64 * 1024;

// The heads of the index blocks stay within the sizes their entries are found by.
static_assert(sizeof(SpaceData::stuGraphUnit) == SpaceData::c_uiGraphUnitSize);
static_assert(sizeof(SpaceData::stuData) == SpaceData::GraphUnitTostuDataSize);
static_assert(sizeof(SpaceData::stuSearchSpaceUnit) == SpaceData::c_uiSearchSpaceUnitSize);
static_assert(sizeof(SpaceData::stuSearchPane) == SpaceData::c_uiSearchPaneSize);
static_assert(sizeof(SpaceData::stuPriUnit) == SpaceData::c_uiPriUnitSize);
static_assert(sizeof(SpaceData::stuPubUnit) == SpaceData::c_uiPubUnitSize);
static_assert(sizeof(SpaceData::stuDiGui) <= SpaceData::c_uiDiGuiSize);

void* zeroAlloc(size_t bytes)
{
    void* block = std::calloc(1, bytes);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

// A graph-unit block as made or reset: every unit free and zero but for its index, linked to the
// next one.
void initDataBody(SpaceData::stuData* block)
{
    SpaceData::stuGraphUnit* units = block->Units();
    std::memset(static_cast<void*>(units), 0, sizeof(SpaceData::stuGraphUnit) * SpaceData::c_uiBlockUnits);
    for (uint32_t i = 0; i < SpaceData::c_uiBlockUnits; ++i) {
        units[i].uiIndexInBlock = i;
        units[i].pPrevious = i + 1 < SpaceData::c_uiBlockUnits ? &units[i + 1] : nullptr;
    }
    block->pFirstFree = &units[0];
}

} // namespace

namespace {

uint64_t nextGeneration()
{
    static uint64_t s_generations = 0;
    return ++s_generations;
}

} // namespace

SpaceData::SpaceData(KvViewBase* view)
    : m_pView(view)
    , m_generation(nextGeneration())
{
    m_root.uiX1 = c_uiX1;
    m_root.uiY1 = c_uiY1;
    m_root.uiX2 = c_uiX2;
    m_root.uiY2 = c_uiY2;
    m_root.uiShift = c_uiSpaceByteNum;
    for (int k = 0; k < kSizeClasses; ++k) {
        const uint32_t capacity = 2u << k;
        m_privatePools[k].blockSize = sizeof(stuPrivateData) + capacity * sizeof(stuPriUnit);
        m_publicPools[k].blockSize = sizeof(stuPublicData) + capacity * sizeof(stuPubUnit);
    }
    m_poolMaps = { &m_mapV2fLine, &m_mapV3fLine, &m_mapV3fPoint, &m_mapV3fTriangle, &m_mapV3fLineFill, &m_mapV3fT2f };
}

SpaceData::~SpaceData()
{
    FreeAllData();
    FreeAllDiGui();
    FreeAllPrivate();
    FreeAllPublic();
    FreeAllSearchSpace();
    ClearStaticObject();
    ClearClipPoints();
    // Every pool set goes, whether or not a view could release them before.
    FreeAllMemPoolForLayerNew();
    m_memPools.clear();
}

int SpaceData::ReSet()
{
    EmptyGrid();
    DelAllData();
    ClearClipPoints();
    clearAllVBO();
    return 1;
}

void SpaceData::DelAllData()
{
    m_generation = nextGeneration();
    m_pDataFree = m_pDataChain;
    for (stuData* block = m_pDataChain; block != nullptr; block = block->pNext) {
        for (uint32_t i = 0; i < c_uiBlockUnits; ++i)
            FreePropData(&block->Units()[i]);
        block->pNextFree = block->pNext;
        initDataBody(block);
    }
}

void SpaceData::FreeAllData()
{
    for (stuData* block = m_pDataChain; block != nullptr;) {
        stuData* next = block->pNext;
        for (uint32_t i = 0; i < c_uiBlockUnits; ++i)
            FreePropData(&block->Units()[i]);
        std::free(block);
        block = next;
    }
    m_pDataChain = m_pDataFree = nullptr;
    m_dataBlocks.clear();
}

void SpaceData::EmptyGrid()
{
    DelAllSearchSpace();
    DelAllPrivate();
    DelAllPublic();
    DelAllDiGui();
    m_root.uiX1 = c_uiX1;
    m_root.uiY1 = c_uiY1;
    m_root.uiX2 = c_uiX2;
    m_root.uiY2 = c_uiY2;
    m_root.uiShift = c_uiSpaceByteNum;
    m_root.uiLeaf = 0;
    m_pCurrent = &m_root;
    ClearStaticObject();
}

// ---- Pools of records ----

void* SpaceData::BlockPool::Take()
{
    void* block = freeList;
    if (block != nullptr) {
        freeList = *static_cast<void**>(block);
    } else {
        if (slabUsed == 0 || cursor + blockSize > kSlabBytes) {
            if (slabUsed == slabs.size())
                slabs.push_back(static_cast<char*>(zeroAlloc(kSlabBytes)));
            ++slabUsed;
            cursor = 0;
        }
        block = slabs[slabUsed - 1] + cursor;
        cursor += blockSize;
    }
    std::memset(block, 0, blockSize);
    ++inUse;
    return block;
}

void SpaceData::BlockPool::Give(void* block)
{
    *static_cast<void**>(block) = freeList;
    freeList = block;
    --inUse;
}

void SpaceData::BlockPool::Reset()
{
    slabUsed = 0;
    cursor = 0;
    freeList = nullptr;
    inUse = 0;
}

void SpaceData::BlockPool::Release()
{
    for (char* slab : slabs)
        std::free(slab);
    slabs.clear();
    Reset();
}

int SpaceData::SizeClass(uint32_t capacity)
{
    int k = 0;
    while (k + 1 < kSizeClasses && (2u << k) < capacity)
        ++k;
    return k;
}

void SpaceData::NewSearchSpace(stuSearchSpaceUnit*& unit)
{
    unit = m_root.pNextFree;
    if (unit != nullptr) {
        m_root.pNextFree = unit->pNextFree;
        unit->pNextFree = nullptr;
        return;
    }
    unit = static_cast<stuSearchSpaceUnit*>(zeroAlloc(sizeof(stuSearchSpaceUnit)));
    unit->pNext = m_root.pNext;
    m_root.pNext = unit;
}

void SpaceData::NewPrivate(stuPrivateData*& block, uint32_t capacity)
{
    const int k = SizeClass(capacity);
    block = static_cast<stuPrivateData*>(m_privatePools[k].Take());
    block->uiCapacity = 2u << k;
    for (uint32_t i = 0; i < block->uiCapacity; ++i)
        block->Entries()[i].uiIndex = i;
}

void SpaceData::NewPublic(stuPublicData*& block, uint32_t capacity)
{
    const int k = SizeClass(capacity);
    block = static_cast<stuPublicData*>(m_publicPools[k].Take());
    block->uiCapacity = 2u << k;
    for (uint32_t i = 0; i < block->uiCapacity; ++i)
        block->Entries()[i].uiIndex = i;
}

void SpaceData::NewDiGui(stuDiGui*& record)
{
    record = static_cast<stuDiGui*>(zeroAlloc(c_uiDiGuiSize));
    record->pNext = m_pDiGuiChain;
    m_pDiGuiChain = record;
}

SpaceData::stuDiGui* SpaceData::TakeDiGui()
{
    stuDiGui* record = m_pDiGuiFree;
    if (record != nullptr)
        m_pDiGuiFree = record->pNextItem;
    else
        NewDiGui(record);
    return record;
}

void SpaceData::NewDiGuiMultiThread(stuDiGui*& record)
{
    record = static_cast<stuDiGui*>(zeroAlloc(c_uiDiGuiSize));
}

void SpaceData::DelDiGuiMultiThread(stuDiGui* record)
{
    std::free(record);
}

void SpaceData::DelPrivate(stuPrivateData* block)
{
    m_privatePools[SizeClass(block->uiCapacity)].Give(block);
}

void SpaceData::DelPublic(stuPublicData* block)
{
    m_publicPools[SizeClass(block->uiCapacity)].Give(block);
}

void SpaceData::DelAllPrivate()
{
    for (BlockPool& pool : m_privatePools)
        pool.Reset();
}

void SpaceData::DelAllPublic()
{
    for (BlockPool& pool : m_publicPools)
        pool.Reset();
}

void SpaceData::DelAllSearchSpace()
{
    constexpr size_t kPastChain = offsetof(stuSearchSpaceUnit, pNextFree);
    for (stuSearchSpaceUnit* unit = m_root.pNext; unit != nullptr; unit = unit->pNext) {
        std::memset(reinterpret_cast<char*>(unit) + kPastChain, 0, sizeof(stuSearchSpaceUnit) - kPastChain);
        unit->pNextFree = unit->pNext;
    }
    std::memset(reinterpret_cast<char*>(&m_root) + offsetof(stuSearchSpaceUnit, uiX1), 0,
        sizeof(stuSearchSpaceUnit) - offsetof(stuSearchSpaceUnit, uiX1));
    m_root.pNextFree = m_root.pNext;
}

void SpaceData::DelAllDiGui()
{
    for (stuDiGui* record = m_pDiGuiChain; record != nullptr; record = record->pNext) {
        record->pSpace = nullptr;
        record->pPrivate = nullptr;
        record->pUnit = nullptr;
        record->pNextItem = record->pNext;
    }
    m_pDiGuiFree = m_pDiGuiChain;
}

void SpaceData::FreeAllPrivate()
{
    for (BlockPool& pool : m_privatePools)
        pool.Release();
}

void SpaceData::FreeAllPublic()
{
    for (BlockPool& pool : m_publicPools)
        pool.Release();
}

void SpaceData::FreeAllSearchSpace()
{
    for (stuSearchSpaceUnit* unit = m_root.pNext; unit != nullptr;) {
        stuSearchSpaceUnit* next = unit->pNext;
        std::free(unit);
        unit = next;
    }
    m_root = stuSearchSpaceUnit {};
    m_pCurrent = &m_root;
}

void SpaceData::FreeAllDiGui()
{
    for (stuDiGui* record = m_pDiGuiChain; record != nullptr;) {
        stuDiGui* next = record->pNext;
        std::free(record);
        record = next;
    }
    m_pDiGuiChain = m_pDiGuiFree = nullptr;
}

SpaceData::stuMemoryCount SpaceData::MemoryCount() const
{
    stuMemoryCount count;
    for (const stuData* block = m_pDataChain; block != nullptr; block = block->pNext)
        ++count.graphUnitBlocks;
    for (const stuSearchSpaceUnit* unit = m_root.pNext; unit != nullptr; unit = unit->pNext)
        ++count.searchSpaceUnits;
    for (const stuDiGui* record = m_pDiGuiChain; record != nullptr; record = record->pNext)
        ++count.diGuiRecords;
    size_t slabs = 0;
    for (int k = 0; k < kSizeClasses; ++k) {
        count.privateBlocks += m_privatePools[k].inUse;
        count.publicBlocks += m_publicPools[k].inUse;
        slabs += m_privatePools[k].slabs.size() + m_publicPools[k].slabs.size();
    }
    count.bytes = count.graphUnitBlocks * c_uiDataSize + count.searchSpaceUnits * sizeof(stuSearchSpaceUnit)
        + count.diGuiRecords * c_uiDiGuiSize + slabs * kSlabBytes;
    return count;
}

// ---- Graph units ----

SpaceData::stuGraphUnit* SpaceData::NewUnit(bool pooled, stuGraphUnit* previous)
{
    stuGraphUnit* unit = nullptr;
    if (!pooled) {
        unit = static_cast<stuGraphUnit*>(std::calloc(1, sizeof(stuGraphUnit)));
        if (unit == nullptr)
            return nullptr;
    } else {
        if (m_pDataFree == nullptr) {
            auto* block = static_cast<stuData*>(std::calloc(1, c_uiDataSize));
            if (block == nullptr)
                return nullptr;
            try {
                m_dataBlocks.insert(block);
            } catch (const std::bad_alloc&) {
                std::free(block);
                return nullptr;
            }
            initDataBody(block);
            block->pNext = m_pDataChain;
            m_pDataChain = block;
            m_pDataFree = block;
        }
        stuData* block = m_pDataFree;
        unit = block->pFirstFree;
        block->pFirstFree = unit->pPrevious;
        unit->pPrevious = nullptr;
        if (block->pFirstFree == nullptr) {
            m_pDataFree = block->pNextFree;
            block->pNextFree = nullptr;
        }
    }
    if (previous != nullptr) {
        unit->pPrevious = previous;
        previous->pNext = unit;
    }
    return unit;
}

bool SpaceData::IsPoolUnit(const stuGraphUnit* unit) const
{
    if (unit->uiIndexInBlock >= c_uiBlockUnits)
        return false;
    const uintptr_t address = reinterpret_cast<uintptr_t>(unit) - uintptr_t(unit->uiIndexInBlock) * sizeof(stuGraphUnit)
        - sizeof(stuData);
    return m_dataBlocks.count(reinterpret_cast<const stuData*>(address)) != 0;
}

void SpaceData::ReturnUnit(stuGraphUnit* unit)
{
    auto* block = reinterpret_cast<stuData*>(
        reinterpret_cast<char*>(unit - unit->uiIndexInBlock) - sizeof(stuData));
    const uint32_t index = unit->uiIndexInBlock;
    std::memset(static_cast<void*>(unit), 0, sizeof(stuGraphUnit));
    unit->uiIndexInBlock = index;
    unit->pPrevious = block->pFirstFree;
    const bool wasFull = block->pFirstFree == nullptr;
    block->pFirstFree = unit;
    if (wasFull) {
        block->pNextFree = m_pDataFree;
        m_pDataFree = block;
    }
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

// ---- The grid's geometry and the stamp ----

void SpaceData::ProcRangeToMaxSpace(double& x1, double& y1, double& x2, double& y2)
{
    for (double* v : { &x1, &y1, &x2, &y2 })
        *v = std::clamp(*v, 0.0, kSide);
}

void SpaceData::IncreaseRetFlagCount()
{
    if (m_uiRetFlag > 0xFEFFFFFFu) {
        m_uiRetFlag = c_uiRetFlagMinCount;
        for (stuData* block = m_pDataChain; block != nullptr; block = block->pNext)
            for (uint32_t i = 0; i < c_uiBlockUnits; ++i)
                block->Units()[i].uiFlag &= ~uint32_t(kFlagRetMask);
        return;
    }
    m_uiRetFlag += c_uiRetFlagIncreaseValue;
}

// ---- Static objects ----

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
    if (pooled && IsPoolUnit(unit)) {
        DelGrapUnit(unit);
        return;
    }
    if (unit->pNext != nullptr && unit->pNext->pPrevious == unit)
        unit->pNext->pPrevious = nullptr;
    FreePropData(unit);
    std::free(unit);
}

void SpaceData::DelGrapUnitAndPriPubConnection(stuGraphUnit*& unit)
{
    DelGraphUnitPriPubConnection(unit);
    DelGrapUnit(unit);
}

void SpaceData::Del(stuGraphUnit*& list)
{
    DelPriPubConnection(list);
    // Several results may belong to one entity (sub-entity and exempt-kind queries): each chain
    // goes back to the pool once, through its first unit, or its units would be freed twice.
    std::vector<stuGraphUnit*> firsts;
    std::unordered_set<stuGraphUnit*> seen;
    for (stuGraphUnit* unit = list; unit != nullptr; unit = unit->pNextResult) {
        stuGraphUnit* first = unit;
        while (first->pPrevious != nullptr)
            first = first->pPrevious;
        if (seen.insert(first).second)
            firsts.push_back(first);
    }
    for (stuGraphUnit* first : firsts)
        DelGrapUnit(first);
    list = nullptr;
}

// Every unit leaves the grid or the static list before it goes back to its block, so that no
// index entry is left pointing at a recycled unit.
void SpaceData::DelGrapUnit(stuGraphUnit*& unit)
{
    if (unit == nullptr)
        return;
    DelGraphUnitPriPubConnection(unit);
    stuGraphUnit* last = unit;
    while (last->pNext != nullptr)
        last = last->pNext;
    for (stuGraphUnit* current = last; current != nullptr;) {
        stuGraphUnit* before = current->pPrevious;
        if ((current->uiFlag & kFlagStatic) != 0)
            DeleteStaticObject(current);
        FreePropData(current);
        ReturnUnit(current);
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

void SpaceData::clearClipPointsTempDrawData()
{
    for (KvClipPoints* set : m_clipPoints)
        set->clearTempDrawData();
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
