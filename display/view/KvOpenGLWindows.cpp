#include "display/view/KvOpenGLWindows.h"

KvOpenGLWindows::KvOpenGLWindows(KvViewBase* view)
    : m_pView(view)
{
}

KvOpenGLWindows::~KvOpenGLWindows() = default;

bool KvOpenGLWindows::createWindow(
    int width, int height, std::string&, void*, bool, int, int, Kv::stuCreateKorvelParam*)
{
    m_width = width;
    m_height = height;
    return false;
}

bool KvOpenGLWindows::moveWindow(int, int, int, int)
{
    return false;
}
