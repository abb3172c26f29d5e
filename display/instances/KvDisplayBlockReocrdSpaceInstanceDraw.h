#pragma once

#include "display/instances/sutGLInstance.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class KvDisplayBlockReocrdInstance;
class KvDisplayBlockReocrdSpace;
class KvDocArx;
class KvOpenGLRenderingManage;
class KvViewData;

namespace KvVBO {
struct stuDrawParam;
}

// The instanced draw of one block-record display space: the instances found in view, their
// per-instance records in one buffer for unclipped instances, one per clip-point set, and the same
// for highlighted instances. One draw serves instances on shown layers; a second (hidden-layer flag
// true) serves instances whose layer is switched off, and leaves out the block's layer "0" geometry,
// which follows the instance's layer.
class KvDisplayBlockReocrdSpaceInstanceDraw {
public:
    // More distinct clip-point sets than this in one draw are drawn unclipped.
    static constexpr std::size_t kMaxClipDraws = 100;

    KvDisplayBlockReocrdSpaceInstanceDraw(KvDisplayBlockReocrdSpace* space, bool hiddenLayers);
    virtual ~KvDisplayBlockReocrdSpaceInstanceDraw();
    KvDisplayBlockReocrdSpaceInstanceDraw(const KvDisplayBlockReocrdSpaceInstanceDraw&) = delete;
    KvDisplayBlockReocrdSpaceInstanceDraw& operator=(const KvDisplayBlockReocrdSpaceInstanceDraw&) = delete;

    // Releases every buffer and per-clip draw and empties both instance lists.
    void Clear();
    void ClearClipIdToClipDraw();
    void ClearClipIdToClipDraw_smallobject();
    // Builds the records of the visible instances (every instance of the space without
    // visibleOnly) into the unclipped, per-clip and highlighted buffers.
    void CreateVboMatInstance(KvViewData* view, bool visibleOnly, KvVBO::stuDrawParam* param);
    void CreateVboMatInstance_smallobject(KvViewData* view, KvVBO::stuDrawParam* param);
    // Builds the records and hands each buffer to the vertex pools of the space's store.
    void Draw(KvOpenGLRenderingManage* manager, KvDocArx* doc, KvViewData* view, KvVBO::stuDrawParam* param,
        unsigned long long zeroLayer);

    bool IsHiddenLayerDraw() const { return m_hiddenLayers; }

    using ClipDraws = std::unordered_map<uint32_t, Kv::stuClipDraw*>;

    std::vector<KvDisplayBlockReocrdInstance*> m_visible;
    std::vector<KvDisplayBlockReocrdInstance*> m_smallObjects;
    unsigned int m_buffer = 0;
    unsigned int m_smallObjectBuffer = 0;
    int m_count = 0;
    int m_smallObjectCount = 0;
    ClipDraws m_clipDraws;
    ClipDraws m_smallObjectClipDraws;
    unsigned int m_highlightBuffer = 0;
    int m_highlightCount = 0;
    ClipDraws m_highlightClipDraws;

private:
    // Records of the instances into the map (by clip serial) or, without a clip, into unclipped;
    // highlighted ones into the highlighted map and list unless all share one map.
    void BuildRecords(KvViewData* view, const std::vector<KvDisplayBlockReocrdInstance*>& instances,
        KvVBO::stuDrawParam* param, ClipDraws& clips, ClipDraws* highlightClips,
        std::vector<KvGL::sutGLInstance>& unclipped, std::vector<KvGL::sutGLInstance>* highlighted);
    // Uploads the per-clip records (at most kMaxClipDraws sets, else they join unclipped) and the
    // unclipped records into buffer.
    static void Upload(ClipDraws& clips, std::vector<KvGL::sutGLInstance>& unclipped, unsigned int& buffer, int& count);
    static void Release(unsigned int& buffer, int& count);
    static void Release(ClipDraws& clips);

    KvDisplayBlockReocrdSpace* m_pSpace;
    bool m_hiddenLayers;
};
