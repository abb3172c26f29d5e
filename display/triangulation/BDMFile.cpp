/*
 * Collects the paths of a polygon as numbered points and then links the points into boundary
 * edges. The order of calls is Init, then for each path BeginAddPath, one AddPoint per declared
 * point and EndAddPath, and a single AllEnd after the last path. Until AllEnd runs, contourEnds
 * holds the declared point count of each path; afterwards it holds last ids, so a second AllEnd
 * would take totals for counts.
 */
#include "display/triangulation/BDMFile.h"

#include <cmath>
#include <functional>

std::size_t BDMFile::CoordinateHash::operator()(const std::pair<double, double>& p) const
{
    // -0 and +0 compare equal, so they hash alike.
    const double x = p.first == 0.0 ? 0.0 : p.first;
    const double y = p.second == 0.0 ? 0.0 : p.second;
    const std::size_t hx = std::hash<double>()(x);
    return hx ^ (std::hash<double>()(y) + 0x9e3779b97f4a7c15ULL + (hx << 6) + (hx >> 2));
}

void BDMFile::Init()
{
    contourCount = 0;
    nextPointId = 1;
    pathPointCount = 0;
}

void BDMFile::BeginAddPath(int n)
{
    if (n <= 0)
        return;
    pathPointCount = 0;
    contourEnds.push_back(static_cast<unsigned int>(n));
    m_pathClosed.push_back(false);
    m_pathOpen = true;
}

bool BDMFile::is_exist(double x, double y) const
{
    if (std::isnan(x) || std::isnan(y))
        return false;
    return m_coordinates.count({ x, y }) != 0;
}

bool BDMFile::AddPoint(double x, double y)
{
    if (is_exist(x, y))
        return false;
    auto* point = new Pointbase;
    point->id = nextPointId;
    point->x = x;
    point->y = y;
    points[nextPointId] = point;
    if (!std::isnan(x) && !std::isnan(y))
        m_coordinates.insert({ x, y });
    ++nextPointId;
    ++pathPointCount;
    return true;
}

bool BDMFile::EndAddPath()
{
    if (!m_pathOpen)
        return false;
    m_pathOpen = false;
    // A refused duplicate does not raise pathPointCount, so a path declared with 4 points that
    // lost one ends at 3 and stays unclosed.
    if (pathPointCount != contourEnds.back())
        return false;
    m_pathClosed.back() = true;
    ++contourCount;
    return true;
}

void BDMFile::AllEnd()
{
    if (contourCount == 0)
        return;
    unsigned int first = 1;
    unsigned int total = 0;
    for (std::size_t p = 0; p < contourEnds.size(); ++p) {
        const unsigned int count = contourEnds[p];
        if (m_pathClosed[p]) {
            for (unsigned int k = first; k < first + count; ++k) {
                // The last point links back to the first: counts 4 and 3 give 1-2, 2-3, 3-4, 4-1,
                // then 5-6, 6-7, 7-5, and contourEnds becomes {4, 7}.
                const unsigned int to = k + 1 < first + count ? k + 1 : first;
                const auto from = points.find(k);
                const auto end = points.find(to);
                if (from == points.end() || end == points.end())
                    continue;
                auto* edge = new Linebase(from->second, end->second, BOUNDARY);
                edges[edge->id] = edge;
            }
        }
        first += count;
        total += count;
        contourEnds[p] = total;
    }
}
