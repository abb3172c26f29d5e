#pragma once

#include <vector>

class TbGePoint2d;

// Segment and polygon clipping of the display side, on plain doubles in two dimensions.
namespace KvT {

// Cohen-Sutherland clip of the segment (x1, y1)-(x2, y2) to the closed rectangle. True when a part
// of it lies in the rectangle: the outputs then hold the clipped segment; otherwise they are not
// written. A coordinate that is not finite rejects the segment.
bool Clip(double minX, double minY, double maxX, double maxY, double x1, double y1, double x2, double y2,
    double& ox1, double& oy1, double& ox2, double& oy2);

// Whether (px, py) lies on the segment within tolerance: inside the segment's box widened by the
// tolerance, and the smallest height of the triangle of the two ends and the point at most the
// tolerance.
bool PointOnLine(double x1, double y1, double x2, double y2, double px, double py, double tolerance);

// Sutherland-Hodgman clip of the closed polygon to the rectangle. True when the clipped polygon
// has at least three points: it then replaces the input; otherwise the input stays as it was.
bool RegionClip(std::vector<TbGePoint2d>& polygon, double minX, double minY, double maxX, double maxY);

} // namespace KvT
