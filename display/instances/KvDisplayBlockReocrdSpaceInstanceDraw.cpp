/*
 * Turns the instances in view into per-instance GPU records and draws the block's vertex pools
 * with them. Each Draw releases the previous buffers, builds records from the visible and
 * small-object lists, uploads them and then issues the draws. Records are split by clip serial
 * number and, for normal-sized instances, by highlight. A buffer name of 0 means there is nothing
 * to draw, which the release, upload and draw steps all depend on. These steps make OpenGL calls,
 * so a context must be current.
 */
#include "display/instances/KvDisplayBlockReocrdSpaceInstanceDraw.h"

#include "display/instances/KvDisplayBlockReocrdInstance.h"
#include "display/instances/KvDisplayBlockReocrdSpace.h"
#include "display/instances/TbCmColorToKvColor.h"
#include "display/store/KvClipPoints.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"
#include "display/vertex/KvGL.h"
#include "display/vertex/KvGLVBOMemPoolsBase.h"
#include "display/vertex/stuDrawParam.h"

namespace {

// The values OpenGL defines for GL_ARRAY_BUFFER and GL_STATIC_DRAW.
constexpr unsigned int kArrayBuffer = 0x8892;
constexpr unsigned int kStaticDraw = 0x88E4;

} // namespace

KvDisplayBlockReocrdSpaceInstanceDraw::KvDisplayBlockReocrdSpaceInstanceDraw(
    KvDisplayBlockReocrdSpace* space, bool hiddenLayers)
    : m_pSpace(space)
    , m_hiddenLayers(hiddenLayers)
{
}

KvDisplayBlockReocrdSpaceInstanceDraw::~KvDisplayBlockReocrdSpaceInstanceDraw() { Clear(); }

void KvDisplayBlockReocrdSpaceInstanceDraw::Release(unsigned int& buffer, int& count)
{
    if (buffer != 0)
        KvGL::glDeleteBuffers(1, &buffer);
    // Zeroing the caller's name and count makes a second release harmless and keeps Draw from
    // using a deleted buffer.
    buffer = 0;
    count = 0;
}

void KvDisplayBlockReocrdSpaceInstanceDraw::Release(ClipDraws& clips)
{
    for (auto& [serial, draw] : clips) {
        Release(draw->buffer, draw->count);
        delete draw;
    }
    clips.clear();
}

void KvDisplayBlockReocrdSpaceInstanceDraw::Clear()
{
    Release(m_buffer, m_count);
    Release(m_smallObjectBuffer, m_smallObjectCount);
    Release(m_highlightBuffer, m_highlightCount);
    Release(m_clipDraws);
    Release(m_smallObjectClipDraws);
    Release(m_highlightClipDraws);
    m_visible.clear();
    m_smallObjects.clear();
}

// Small-object clip draws are left alone because CreateVboMatInstance_smallobject rebuilds them
// separately.
void KvDisplayBlockReocrdSpaceInstanceDraw::ClearClipIdToClipDraw()
{
    Release(m_clipDraws);
    Release(m_highlightClipDraws);
}

void KvDisplayBlockReocrdSpaceInstanceDraw::ClearClipIdToClipDraw_smallobject() { Release(m_smallObjectClipDraws); }

