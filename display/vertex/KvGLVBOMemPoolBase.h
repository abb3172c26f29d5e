#pragma once

#include "display/gi/stuPixel.h"
#include "display/vertex/KvGLVAO.h"
#include "display/vertex/stuDrawParam.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

class KvOpenGLRenderingManage;

namespace KvVBO {

// The constants of the pools of one vertex layout.
struct stuPoolLayout {
    uint32_t uiVertexSize;
    uint32_t uiLimit;
    uint32_t uiMinGrow;
    uint32_t uiDefragThreshold;
    int8_t cLayoutCode;
};

// One growable buffer of vertices of one layout, shared by many vertex objects. Each object holds a
// block (a position record in the pool's list, newest first). A freed block stays as a free hole
// below the used end; holes are reused first-fit once the pool can neither take a request at its
// tail nor grow, and the pool compacts itself when holes pile up. The pool also keeps the index
// lists that say which of its vertices a draw would use: four of its own, one per draw kind, and a
// group of four for each id a draw asks for.
class KvGLVBOMemPoolBase {
public:
    struct stuMemPos {
        uint32_t uiOffset = 0;
        uint32_t uiSize = 0;
        // The owning pool while the block is in use; null for a free hole.
        KvGLVBOMemPoolBase* pMemPool = nullptr;
        stuMemPos* pNext = nullptr;
    };

    // Allocates every pool buffer; tests replace it to make a pool refuse memory.
    static void* (*s_pfnAllocBuffer)(size_t bytes);

    KvGLVBOMemPoolBase(const stuPoolLayout& layout, uint64_t layerHandle, uint32_t colorKey,
        const Kv::stuPixel* layerColor, float lineWidth);
    virtual ~KvGLVBOMemPoolBase();
    KvGLVBOMemPoolBase(const KvGLVBOMemPoolBase&) = delete;
    KvGLVBOMemPoolBase& operator=(const KvGLVBOMemPoolBase&) = delete;

    // Whether the pool draws as transparent: by its layer colour's opacity for a by-layer colour key,
    // else by the key's own opacity.
    virtual bool isItTransparent();
    // Draws of the line, point and stroke-line lists, and the instanced draws; each answers true.
    virtual bool draw(KvOpenGLRenderingManage* manage, stuDrawParam* param) = 0;
    virtual bool drawPoint(KvOpenGLRenderingManage* manage, stuDrawParam* param) = 0;
    virtual bool drawStokeLine(KvOpenGLRenderingManage* manage, stuDrawParam* param) = 0;
    virtual bool drawInstance(KvOpenGLRenderingManage* manage, unsigned int index, int mode, bool flag,
        unsigned int secondColor, stuDrawParam* param) = 0;
    virtual bool drawInstance_point(KvOpenGLRenderingManage* manage, unsigned int index, int mode,
        unsigned int secondColor, stuDrawParam* param) = 0;
    // Adds capacity, used bytes and the uploaded counts of the own four lists.
    virtual void getTestParam(unsigned long& capacity, unsigned long& used, unsigned long& uploaded);
    // Adds the used bytes.
    virtual void getMemPoolsUseMemory(unsigned long& used);

    // A block of count vertices: the address of its first vertex, with pos set to its record; null
    // with pos untouched when the pool cannot hold it. The address stays valid only until the next
    // allocation or compaction of this pool.
    void* alloc(unsigned int count, stuMemPos*& pos);
    // Makes the block a free hole.
    void free(stuMemPos* pos);
    // Packs the used blocks from offset 0 and deletes the hole records; unless forced, only when the
    // holes reach the compaction threshold (100 bytes after more than 50 failed hole searches).
    bool defragment(bool force);
    // Appends the block's vertex numbers to the list of the kind (id 0: the pool's own lists): its
    // first vertex for points, every vertex for the other kinds.
    void drawEBOIndex(const stuMemPos* pos, unsigned int kind, unsigned int id);
    // The list of the kind for the id, creating the id's group on first use.
    KvGLVAO* getVao(unsigned int kind, unsigned int id);
    // The list of the kind for the id, or null when the id has no group.
    KvGLVAO* findVao(unsigned int kind, unsigned int id) const;
    // Empties the index lists and drops the id groups; the pool is dirty.
    void clearGlBuffer();
    // Forgets every graphics id and drops the id groups; the pool is dirty.
    void invalidVboVAoEbo();
    // The colour a draw uses: the key (or, for a by-layer key, the layer colour: with opacity
    // scaled to six bits for the line draw, as it is for points and stroke lines), black turned white
    // in colour mode 0 and white turned black in mode 1.
    uint32_t drawColor(bool lineDraw, const stuDrawParam* param) const;
    // The key's own colour for the instanced draws (only fixed-colour keys change with the mode).
    uint32_t instanceColor(const stuDrawParam* param) const;

    unsigned char* data() const { return m_pData; }

    uint16_t m_usDrawStamp = 0;
    uint16_t m_usPointDrawStamp = 0;
    uint16_t m_usStrokeDrawStamp = 0;
    int8_t m_cLayoutCode;
    uint64_t m_ullLayerHandle;
    std::unordered_map<uint32_t, KvGLVAO*> m_mapIdVao; // groups of four (new[])
    stuMemPos* m_pMemPosHead = nullptr;
    const Kv::stuPixel* m_pLayerColor;
    KvGLVAO* m_pVao[4] = {};
    unsigned char* m_pData = nullptr;
    uint32_t m_uiCapacity = 0;
    uint32_t m_uiUsed = 0;
    uint32_t m_uiLimit;
    uint32_t m_uiMinGrow;
    uint32_t m_uiFreeHoleSize = 0;
    uint32_t m_uiMinFailedSize;
    uint32_t m_uiFailCount = 0;
    uint32_t m_uiDefragThreshold;
    uint32_t m_uiVertexSize;
    uint32_t m_uiColorKey;
    float m_fLineWidth;
    int32_t m_iGLBufferId = 0;
    bool m_bDirty = false;
    uint8_t m_cTransparency;

private:
    void* takeTail(uint32_t need, stuMemPos*& pos);
    bool grow(uint32_t need);
    void* takeHole(uint32_t need, stuMemPos*& pos);
    void dropGroups();
};

// The colour-mode bits (24 and 25) of a colour key.
inline unsigned colorKeyMode(uint32_t key)
{
    return (key >> 24) & 3u;
}

// The colour key builders give their blocks for a colour mode (0 to 3) and colour word (RGB in bits
// 0-23, alpha in 24-31): the mode in bits 24-25, and for a fixed colour (mode 3) also the RGB and
// the alpha scaled to 0..63 in bits 26-31.
uint32_t makeColorKey(unsigned mode, uint32_t colour);

// A draw colour for a colour mode: black turned white in mode 0, white turned black in mode 1.
uint32_t applyDrawColorMode(uint32_t colour, unsigned mode);

} // namespace KvVBO
