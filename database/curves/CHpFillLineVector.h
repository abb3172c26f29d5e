#pragma once

#include "database/gi/KvTDashedLine.h"
#include "geometry/facade/TbGePoint2d.h"

#include <vector>

class TbGeMatrix3d;

// Where the hatch pattern generator puts its segments: a list of 2D segments that the caller owns,
// optionally mapped through a matrix from the hatch plane at height z (the mapped z is dropped).
class CHpFillLineVector {
public:
    CHpFillLineVector(std::vector<Kv::stuLineSeg>* out, const TbGeMatrix3d* matrix, double z);
    virtual ~CHpFillLineVector() = default;

    // Appends one segment; false, nothing added, once the list holds more than kMaxFillLine
    // segments.
    bool AddLineSeg(TbGePoint2d from, TbGePoint2d to);

private:
    std::vector<Kv::stuLineSeg>* m_out;
    const TbGeMatrix3d* m_matrix;
    double m_z;
};
