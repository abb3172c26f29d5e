#pragma once

#include <cstdint>

class KvOpenGLRenderingManage;

namespace KvVBO {

struct stuDrawParam;

// A set of vertex pools of one layer and colour key, for one vertex layout. A display store keeps
// the sets its vertex objects draw from, passes its housekeeping on to them and deletes them
// through this base. The base holds no pools: it answers false and zero and does nothing.
class KvGLVBOMemPoolsBase {
public:
    KvGLVBOMemPoolsBase() = default;
    // Releases every pool of the set with its buffers.
    virtual ~KvGLVBOMemPoolsBase() = default;
    KvGLVBOMemPoolsBase(const KvGLVBOMemPoolsBase&) = delete;
    KvGLVBOMemPoolsBase& operator=(const KvGLVBOMemPoolsBase&) = delete;

    // Some pool holds data not yet uploaded.
    virtual bool isDirty() { return false; }
    virtual void reSetDrawStatus() {}
    virtual void reLoadAllGlBuffer(bool, bool) {}
    virtual void clearGlBuffer(bool) {}
    virtual void invalidVboVAoEbo() {}
    // The instanced draws of every pool; true.
    virtual bool drawInstance(KvOpenGLRenderingManage*, unsigned int, int, stuDrawParam*, bool) { return true; }
    virtual bool drawInstance_point(KvOpenGLRenderingManage*, unsigned int, int, stuDrawParam*) { return true; }
    // Adds the capacity, used bytes and uploaded index counts of the set's pools to the counters.
    virtual void getTestParam(unsigned long&, unsigned long&, unsigned long&) {}
    // Adds the bytes the set's pools hold to the counter.
    virtual void getMemPoolsUseMemory(unsigned long&) {}
    virtual uint64_t getLayerHandle() const { return 0; }
    // Destroys every pool of the set.
    virtual void clearAll() {}
};

// While set, pools are released without a drawing context and their checks of the graphics side
// stay quiet.
struct KvVBODisableAssert {
    static uint8_t m_isDisable;
};

// Whether vertex objects draw line weights; saved, set and restored around a redraw.
struct KvGlTmpDrawLineWeight {
    static bool s_isDraw;
};

} // namespace KvVBO
