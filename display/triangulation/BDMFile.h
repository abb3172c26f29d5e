#pragma once

#include "display/triangulation/Linebase.h"
#include "display/triangulation/Pointbase.h"

#include <cstddef>
#include <map>
#include <unordered_set>
#include <vector>

// Builds the closed paths of one polygon (an outline, then its holes) point by point: a vertex record
// per point under ids from 1 in adding order and, once all paths are in, a boundary edge per side.
// The triangulating polygon derives from it and owns the records; the builder's own destruction frees
// only its containers.
class BDMFile {
public:
    BDMFile() = default;
    virtual ~BDMFile() = default;
    BDMFile(const BDMFile&) = delete;
    BDMFile& operator=(const BDMFile&) = delete;

    void Init();
    // Opens a path of n points; n = 0 (or less) does nothing.
    void BeginAddPath(int n);
    // Stores the point under the next id; false, and nothing stored, when a stored point has exactly
    // these coordinates.
    bool AddPoint(double x, double y);
    // True, and the path counted, when the open path got all its declared points.
    bool EndAddPath();
    // Makes the boundary edges of the closed paths (point k to the next point of its path, under id k
    // when l_id was 0) and turns contourEnds into running totals: entry p becomes the last id of path p.
    void AllEnd();
    bool is_exist(double x, double y) const;

    unsigned int contourCount = 0;
    std::vector<unsigned int> contourEnds;
    std::map<unsigned int, Linebase*> edges;
    unsigned int nextPointId = 1;
    unsigned int pathPointCount = 0;
    std::map<unsigned int, Pointbase*> points;

private:
    struct CoordinateHash {
        std::size_t operator()(const std::pair<double, double>& p) const;
    };
    // The coordinates of every stored point, for the exact duplicate test (NaN is never stored: it
    // equals nothing).
    std::unordered_set<std::pair<double, double>, CoordinateHash> m_coordinates;
    std::vector<bool> m_pathClosed;
    bool m_pathOpen = false;
};
