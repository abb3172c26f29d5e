/*
 * Makes the window's context current on construction; destruction is defaulted and restores no
 * earlier context.
 */
#include "display/vertex/KvGLTmpSetCurrentContext.h"

#include "display/view/KvOpenGLWindows.h"

KvGLTmpSetCurrentContext::KvGLTmpSetCurrentContext(KvOpenGLWindows* window)
{
    if (window != nullptr)
        window->glMakeContextCurrent();
}

KvGLTmpSetCurrentContext::~KvGLTmpSetCurrentContext() = default;
