#include "display/view/KvCoordinateSystemDraw.h"

KvCoordinateSystemDraw::KvCoordinateSystemDraw(KvViewArx* view)
    : m_pView(view)
{
}

KvCoordinateSystemDraw::~KvCoordinateSystemDraw() = default;

void KvCoordinateSystemDraw::draw(void*, KvOpenGLRenderingManage*, const cocos2d::Mat4*, const cocos2d::Mat4*)
{
}

void KvCoordinateSystemDraw::emptyTempDraw(KvViewData*, KvOpenGLRenderingManage*)
{
}

namespace {

// Lines of the icon in its own pixel frame: each entry one line from (x1, y1) to (x2, y2), z = 0.
struct IconLine {
    float x1, y1, x2, y2;
};

constexpr IconLine kAxes[] = {
    { 4, 0, 39, 0 }, // X shaft
    { 39, -4, 39, 4 }, { 39, 4, 50, 0 }, { 50, 0, 39, -4 }, // X arrowhead
    { 64, -4.5f, 73, 4.5f }, { 64, 4.5f, 73, -4.5f }, // letter X
    { 0, 4, 0, 39 }, // Y shaft
    { -4, 39, 4, 39 }, { 4, 39, 0, 50 }, { 0, 50, -4, 39 }, // Y arrowhead
    { 0, 63, 0, 68.5f }, { 0, 68.5f, -4.5f, 73 }, { 0, 68.5f, 4.5f, 73 }, // letter Y
};
constexpr IconLine kSquare[] = { { -4, -4, -4, 4 }, { -4, 4, 4, 4 }, { 4, 4, 4, -4 }, { -4, -4, 4, -4 } };
constexpr IconLine kCross[] = { { 0, 4, 0, 0 }, { 0, 0, 4, 0 }, { -4, 0, 0, 0 }, { 0, -4, 0, 0 } };

template <std::size_t N> void AppendLines(std::vector<float>& list, const IconLine (&lines)[N])
{
    for (const IconLine& line : lines)
        list.insert(list.end(), { line.x1, line.y1, 0.0f, line.x2, line.y2, 0.0f });
}

} // namespace

void KvCoordinateSystemDraw::createVertex(
    std::vector<float>& axes, std::vector<float>& square, std::vector<float>& cross)
{
    AppendLines(axes, kAxes);
    AppendLines(square, kSquare);
    AppendLines(cross, kCross);
    m_bNeedRegen = false;
}
