#include "display/view/KvGridDraw.h"

#include "database/core/KvDabebaseSystemVariable.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "display/KvDocArx.h"
#include "display/KvViewArx.h"
#include "display/view/KvViewData.h"
#include "foundation/KvT.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// How many pixels of the view one grid step covers at least.
constexpr double kPixelsPerStep = 21.0;
// Grid steps below or above these many document units are not drawn.
constexpr double kSmallestStep = 1e-7;
constexpr double kLargestStep = 9e8;
// Every list is addressed by 16-bit indices.
constexpr std::size_t kMostVertices = 65536;

// x moved up to the next multiple of step; a multiple stays.
double UpToMultiple(double x, double step)
{
    const double rest = std::fmod(x, step);
    if (KvT::IsZero(rest, std::numeric_limits<double>::epsilon()))
        return x;
    return rest > 0 ? x - rest + step : x - rest;
}

// x moved down to the previous multiple of step; a multiple stays.
double DownToMultiple(double x, double step)
{
    const double rest = std::fmod(x, step);
    if (KvT::IsZero(rest, std::numeric_limits<double>::epsilon()))
        return x;
    return rest > 0 ? x - rest : x - rest - step;
}

// The covered length cut to whole steps and then to whole groups of five steps.
double CoveredLength(double length, double step)
{
    const double steps = length - std::fmod(length, step);
    return steps - std::fmod(steps, 5 * step);
}

// k made a multiple of 5: down when its remainder is below 3, else up.
long RoundToFive(long k)
{
    const long rest = k % 5;
    return rest < 3 ? k - rest : k + (5 - rest);
}

// The snap unit of the view's document; false when it cannot be read.
bool ReadSnapUnit(KvViewArx* view, long& gridMode, double& sx, double& sy)
{
    auto* doc = view != nullptr ? dynamic_cast<KvDocArx*>(view->document()) : nullptr;
    TbDbDatabase* db = doc != nullptr ? doc->DataBase() : nullptr;
    const KvDabebaseSystemVariable* vars
        = db != nullptr && db->GetInteriorData() != nullptr ? db->GetInteriorData()->SysVar() : nullptr;
    if (vars == nullptr)
        return false;
    vars->GetSysVar("GRIDMODE", gridMode);
    TbGePoint2d snap;
    if (!vars->GetSysVar("SNAPUNIT", snap)) {
        TbGePoint3d snap3;
        if (!vars->GetSysVar("SNAPUNIT", snap3))
            return false;
        snap = TbGePoint2d(snap3.x, snap3.y);
    }
    sx = snap.x;
    sy = snap.y;
    return true;
}

} // namespace

KvGridDraw::KvGridDraw(KvViewArx* view)
    : m_pView(view)
{
}

KvGridDraw::~KvGridDraw() = default;

void KvGridDraw::draw(void*, KvOpenGLRenderingManage*, const cocos2d::Mat4*, const cocos2d::Mat4*)
{
}

void KvGridDraw::createCanche(KvViewData* viewData)
{
    DoNeedRegen(viewData);
}

void KvGridDraw::DoNeedRegen(KvViewData* viewData)
{
    if (!m_bNeedRegen)
        return;
    m_bNeedRegen = false;
    Clear();
    double sx = 0;
    double sy = 0;
    if (viewData == nullptr || !ReadSnapUnit(m_pView, m_lGridMode, sx, sy))
        return;
    m_bGridOn = true;
    if (!(sx >= 1e-6) || !(sy >= 1e-6)) {
        m_bGridOn = false;
        return;
    }
    const double pixel = viewData->m_dPixelSize;
    const double h = kPixelsPerStep * pixel;
    if (!(h <= kLargestStep) || !(h >= kSmallestStep))
        return;
    const double m = std::min(sx, sy);
    if (h > m) {
        const long k = RoundToFive(static_cast<long>(h / m));
        if (k < 0)
            return;
        sx = sy = k == 0 ? sy : sy * static_cast<double>(k);
    }

    const double side = 6 * std::max(viewData->GetVxlong(), viewData->GetVylong());
    const TbGePoint3d cornerPixel(viewData->GetVxlong() / 2 - side / 2, viewData->GetVylong() / 2 - side / 2, 0);
    const TbGePoint3d corner = viewData->m_matSmallToDoc * viewData->VToS(cornerPixel);
    const double x0 = UpToMultiple(corner.x, sx);
    const double y0 = DownToMultiple(corner.y, sy);
    const double length = side * pixel;
    const double xEnd = x0 + CoveredLength(length, sx);
    const double yEnd = y0 + CoveredLength(length, sy);
    // A step the coordinates cannot resolve would give one line over and over.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(xEnd) || !std::isfinite(yEnd) || x0 + sx == x0
        || xEnd + sx == xEnd || y0 + sy == y0 || yEnd + sy == yEnd)
        return;

    const bool white = (viewData->m_dwBackgroundColor & 0xFFFFFFu) == 0xFFFFFFu;
    const float regular = white ? 230.0f / 255.0f : 20.0f / 255.0f;
    const float fifth = white ? 200.0f / 255.0f : 50.0f / 255.0f;
    for (int i = 0; i < 3; ++i) {
        m_lineColour[i] = regular;
        m_fifthColour[i] = fifth;
    }
    m_lineColour[3] = m_fifthColour[3] = 1.0f;

    // Lines are counted, not stepped by addition, and stop once both lists are full.
    auto full
        = [this] { return m_lineVertices.size() / 3 >= kMostVertices && m_fifthVertices.size() / 3 >= kMostVertices; };
    for (long i = 0; x0 + static_cast<double>(i) * sx <= xEnd && !full(); ++i) {
        const double x = x0 + static_cast<double>(i) * sx;
        AddLine(viewData, TbGePoint3d(x, y0, 0), TbGePoint3d(x, yEnd, 0), i % 5 == 0);
    }
    for (long j = 0; y0 + static_cast<double>(j) * sy <= yEnd && !full(); ++j) {
        const double y = y0 + static_cast<double>(j) * sy;
        AddLine(viewData, TbGePoint3d(x0, y, 0), TbGePoint3d(xEnd, y, 0), j % 5 == 0);
    }
}

void KvGridDraw::AddLine(KvViewData* viewData, const TbGePoint3d& a, const TbGePoint3d& b, bool fifth)
{
    std::vector<float>& vertices = fifth ? m_fifthVertices : m_lineVertices;
    std::vector<uint16_t>& indices = fifth ? m_fifthIndices : m_lineIndices;
    if (vertices.size() / 3 + 2 > kMostVertices)
        return;
    for (const TbGePoint3d& end : { a, b }) {
        const TbGePoint3d small = viewData->m_matDocToSmall * end;
        indices.push_back(static_cast<uint16_t>(vertices.size() / 3));
        vertices.push_back(static_cast<float>(small.x));
        vertices.push_back(static_cast<float>(small.y));
        vertices.push_back(static_cast<float>(small.z));
    }
}

void KvGridDraw::clearCanche()
{
    Clear();
}

void KvGridDraw::Clear()
{
    ClearOpenGL();
    m_lineVertices.clear();
    m_lineIndices.clear();
    m_fifthVertices.clear();
    m_fifthIndices.clear();
    m_bGridOn = false;
}

void KvGridDraw::ClearOpenGL()
{
    m_lineCache = stuCache();
    m_fifthCache = stuCache();
}