void KvDisplayBlockReocrdSpaceInstanceDraw::BuildRecords(KvViewData* view,
    const std::vector<KvDisplayBlockReocrdInstance*>& instances, KvVBO::stuDrawParam* param, ClipDraws& clips,
    ClipDraws* highlightClips, std::vector<KvGL::sutGLInstance>& unclipped,
    std::vector<KvGL::sutGLInstance>* highlighted)
{
    // Every instance needs a valid m_pLayerColour, and a by-layer one also a valid
    // m_pColourSource, since both are read without a null test. Reading through the pointers at
    // build time lets a changed layer colour show at the next draw without touching the instances.
    const TbGeMatrix3d toView = view->m_matDocToSmall;
    // Without parameters the mode is -1, which matches neither background case, so layer colours
    // pass unchanged.
    const int background = param != nullptr ? param->ucColorMode : -1;
    for (KvDisplayBlockReocrdInstance* instance : instances) {
        uint32_t colour = instance->m_colour;
        // Only bits 24 and 25 take part in the by-layer comparison.
        if ((colour >> 24 & 3u) == Kv::kColorByLayer >> 24)
            colour = *instance->m_pColourSource;
        uint32_t layer = *instance->m_pLayerColour;
        // A layer colour that would vanish into the background is drawn in the opposite one.
        if (background == 0 && (layer & 0xFFFFFFu) == 0)
            layer = 0x03FFFFFFu;
        else if (background == 1 && (layer & 0xFFFFFFu) == 0xFFFFFFu)
            layer = 0x03000000u;
        KvGL::sutGLInstance record;
        // The product works from right to left: store coordinates to the block's, then the
        // instance's placement, then the view's small frame. Changing the order would misplace
        // rotated or scaled instances.
        record.set(colour, layer, toView * instance->m_matrix * m_pSpace->m_smallToDocument, instance->m_depth);
        // Small objects are built without a highlighted list, so a highlighted one is recorded
        // like the others.
        const bool lit = instance->m_highlighted && highlighted != nullptr;
        if (instance->m_pClipPoints != nullptr) {
            ClipDraws& map = lit && highlightClips != nullptr ? *highlightClips : clips;
            // Indexing inserts a null pointer for a new serial number, and the reference lets the
            // new draw be stored in place. Instances with the same serial share one draw and so
            // one instanced call.
            Kv::stuClipDraw*& draw = map[instance->m_pClipPoints->m_serialNumber];
            if (draw == nullptr) {
                draw = new Kv::stuClipDraw();
                draw->pClip = instance->m_pClipPoints;
            }
            draw->records.push_back(record);
        } else {
            (lit ? *highlighted : unclipped).push_back(record);
        }
    }
}

// The buffer name is overwritten without being released, so callers release the old one first.
// With no unclipped records, name and count stay 0.
void KvDisplayBlockReocrdSpaceInstanceDraw::Upload(
    ClipDraws& clips, std::vector<KvGL::sutGLInstance>& unclipped, unsigned int& buffer, int& count)
{
    const auto upload = [](const std::vector<KvGL::sutGLInstance>& records, unsigned int& name, int& number) {
        KvGL::glGenBuffers(1, &name);
        KvGL::glBindBuffer(kArrayBuffer, name);
        number = static_cast<int>(records.size());
        KvGL::glBufferData(kArrayBuffer, static_cast<long long>(records.size() * sizeof(KvGL::sutGLInstance)),
            records.data(), kStaticDraw);
        KvGL::glBindBuffer(kArrayBuffer, 0);
    };
    // With 100 clip sets each gets its own buffer; with 101 all their records join the unclipped
    // list and none is uploaded separately. The limit applies to each map by itself, so normal and
    // highlighted sets are counted apart.
    if (clips.size() <= kMaxClipDraws) {
        for (auto& [serial, draw] : clips)
            if (!draw->records.empty())
                upload(draw->records, draw->buffer, draw->count);
    } else {
        for (auto& [serial, draw] : clips)
            unclipped.insert(unclipped.end(), draw->records.begin(), draw->records.end());
    }
    if (!unclipped.empty())
        upload(unclipped, buffer, count);
}

