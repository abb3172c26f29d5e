#pragma once

class KvOpenGLWindows;

// Makes a window's drawing context current for the work done while it lives (the window's call does
// nothing in this headless engine); a null window does nothing.
class KvGLTmpSetCurrentContext {
public:
    explicit KvGLTmpSetCurrentContext(KvOpenGLWindows* window);
    virtual ~KvGLTmpSetCurrentContext();
    KvGLTmpSetCurrentContext(const KvGLTmpSetCurrentContext&) = delete;
    KvGLTmpSetCurrentContext& operator=(const KvGLTmpSetCurrentContext&) = delete;
};
