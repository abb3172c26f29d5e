#pragma once

#include "database/text/Vertex.h"

#include <vector>

namespace KvTTF {

// A uniform grid over the box of a face that lists, for each cell, the edges passing near it. The ray
// and segment tests of a large face take their candidate edges from it instead of walking whole rings;
// the candidates are a superset of the edges a segment can meet, so the tests find the same hits.
class EdgeGrid {
public:
    // Covers the vertices of first and of every ring behind it and lists their edges; an edge is listed
    // in every cell within margin of it.
    EdgeGrid(const Contour* first, double margin);

    double margin() const { return m_margin; }
    // Lists the edge that starts at the vertex (also again, after a cut moved its end a little).
    void insert(Vertex* edgeStart);
    // The edges listed in the cells within margin of the segment, each once.
    void query(double ax, double ay, double bx, double by, double margin, std::vector<Vertex*>& out) const;

private:
    template <class Visit>
    void forCells(double ax, double ay, double bx, double by, double margin, const Visit& visit) const;

    double m_minX = 0.0;
    double m_minY = 0.0;
    double m_maxX = 0.0;
    double m_maxY = 0.0;
    double m_cell = 1.0;
    int m_columns = 1;
    int m_rows = 1;
    double m_margin = 0.0;
    std::vector<std::vector<Vertex*>> m_cells;
};

} // namespace KvTTF
