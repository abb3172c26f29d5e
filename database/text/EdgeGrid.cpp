/*
 * Narrows the search for edges near a segment by sorting a face's edges into square cells. The
 * constructor measures the box of the rings and picks a cell size before it files the first edge,
 * because filing depends on both. Filing and querying share one walk over the cells that a widened
 * segment touches: insert stores the edge's start vertex there, query gathers what is stored. The
 * grid holds bare vertex pointers and owns none of them, so the vertices must outlive it.
 */
#include "database/text/EdgeGrid.h"

#include "database/text/Contour.h"

#include <algorithm>
#include <cmath>

namespace KvTTF {

EdgeGrid::EdgeGrid(const Contour* first, double margin)
    : m_margin(margin)
{
    int edges = 0;
    bool any = false;
    for (const Contour* c = first; c != nullptr; c = c->next) {
        if (const Vertex* v = c->head) {
            do {
                const double x = c->x(v);
                const double y = c->y(v);
                m_minX = any ? std::min(m_minX, x) : x;
                m_minY = any ? std::min(m_minY, y) : y;
                m_maxX = any ? std::max(m_maxX, x) : x;
                m_maxY = any ? std::max(m_maxY, y) : y;
                any = true;
                ++edges;
                v = v->next;
            } while (v != c->head);
        }
    }
    // About one cell an edge, square cells.
    const double side = std::ceil(std::sqrt(double(std::max(edges, 1))));
    const double extent = std::max(m_maxX - m_minX, m_maxY - m_minY);
    // Ten edges give side = 4; a box of 8 by 3 then gets cells of 2, four columns and two rows. A
    // box without extent takes 1.0, which keeps the divisions by m_cell defined.
    m_cell = extent > 0.0 ? extent / side : 1.0;
    m_columns = std::max(1, int(std::ceil((m_maxX - m_minX) / m_cell)));
    m_rows = std::max(1, int(std::ceil((m_maxY - m_minY) / m_cell)));
    // Rounding in the division can lift a count to side + 1, hence the cap.
    m_columns = std::min(m_columns, int(side));
    m_rows = std::min(m_rows, int(side));
    m_cells.resize(std::size_t(m_columns) * std::size_t(m_rows));
    for (const Contour* c = first; c != nullptr; c = c->next) {
        if (Vertex* v = c->head) {
            do {
                insert(v);
                v = v->next;
            } while (v != c->head);
        }
    }
}

template <class Visit>
void EdgeGrid::forCells(double ax, double ay, double bx, double by, double margin, const Visit& visit) const
{
    const double low = std::min(ay, by) - margin;
    const double high = std::max(ay, by) + margin;
    if (!(high >= m_minY && low <= m_maxY))
        return;
    // Clamps before the cast: a ray may end far outside the box, and converting an out-of-range
    // double to int is undefined.
    auto clamp = [](double cell, int count) { return int(std::clamp(std::floor(cell), 0.0, double(count - 1))); };
    const int firstRow = clamp((low - m_minY) / m_cell, m_rows);
    const int lastRow = clamp((high - m_minY) / m_cell, m_rows);
    const double dx = bx - ax;
    const double dy = by - ay;
    for (int row = firstRow; row <= lastRow; ++row) {
        // The part of the segment within margin of the row, in y.
        const double bandLow = m_minY + row * m_cell - margin;
        const double bandHigh = m_minY + (row + 1) * m_cell + margin;
        double t0 = 0.0;
        double t1 = 1.0;
        if (dy == 0.0) {
            if (ay < bandLow || ay > bandHigh)
                continue;
        } else {
            // With ay = 0, by = 10 and a band from 2 to 4, ta is 0.2 and tb 0.4: that part alone
            // decides the columns. A falling segment swaps the two.
            const double ta = (bandLow - ay) / dy;
            const double tb = (bandHigh - ay) / dy;
            t0 = std::max(0.0, std::min(ta, tb));
            t1 = std::min(1.0, std::max(ta, tb));
            if (t0 > t1)
                continue;
        }
        const double left = std::min(ax + dx * t0, ax + dx * t1) - margin;
        const double right = std::max(ax + dx * t0, ax + dx * t1) + margin;
        if (!(right >= m_minX && left <= m_maxX))
            continue;
        const int firstColumn = clamp((left - m_minX) / m_cell, m_columns);
        const int lastColumn = clamp((right - m_minX) / m_cell, m_columns);
        for (int column = firstColumn; column <= lastColumn; ++column)
            visit(std::size_t(row) * std::size_t(m_columns) + std::size_t(column));
    }
}

void EdgeGrid::insert(Vertex* edgeStart)
{
    const Contour* c = edgeStart->contour;
    const Vertex* end = edgeStart->next;
    forCells(c->x(edgeStart), c->y(edgeStart), c->x(end), c->y(end), m_margin,
        [&](std::size_t cell) { m_cells[cell].push_back(edgeStart); });
}

void EdgeGrid::query(double ax, double ay, double bx, double by, double margin, std::vector<Vertex*>& out) const
{
    out.clear();
    forCells(ax, ay, bx, by, margin,
        [&](std::size_t cell) { out.insert(out.end(), m_cells[cell].begin(), m_cells[cell].end()); });
    // An edge that crosses several cells is gathered several times. unique drops only neighbours,
    // so the sort by address must come first; the result has no ring order.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

} // namespace KvTTF