void KvDisplayBlockReocrdSpaceInstanceDraw::CreateVboMatInstance(
    KvViewData* view, bool visibleOnly, KvVBO::stuDrawParam* param)
{
    // Released before the empty check, so a space that lost its instances does not go on drawing
    // old buffers.
    Release(m_buffer, m_count);
    Release(m_highlightBuffer, m_highlightCount);
    ClearClipIdToClipDraw();
    if (m_pSpace->m_instances.empty())
        return;
    std::vector<KvDisplayBlockReocrdInstance*> all;
    if (!visibleOnly)
        for (auto& [key, instance] : m_pSpace->m_instances)
            all.push_back(instance);
    std::vector<KvGL::sutGLInstance> normal;
    std::vector<KvGL::sutGLInstance> highlighted;
    // Both operands are vectors of the same type, so the chosen list is bound by reference and not
    // copied.
    BuildRecords(view, visibleOnly ? m_visible : all, param, m_clipDraws, &m_highlightClipDraws, normal, &highlighted);
    Upload(m_clipDraws, normal, m_buffer, m_count);
    Upload(m_highlightClipDraws, highlighted, m_highlightBuffer, m_highlightCount);
}

void KvDisplayBlockReocrdSpaceInstanceDraw::CreateVboMatInstance_smallobject(KvViewData* view, KvVBO::stuDrawParam* param)
{
    // The release also comes before the empty check here, so small objects that left the view
    // vanish.
    Release(m_smallObjectBuffer, m_smallObjectCount);
    ClearClipIdToClipDraw_smallobject();
    if (m_smallObjects.empty())
        return;
    std::vector<KvGL::sutGLInstance> records;
    BuildRecords(view, m_smallObjects, param, m_smallObjectClipDraws, nullptr, records, nullptr);
    Upload(m_smallObjectClipDraws, records, m_smallObjectBuffer, m_smallObjectCount);
}

void KvDisplayBlockReocrdSpaceInstanceDraw::Draw(KvOpenGLRenderingManage* manager, KvDocArx*, KvViewData* view,
    KvVBO::stuDrawParam* param, unsigned long long zeroLayer)
{
    // Records hold view-dependent matrices, so both sets are rebuilt on every draw.
    CreateVboMatInstance(view, true, param);
    CreateVboMatInstance_smallobject(view, param);
    SpaceData* store = m_pSpace->m_pDisplayHandle != nullptr ? KvDisplay::GetSpaceData(m_pSpace->m_pDisplayHandle) : nullptr;
    if (store == nullptr)
        return;
    // The hidden-layer draw skips the pools of layer "0", whose geometry follows the switched-off
    // layer of its instances; the other draw takes all pools.
    std::vector<KvVBO::KvGLVBOMemPoolsBase*> pools;
    for (KvVBO::KvGLVBOMemPoolsBase* pool : store->MemPools())
        if (!m_hiddenLayers || pool->getLayerHandle() != zeroLayer)
            pools.push_back(pool);
    if (m_buffer != 0 && !pools.empty())
        for (KvVBO::KvGLVBOMemPoolsBase* pool : pools)
            pool->drawInstance(manager, m_buffer, m_count, param, false);
    for (auto& [serial, draw] : m_clipDraws)
        if (draw->buffer != 0)
            KvGL::drawInstanceClip(manager, draw->pClip, draw->buffer, draw->count, pools, view, param, false);
    // Small objects use the point variants of the same pool and clip calls.
    if (m_smallObjectBuffer != 0 && !pools.empty())
        for (KvVBO::KvGLVBOMemPoolsBase* pool : pools)
            pool->drawInstance_point(manager, m_smallObjectBuffer, m_smallObjectCount, param);
    for (auto& [serial, draw] : m_smallObjectClipDraws)
        if (draw->buffer != 0)
            KvGL::drawInstanceClip_point(manager, draw->pClip, draw->buffer, draw->count, pools, view, param);
    // Highlighted instances come last, after the normal and small ones, with the final argument
    // set to true; they were kept out of the normal buffers, so they are not drawn twice.
    if (m_highlightBuffer != 0 && !pools.empty())
        for (KvVBO::KvGLVBOMemPoolsBase* pool : pools)
            pool->drawInstance(manager, m_highlightBuffer, m_highlightCount, param, true);
    for (auto& [serial, draw] : m_highlightClipDraws)
        if (draw->buffer != 0)
            KvGL::drawInstanceClip(manager, draw->pClip, draw->buffer, draw->count, pools, view, param, true);
}
