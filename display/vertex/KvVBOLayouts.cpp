/*
 * Defines the draw entries of the seven vertex layouts from one macro; they ignore their arguments
 * and return constants.
 */
#include "display/vertex/KvVBOLayouts.h"

namespace KvVBO {

// Expands to both static members of one tag: the second macro argument is the answer of draw, the
// third that of drawInstance. A layout that declares these entries needs its own line below, or
// calls to them do not link.
#define KV_LAYOUT_DRAW_ENTRIES(tag, drawAnswer, instanceAnswer)                                                     \
    bool tag::draw(KvGLVAO*, KvOpenGLRenderingManage*, unsigned int, unsigned int, float)                           \
    {                                                                                                               \
        return drawAnswer;                                                                                          \
    }                                                                                                               \
    bool tag::drawInstance(                                                                                         \
        KvGLVAO*, KvOpenGLRenderingManage*, unsigned int, unsigned int, int, bool, unsigned int, unsigned int, float) \
    {                                                                                                               \
        return instanceAnswer;                                                                                      \
    }

// The two-float layouts answer true to instanced drawing, and the point one also to plain drawing;
// the other five answer false to both.
KV_LAYOUT_DRAW_ENTRIES(_kvV2F_LINE, false, true)
KV_LAYOUT_DRAW_ENTRIES(_kvV2F_POINT, true, true)
KV_LAYOUT_DRAW_ENTRIES(_kvV3F_LINE, false, false)
KV_LAYOUT_DRAW_ENTRIES(_kvV3F_LINE_FILL, false, false)
KV_LAYOUT_DRAW_ENTRIES(_kvV3F_POINT, false, false)
KV_LAYOUT_DRAW_ENTRIES(_kvV3F_TRIANGLE, false, false)
KV_LAYOUT_DRAW_ENTRIES(_kvV3F_T2F, false, false)

#undef KV_LAYOUT_DRAW_ENTRIES

} // namespace KvVBO
