#pragma once

#include "display/triangulation/Kv2dPoint.h"
#include "display/triangulation/XY.h"

#include <vector>

// Turns a point loop, or an outline with holes, into points and 16-bit index triples. Output arrays come
// from malloc and belong to the caller. Loops of non-finite points, of more than 65536 points (the
// indices are 16-bit) or that cannot be triangulated answer false. One triangulation runs at a time in
// the process.
class KvTriangulation {
public:
    // Triangulates one loop (no repeated point; its last point joins the first). On true, outPts holds
    // the loop's points in the order fed (reversed for a clockwise loop), outIdx three indices per
    // triangle; on false the outputs are untouched.
    static bool Do(XY* pts, int n, XY*& outPts, unsigned short*& outIdx, int& outIdxCount, int& outPtCount);
    static bool Do(DXY* pts, int n, DXY*& outPts, unsigned short*& outIdx, int& outIdxCount, int& outPtCount);

    // Outline with holes (hole k has holeCounts[k] points at holes[k]), narrowed to float with repeats
    // removed. The outputs start null and 0 (outPtCount, when given, is set only with triangles). Without
    // wantTriangle and without holes a triangle or a convex outline comes back whole in outPolyPts, for
    // the caller to fill as a fan; otherwise the points and triangles come back in outPts and outIdx,
    // the outline first, then each hole turned clockwise. A hole of fewer than 3 distinct points is
    // skipped; a hole point equal to an earlier point, or a coordinate beyond float range, gives false.
    static bool Do2(Kv2dPoint* pts, int n, const std::vector<Kv2dPoint*>& holes, const std::vector<int>& holeCounts,
        XY*& outPts, unsigned short*& outIdx, int& outIdxCount, XY*& outPolyPts, int& outPolyCount, int* outPtCount,
        bool wantTriangle);

    // 1 clockwise, -1 counter-clockwise, 0 undecided or n < 3: the majority of the turn directions.
    static int ClockWise(XY* pts, int n);
    static int ClockWise(DXY* pts, int n);
    // 1 convex, -1 concave, 0 all turns zero or n < 3.
    static int Convex(XY* pts, int n);
    static int Convex(DXY* pts, int n);
};
