#pragma once

#include "display/store/SpaceData.h"
#include "display/vertex/KvGLVAO.h"
#include "display/vertex/stuDrawParam.h"

#include <functional>
#include <vector>

class KvClipPoints;
class KvOpenGLRenderingManage;
class KvViewData;

namespace KvVBO {
class KvGLVBOMemPoolsBase;
}

// The calls that would reach a graphics card. This engine draws nothing: buffer, vertex-array and
// draw calls do nothing (handles stay 0, output arrays are not written), errors are always 0, and
// clipped drawing reports success without running its drawing.
namespace KvGL {

void glGenBuffers(int count, unsigned int* buffers);
void glDeleteBuffers(int count, unsigned int const* buffers);
void glBindBuffer(unsigned int target, unsigned int buffer);
void glBufferData(unsigned int target, long long size, void const* data, unsigned int usage);
void glGenVertexArrays(int count, unsigned int* arrays);
void glDeleteVertexArrays(int count, unsigned int const* arrays);
void glBindVertexArray(unsigned int array);
void glEnableVertexAttribArray(unsigned int index);
void glVertexAttribPointer(
    unsigned int index, int size, unsigned int type, unsigned char normalized, int stride, void const* pointer);
void glDrawElements(unsigned int mode, int count, unsigned int type, void const* indices);
unsigned int glGetError();
void testGlGetError();
int assertOpenGLError();
// Writes nothing: there is no graphics error to report.
void writeOpenGLErrorToLog(char const* where);

// Appends the unit's vertex numbers to its pools' index lists (KvGraphUnitBaseHelp::drawEBOIndex).
void drawEBOIndex(SpaceData::stuGraphUnit* unit, bool onlyDirty, KvVBO::KVGLVAODTYPE kind, unsigned int id);
// Would draw through the clip-point set; the drawing is not run. True.
bool drawClip(KvOpenGLRenderingManage* manage, KvViewData* view, KvClipPoints* clip,
    std::function<void()> const& draw, int mode);
// Hand the instanced draws of the pool sets (drawInstance, or drawInstance_point) to drawClip. True.
bool drawInstanceClip(KvOpenGLRenderingManage* manage, KvClipPoints* clip, unsigned int index, int mode,
    std::vector<KvVBO::KvGLVBOMemPoolsBase*> const& pools, KvViewData* view, KvVBO::stuDrawParam* param,
    bool highlighted);
bool drawInstanceClip_point(KvOpenGLRenderingManage* manage, KvClipPoints* clip, unsigned int index, int mode,
    std::vector<KvVBO::KvGLVBOMemPoolsBase*> const& pools, KvViewData* view, KvVBO::stuDrawParam* param);

} // namespace KvGL
