/*
 * Gives the drawing code graphics calls with empty bodies, so its paths run without touching a
 * card. The exception is drawEBOIndex, which passes its work on to KvGraphUnitBaseHelp. The
 * instanced draws wrap a loop over the pools in a callback and hand it to drawClip, which drops
 * it.
 */
#include "display/vertex/KvGL.h"

#include "display/vertex/KvGLVBOMemPoolsBase.h"
#include "display/vertex/KvGraphUnitBaseHelp.h"

namespace KvGL {

// The caller's array keeps its old contents, so handles read as 0 only if they were zeroed
// beforehand.
void glGenBuffers(int, unsigned int*)
{
}

void glDeleteBuffers(int, unsigned int const*)
{
}

void glBindBuffer(unsigned int, unsigned int)
{
}

void glBufferData(unsigned int, long long, void const*, unsigned int)
{
}

void glGenVertexArrays(int, unsigned int*)
{
}

void glDeleteVertexArrays(int, unsigned int const*)
{
}

void glBindVertexArray(unsigned int)
{
}

void glEnableVertexAttribArray(unsigned int)
{
}

void glVertexAttribPointer(unsigned int, int, unsigned int, unsigned char, int, void const*)
{
}

void glDrawElements(unsigned int, int, unsigned int, void const*)
{
}

unsigned int glGetError()
{
    return 0;
}

void testGlGetError()
{
}

int assertOpenGLError()
{
    return 0;
}

void writeOpenGLErrorToLog(char const*)
{
}

void drawEBOIndex(SpaceData::stuGraphUnit* unit, bool onlyDirty, KvVBO::KVGLVAODTYPE kind, unsigned int id)
{
    KvGraphUnitBaseHelp::drawEBOIndex(unit, onlyDirty, kind, id);
}

bool drawClip(KvOpenGLRenderingManage*, KvViewData*, KvClipPoints*, std::function<void()> const&, int)
{
    return true;
}

bool drawInstanceClip(KvOpenGLRenderingManage* manage, KvClipPoints* clip, unsigned int index, int mode,
    std::vector<KvVBO::KvGLVBOMemPoolsBase*> const& pools, KvViewData* view, KvVBO::stuDrawParam* param,
    bool highlighted)
{
    // The callback captures the arguments by reference, so it is valid only until this call
    // returns: drawClip may run it at once but must not store it.
    return drawClip(manage, view, clip, [&]() {
        for (KvVBO::KvGLVBOMemPoolsBase* set : pools)
            set->drawInstance(manage, index, mode, param, highlighted);
    }, mode);
}

bool drawInstanceClip_point(KvOpenGLRenderingManage* manage, KvClipPoints* clip, unsigned int index, int mode,
    std::vector<KvVBO::KvGLVBOMemPoolsBase*> const& pools, KvViewData* view, KvVBO::stuDrawParam* param)
{
    // The same lifetime rule holds here as in drawInstanceClip.
    return drawClip(manage, view, clip, [&]() {
        for (KvVBO::KvGLVBOMemPoolsBase* set : pools)
            set->drawInstance_point(manage, index, mode, param);
    }, mode);
}

} // namespace KvGL
