#pragma once

#include <string>

class KvViewBase;
class SpaceData;

namespace cocos2d {
class Mat4;
} // namespace cocos2d

namespace Kv {
struct stuCreateKorvelParam;
} // namespace Kv

// The graphics window of a view. This engine is headless: a window cannot be created, and every
// drawing call does nothing.
class KvOpenGLWindows {
public:
    explicit KvOpenGLWindows(KvViewBase* view);
    virtual ~KvOpenGLWindows();
    KvOpenGLWindows(const KvOpenGLWindows&) = delete;
    KvOpenGLWindows& operator=(const KvOpenGLWindows&) = delete;

    // Keeps the size asked for and answers false.
    bool createWindow(int width, int height, std::string& name, void* parent, bool flag, int a, int b,
        Kv::stuCreateKorvelParam* param);
    bool moveWindow(int x, int y, int width, int height);
    void destroyWindows() {}
    void glMakeContextCurrent() {}
    void glMakeNullContextCurrent_Windows() {}
    void drawToWindow(const cocos2d::Mat4*, const cocos2d::Mat4*, bool, SpaceData*) {}
    void drawDynmicDisplayToWindow(SpaceData*) {}
    void displayEmptyTempDraw(bool) {}

    int width() const { return m_width; }
    int height() const { return m_height; }
    KvViewBase* View() const { return m_pView; }

private:
    int m_width = 100;
    int m_height = 100;
    KvViewBase* m_pView;
};
