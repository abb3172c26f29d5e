/*
 * Manages one growable byte buffer of vertices through a linked list of block records, together
 * with the lists of vertex numbers for the draws. A request tries the buffer's tail, then growth,
 * then compaction, then a free hole, while a release only turns its record into a hole. Used and
 * hole records together cover the range from 0 to m_uiUsed without gaps, and compaction relies on
 * that. Records hold offsets, so they stay right when the buffer is replaced, while addresses do
 * not. The colour functions pack a mode and colour into a key and turn keys into draw colours.
 */
#include "display/vertex/KvGLVBOMemPoolBase.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

namespace KvVBO {

// Buffers are released with std::free, so a replacement must return null or memory that std::free
// accepts.
void* (*KvGLVBOMemPoolBase::s_pfnAllocBuffer)(size_t) = std::malloc;

namespace {

// Transparency class of a colour key: 3 by layer, 1 for an opacity neither zero nor full, else 0.
uint8_t transparencyOf(uint32_t key)
{
    if (colorKeyMode(key) == 2)
        return 3;
    // Bits 26 to 31 hold the opacity: key 0x7fff0000 gives 31 and so class 1, while 0 and 63 give
    // class 0.
    const uint32_t opacity = key >> 26;
    return opacity != 0 && opacity != 0x3f ? 1 : 0;
}

} // namespace

// Modes 0 to 2 drop the colour word, so blocks differing only in colour share a key. For mode 3
// and colour 0x80ff0000, alpha 128 becomes 128 * 63 / 255 = 31 and the key is 0x7fff0000.
uint32_t makeColorKey(unsigned mode, uint32_t colour)
{
    mode &= 3u;
    if (mode != 3)
        return mode << 24;
    return 0x03000000u | (((colour >> 24) * 63u / 255u) << 26) | (colour & 0xffffffu);
}

// Only the low 24 bits are compared and changed, so opacity survives: in mode 0, 0x7c000000
// becomes 0x7cffffff.
uint32_t applyDrawColorMode(uint32_t colour, unsigned mode)
{
    if (mode == 0 && (colour & 0xffffffu) == 0)
        colour |= 0xffffffu;
    else if (mode == 1 && (colour & 0xffffffu) == 0xffffffu)
        colour &= ~0xffffffu;
    return colour;
}

KvGLVBOMemPoolBase::KvGLVBOMemPoolBase(const stuPoolLayout& layout, uint64_t layerHandle, uint32_t colorKey,
    const Kv::stuPixel* layerColor, float lineWidth)
    : m_cLayoutCode(layout.cLayoutCode)
    , m_ullLayerHandle(layerHandle)
    , m_pLayerColor(layerColor)
    , m_uiLimit(layout.uiLimit)
    , m_uiMinGrow(layout.uiMinGrow)
    , m_uiMinFailedSize(layout.uiLimit)
    , m_uiDefragThreshold(layout.uiDefragThreshold)
    , m_uiVertexSize(layout.uiVertexSize)
    , m_uiColorKey(colorKey)
    , m_fLineWidth(lineWidth)
    , m_cTransparency(transparencyOf(colorKey))
{
    // Each list keeps the address of m_iGLBufferId, so a new buffer id reaches the lists without
    // updating them.
    for (KvGLVAO*& vao : m_pVao)
        vao = new KvGLVAO(&m_iGLBufferId);
}

// Used and free records are deleted alike, so a position still held by a vertex object dangles
// afterwards.
KvGLVBOMemPoolBase::~KvGLVBOMemPoolBase()
{
    for (stuMemPos* pos = m_pMemPosHead; pos != nullptr;) {
        stuMemPos* next = pos->pNext;
        delete pos;
        pos = next;
    }
    for (KvGLVAO* vao : m_pVao)
        delete vao;
    dropGroups();
    std::free(m_pData);
}

void KvGLVBOMemPoolBase::dropGroups()
{
    // The groups come from new[], and delete[] runs each list's destructor, which frees its
    // indices. Pointers that getVao gave for a nonzero id are invalid from here on.
    for (auto& [id, group] : m_mapIdVao)
        delete[] group;
    m_mapIdVao.clear();
}

bool KvGLVBOMemPoolBase::isItTransparent()
{
    // The layer colour is read on each call, so a changed layer opacity counts at once.
    if (m_cTransparency == 3)
        return m_pLayerColor != nullptr && (*m_pLayerColor >> 24) != 0xffu;
    return m_cTransparency == 1;
}

void KvGLVBOMemPoolBase::getTestParam(unsigned long& capacity, unsigned long& used, unsigned long& uploaded)
{
    capacity += m_uiCapacity;
    used += m_uiUsed;
    for (const KvGLVAO* vao : m_pVao)
        uploaded += vao->m_usUploadedCount;
}

void KvGLVBOMemPoolBase::getMemPoolsUseMemory(unsigned long& used)
{
    used += m_uiUsed;
}

// Checks nothing: the caller must have made sure that need bytes fit behind m_uiUsed.
void* KvGLVBOMemPoolBase::takeTail(uint32_t need, stuMemPos*& pos)
{
    auto* record = new stuMemPos { m_uiUsed, need, this, m_pMemPosHead };
    m_pMemPosHead = record;
    void* block = m_pData + m_uiUsed;
    m_uiUsed += need;
    m_uiFailCount = 0;
    m_bDirty = true;
    pos = record;
    return block;
}

// Doubles the buffer (by at least the request and the minimum step) up to the limit; false when
// that would pass the limit or the memory is refused.
bool KvGLVBOMemPoolBase::grow(uint32_t need)
{
    // With capacity 4000, minimum step 1000, limit 6000 and need 500, step is 5000 and doubled is
    // 6000, so the buffer grows to 6000. From 5500 the step would be 6500, so growth is refused.
    const uint64_t step = uint64_t(m_uiCapacity) + std::max(m_uiMinGrow, need);
    const uint64_t doubled = std::min<uint64_t>(2ull * m_uiCapacity, m_uiLimit);
    const uint64_t capacity = std::max(step, doubled);
    if (capacity > m_uiLimit)
        return false;
    auto* grown = static_cast<unsigned char*>(s_pfnAllocBuffer(size_t(capacity)));
    if (grown == nullptr)
        return false;
    // The old buffer is freed only after the copy, so a refused allocation leaves the pool as it
    // was.
    if (m_pData != nullptr)
        std::memcpy(grown, m_pData, m_uiCapacity);
    std::free(m_pData);
    m_pData = grown;
    m_uiCapacity = uint32_t(capacity);
    return true;
}

void* KvGLVBOMemPoolBase::takeHole(uint32_t need, stuMemPos*& pos)
{
    // A search for m_uiMinFailedSize bytes has already failed, and holes only shrink until free or
    // defragment resets the value, so equal or larger requests skip the walk. These early refusals
    // do not raise m_uiFailCount.
    if (need > m_uiFreeHoleSize || need >= m_uiMinFailedSize)
        return nullptr;
    for (stuMemPos* hole = m_pMemPosHead; hole != nullptr; hole = hole->pNext) {
        if (hole->pMemPool != nullptr || hole->uiSize < need)
            continue;
        stuMemPos* block = hole;
        if (hole->uiSize == need) {
            hole->pMemPool = this;
        } else {
            // The block takes the front of the hole: 20 bytes from a hole at 100 of size 60 give a
            // block at 100 and leave a hole at 120 of size 40.
            block = new stuMemPos { hole->uiOffset, need, this, m_pMemPosHead };
            m_pMemPosHead = block;
            hole->uiOffset += need;
            hole->uiSize -= need;
        }
        m_uiFreeHoleSize -= need;
        m_uiFailCount = 0;
        m_bDirty = true;
        pos = block;
        return m_pData + block->uiOffset;
    }
    m_uiMinFailedSize = need;
    ++m_uiFailCount;
    return nullptr;
}

void* KvGLVBOMemPoolBase::alloc(unsigned int count, stuMemPos*& pos)
{
    // The product is formed in 64 bits so that a large count cannot wrap round to a small size and
    // pass the limit test.
    const uint64_t wanted = uint64_t(count) * m_uiVertexSize;
    if (wanted == 0 || wanted > m_uiLimit)
        return nullptr;
    const uint32_t need = uint32_t(wanted);
    if (need <= m_uiCapacity - m_uiUsed)
        return takeTail(need, pos);
    if (grow(need))
        return takeTail(need, pos);
    // Compaction may decline because the holes are below its threshold, so the tail is tested
    // again before falling back to a single hole.
    if (need < m_uiFreeHoleSize) {
        defragment(false);
        if (need <= m_uiCapacity - m_uiUsed)
            return takeTail(need, pos);
    }
    return takeHole(need, pos);
}

// The block must be in use in this pool; freeing it twice would count its size twice. m_uiUsed
// stays put even for the last block, and neighbouring holes stay separate records until
// compaction.
void KvGLVBOMemPoolBase::free(stuMemPos* pos)
{
    pos->pMemPool = nullptr;
    m_uiFreeHoleSize += pos->uiSize;
    m_uiMinFailedSize = m_uiLimit;
    m_bDirty = true;
}

bool KvGLVBOMemPoolBase::defragment(bool force)
{
    if (force) {
        if (m_uiFreeHoleSize == 0)
            return false;
    } else if (m_uiFreeHoleSize < (m_uiFailCount <= 50 ? m_uiDefragThreshold : 100u)) {
        return false;
    }
    m_uiFailCount = 0;
    // The keys keep the offsets from before the move while the records' offsets change, so lookups
    // by old position still work in later rounds.
    std::map<uint32_t, stuMemPos*> used;
    std::map<uint32_t, stuMemPos*> holes;
    for (stuMemPos* pos = m_pMemPosHead; pos != nullptr; pos = pos->pNext)
        (pos->pMemPool != nullptr ? used : holes).emplace(pos->uiOffset, pos);

    // Each run of touching holes is closed by moving the run of touching blocks behind it down to
    // the write position; blocks before the first hole stay where they are.
    uint32_t write = 0;
    bool started = false;
    uint32_t end = 0;
    uint32_t newUsed = m_uiUsed;
    // Example: block 0-40, hole 40-60, block 60-100, hole 100-130. The first round moves the
    // second block to 40-80 and sets write to 80; the second finds no block at 130 and ends the
    // used range at 80.
    for (auto hole = holes.begin(); hole != holes.end();) {
        if (hole->first < end) {
            ++hole;
            continue;
        }
        const uint32_t dst = started ? write : hole->first;
        uint32_t runEnd = hole->first;
        while (hole != holes.end() && hole->first == runEnd) {
            m_uiFreeHoleSize -= hole->second->uiSize;
            runEnd += hole->second->uiSize;
            ++hole;
        }
        auto block = used.find(runEnd);
        // With no block behind it, the hole run reaches the used end, so that end drops to the
        // write position.
        if (block == used.end()) {
            newUsed = dst;
            write = dst;
            started = true;
            break;
        }
        const uint32_t runStart = runEnd;
        uint32_t blockEnd = runStart;
        for (; block != used.end() && block->first == blockEnd; ++block) {
            blockEnd += block->second->uiSize;
            block->second->uiOffset -= runStart - dst;
        }
        // Source and destination overlap when the blocks are longer than the gap, which memmove
        // allows.
        std::memmove(m_pData + dst, m_pData + runStart, blockEnd - runStart);
        write = dst + (blockEnd - runStart);
        started = true;
        end = blockEnd;
        newUsed = write;
    }
    m_uiUsed = newUsed;
    // The index lists are not touched here, so numbers appended earlier no longer match blocks
    // that moved.
    m_bDirty = true;
    m_uiMinFailedSize = m_uiLimit;

    // link addresses the pointer leading to the current record, so unlinking the head needs no
    // special case.
    stuMemPos** link = &m_pMemPosHead;
    while (*link != nullptr) {
        stuMemPos* pos = *link;
        if (pos->pMemPool == nullptr) {
            *link = pos->pNext;
            delete pos;
        } else {
            link = &pos->pNext;
        }
    }
    return true;
}

KvGLVAO* KvGLVBOMemPoolBase::getVao(unsigned int kind, unsigned int id)
{
    if (kind > KVGLVAOD_STOKELINE)
        return nullptr;
    if (id == 0)
        return m_pVao[kind];
    // The lookup inserts a null entry for a new id, which the next test then fills.
    KvGLVAO*& group = m_mapIdVao[id];
    if (group == nullptr) {
        group = new KvGLVAO[4];
        // The array's default construction leaves the buffer id pointer null, so it is set here.
        for (int i = 0; i < 4; ++i)
            group[i].m_piGLBufferId = &m_iGLBufferId;
    }
    return &group[kind];
}

KvGLVAO* KvGLVBOMemPoolBase::findVao(unsigned int kind, unsigned int id) const
{
    if (kind > KVGLVAOD_STOKELINE)
        return nullptr;
    if (id == 0)
        return m_pVao[kind];
    auto group = m_mapIdVao.find(id);
    return group != m_mapIdVao.end() ? &group->second[kind] : nullptr;
}

void KvGLVBOMemPoolBase::drawEBOIndex(const stuMemPos* pos, unsigned int kind, unsigned int id)
{
    KvGLVAO* vao = getVao(kind, id);
    if (vao == nullptr)
        return;
    // Block sizes are whole multiples of the vertex size, so offsets are too: with 12-byte
    // vertices, offset 120 and size 36 give vertices 10, 11 and 12.
    const unsigned first = pos->uiOffset / m_uiVertexSize;
    if (kind == KVGLVAOD_POINT)
        vao->drawEBOIndex(first);
    else
        vao->drawEBOIndex(first, pos->uiSize / m_uiVertexSize);
}

void KvGLVBOMemPoolBase::clearGlBuffer()
{
    for (KvGLVAO* vao : m_pVao)
        vao->clearIndex();
    dropGroups();
    m_bDirty = true;
}

void KvGLVBOMemPoolBase::invalidVboVAoEbo()
{
    // The own lists lose only their ids and keep their index arrays.
    for (KvGLVAO* vao : m_pVao)
        vao->m_uiVaoId = vao->m_uiEboId = 0;
    for (auto& [id, group] : m_mapIdVao)
        for (int i = 0; i < 4; ++i)
            group[i].m_uiVaoId = group[i].m_uiEboId = 0;
    dropGroups();
    m_iGLBufferId = 0;
    m_bDirty = true;
}

uint32_t KvGLVBOMemPoolBase::drawColor(bool lineDraw, const stuDrawParam* param) const
{
    uint32_t colour = m_uiColorKey;
    if (colorKeyMode(m_uiColorKey) == 2 && m_pLayerColor != nullptr) {
        const uint32_t layer = *m_pLayerColor;
        // For the line draw, layer colour 0x80ff0000 becomes 0x7cff0000: 128 scales to 31 and bits
        // 24 and 25 stay clear. A by-layer key without a layer colour is used as it is.
        colour = lineDraw ? (((layer >> 24) * 63u / 255u) << 26) | (layer & 0xffffffu) : layer;
    }
    return param != nullptr ? applyDrawColorMode(colour, param->ucColorMode) : colour;
}

uint32_t KvGLVBOMemPoolBase::instanceColor(const stuDrawParam* param) const
{
    // A by-layer key goes out unchanged, since KvGLVBOMemPools passes the layer colour beside it
    // as the second colour.
    if (param == nullptr || colorKeyMode(m_uiColorKey) != 3)
        return m_uiColorKey;
    return applyDrawColorMode(m_uiColorKey, param->ucColorMode);
}

} // namespace KvVBO
